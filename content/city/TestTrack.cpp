#include "content/city/TestTrack.h"

#include <memory>
#include <string>

#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

namespace quirandel::content {

namespace {

using engine::Object;
using engine::Scene;
using engine::Vector3;

Object* Painted(Scene& s, const std::string& name, engine::Transform* parent, Vector3 pos, Vector3 scale,
                const std::shared_ptr<engine::Material>& m) {
    Object* o = s.CreateObject(name, parent);
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalScale(scale);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Box);
    r->SetSharedMaterial(m);
    return o;
}

}  // namespace

Object* BuildTestTrack(Scene& scene, float halfSize) {
    Object* track = scene.CreateObject("TestTrack");
    track->tag = "Asfalto";
    // A triangle grid rather than one huge box: ray casts against a convex shape this large lose
    // centimetres, and the wheels stand on ray casts.
    auto ground = std::make_shared<engine::CollisionMesh>();
    const int tiles = 20;
    const float tile = halfSize * 2.0f / tiles;
    for (int i = 0; i < tiles; ++i) {
        for (int j = 0; j < tiles; ++j) {
            const float x0 = -halfSize + i * tile, z0 = -halfSize + j * tile, x1 = x0 + tile, z1 = z0 + tile;
            const Vector3 a{x0, 0, z0}, b{x1, 0, z0}, c{x1, 0, z1}, d{x0, 0, z1};
            // Both windings, so the surface is solid from either side.
            ground->AddTriangle(a, d, c);
            ground->AddTriangle(a, c, b);
            ground->AddTriangle(a, c, d);
            ground->AddTriangle(a, b, c);
        }
    }
    track->AddComponent<engine::MeshCollider>(ground);
    auto asphalt = engine::Material::Create("asphalt", {0.22f, 0.22f, 0.24f, 1.0f});
    auto paint = engine::Material::Create("lane", {0.95f, 0.95f, 0.9f, 1.0f});
    Painted(scene, "surface", &track->transform(), {0.0f, -0.01f, 0.0f},
            {halfSize * 2.0f, 0.02f, halfSize * 2.0f}, asphalt);
    // Dashes along the track's centre line, so speed shows.
    for (float z = -halfSize + 10.0f; z < halfSize; z += 20.0f) {
        Painted(scene, "dash", &track->transform(), {0.0f, 0.001f, z}, {0.15f, 0.01f, 4.0f}, paint);
    }
    return track;
}

}  // namespace quirandel::content
