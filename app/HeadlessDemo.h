#pragma once
#include <iosfwd>
#include <string>

namespace engine {
class World;
}

namespace quirandel::app {

// The scripted ride played without a window: accelerate through the gears, turn, brake and
// stop, with one log line per game second (speed, gear, rpm, fuel, falls).
class HeadlessDemo {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    // How long the ride lasts when no frame count is given.
    static constexpr float kRideSeconds = 40.0f;

    // The controls the script holds at `t` seconds into the ride.
    struct Controls {
        float throttle = 0, steer = 0, frontBrake = 0, rearBrake = 0;
        const char* phase = "";
    };
    static Controls Script(float t);

    // Runs `frames` frames (or the whole ride when negative); returns the exit code.
    static int Run(engine::World& world, long frames, std::ostream& log);
    // One line of the log.
    static std::string Line(int second, float speedKmh, int gear, float rpm, float fuel, int falls,
                            const char* phase);
};

}  // namespace quirandel::app
