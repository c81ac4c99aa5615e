/*
 * Tests points against a box and derives its Bullet shape, hull points and volume. Abs makes
 * mirrored or negative dimensions positive before they are used as extents.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/scene/Object.h"

namespace engine {

namespace {
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

bool BoxCollider::ContainsPoint(Vector3 worldPoint) const {
    // Working in local space undoes the object's transform, so size is compared unscaled.
    Vector3 local = transform().InverseTransformPoint(worldPoint) - center;
    Vector3 h = Abs(size) * 0.5f;
    return std::fabs(local.x) <= h.x && std::fabs(local.y) <= h.y && std::fabs(local.z) <= h.z;
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 scale) const {
    // Bullet takes half extents. The centre offset is not part of this shape, whereas HullPoints
    // adds it to its points.
    return std::make_unique<btBoxShape>(ToBt(Abs(Vector3::Scale(size, scale)) * 0.5f));
}

bool BoxCollider::HullPoints(Vector3 scale, std::vector<Vector3>& points, float& radius) const {
    // Set in by the hull's margin, which Bullet adds back around the points.
    Vector3 h =
        Vector3::Max(Abs(Vector3::Scale(size, scale)) * 0.5f - Vector3::one() * kHullMargin, Vector3::zero());
    Vector3 c = Vector3::Scale(center, scale);
    for (int i = 0; i < 8; ++i) {
        // The low three bits of i pick the signs: i = 5 gives +x, -y, +z.
        points.push_back(c + Vector3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    }
    radius = 0.0f;
    return true;
}

float BoxCollider::Volume(Vector3 scale) const {
    Vector3 s = Abs(Vector3::Scale(size, scale));
    return s.x * s.y * s.z;
}

}  // namespace engine
