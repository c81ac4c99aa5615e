#pragma once
#include "app/CameraPose.h"
#include "engine/math/Vector3.h"

namespace engine {
class World;
class Transform;
}  // namespace engine

namespace quirandel::app {

// A fixed ride through the city for measuring and looking at the renderer: the demo's route (north
// on Avenida Getúlio Vargas, right into Avenida dos Bandeirantes) at a steady speed, seen from
// where the follow camera sits. Needs no physics step, so every run draws the same frames.
class CityRide {
public:
    static constexpr float kSpeed = 70.0f / 3.6f;  // metres a second

    // Finds the map root of the built game scene (the ride is laid out in its frame).
    explicit CityRide(const engine::World& world);

    // Seconds the ride lasts.
    float duration() const;
    // Places the motorcycle where the ride is `seconds` in, on the ground, and returns the camera
    // behind it (seeing as far as the quality level draws). The motorcycle is drawn where it is put,
    // not where its body was at the last physics step.
    CameraPose Place(engine::World& world, float seconds, int qualityLevel) const;

private:
    struct Pose {
        float x = 0, z = 0, yawDeg = 0;
    };
    Pose At(float seconds) const;
    float Ground(engine::World& world, engine::Vector3 at) const;

    const engine::Transform* map_ = nullptr;
};

}  // namespace quirandel::app
