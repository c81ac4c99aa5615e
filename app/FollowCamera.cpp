/*
 * Eases a stored heading and position towards the place behind the target, then aims from there at
 * the target itself, so only the camera's place lags. The player's orbit angle is added after the
 * heading is eased and never mixed into it.
 */
#include "app/FollowCamera.h"

#include <algorithm>
#include <cmath>

namespace quirandel::app {

namespace {
engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0;
    float len = std::sqrt(v.x * v.x + v.z * v.z);
    return len > 1e-4f ? v / len : engine::Vector3{};
}
}  // namespace

CameraPose FollowCamera::Follow(engine::Vector3 target, engine::Vector3 forward, float dt) {
    engine::Vector3 flat = Flat(forward);
    if (flat == engine::Vector3{}) flat = heading_;
    // The exponential makes the easing independent of frame rate: stiffness 6 at 1/60 s covers
    // about 9.5% of the gap.
    float t = placed_ ? 1.0f - std::exp(-stiffness * dt) : 1.0f;
    heading_ = Flat(heading_ + (flat - heading_) * t);
    // Blending opposite headings can cancel to zero.
    if (heading_ == engine::Vector3{}) heading_ = flat;
    engine::Vector3 view = engine::Quaternion::AngleAxis(orbit_, engine::Vector3::up()) * heading_;
    engine::Vector3 wanted = target - view * distance + engine::Vector3{0, height, 0};
    position_ = placed_ ? position_ + (wanted - position_) * t : wanted;
    placed_ = true;

    CameraPose pose;
    pose.position = position_;
    engine::Vector3 look = target + engine::Vector3{0, lookHeight, 0} - position_;
    pose.rotation = engine::Quaternion::LookRotation(look, engine::Vector3::up());
    return pose;
}

void FollowCamera::Zoom(float steps) {
    // One step takes 4.5 m to 4.05 m, with height 1.62 m.
    distance = std::clamp(distance * std::pow(0.9f, steps), 2.5f, 15.0f);
    height = distance * 0.4f;
}

void FollowCamera::Orbit(float degrees) {
    orbit_ += degrees;
    while (orbit_ > 180) orbit_ -= 360;
    while (orbit_ < -180) orbit_ += 360;
}

}  // namespace quirandel::app
