#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/physics/BulletConvert.h"

namespace engine {

namespace {

// A triangle mesh shape that owns its triangles (Bullet's shape only points at them).
struct MeshStorage {
    std::unique_ptr<btTriangleMesh> triangles;
};
struct OwnedMeshShape : MeshStorage, btBvhTriangleMeshShape {
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> t)
        : MeshStorage{std::move(t)}, btBvhTriangleMeshShape(MeshStorage::triangles.get(), true, true) {}
};

bool Usable(const std::shared_ptr<const CollisionMesh>& mesh) { return mesh && !mesh->empty() && mesh->valid(); }

}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vector3 scale) const {
    if (!Usable(mesh)) return std::make_unique<btEmptyShape>();
    if (isConvex) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (Vector3 v : mesh->vertices) hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
        hull->recalcLocalAabb();
        return hull;
    }
    auto tris = std::make_unique<btTriangleMesh>(true, false);
    const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
    const auto& v = mesh->vertices;
    const auto& idx = mesh->indices;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        btVector3 a = ToBt(Vector3::Scale(v[static_cast<size_t>(idx[i])], scale));
        btVector3 b = ToBt(Vector3::Scale(v[static_cast<size_t>(idx[i + 1])], scale));
        btVector3 c = ToBt(Vector3::Scale(v[static_cast<size_t>(idx[i + 2])], scale));
        if (mirrored) std::swap(b, c);
        tris->addTriangle(a, b, c, false);
    }
    return std::make_unique<OwnedMeshShape>(std::move(tris));
}

bool MeshCollider::HullPoints(Vector3 scale, std::vector<Vector3>& points, float& radius) const {
    if (!Usable(mesh)) return false;
    for (Vector3 v : mesh->vertices) points.push_back(Vector3::Scale(v, scale));
    radius = 0.0f;
    return true;
}

float MeshCollider::Volume(Vector3 scale) const {
    if (!Usable(mesh)) return 0.0f;
    Vector3 lo = mesh->vertices.front(), hi = lo;
    for (Vector3 p : mesh->vertices) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    Vector3 s = Vector3::Scale(hi - lo, scale);
    return std::fabs(s.x * s.y * s.z);
}

Vector3 MeshCollider::LocalCentroid() const {
    if (!Usable(mesh)) return Vector3::zero();
    Vector3 sum{};
    for (Vector3 p : mesh->vertices) sum += p;
    return sum / static_cast<float>(mesh->vertices.size());
}

}  // namespace engine
