#pragma once

namespace engine {

// How Rigidbody::AddForce* reads its vector.
enum class ForceMode {
    Force,           // newtons, over the step: dv = F / m * dt
    Acceleration,    // m/s^2, mass ignored: dv = a * dt
    Impulse,         // N*s, at once: dv = J / m
    VelocityChange,  // m/s, at once, mass ignored
};

}  // namespace engine
