#pragma once
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

namespace engine {

// Triangle mesh. Without `convex` it is static or kinematic geometry only (on a dynamic body it is
// used as its convex hull); with `convex` it is the convex hull of the vertices. The mesh may be
// shared between colliders and must not change while in use (call Refresh() after replacing it).
// An empty or invalid mesh collides with nothing.
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<const CollisionMesh> mesh_, bool convex_ = false)
        : mesh(std::move(mesh_)), isConvex(convex_) {}

    std::shared_ptr<const CollisionMesh> mesh;
    bool isConvex = false;

    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
    bool HullPoints(Vector3 scale, std::vector<Vector3>& points, float& radius) const override;
    bool convex() const override { return isConvex; }
    float Volume(Vector3 scale) const override;
    Vector3 LocalCentroid() const override;
};

}  // namespace engine
