/*
 * Implements the sphere's point test, Bullet shape, hull data and volume. They share one rule: the
 * radius is |radius| times the largest absolute scale axis, so non-uniform or negative scale still
 * gives a true sphere.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/scene/Object.h"

namespace engine {

namespace {
float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
}  // namespace

bool SphereCollider::ContainsPoint(Vector3 worldPoint) const {
    const Transform& t = transform();
    float r = std::fabs(radius) * MaxAbs(t.lossyScale());
    return (worldPoint - t.TransformPoint(center)).sqrMagnitude() <= r * r;
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 scale) const {
    // The shape sits around its own origin; center is not applied here.
    return std::make_unique<btSphereShape>(std::fabs(radius) * MaxAbs(scale));
}

bool SphereCollider::HullPoints(Vector3 scale, std::vector<Vector3>& points, float& r) const {
    // One point plus the margin r describes the whole sphere.
    points.push_back(Vector3::Scale(center, scale));
    r = std::fabs(radius) * MaxAbs(scale);
    return true;
}

float SphereCollider::Volume(Vector3 scale) const {
    float r = std::fabs(radius) * MaxAbs(scale);
    return 4.0f / 3.0f * static_cast<float>(M_PI) * r * r * r;
}

}  // namespace engine
