/*
 * Generates the primitive shapes and keeps a mesh's arrays in step with each other. Primitive()
 * hands out a cached mesh per shape, which BuildPrimitive() assembles from flat quads, profiles
 * turned around y and round caps, all added through AddVertex() and AddTriangle(). Triangles run
 * counter-clockwise seen from outside, and RecalculateNormals() relies on that order to point
 * normals outward. The methods that change geometry raise the version through Touch(); code that
 * edits the public arrays directly has to call it itself.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;
constexpr int kRings = 12;

// Adds four new vertices per quad instead of sharing corners, so neighbouring faces keep their own
// normals and the edge stays hard. The corners go around the quad, which is split along a-c:
// starting at vertex 4, the triangles are 4,5,6 and 4,6,7. A box thus has 24 vertices and 12
// triangles.
void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    const uint32_t i = m.AddVertex(a, n);
    m.AddVertex(b, n);
    m.AddVertex(c, n);
    m.AddVertex(d, n);
    m.AddTriangle(i, i + 1, i + 2);
    m.AddTriangle(i, i + 2, i + 3);
}

void BuildBox(Mesh& m) {
    const float h = 0.5f;
    // Each face counter-clockwise seen from outside.
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    AddQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    AddQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    AddQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    AddQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
}

// A surface of revolution around y from a profile of (radius, height) points, bottom to top.
void BuildLathe(Mesh& m, const std::vector<Vector2>& profile) {
    // Indices are offset by what the mesh already holds, so a lathe can be added to a filled mesh.
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (const Vector2& p : profile) {
        // The ring has 25 vertices for 24 segments: the last repeats the first position, so s + 1
        // needs no wrap-around below.
        for (int s = 0; s <= kSegments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
            m.AddVertex({p.x * std::cos(a), p.y, p.x * std::sin(a)});
        }
    }
    const uint32_t row = kSegments + 1;
    for (uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(kSegments); ++s) {
            // a and b are neighbours on one ring, c and d the points above them. With rows of 25,
            // ring 1 and segment 2 give a = 27, b = 28, c = 52, d = 53 when base is 0. The order
            // a,c,b faces outward only if the profile runs from bottom to top.
            const uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
            m.AddTriangle(a, c, b);
            m.AddTriangle(b, c, d);
        }
    }
}

// A fan around a centre vertex. The rim gets vertices of its own, so the cap's flat normal doesn't
// blend with the side's.
void AddCap(Mesh& m, float y, float radius, bool up) {
    const Vector3 n{0, up ? 1.0f : -1.0f, 0};
    const uint32_t centre = m.AddVertex({0, y, 0}, n);
    for (int s = 0; s <= kSegments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
        m.AddVertex({radius * std::cos(a), y, radius * std::sin(a)}, n);
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(kSegments); ++s) {
        const uint32_t a = centre + 1 + s, b = a + 1;
        // Seen from above, the growing angle runs clockwise, so the upward cap swaps its rim
        // vertices to face up.
        if (up) m.AddTriangle(centre, b, a);
        else m.AddTriangle(centre, a, b);
    }
}

// Gives 7 points in steps of 15 degrees, from -90 to 0 for the bottom half and from 0 to 90 for
// the top, so both run upward as BuildLathe needs. With radius 0.5 and centreY 0.5, the top's
// middle point at 45 degrees is about (0.354, 0.854).
std::vector<Vector2> HemisphereProfile(float radius, float centreY, bool top) {
    std::vector<Vector2> out;
    for (int r = 0; r <= kRings / 2; ++r) {
        const float t = static_cast<float>(r) / (kRings / 2);
        const float phi = top ? t * kPi * 0.5f : -kPi * 0.5f + t * kPi * 0.5f;
        out.push_back({radius * std::cos(phi), centreY + radius * std::sin(phi)});
    }
    return out;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Custom(std::string name) {
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    return m;
}

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    // One mesh per shape for the whole run, so every box shares its vertices and GPU buffers.
    // An empty custom mesh is there to be filled: each caller gets its own.
    constexpr size_t kShapes = static_cast<size_t>(PrimitiveType::Quad) + 1;
    // A value past the last shape would index outside the array; it gets a new mesh without
    // geometry instead. The array size counts on Quad being the last enumerator.
    if (type == PrimitiveType::Custom || static_cast<size_t>(type) >= kShapes) return BuildPrimitive(type);
    static std::shared_ptr<Mesh> shared[kShapes];
    std::shared_ptr<Mesh>& one = shared[static_cast<size_t>(type)];
    if (!one) one = BuildPrimitive(type);
    return one;
}

std::shared_ptr<Mesh> Mesh::BuildPrimitive(PrimitiveType type) {
    auto m = std::make_shared<Mesh>();
    m->primitive = type;
    switch (type) {
        case PrimitiveType::Custom: m->name = "Custom"; break;
        case PrimitiveType::Box:
            m->name = "Box";
            BuildBox(*m);
            break;
        case PrimitiveType::Plane:
            m->name = "Plane";
            AddQuad(*m, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 0, -5}, {0, 1, 0});
            break;
        case PrimitiveType::Quad:
            m->name = "Quad";
            AddQuad(*m, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1});
            break;
        case PrimitiveType::Sphere: {
            m->name = "Sphere";
            std::vector<Vector2> profile;
            // 13 rings from pole to pole, 15 degrees apart: 325 vertices and 576 triangles.
            for (int r = 0; r <= kRings; ++r) {
                const float phi = -kPi * 0.5f + kPi * static_cast<float>(r) / kRings;
                profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi)});
            }
            BuildLathe(*m, profile);
            m->RecalculateNormals();
            break;
        }
        case PrimitiveType::Cylinder:
            m->name = "Cylinder";
            BuildLathe(*m, {{0.5f, -1.0f}, {0.5f, 1.0f}});
            // Called before the caps are added because it rewrites every normal in the mesh; the
            // caps bring exact ones.
            m->RecalculateNormals();
            AddCap(*m, 1.0f, 0.5f, true);
            AddCap(*m, -1.0f, 0.5f, false);
            break;
        case PrimitiveType::Capsule: {
            m->name = "Capsule";
            std::vector<Vector2> profile = HemisphereProfile(0.5f, -0.5f, false);
            std::vector<Vector2> top = HemisphereProfile(0.5f, 0.5f, true);
            // The bottom half ends at height -0.5 and the top starts at 0.5, both with radius 0.5,
            // so the lathe joins them with the straight side.
            profile.insert(profile.end(), top.begin(), top.end());
            BuildLathe(*m, profile);
            m->RecalculateNormals();
            break;
        }
    }
    // Building raised the version once per vertex and triangle; each finished shape starts at 1
    // instead.
    m->version = 1;
    return m;
}

// Fills all three arrays, which keeps them aligned only if they had equal lengths before.
uint32_t Mesh::AddVertex(Vector3 p, Vector3 n, Color c) {
    positions.push_back(p);
    normals.push_back(n);
    colors.push_back(c);
    Touch();
    return static_cast<uint32_t>(positions.size() - 1);
}

// The indices aren't checked here; Validate() drops triangles that point nowhere.
void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
    Touch();
}

void Mesh::Clear() {
    positions.clear();
    normals.clear();
    colors.clear();
    indices.clear();
    Touch();
}

bool Mesh::Validate() {
    bool ok = true;
    const size_t n = positions.size();
    // Cuts an incomplete last triangle, so the loop below can read three at a time: 8 indices
    // become 6.
    if (indices.size() % 3 != 0) {
        indices.resize(indices.size() - indices.size() % 3);
        ok = false;
    }
    std::vector<uint32_t> kept;
    kept.reserve(indices.size());
    for (size_t i = 0; i < indices.size(); i += 3) {
        if (indices[i] < n && indices[i + 1] < n && indices[i + 2] < n) {
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
        } else {
            ok = false;
        }
    }
    indices = std::move(kept);
    // Empty normals or colours are valid and stay empty; only a wrong length is repaired.
    if (!normals.empty() && normals.size() != n) {
        normals.resize(n);
        ok = false;
    }
    if (!colors.empty() && colors.size() != n) {
        colors.resize(n, Color::white());
        ok = false;
    }
    // A mesh that was already sound keeps its version, so checking it causes no new upload.
    if (!ok) Touch();
    return ok;
}

// Adds each triangle's cross product to its three corners and normalises the sums. The product's
// length is twice the area, so large triangles weigh more. Smoothing follows shared indices:
// vertices that merely lie at the same place aren't blended.
void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vector3{});
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Skips bad indices, so it can run before Validate().
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        const Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] = normals[a] + face;
        normals[b] = normals[b] + face;
        normals[c] = normals[c] + face;
    }
    for (Vector3& n : normals) n = n.normalized();
    Touch();
}

Vector3 Mesh::boundsMin() const {
    if (positions.empty()) return {};
    // Starts from a real point, not from zero: for x values 3 and 5 the minimum must be 3.
    Vector3 lo = positions.front();
    for (const Vector3& p : positions) lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    return lo;
}

Vector3 Mesh::boundsMax() const {
    if (positions.empty()) return {};
    Vector3 hi = positions.front();
    for (const Vector3& p : positions) hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    return hi;
}

}  // namespace engine
