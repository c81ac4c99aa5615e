#include "app/HeadlessDemo.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/InputNames.h"
#include "bike/BikeController.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/World.h"

namespace quirandel::app {

HeadlessDemo::Controls HeadlessDemo::Script(float t) {
    Controls c;
    if (t < 1.0f) {
        c.phase = "parado";
    } else if (t < 18.0f) {
        c.throttle = 1.0f;
        c.phase = "acelerando";
    } else if (t < 25.0f) {
        c.throttle = 0.5f;
        c.steer = 0.4f;
        c.phase = "curva";
    } else if (t < 31.0f) {
        c.frontBrake = -1.0f;
        c.rearBrake = 1.0f;
        c.phase = "freando";
    } else {
        c.phase = "parado";
    }
    return c;
}

std::string HeadlessDemo::Line(int second, float speedKmh, int gear, float rpm, float fuel, int falls,
                               const char* phase) {
    // A reading a hair below zero prints as 0, not -0.
    auto tidy = [](float v) { return static_cast<double>(std::fabs(v) < 0.05f ? 0.0f : v); };
    char buf[160];
    std::snprintf(buf, sizeof buf, "t=%3d s  %6.1f km/h  marcha %d  %5.0f rpm  gasolina %6.2f L  quedas %d  %s",
                  second, tidy(speedKmh), gear, tidy(rpm), tidy(fuel), falls, phase);
    return buf;
}

int HeadlessDemo::Run(engine::World& world, long frames, std::ostream& log) {
    const long total = frames >= 0 ? frames : static_cast<long>(std::lround(kRideSeconds / kFrameSeconds));
    int falls = 0;
    bool wasCrashed = false;
    int nextSecond = 1;
    if (!BikeController::Instance) log << "quirandel: the scene has no motorcycle; the ride shows zeros\n";
    for (long i = 0; i < total; ++i) {
        const float t = static_cast<float>(i) * kFrameSeconds;
        Controls c = Script(t);
        engine::Input& in = world.input;
        in.SetAxis(names::kThrottleAxis, c.throttle);
        in.SetAxis(names::kArrowSteeringAxis, c.steer);
        in.SetAxis(names::kTiltSteeringAxis, c.steer);
        in.SetAxis(names::kFrontBrakeAxis, c.frontBrake);
        in.SetAxis(names::kRearBrakeAxis, c.rearBrake);
        world.Frame(kFrameSeconds);
        // Nobody plays the one-shots without a sound device; they are taken so none pile up.
        for (engine::Component* comp : world.components())
            if (auto* src = dynamic_cast<engine::AudioSource*>(comp)) src->TakeOneShots();

        const BikeController* bike = BikeController::Instance;
        bool crashed = bike && bike->crashed;
        if (crashed && !wasCrashed) ++falls;
        wasCrashed = crashed;
        const float elapsed = static_cast<float>(i + 1) * kFrameSeconds;
        if (elapsed + 1e-4f >= static_cast<float>(nextSecond)) {
            log << Line(nextSecond, bike ? bike->bikeSpeed : 0.0f, bike ? bike->CurrentGear + 1 : 0,
                        bike ? bike->EngineRPM : 0.0f, bike ? bike->gasolina : 0.0f, falls, c.phase)
                << "\n";
            ++nextSecond;
        }
    }
    log << "quirandel: ran " << total << " headless frames (" << world.time.time() << " s), " << falls
        << (falls == 1 ? " fall\n" : " falls\n");
    log.flush();
    return 0;
}

}  // namespace quirandel::app
