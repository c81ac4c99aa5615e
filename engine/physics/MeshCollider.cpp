#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/physics/BulletConvert.h"

namespace engine {

namespace {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "mesh vertices are handed to Bullet as packed floats");

// The triangles a mesh shape reads: the collider's own mesh at unit scale, otherwise a scaled copy
// (re-wound for a mirroring scale). Bullet only points at them.
struct MeshStorage {
    std::shared_ptr<const CollisionMesh> mesh;
    std::vector<Vector3> scaledVertices;
    std::vector<int32_t> rewound;
    btTriangleIndexVertexArray triangles;

    MeshStorage(std::shared_ptr<const CollisionMesh> m, Vector3 scale) : mesh(std::move(m)) {
        const std::vector<Vector3>* vertices = &mesh->vertices;
        const std::vector<int32_t>* indices = &mesh->indices;
        if (scale != Vector3::one()) {
            scaledVertices.reserve(mesh->vertices.size());
            for (Vector3 v : mesh->vertices) scaledVertices.push_back(Vector3::Scale(v, scale));
            vertices = &scaledVertices;
        }
        if (scale.x * scale.y * scale.z < 0.0f) {
            rewound = mesh->indices;
            for (size_t i = 0; i + 2 < rewound.size(); i += 3) std::swap(rewound[i + 1], rewound[i + 2]);
            indices = &rewound;
        }
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(indices->size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices->data());
        part.m_triangleIndexStride = 3 * sizeof(int32_t);
        part.m_numVertices = static_cast<int>(vertices->size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices->data());
        part.m_vertexStride = sizeof(Vector3);
        part.m_vertexType = PHY_FLOAT;
        triangles.addIndexedMesh(part, PHY_INTEGER);
        // The bounds of the vertices the triangles use: what the shape would otherwise find with six
        // passes over every triangle (adding its zero margin, which turns -0 into 0).
        btVector3 lo = ToBt((*vertices)[static_cast<size_t>(indices->front())]), hi = lo;
        for (int32_t i : *indices) {
            const btVector3 p = ToBt((*vertices)[static_cast<size_t>(i)]);
            lo.setMin(p);
            hi.setMax(p);
        }
        const btVector3 margin(0.0f, 0.0f, 0.0f);
        triangles.setPremadeAabb(lo + margin, hi + margin);
    }
};

// A static triangle mesh whose search tree is built the first time something reaches it: a city
// has many blocks and a ride passes few. The tree is the one an eager build makes, so every query
// answers the same. Contacts and overlap tests come through processAllTriangles; rays and sweeps
// find the shape through the broadphase, which builds the tree first (PhysicsWorld).
struct OwnedMeshShape : MeshStorage, btBvhTriangleMeshShape {
    OwnedMeshShape(std::shared_ptr<const CollisionMesh> m, Vector3 scale)
        : MeshStorage(std::move(m), scale), btBvhTriangleMeshShape(&triangles, true, false) {}

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override {
        auto* self = const_cast<OwnedMeshShape*>(this);
        if (!self->getOptimizedBvh()) self->buildOptimizedBvh();
        btBvhTriangleMeshShape::processAllTriangles(callback, aabbMin, aabbMax);
    }
};

bool Usable(const std::shared_ptr<const CollisionMesh>& mesh) {
    return mesh && !mesh->empty() && mesh->valid();
}

}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vector3 scale) const {
    if (!Usable(mesh)) return std::make_unique<btEmptyShape>();
    if (isConvex) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (Vector3 v : mesh->vertices) hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
        hull->recalcLocalAabb();
        return hull;
    }
    return std::make_unique<OwnedMeshShape>(mesh, scale);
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
