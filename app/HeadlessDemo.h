#pragma once
#include <iosfwd>
#include <string>

#include "engine/math/Vector3.h"

namespace engine {
class World;
}

namespace quirandel::app {

// The ride played without a window: from rest on a long straight street, accelerate through the
// gears, hold a cruising speed, brake for a crossing, turn right into the cross street, ride on and
// stop, with one log line per game second (speed, gear, rpm, fuel, falls). The rider steers at a
// point a little way ahead on the route and brakes by distance, so the ride keeps to the road
// whatever the motorcycle's power.
class HeadlessDemo {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    // How long the ride lasts when no frame count is given: long enough to stop and stand a while.
    static constexpr float kRideSeconds = 55.0f;

    // In the city the ride starts on Avenida Getúlio Vargas in the northbound lane, just south of
    // Avenida Brasil, rides north to Avenida dos Bandeirantes and turns right (east) into it. On
    // the test track it rides the same shape from where the motorcycle stands.
    static constexpr engine::Vector3 kCityStart{5.0f, 1.0f, -11.0f};
    static constexpr float kCityStartYaw = 0.0f;
    static constexpr float kFirstLegMetres = 506.0f;  // to the middle of the eastbound lane
    static constexpr float kSecondLegMetres = 95.0f;  // stops short of Rua Rui Barbosa

    static constexpr float kCruiseKmh = 70.0f;
    static constexpr float kTurnKmh = 18.0f;
    static constexpr float kAfterTurnKmh = 40.0f;
    // What the rider counts on when judging where to brake, m/s^2; the brakes do better than this.
    static constexpr float kPlannedDeceleration = 3.5f;

    // The controls the rider holds.
    struct Controls {
        float throttle = 0, steer = 0, frontBrake = 0, rearBrake = 0;
        const char* phase = "";
    };
    // What the rider knows at one moment.
    struct Situation {
        float t = 0;  // seconds since the ride began
        float speedKmh = 0;
        float toTurn = 0;        // metres along the route to the crossing; negative once past it
        float toEnd = 0;         // metres along the route to where it ends
        float headingError = 0;  // degrees to the route point ahead; positive: it lies to the right
    };
    static Controls Decide(const Situation& s);

    // Runs `frames` frames (or the whole ride when negative); returns the exit code.
    static int Run(engine::World& world, long frames, std::ostream& log);
    // One line of the log.
    static std::string Line(int second, float speedKmh, int gear, float rpm, float fuel, int falls,
                            const char* phase);
};

}  // namespace quirandel::app
