#pragma once

class Colisor_FimdoMundo;
class FloatingOrigin;
class Interface;
class OtimizacaoZonas;

namespace engine {
class Scene;
}  // namespace engine

namespace quirandel::content {

struct GameSceneSetup;

struct CityObjects;

// What InstallZones put into the scene.
struct ZoneObjects {
    OtimizacaoZonas* culling = nullptr;
    FloatingOrigin* origin = nullptr;
    Colisor_FimdoMundo* edge = nullptr;  // null without a city
};

// Adds the city's zone culling (one zone per block, with the neighbours the city builder listed),
// the floating origin on the scene's camera (on the motorcycle in play while the scene has no
// camera of its own: the camera follows it) and the world's edge on the city's edge trigger. The
// GPS's markers hold graph coordinates, so the origin leaves them alone. Call it once the registry
// names the motorcycle and the GPS is installed. Without a city there are no zones, no edge and no shifting
// (the test track stays within a kilometre of the origin).
ZoneObjects InstallZones(engine::Scene& scene, Interface& ui, const CityObjects& city);
// The same in the game scene, once the city's installer has run (nothing without a registry).
void InstallZones(GameSceneSetup& setup);

}  // namespace quirandel::content
