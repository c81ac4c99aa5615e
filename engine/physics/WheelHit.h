#pragma once
#include "engine/math/Vector3.h"

namespace engine {

class Collider;

// A wheel's contact with the ground in the last physics step.
struct WheelHit {
    Vector3 point{};
    Vector3 normal{};
    Vector3 forwardDir{};   // rolling direction along the ground
    Vector3 sidewaysDir{};  // to the wheel's right along the ground
    float force = 0.0f;     // suspension force along the normal, N
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;
};

}  // namespace engine
