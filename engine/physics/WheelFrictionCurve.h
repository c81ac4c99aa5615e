#pragma once

namespace engine {

// Tyre grip as a function of slip: rises from (0, 0) to the extremum, falls to the asymptote and
// stays there; the value is a friction coefficient multiplied by the wheel's load and by stiffness.
// Forward slip is (wheel surface speed - ground speed) / ground speed; sideways slip is the slip
// angle in radians.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // Coefficient for a slip of either sign (the result has no sign), stiffness included.
    float Evaluate(float slip) const;

    static WheelFrictionCurve Forward() { return {0.4f, 1.0f, 0.8f, 0.5f, 1.0f}; }
    static WheelFrictionCurve Sideways() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }
};

}  // namespace engine
