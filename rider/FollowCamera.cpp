#include "rider/FollowCamera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "bike/BikeController.h"
#include "bike/InputNames.h"
#include "engine/loop/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "world/FloatingOrigin.h"

namespace {

// Farther than anything moves in one physics step.
constexpr float kTeleport = 20.0f;

engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0;
    float len = std::sqrt(v.x * v.x + v.z * v.z);
    return len > 1e-4f ? v / len : engine::Vector3{};
}

}  // namespace

void FollowCamera::Follow(engine::Vector3 at, engine::Vector3 forward, float dt) {
    engine::Vector3 flat = Flat(forward);
    if (flat == engine::Vector3{}) flat = heading_;
    float t = placed_ ? 1.0f - std::exp(-stiffness * dt) : 1.0f;
    heading_ = Flat(heading_ + (flat - heading_) * t);
    if (heading_ == engine::Vector3{}) heading_ = flat;
    engine::Vector3 view = engine::Quaternion::AngleAxis(orbit_, engine::Vector3::up()) * heading_;
    engine::Vector3 wanted = at - view * distance + engine::Vector3{0, height, 0};
    position_ = placed_ ? position_ + (wanted - position_) * t : wanted;
    placed_ = true;

    engine::Vector3 look = at + engine::Vector3{0, lookHeight, 0} - position_;
    PlaceRigForView(transform(), this->view.get(), position_,
                    engine::Quaternion::LookRotation(look, engine::Vector3::up()));
}

void FollowCamera::PlaceRigForView(engine::Transform& rig, const engine::Transform* view,
                                   engine::Vector3 position, engine::Quaternion rotation) {
    if (!view || view == &rig || !view->IsChildOf(rig)) {
        rig.SetPositionAndRotation(position, rotation);
        return;
    }
    // The view's pose in the rig's space stays as it is; only the rig moves.
    const engine::Quaternion relative = engine::Quaternion::Inverse(rig.rotation()) * view->rotation();
    const engine::Vector3 offset = rig.InverseTransformPoint(view->position());
    const engine::Quaternion rigRotation = rotation * engine::Quaternion::Inverse(relative);
    rig.SetPositionAndRotation(position - rigRotation * offset, rigRotation);
}

void FollowCamera::Zoom(float steps) {
    distance = std::clamp(distance * std::pow(0.9f, steps), 2.5f, 15.0f);
    height = distance * 0.4f;
}

void FollowCamera::Orbit(float degrees) {
    orbit_ += degrees;
    while (orbit_ > 180) orbit_ -= 360;
    while (orbit_ < -180) orbit_ += 360;
}

const engine::Transform* FollowCamera::Target() const {
    if (const engine::Transform* t = target.get()) return t;
    if (BikeController::Instance && !BikeController::Instance->destroyed())
        return &BikeController::Instance->transform();
    return nullptr;
}

// After the frame's physics and animation, so the camera sees where everything ends up.
void FollowCamera::LateUpdate() {
    const engine::Input& input = world().input;
    // Two degrees a frame at full deflection of the camera axis; drags turn it twice their look value.
    Orbit(2.0f * input.GetAxis(InputNames::kCameraAxis) + 2.0f * input.GetAxis(InputNames::kMouseXAxis));
    if (const float steps = input.GetAxis(InputNames::kZoomAxis); steps != 0.0f) Zoom(steps);
    // Lower graphics quality draws less of the distance.
    if (auto* cam = gameObject().GetComponent<engine::Camera>()) {
        if (const auto* q = world().FindSystem<engine::QualitySettings>()) {
            constexpr std::array<float, 3> kFar = {400.0f, 800.0f, 1500.0f};
            cam->farClipPlane = kFar[static_cast<size_t>(std::clamp(q->level(), 0, 2))];
        }
    }
    // The world moved under the camera: its trailing point moves along, so it does not sweep back
    // across the city.
    if (const FloatingOrigin* origin = FloatingOrigin::Instance; origin && origin->shifts != seenShifts_) {
        position_ = position_ + origin->lastShift;
        seenShifts_ = origin->shifts;
    }
    const engine::Transform* t = Target();
    if (!t) return;
    // Follow the pose the target is drawn at, so the camera does not shake against it.
    engine::Vector3 position = t->position(), forward = t->forward();
    if (const auto* body = t->gameObject().GetComponent<engine::Rigidbody>();
        body && body->interpolation == engine::RigidbodyInterpolation::Interpolate) {
        const float alpha = world().time.interpolationAlpha();
        // Far from the object, the drawn pose is that of before a move the physics has not taken
        // yet (a shift of the origin); until the next step the object itself is followed.
        if (engine::Vector3::Distance(body->InterpolatedPosition(alpha), position) < kTeleport) {
            position = body->InterpolatedPosition(alpha);
            forward = body->InterpolatedRotation(alpha) * engine::Vector3::forward();
        }
    }
    Follow(position, forward, world().time.unscaledDeltaTime());
}
