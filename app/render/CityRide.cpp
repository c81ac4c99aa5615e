/*
 * Turns a time in seconds into a place on a two-leg route, stands the motorcycle there and returns
 * a camera behind it. Place drives the rest: At gives the flat position and heading, the map
 * transform carries them into the world, and Ground then supplies the height. The result depends
 * on the time passed in and not on earlier calls, so times may be asked for in any order.
 */
#include "app/render/CityRide.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/HeadlessDemo.h"
#include "app/render/RenderQuality.h"
#include "bike/BikeController.h"
#include "engine/loop/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/Interface.h"

namespace quirandel::app {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kCameraBack = 4.5f, kCameraUp = 1.8f, kLookUp = 0.9f;
}  // namespace

// Without a map the pointer stays null and the route is read as world coordinates. The map is not
// owned, so it must outlive the ride.
CityRide::CityRide(const engine::World&) {
    if (const Interface* ui = Interface::Instance; ui && ui->componentes.Mapa)
        map_ = ui->componentes.Mapa.get();
}

float CityRide::duration() const {
    return (HeadlessDemo::kFirstLegMetres + HeadlessDemo::kSecondLegMetres) / kSpeed;
}

CityRide::Pose CityRide::At(float seconds) const {
    // Times outside the ride hold its first or last point.
    const float s = std::clamp(seconds, 0.0f, duration()) * kSpeed;
    const engine::Vector3 start = HeadlessDemo::kCityStart;
    Pose p;
    if (s <= HeadlessDemo::kFirstLegMetres) {
        p = {start.x, start.z + s, 0.0f};
    } else {
        // Yaw 90 faces +x: 20 m past the corner gives start.x + 20, with z fixed at the end of the
        // first leg.
        p = {start.x + (s - HeadlessDemo::kFirstLegMetres), start.z + HeadlessDemo::kFirstLegMetres, 90.0f};
    }
    return p;
}

float CityRide::Ground(engine::World& world, engine::Vector3 at) const {
    // The ground under the route, not the motorcycle's own colliders where it stood last frame.
    float nearest = 1e30f, y = at.y;
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(
             world, at + engine::Vector3::up() * 50.0f, engine::Vector3::down(), 100.0f)) {
        // Anything with a rigidbody is skipped, and the smallest distance wins because hits are
        // not assumed sorted. The ray runs from 50 m above to 50 m below; with no hit the incoming
        // height stays.
        if (hit.rigidbody || hit.distance >= nearest) continue;
        nearest = hit.distance;
        y = hit.point.y;
    }
    return y;
}

CameraPose CityRide::Place(engine::World& world, float seconds, int qualityLevel) const {
    const Pose p = At(seconds);
    const float yaw = p.yawDeg * kDegToRad;
    engine::Vector3 forward{std::sin(yaw), 0.0f, std::cos(yaw)};
    engine::Vector3 at{p.x, 1.0f, p.z};
    engine::Quaternion heading = engine::Quaternion::Euler(0, p.yawDeg, 0);
    if (map_) {
        at = map_->TransformPoint(at);
        forward = map_->TransformDirection(forward);
        heading = map_->rotation() * heading;
    }
    // The height must come after the map transform, since the ray is cast in world space.
    at.y = Ground(world, at);
    if (BikeController* bike = BikeController::Instance; bike && !bike->destroyed()) {
        // Interpolation would draw the body between physics poses instead of at the pose set
        // below.
        if (auto* body = bike->gameObject().GetComponent<engine::Rigidbody>())
            body->interpolation = engine::RigidbodyInterpolation::None;
        bike->transform().SetPositionAndRotation(at, heading);
    }
    CameraPose pose;
    pose.position = at - forward * kCameraBack + engine::Vector3{0, kCameraUp, 0};
    // The aim point is 2 m ahead and 0.9 m up, so the camera looks down 0.9 m over 6.5 m, about 8
    // degrees.
    const engine::Vector3 look = at + engine::Vector3{0, kLookUp, 0} + forward * 2.0f;
    pose.rotation = engine::Quaternion::LookRotation(look - pose.position);
    pose.farClip = RenderQuality::ForLevel(qualityLevel).drawDistance;
    return pose;
}

}  // namespace quirandel::app
