#pragma once
#include "engine/math/Vector3.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace quirandel::content {

// A flat asphalt plane (tag "Asfalto") with a collider, centred on the origin, its top at y = 0.
engine::Object* BuildTestTrack(engine::Scene& scene, float halfSize = 1000.0f);

// Where the motorcycle stands on the test track.
inline constexpr engine::Vector3 kTestTrackStart{0.0f, 0.0f, -900.0f};

}  // namespace quirandel::content
