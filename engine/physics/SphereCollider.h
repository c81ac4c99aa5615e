#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around `center` (scaled by the largest axis of the object's scale).
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius_, Vector3 center_ = Vector3::zero())
        : center(center_), radius(radius_) {}

    Vector3 center{};
    float radius = 0.5f;

    bool ContainsPoint(Vector3 worldPoint) const override;
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
    bool HullPoints(Vector3 scale, std::vector<Vector3>& points, float& radius) const override;
    float Volume(Vector3 scale) const override;
    Vector3 LocalCentroid() const override { return center; }
    Vector3 ShapeCenter() const override { return center; }
};

}  // namespace engine
