/*
 * Checks the state that drawing relies on: which material a renderer uses, which camera is
 * current, whether meshes are well formed, and the limits on quality settings and particle
 * playback. No test here draws anything; each reads the state back from the components and
 * services. Tests that depend on time advance it by calling World::Frame with a fixed step.
 */
#include <gtest/gtest.h>

#include "engine/loop/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"

using namespace engine;

TEST(RenderState, aRenderersOwnMaterialLeavesTheSharedOneAlone) {
    World world;
    world.BuildScene("s", nullptr);
    auto shared = Material::Create("paint", Color::red());
    auto* a = world.CreateObject("a")->AddComponent<MeshRenderer>();
    auto* b = world.CreateObject("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Asking for material() gives this renderer a copy of its own to change. From then on its
    // sharedMaterial() returns that copy, which is why a reads blue below while b still reads red.
    a->material().color = Color::blue();
    a->material().emissionEnabled = true;
    EXPECT_EQ(shared->color, Color::red());
    EXPECT_EQ(b->sharedMaterial()->color, Color::red());
    EXPECT_EQ(a->sharedMaterial()->color, Color::blue());
    // Changing the shared material reaches every renderer still sharing it.
    shared->color = Color::green();
    EXPECT_EQ(b->sharedMaterial()->color, Color::green());
}

TEST(RenderState, theFrontEndDrawsWithTheDeepestEnabledCamera) {
    World world;
    world.BuildScene("s", nullptr);
    EXPECT_EQ(Camera::Current(world), nullptr);
    auto* main = world.CreateObject("main")->AddComponent<Camera>();
    auto* selfie = world.CreateObject("selfie")->AddComponent<Camera>();
    // The higher depth wins, even though main was created first. Hiding selfie's object hands the
    // role back to main.
    selfie->depth = 5;
    EXPECT_EQ(Camera::Current(world), selfie);
    selfie->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Current(world), main);
    EXPECT_EQ(Camera::Main(world), nullptr) << "no camera is tagged as the main one";
    // Current goes by depth alone, while Main also needs this exact tag. Disabling the component
    // rules the camera out of both.
    main->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::Main(world), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Current(world), nullptr);
    EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST(RenderState, primitivesAreClosedTriangleListsAndBadCustomMeshesAreRepaired) {
    // The Custom type is left out because it starts with no vertices and so has no triangles to
    // check.
    for (PrimitiveType t : {PrimitiveType::Box, PrimitiveType::Cylinder, PrimitiveType::Sphere,
                            PrimitiveType::Capsule, PrimitiveType::Plane, PrimitiveType::Quad}) {
        auto m = Mesh::Primitive(t);
        EXPECT_GT(m->triangleCount(), 0) << m->name;
        EXPECT_TRUE(m->Validate()) << m->name;
        EXPECT_EQ(m->normals.size(), m->positions.size()) << m->name;
    }
    auto box = Mesh::Primitive(PrimitiveType::Box);
    EXPECT_EQ(box->boundsMax(), (Vector3{0.5f, 0.5f, 0.5f}));

    auto custom = Mesh::Custom("broken");
    custom->AddVertex({0, 0, 0});
    custom->AddVertex({1, 0, 0});
    custom->AddVertex({0, 1, 0});
    custom->AddTriangle(0, 1, 2);
    custom->AddTriangle(0, 1, 7);  // points past the vertices
    custom->indices.push_back(1);  // half a triangle
    custom->colors.pop_back();
    // Validate repairs in place and returns false when it had to. The seven indices 0 1 2, 0 1 7,
    // 1 lose the triangle that names vertex 7 and the lone last index, and the two remaining
    // colours are filled up to one per vertex. A second pass finds nothing to mend and returns
    // true.
    EXPECT_FALSE(custom->Validate());
    EXPECT_EQ(custom->indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(custom->colors.size(), 3u);
    EXPECT_TRUE(custom->Validate());
}

TEST(RenderState, qualityAndFrameCapStayInRange) {
    World world;
    auto& q = world.System<QualitySettings>();
    // Levels run from 0 to 2, and values outside are pulled to the nearer end. The first entry
    // spells out std::pair so that the list's type can be deduced for the bare braces.
    for (auto [given, kept] : {std::pair{1, 1}, {7, 2}, {-1, 0}}) {
        q.SetLevel(given);
        EXPECT_EQ(q.level(), kept);
    }
    q.SetTargetFrameRate(60);
    EXPECT_EQ(q.targetFrameRate(), 60);
    q.SetTargetFrameRate(-5);
    EXPECT_EQ(q.targetFrameRate(), 0);
}

TEST(RenderState, aParticleSystemStopsAfterItsDurationUnlessLoopingAndHandsBurstsOverOnce) {
    World world;
    world.BuildScene("s", nullptr);
    auto* once = world.CreateObject("dust")->AddComponent<engine::ParticleSystem>();
    once->loop = false;
    once->duration = 0.5f;
    auto* smoke = world.CreateObject("smoke")->AddComponent<engine::ParticleSystem>();
    // Four frames reach about 0.4 of the 0.5 duration, and two more pass it at about 0.6. Going
    // clearly past the end keeps the check from hanging on how the float steps add up.
    for (int i = 0; i < 4; ++i) world.Frame(0.1f);
    EXPECT_TRUE(once->isPlaying()) << "plays on awake";
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(smoke->isPlaying());
    // Bursts add up even though the system has stopped. The negative count is ignored instead of
    // subtracted, so the total is 5 + 2 = 7, and taking it resets it to 0.
    once->Emit(5);
    once->Emit(-3);
    once->Emit(2);
    EXPECT_EQ(once->TakeBurst(), 7);
    EXPECT_EQ(once->TakeBurst(), 0);
    smoke->gameObject().SetActive(false);
    EXPECT_FALSE(smoke->isPlaying());
}

TEST(RenderState, everyBoxSharesOneMeshWhileEmptyCustomMeshesAreEachTheirOwn) {
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Box), Mesh::Primitive(PrimitiveType::Box));
    EXPECT_NE(Mesh::Primitive(PrimitiveType::Box), Mesh::Primitive(PrimitiveType::Sphere));
    auto a = Mesh::Primitive(PrimitiveType::Custom);
    // Adding a vertex to this mesh must not show up in the next empty custom one, as it would if
    // they were shared like the built-in shapes.
    a->AddVertex({1, 2, 3});
    EXPECT_NE(a, Mesh::Primitive(PrimitiveType::Custom));
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Custom)->vertexCount(), 0);
}
