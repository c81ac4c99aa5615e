#include "rider/FreeLookCamera.h"

#include <algorithm>
#include <cmath>

#include "bike/InputNames.h"
#include "engine/loop/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "rider/FollowCamera.h"

void FreeLookCamera::Place() {
    const engine::Transform* t = target.get();
    if (!t) return;
    // Around where the target is drawn between physics steps, so it does not shake in the view.
    engine::Vector3 at = t->position();
    for (const engine::Transform* p = t; p; p = p->parent()) {
        const auto* body = p->gameObject().GetComponent<engine::Rigidbody>();
        if (!body || body->isKinematic()) continue;
        if (body->interpolation == engine::RigidbodyInterpolation::Interpolate)
            at +=
                body->InterpolatedPosition(world().time.interpolationAlpha()) - body->transform().position();
        break;
    }
    const engine::Vector3 centre = at + engine::Vector3{0.0f, lookHeight, 0.0f};
    const engine::Quaternion rot = engine::Quaternion::Euler(pitch, yaw, 0.0f);
    const engine::Vector3 back = -(rot * engine::Vector3::forward());
    FollowCamera::PlaceRigForView(transform(), view.get(), centre + back * ClearDistance(centre, back), rot);
}

// A wall between the rider and the camera (indoors, at the house) would fill the view with its
// back: the camera comes in to just short of the nearest static surface behind him.
float FreeLookCamera::ClearDistance(engine::Vector3 centre, engine::Vector3 back) {
    float clear = distance;
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(world(), centre, back, distance)) {
        if (hit.rigidbody || !hit.collider) continue;
        clear = std::min(clear, hit.distance - kWallMargin);
    }
    return std::max(clear, kNearest);
}

// After the frame's physics and animation, so the camera sees where the rider ends up.
void FreeLookCamera::LateUpdate() {
    const engine::Input& in = world().input;
    yaw += turnSpeed * in.GetAxis(InputNames::kMouseXAxis) + 2.0f * in.GetAxis(InputNames::kCameraAxis);
    // fmod keeps the sign: 370 becomes 10 and -370 becomes -10.
    yaw = std::fmod(yaw, 360.0f);
    pitch = std::clamp(pitch - turnSpeed * in.GetAxis(InputNames::kMouseYAxis), -20.0f, 70.0f);
    // Zoom is a factor, not a sum: one step takes 4 to 3.6.
    if (const float steps = in.GetAxis(InputNames::kZoomAxis); steps != 0.0f)
        distance = std::clamp(distance * std::pow(0.9f, steps), 1.5f, 12.0f);
    Place();
}
