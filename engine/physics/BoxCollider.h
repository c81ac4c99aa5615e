#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An oriented box: full edge lengths `size` around `center`, in the object's axes.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vector3 size_, Vector3 center_ = Vector3::zero()) : center(center_), size(size_) {}

    Vector3 center{};
    Vector3 size{1, 1, 1};

    bool ContainsPoint(Vector3 worldPoint) const override;
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
    bool HullPoints(Vector3 scale, std::vector<Vector3>& points, float& radius) const override;
    float Volume(Vector3 scale) const override;
    Vector3 LocalCentroid() const override { return center; }
    Vector3 ShapeCenter() const override { return center; }
};

}  // namespace engine
