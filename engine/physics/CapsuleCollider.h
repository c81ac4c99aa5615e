#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center`: total `height` end to end (caps included) along the axis `direction`
// (0 = x, 1 = y, 2 = z), hemispherical ends of `radius`. A height below 2 * radius is a sphere.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius_, float height_, Vector3 center_ = Vector3::zero(), int direction_ = 1)
        : center(center_), radius(radius_), height(height_), direction(direction_) {}

    Vector3 center{};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    bool ContainsPoint(Vector3 worldPoint) const override;
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
    bool HullPoints(Vector3 scale, std::vector<Vector3>& points, float& radius) const override;
    float Volume(Vector3 scale) const override;
    Vector3 LocalCentroid() const override { return center; }
    Vector3 ShapeCenter() const override { return center; }
};

}  // namespace engine
