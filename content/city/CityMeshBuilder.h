#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/render/Mesh.h"

namespace quirandel::content {

// Collects static geometry into one coloured render mesh and one collision mesh, so a whole block
// (or every street) is one renderer and one collider. Positions are in the owner object's frame.
class CityMeshBuilder {
public:
    // What the faces added next are made of, so each kind is drawn with its own picture. A
    // building's top faces are its roof, the rest its facades.
    enum class Surface { Plain, Asphalt, Sidewalk, Kerb, Grass, Building, Roof, kCount };

    explicit CityMeshBuilder(std::string name);

    void SetSurface(Surface s) { surface_ = s; }

    // A closed box. With `collide` false it is only drawn.
    void AddBox(engine::Vector3 center, engine::Vector3 size, engine::Color color, bool collide = true,
                engine::Quaternion rotation = engine::Quaternion::identity());
    // A quad facing up, corners given north-west, north-east, south-east, south-west (x right, z north).
    void AddTop(engine::Vector3 nw, engine::Vector3 ne, engine::Vector3 se, engine::Vector3 sw,
                engine::Color color, bool collide = true);
    // A vertical quad from the edge a-b (seen from the side it faces, a on the left) down by `depth`.
    void AddSkirt(engine::Vector3 a, engine::Vector3 b, float depth, engine::Color color,
                  bool collide = true);

    bool empty() const;
    // The plain faces (no picture).
    std::shared_ptr<engine::Mesh> render() const { return render_; }
    // The faces of one kind of surface, or null when there are none (Building gives the facades).
    std::shared_ptr<engine::Mesh> surface(Surface s) const;
    std::shared_ptr<engine::CollisionMesh> collision() const { return collision_; }

    // Hands every drawn face over to the builder `into` picks by the face's centre, keeping its
    // surface and the collision here; a face `into` gives no builder for stays. So geometry laid
    // out city-wide (the streets) is drawn and culled in pieces. Both share one frame.
    using Picker = std::function<CityMeshBuilder*(engine::Vector3 centre)>;
    void HandOverFaces(const Picker& into);

private:
    void Quad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d,
              engine::Vector3 normal, engine::Color color, bool collide);

    std::shared_ptr<engine::Mesh> render_;
    std::shared_ptr<engine::Mesh> surfaces_[static_cast<int>(Surface::kCount)];
    Surface surface_ = Surface::Plain;
    std::shared_ptr<engine::CollisionMesh> collision_;
};

}  // namespace quirandel::content
