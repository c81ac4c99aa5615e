#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Triangles for a MeshCollider: shared vertices and three indices per triangle, wound clockwise
// seen from the side the surface faces (ray casts ignore back faces). Building many boxes into one
// mesh is how static city geometry is merged.
class CollisionMesh {
public:
    std::vector<Vector3> vertices;
    std::vector<int32_t> indices;

    void AddTriangle(Vector3 a, Vector3 b, Vector3 c);
    // A closed box with outward faces: edge lengths `size` around `center`, turned by `rotation`.
    void AddBox(Vector3 center, Vector3 size, Quaternion rotation = Quaternion::identity());
    // Appends `other` placed by the given pose and scale.
    void Append(const CollisionMesh& other, Vector3 position, Quaternion rotation, Vector3 scale);

    size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    // Indices out of range or a count that is not a multiple of three.
    bool valid() const;
};

}  // namespace engine
