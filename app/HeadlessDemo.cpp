#include "app/HeadlessDemo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <ostream>

#include "app/DemoRoute.h"
#include "app/FrameLoop.h"
#include "app/InputNames.h"
#include "bike/BikeComponents.h"
#include "bike/BikeController.h"
#include "engine/loop/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Object.h"
#include "game/Interface.h"
#include "rider/DriveVehicle.h"

namespace quirandel::app {

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kPi = std::numbers::pi_v<float>;
// Within this many metres of the crossing the rider is turning.
constexpr float kTurnZone = 12.0f;
// Braking is planned to reach the lower speed this far before the point it is meant for.
constexpr float kBrakeMargin = 8.0f;
// Steering goes full over at this heading error; smaller errors steer in proportion.
constexpr float kFullSteerDeg = 25.0f;
// Under this speed the motorcycle counts as standing.
constexpr float kStandingKmh = 0.5f;

float Ms(float kmh) { return kmh / 3.6f; }

// The fastest the motorcycle may go `metres` before a point it must pass at `targetKmh`, braking
// at the planned deceleration to reach that speed the margin before the point.
float AllowedKmh(float metres, float targetKmh) {
    const float vt = Ms(targetKmh), room = std::max(0.0f, metres - kBrakeMargin);
    return std::sqrt(vt * vt + 2.0f * HeadlessDemo::kPlannedDeceleration * room) * 3.6f;
}

// A throttle that closes in on `targetKmh` from below and shuts at it.
float HoldSpeed(float kmh, float targetKmh) { return std::clamp((targetKmh - kmh) / 2.0f, 0.0f, 1.0f); }

HeadlessDemo::Controls Brake(const char* phase) {
    HeadlessDemo::Controls c;
    c.frontBrake = -1.0f;
    c.rearBrake = 1.0f;
    c.phase = phase;
    return c;
}

// Where the ride is measured: in the city, the map root's frame, so the route stays on its streets
// when the map is shifted under the rider; on the test track, the world.
struct RideFrame {
    const engine::Transform* map = nullptr;

    Vector2 Ground(const engine::Transform& t) const {
        const Vector3 p = map ? map->InverseTransformPoint(t.position()) : t.position();
        return {p.x, p.z};
    }
    float Yaw(const engine::Transform& t) const {
        const Vector3 f = map ? map->InverseTransformDirection(t.forward()) : t.forward();
        return std::atan2(f.x, f.z) * 180.0f / kPi;
    }
};

RideFrame FrameOf() {
    RideFrame f;
    if (const Interface* ui = Interface::Instance; ui && ui->componentes.Mapa)
        f.map = ui->componentes.Mapa.get();
    return f;
}

// The route in the ride's frame: the two legs of the ride turned to the start's heading.
DemoRoute RouteFrom(Vector2 start, float yawDeg) {
    const float a = yawDeg * kPi / 180.0f;
    const Vector2 forward{std::sin(a), std::cos(a)}, right{std::cos(a), -std::sin(a)};
    const Vector2 corner = start + forward * HeadlessDemo::kFirstLegMetres;
    return DemoRoute({start, corner, corner + right * HeadlessDemo::kSecondLegMetres});
}

// In the city the motorcycle is moved from its garage to the start of the ride, upright, at rest
// and on the ground; on the test track it starts where it stands.
const char* PlaceAtStart(engine::World& world, const RideFrame& frame, BikeController& bike) {
    if (!frame.map) return "the test track";
    Vector3 p = frame.map->TransformPoint(HeadlessDemo::kCityStart);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(world, p + Vector3::up() * 50.0f, Vector3::down(), 100.0f, hit))
        p.y = hit.point.y;
    const engine::Quaternion heading =
        frame.map->rotation() * engine::Quaternion::Euler(0.0f, HeadlessDemo::kCityStartYaw, 0.0f);
    bike.transform().SetPositionAndRotation(p, heading);
    bike.restart();
    return "Avenida Getúlio Vargas";
}

// What the rider sees of the motorcycle and the route this frame.
HeadlessDemo::Situation Look(float t, const BikeController* bike, const RideFrame& frame,
                             const DemoRoute& route) {
    HeadlessDemo::Situation s;
    s.t = t;
    if (!bike) return s;
    const engine::Transform& tr = bike->transform();
    const Vector2 at = frame.Ground(tr);
    const float along = route.Progress(at);
    s.speedKmh = bike->bikeSpeed;
    s.toTurn = route.CornerAt(1) - along;
    s.toEnd = route.length() - along;
    const float lookAhead = std::max(8.0f, Ms(bike->bikeSpeed) * 1.2f);
    s.headingError = DemoRoute::HeadingError(frame.Yaw(tr), at, route.PointAt(along + lookAhead));
    return s;
}

// Holds `cruiseKmh`, or less where the next slow point (the crossing or the end) is near: the
// brakes go on once the speed is above what still stops in time, the throttle shuts near it.
HeadlessDemo::Controls Approach(float kmh, float cruiseKmh, float metres, float targetKmh) {
    const float allowed = AllowedKmh(metres, targetKmh);
    if (kmh > allowed) return Brake(kmh > kStandingKmh ? "freando" : "parado");
    HeadlessDemo::Controls c;
    const float target = std::min(cruiseKmh, allowed);
    c.throttle = HoldSpeed(kmh, target);
    // Slowing for the point reads as braking even while the brakes are off for a moment.
    if (target < cruiseKmh && kmh > targetKmh + 3.0f) c.phase = "freando";
    else c.phase = kmh < target - 3.0f ? "acelerando" : "rodando";
    return c;
}

}  // namespace

