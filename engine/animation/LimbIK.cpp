#include "engine/animation/LimbIK.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

float AngleBetween(Vector3 a, Vector3 b) {
    const float d = Vector3::Dot(a.normalized(), b.normalized());
    return std::acos(std::clamp(d, -1.0f, 1.0f));
}

}  // namespace

void LimbIK::Solve(Transform& upper, Transform& middle, Transform& end, Vector3 target, float weight,
                   Vector3 bendHint) {
    weight = Mathf::Clamp01(weight);
    if (weight <= 0.0f || !std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z))
        return;
    const Vector3 a = upper.position();
    const Vector3 b = middle.position();
    const Vector3 c = end.position();
    const float lab = (b - a).magnitude();
    const float lcb = (c - b).magnitude();
    if (lab < 1e-5f || lcb < 1e-5f) return;
    // A partial weight aims at a point between where the hand or foot is and the goal.
    const Vector3 t = c + (target - c) * weight;
    const float reach = std::clamp((t - a).magnitude(), std::abs(lab - lcb) + 1e-4f, lab + lcb - 1e-4f);

    // The plane of the bend; a straight limb bends towards the hint.
    Vector3 axis = Vector3::Cross(c - a, b - a);
    if (axis.sqrMagnitude() < 1e-10f) axis = Vector3::Cross(c - a, bendHint);
    if (axis.sqrMagnitude() < 1e-10f) return;
    axis = axis.normalized();

    const float atMiddle0 = AngleBetween(a - b, c - b);
    const float atMiddle1 =
        std::acos(std::clamp((reach * reach - lab * lab - lcb * lcb) / (-2.0f * lab * lcb), -1.0f, 1.0f));

    // Open or close the middle joint until the limb spans the distance to the target (law of
    // cosines), then swing the whole limb about the upper joint onto it.
    const Quaternion bendMiddle = Quaternion::AngleAxis((atMiddle1 - atMiddle0) * Mathf::Rad2Deg, axis);
    middle.SetRotation(bendMiddle * middle.rotation());
    const Vector3 reached = end.position();
    const Quaternion swing = Quaternion::FromToRotation(reached - a, t - a);
    upper.SetRotation(swing * upper.rotation());
}

}  // namespace engine
