#pragma once
#include <memory>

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
    explicit CityMeshBuilder(std::string name);

    // A closed box. With `collide` false it is only drawn.
    void AddBox(engine::Vector3 center, engine::Vector3 size, engine::Color color, bool collide = true,
                engine::Quaternion rotation = engine::Quaternion::identity());
    // A quad facing up, corners given north-west, north-east, south-east, south-west (x right, z north).
    void AddTop(engine::Vector3 nw, engine::Vector3 ne, engine::Vector3 se, engine::Vector3 sw, engine::Color color,
                bool collide = true);
    // A vertical quad from the edge a-b (seen from the side it faces, a on the left) down by `depth`.
    void AddSkirt(engine::Vector3 a, engine::Vector3 b, float depth, engine::Color color, bool collide = true);

    bool empty() const { return render_->indices.empty(); }
    std::shared_ptr<engine::Mesh> render() const { return render_; }
    std::shared_ptr<engine::CollisionMesh> collision() const { return collision_; }

private:
    void Quad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d, engine::Vector3 normal,
              engine::Color color, bool collide);

    std::shared_ptr<engine::Mesh> render_;
    std::shared_ptr<engine::CollisionMesh> collision_;
};

}  // namespace quirandel::content
