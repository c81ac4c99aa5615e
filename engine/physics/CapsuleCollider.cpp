/*
 * Treats a capsule as a line segment, the spine, surrounded by a radius. Dimensions applies scale
 * and settles both lengths for containment, shape, hull and volume alike, so these agree on when
 * the capsule collapses to a sphere.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/scene/Object.h"

namespace engine {

namespace {

// Directions outside 0 to 2 fall back to y.
int Axis(int direction) { return direction < 0 || direction > 2 ? 1 : direction; }

// Radius and half the distance between the two sphere centres, at the given scale.
void Dimensions(const CapsuleCollider& c, Vector3 scale, float& radius, float& halfSpine) {
    const int axis = Axis(c.direction);
    float across = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (i != axis) across = std::max(across, std::fabs(scale[i]));
    }
    radius = std::fabs(c.radius) * across;
    // The larger cross-axis scale sets the radius. With radius 0.5, height 2, scale (1, 2, 3) and
    // the y axis, radius becomes 1.5 and halfSpine 2 - 1.5 = 0.5.
    halfSpine = std::max(0.0f, std::fabs(c.height) * std::fabs(scale[axis]) * 0.5f - radius);
}

Vector3 AxisVector(int direction) {
    Vector3 v{};
    v[Axis(direction)] = 1.0f;
    return v;
}

}  // namespace

bool CapsuleCollider::ContainsPoint(Vector3 worldPoint) const {
    const Transform& t = transform();
    float r, half;
    Dimensions(*this, t.lossyScale(), r, half);
    Vector3 mid = t.TransformPoint(center);
    Vector3 axis = t.rotation() * AxisVector(direction);
    // Clamping the projection finds the nearest spine point, which also covers the round caps.
    float along = std::clamp(Vector3::Dot(worldPoint - mid, axis), -half, half);
    return (worldPoint - (mid + axis * along)).sqrMagnitude() <= r * r;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 scale) const {
    float r, half;
    Dimensions(*this, scale, r, half);
    if (half <= 0.0f) return std::make_unique<btSphereShape>(r);
    switch (Axis(direction)) {
        // Bullet's capsule height is the distance between sphere centres, without the caps.
        case 0: return std::make_unique<btCapsuleShapeX>(r, half * 2.0f);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, half * 2.0f);
        default: return std::make_unique<btCapsuleShape>(r, half * 2.0f);
    }
}

bool CapsuleCollider::HullPoints(Vector3 scale, std::vector<Vector3>& points, float& r) const {
    float half;
    Dimensions(*this, scale, r, half);
    Vector3 c = Vector3::Scale(center, scale);
    Vector3 a = AxisVector(direction) * half;
    // The spine ends suffice because r is returned separately; for a sphere both points coincide.
    points.push_back(c - a);
    points.push_back(c + a);
    return true;
}

float CapsuleCollider::Volume(Vector3 scale) const {
    float r, half;
    Dimensions(*this, scale, r, half);
    const float pi = static_cast<float>(M_PI);
    // A cylinder plus two half spheres.
    return pi * r * r * (2.0f * half) + 4.0f / 3.0f * pi * r * r * r;
}

}  // namespace engine
