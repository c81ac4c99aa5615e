/*
 * Gathers coloured faces into render meshes kept apart by surface kind, and solid shapes into one
 * collision mesh. AddBox, AddTop and AddSkirt work out corners and normals and pass them to Quad,
 * which picks the mesh and adds the triangles. HandOverFaces can later spread the render triangles
 * over other builders by position; the collision mesh stays where it is. Plain faces live in
 * render_, other kinds in slots that stay null until used.
 */
#include "content/city/CityMeshBuilder.h"

#include <utility>
#include <vector>

namespace quirandel::content {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

CityMeshBuilder::CityMeshBuilder(std::string name)
    : render_(engine::Mesh::Custom(std::move(name))), collision_(std::make_shared<engine::CollisionMesh>()) {}

// Faces wind as the engine's primitives do, which is also the order the collision mesh wants
// (ray casts skip back faces, so a wrong order would leave the streets hollow).
void CityMeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal, Color color,
                           bool collide) {
    // Building faces that point up, sloping less than about 45 degrees, are filed as roofs; other
    // kinds are left alone.
    Surface kind = surface_ == Surface::Building && normal.y > 0.7f ? Surface::Roof : surface_;
    std::shared_ptr<engine::Mesh>& target =
        kind == Surface::Plain ? render_ : surfaces_[static_cast<int>(kind)];
    if (!target) target = engine::Mesh::Custom(render_->name);
    engine::Mesh& mesh = *target;
    // Each quad gets four vertices of its own, so neighbouring faces keep separate normals and
    // colours. Both triangles start at `a`.
    uint32_t i = mesh.AddVertex(a, normal, color);
    mesh.AddVertex(b, normal, color);
    mesh.AddVertex(c, normal, color);
    mesh.AddVertex(d, normal, color);
    mesh.AddTriangle(i, i + 1, i + 2);
    mesh.AddTriangle(i, i + 2, i + 3);
    if (collide) {
        collision_->AddTriangle(a, b, c);
        collision_->AddTriangle(a, c, d);
    }
}

bool CityMeshBuilder::empty() const {
    // Only render meshes count, so a builder holding nothing but collision shapes is still empty.
    if (!render_->indices.empty()) return false;
    for (const auto& m : surfaces_)
        if (m && !m->indices.empty()) return false;
    return true;
}

// Null for a kind that has received no faces; Plain always has a mesh.
std::shared_ptr<engine::Mesh> CityMeshBuilder::surface(Surface s) const {
    return s == Surface::Plain ? render_ : surfaces_[static_cast<int>(s)];
}

void CityMeshBuilder::AddBox(Vector3 center, Vector3 size, Color color, bool collide, Quaternion rotation) {
    Vector3 h = size * 0.5f;
    // Takes corner signs, scales them by the half size, then rotates and shifts them: for a size
    // of (4, 6, 2), P(1, 1, 1) is the centre plus the rotated (2, 3, 1).
    auto P = [&](float x, float y, float z) {
        return center + rotation * Vector3{x * h.x, y * h.y, z * h.z};
    };
    auto N = [&](Vector3 n) { return rotation * n; };
    // Same faces and order as the engine's unit box.
    Quad(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), N({0, 0, 1}), color, false);
    Quad(P(1, -1, -1), P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), N({0, 0, -1}), color, false);
    Quad(P(1, -1, 1), P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), N({1, 0, 0}), color, false);
    Quad(P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), N({-1, 0, 0}), color, false);
    Quad(P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), P(-1, 1, -1), N({0, 1, 0}), color, false);
    Quad(P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1), N({0, -1, 0}), color, false);
    // One box stands for all six faces, which is why the quads above pass false; passing `collide`
    // there would add the shape twice.
    if (collide) collision_->AddBox(center, size, rotation);
}

void CityMeshBuilder::AddTop(Vector3 nw, Vector3 ne, Vector3 se, Vector3 sw, Color color, bool collide) {
    Vector3 n = Vector3::Cross(ne - nw, sw - nw).normalized();
    if (n.y < 0) n = -n;
    Quad(nw, ne, se, sw, n, color, collide);
}

// Hangs a wall `depth` below the edge from `a` to `b`. The order of the ends decides where it
// faces: an edge running towards +x faces -z.
void CityMeshBuilder::AddSkirt(Vector3 a, Vector3 b, float depth, Color color, bool collide) {
    Vector3 down{0, -depth, 0};
    Vector3 along = (b - a).normalized();
    // Same corner order as the unit box's faces: bottom right, bottom left, top left, top right.
    Vector3 n = Vector3::Cross(Vector3::up(), along).normalized();
    Quad(b + down, a + down, a, b, n, color, collide);
}

}  // namespace quirandel::content

namespace quirandel::content {

void CityMeshBuilder::HandOverFaces(const Picker& into) {
    for (int k = 0; k < static_cast<int>(Surface::kCount); ++k) {
        // Index 0 means render_, so Surface::Plain has to stay the first enumerator to agree with
        // Quad and surface().
        std::shared_ptr<engine::Mesh>& source = k == 0 ? render_ : surfaces_[k];
        if (!source || source->indices.empty()) continue;
        const engine::Mesh& from = *source;
        auto kept = engine::Mesh::Custom(from.name);
        // Where each source vertex went last, so the two triangles of a quad share their corners.
        std::vector<std::pair<engine::Mesh*, uint32_t>> moved(from.positions.size(), {nullptr, 0});
        const bool normals = from.normals.size() == from.positions.size();
        const bool colours = from.colors.size() == from.positions.size();
        for (size_t t = 0; t + 2 < from.indices.size(); t += 3) {
            const uint32_t idx[3] = {from.indices[t], from.indices[t + 1], from.indices[t + 2]};
            if (idx[0] >= from.positions.size() || idx[1] >= from.positions.size() ||
                idx[2] >= from.positions.size())
                continue;
            // The centre decides for the whole triangle. Nothing is cut, so a triangle may reach
            // past its new owner's area, and the halves of a quad may part.
            const engine::Vector3 centre =
                (from.positions[idx[0]] + from.positions[idx[1]] + from.positions[idx[2]]) * (1.0f / 3.0f);
            CityMeshBuilder* target = into(centre);
            engine::Mesh* mesh = kept.get();
            if (target && target != this) {
                // Faces keep their kind when they move, landing in the same slot of the other
                // builder.
                std::shared_ptr<engine::Mesh>& slot = k == 0 ? target->render_ : target->surfaces_[k];
                if (!slot) slot = engine::Mesh::Custom(target->render_->name);
                mesh = slot.get();
            }
            uint32_t out[3];
            for (int c = 0; c < 3; ++c) {
                auto& [where, index] = moved[idx[c]];
                // Only the last destination is remembered, so a vertex that goes to one mesh, then
                // another, then back is copied again.
                if (where != mesh) {
                    where = mesh;
                    index = mesh->AddVertex(from.positions[idx[c]],
                                            normals ? from.normals[idx[c]] : engine::Vector3{},
                                            colours ? from.colors[idx[c]] : Color::white());
                }
                out[c] = index;
            }
            mesh->AddTriangle(out[0], out[1], out[2]);
        }
        // Swapped in last, because `from` refers to the old mesh during the loop. render_ is
        // replaced even when nothing was kept, as other methods use it without a null test;
        // emptied slots become null again.
        source = k == 0 || !kept->indices.empty() ? kept : nullptr;
    }
}

}  // namespace quirandel::content
