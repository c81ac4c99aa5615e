#include "engine/physics/CollisionMesh.h"

#include <utility>

namespace engine {

void CollisionMesh::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
    const auto base = static_cast<int32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void CollisionMesh::AddBox(Vector3 center, Vector3 size, Quaternion rotation) {
    const auto base = static_cast<int32_t>(vertices.size());
    const Vector3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        vertices.push_back(center + rotation * corner);
    }
    // Each face as two triangles; the winding is chosen so that the face's normal points outwards
    // (Cross(b - a, c - a) along the outward normal, which is how Bullet reads front faces).
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces) {
        Vector3 a = vertices[static_cast<size_t>(base + f[0])];
        Vector3 b = vertices[static_cast<size_t>(base + f[1])];
        Vector3 c = vertices[static_cast<size_t>(base + f[2])];
        Vector3 faceCenter = (a + c) * 0.5f;
        bool outward = Vector3::Dot(Vector3::Cross(b - a, c - a), faceCenter - center) > 0.0f;
        int q[4] = {f[0], f[1], f[2], f[3]};
        if (!outward) std::swap(q[1], q[3]);
        indices.insert(indices.end(), {base + q[0], base + q[1], base + q[2]});
        indices.insert(indices.end(), {base + q[0], base + q[2], base + q[3]});
    }
}

void CollisionMesh::Append(const CollisionMesh& other, Vector3 position, Quaternion rotation, Vector3 scale) {
    const auto base = static_cast<int32_t>(vertices.size());
    for (Vector3 v : other.vertices) vertices.push_back(position + rotation * Vector3::Scale(scale, v));
    // A mirroring scale turns the faces inside out: swap two corners to keep them facing out.
    const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        int32_t a = other.indices[i], b = other.indices[i + 1], c = other.indices[i + 2];
        if (mirrored) std::swap(b, c);
        indices.insert(indices.end(), {base + a, base + b, base + c});
    }
}

bool CollisionMesh::valid() const {
    if (indices.size() % 3 != 0) return false;
    for (int32_t i : indices) {
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return false;
    }
    return true;
}

}  // namespace engine
