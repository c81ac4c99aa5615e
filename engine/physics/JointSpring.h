#pragma once

namespace engine {

// Suspension spring of a WheelCollider.
struct JointSpring {
    float spring = 35000.0f;      // N/m
    float damper = 4500.0f;       // N*s/m
    float targetPosition = 0.5f;  // rest point along the travel: 0 fully extended, 1 fully compressed
};

}  // namespace engine
