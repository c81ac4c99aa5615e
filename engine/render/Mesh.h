#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class PrimitiveType { Custom, Box, Cylinder, Sphere, Capsule, Plane, Quad };

// Triangle geometry, shared between renderers. Primitives are unit sized and centred on the
// origin (box 1x1x1, sphere diameter 1, cylinder and capsule 2 high and 1 wide, plane 10x10 on
// XZ facing up, quad 1x1 on XY facing -z), with their vertices generated here.
class Mesh {
public:
    std::string name;
    PrimitiveType primitive = PrimitiveType::Custom;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;   // one per position, or empty (the front end then uses flat normals)
    std::vector<Color> colors;      // one per position, or empty (white)
    std::vector<uint32_t> indices;  // three per triangle
    // Grows on every change through the methods below, so the front end knows to re-upload.
    uint64_t version = 0;

    // The shared mesh of a primitive shape: the same one on every call, so it must not be changed
    // (copy it to edit: std::make_shared<Mesh>(*Mesh::Primitive(type))).
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    static std::shared_ptr<Mesh> Custom(std::string name);

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Drops triangles that point at missing vertices and sizes normals and colours to the
    // positions; returns false if anything had to be repaired.
    bool Validate();
    // Smooth normals from the triangles.
    void RecalculateNormals();
    // Appends a triangle of existing vertices.
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Appends a vertex and returns its index.
    uint32_t AddVertex(Vector3 p, Vector3 n = {}, Color c = Color::white());
    void Clear();
    void Touch() { ++version; }
    // Axis-aligned bounds of the positions (zero for an empty mesh).
    Vector3 boundsMin() const;
    Vector3 boundsMax() const;

private:
    static std::shared_ptr<Mesh> BuildPrimitive(PrimitiveType type);
};

}  // namespace engine
