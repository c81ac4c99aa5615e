#pragma once
#include <vector>

#include "world/Point.h"

class Interface;
class DayNightController;
class GPS;

namespace engine {
class Scene;
}  // namespace engine

namespace quirandel::content {

struct CityObjects;
struct GameSceneSetup;
struct Point;

// The city's waypoints in the GPS's stored form.
std::vector<::Point> GpsPoints(const std::vector<Point>& waypoints);

// What InstallWorld put into the scene.
struct WorldObjects {
    GPS* gps = nullptr;
    DayNightController* clock = nullptr;
};

// Adds the world's navigation and sky to the game scene: the GPS with its route drawer, the
// waypoint graph of `city` and the map icons, under the city's root so graph and world coordinates
// agree and shift together; and the day and night clock driving the sun (the root object "Sol",
// when there is one), the sky and the street lamps. The GPS finds its places in the registry's
// destination lists, so call this once `ui.targetGPS` is filled. Works without a city too (an
// empty graph).
WorldObjects InstallWorld(engine::Scene& scene, Interface& ui, const CityObjects& city);
// The same in the game scene, once the city's installer has run (nothing without a registry).
WorldObjects InstallWorld(GameSceneSetup& setup);

}  // namespace quirandel::content