HeadlessDemo::Controls HeadlessDemo::Decide(const Situation& s) {
    Controls c;
    // The first second on the brakes, while the motorcycle settles on its springs.
    if (s.t < 1.0f) return Brake("parado");
    if (s.toEnd <= kBrakeMargin) {
        c = Brake(s.speedKmh > kStandingKmh ? "freando" : "parado");
    } else if (s.toTurn > kTurnZone) {
        c = Approach(s.speedKmh, kCruiseKmh, std::min(s.toTurn - kTurnZone, s.toEnd), kTurnKmh);
    } else if (s.toTurn > -kTurnZone) {
        c.throttle = HoldSpeed(s.speedKmh, kTurnKmh);
        c.phase = "curva";
    } else {
        c = Approach(s.speedKmh, kAfterTurnKmh, s.toEnd, 0.0f);
    }
    c.steer = std::clamp(s.headingError / kFullSteerDeg, -1.0f, 1.0f);
    return c;
}

std::string HeadlessDemo::Line(int second, float speedKmh, int gear, float rpm, float fuel, int falls,
                               const char* phase) {
    // A reading a hair below zero prints as 0, not -0.
    auto tidy = [](float v) { return static_cast<double>(std::fabs(v) < 0.05f ? 0.0f : v); };
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "t=%3d s  %6.1f km/h  marcha %d  %5.0f rpm  gasolina %6.2f L  quedas %d  %s", second,
                  tidy(speedKmh), gear, tidy(rpm), tidy(fuel), falls, phase);
    return buf;
}

namespace {

// The demo rider as a driver of the frame loop: decides the controls before each frame, counts
// falls and distance after it and logs one line per game second.
class DemoDriver : public FrameDriver {
public:
    DemoDriver(engine::World& world, std::ostream& log) : log_(log) {
        BikeController* start = BikeController::Instance;
        frame_ = FrameOf();
        if (!start) log << "quirandel: the scene has no motorcycle; the ride shows zeros\n";
        else log << "quirandel: the ride starts on " << PlaceAtStart(world, frame_, *start) << "\n";
        // The rider starts the game on foot: he is put on the motorcycle and turns the key.
        if (start && DriveVehicle::Instance && BikeComponents::Instance) {
            DriveVehicle::Instance->MountImmediately(*BikeComponents::Instance);
            start->ligada = true;
        }
        const float startYaw = start ? frame_.Yaw(start->transform()) : 0.0f;
        route_ = RouteFrom(start ? frame_.Ground(start->transform()) : Vector2{}, startYaw);
        last_ = start ? frame_.Ground(start->transform()) : Vector2{};
    }

    bool BeforeFrame(FrameLoop& loop) override {
        const float t = static_cast<float>(loop.frame()) * HeadlessDemo::kFrameSeconds;
        controls_ = HeadlessDemo::Decide(Look(t, BikeController::Instance, frame_, route_));
        engine::Input& in = loop.world().input;
        in.SetAxis(InputNames::kThrottle, controls_.throttle);
        in.SetAxis(InputNames::kSteerArrows, controls_.steer);
        in.SetAxis(InputNames::kSteerTilt, controls_.steer);
        in.SetAxis(InputNames::kFrontBrake, controls_.frontBrake);
        in.SetAxis(InputNames::kRearBrake, controls_.rearBrake);
        return true;
    }

    void AfterFrame(FrameLoop& loop, float) override {
        const BikeController* bike = BikeController::Instance;
        bool crashed = bike && bike->crashed;
        if (crashed && !wasCrashed_) ++falls_;
        wasCrashed_ = crashed;
        if (bike) {
            const Vector2 now = frame_.Ground(bike->transform());
            ridden_ += Vector2::Distance(now, last_);
            last_ = now;
            along_ = route_.Progress(now);
            topSpeed_ = std::max(topSpeed_, bike->bikeSpeed);
        }
        const float elapsed = static_cast<float>(loop.frame()) * HeadlessDemo::kFrameSeconds;
        if (elapsed + 1e-4f >= static_cast<float>(nextSecond_)) {
            log_ << HeadlessDemo::Line(nextSecond_, bike ? bike->bikeSpeed : 0.0f,
                                       bike ? bike->CurrentGear + 1 : 0, bike ? bike->EngineRPM : 0.0f,
                                       bike ? bike->gasolina : 0.0f, falls_, controls_.phase)
                 << "\n";
            ++nextSecond_;
        }
    }

    void Summary(long total, float seconds) {
        char summary[160];
        std::snprintf(summary, sizeof summary,
                      "; rode %.0f m, %.0f of the route's %.0f m, top speed %.1f km/h\n",
                      static_cast<double>(ridden_), static_cast<double>(along_),
                      static_cast<double>(route_.length()), static_cast<double>(topSpeed_));
        log_ << "quirandel: ran " << total << " headless frames (" << seconds << " s), " << falls_
             << (falls_ == 1 ? " fall" : " falls") << summary;
        log_.flush();
    }

private:
    std::ostream& log_;
    RideFrame frame_;
    DemoRoute route_{std::vector<Vector2>{}};
    HeadlessDemo::Controls controls_;
    int falls_ = 0;
    bool wasCrashed_ = false;
    int nextSecond_ = 1;
    float ridden_ = 0.0f, topSpeed_ = 0.0f, along_ = 0.0f;
    Vector2 last_{};
};

}  // namespace

int HeadlessDemo::Run(engine::World& world, long frames, std::ostream& log) {
    const long total = frames >= 0 ? frames : static_cast<long>(std::lround(kRideSeconds / kFrameSeconds));
    DemoDriver driver(world, log);
    FrameLoop loop(world);
    loop.Run(driver, total);
    driver.Summary(total, world.time.time());
    return 0;
}

}  // namespace quirandel::app
