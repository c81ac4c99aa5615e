// Static meshes build their search trees when first reached, straight from the collider's own
// triangles: every answer must stay the one a mesh copied into Bullet and built at once gives.
#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RaycastHit.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Rolling ground on a 1 m grid with a kerb-like box and a turned box on it: shared edges and
// vertices where rays meet several faces at once, and faces at many slopes.
std::shared_ptr<CollisionMesh> Hills() {
    auto mesh = std::make_shared<CollisionMesh>();
    auto height = [](int i, int k) {
        return 0.4f * std::sin(0.7f * static_cast<float>(i)) * std::cos(0.45f * static_cast<float>(k));
    };
    for (int i = -6; i < 6; ++i) {
        for (int k = -6; k < 6; ++k) {
            auto at = [&](int a, int b) {
                return Vector3{static_cast<float>(a), height(a, b), static_cast<float>(b)};
            };
            // Wound so that the faces look up (ray casts skip back faces).
            mesh->AddTriangle(at(i, k + 1), at(i + 1, k + 1), at(i + 1, k));
            mesh->AddTriangle(at(i, k + 1), at(i + 1, k), at(i, k));
        }
    }
    mesh->AddBox({2, 0.2f, -1}, {3, 0.5f, 1});
    mesh->AddBox({-3, 0.5f, 2}, {1.5f, 1, 1.5f}, Quaternion::Euler(0, 30, 0));
    return mesh;
}

// The same triangles the way a mesh collider used to hand them to Bullet: copied one by one into a
// triangle mesh, scaled and re-wound, its tree built at once.
struct EagerMesh {
    std::unique_ptr<btTriangleMesh> triangles = std::make_unique<btTriangleMesh>(true, false);
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    EagerMesh(const CollisionMesh& mesh, Vector3 scale) {
        const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            auto corner = [&](size_t j) {
                Vector3 v = Vector3::Scale(mesh.vertices[static_cast<size_t>(mesh.indices[j])], scale);
                return btVector3(v.x, v.y, v.z);
            };
            btVector3 a = corner(i), b = corner(i + 1), c = corner(i + 2);
            if (mirrored) std::swap(b, c);
            triangles->addTriangle(a, b, c, false);
        }
        shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true, true);
    }
};

// The nearest hit of every face a ray meets, the first found among equals (as the world keeps it).
struct FirstNearest : btCollisionWorld::RayResultCallback {
    btScalar fraction = 2;
    btVector3 normal;
    int triangle = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        if (r.m_hitFraction < fraction) {
            fraction = r.m_hitFraction;
            normal = r.m_hitNormalLocal;
            triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        }
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

FirstNearest CastAt(const btCollisionShape& shape, btVector3 from, btVector3 to) {
    btCollisionObject object;
    object.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    FirstNearest hit;
    hit.m_flags =
        btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btTransform from_(btQuaternion::getIdentity(), from), to_(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(from_, to_, &object, &shape, btTransform::getIdentity(), hit);
    return hit;
}

// Down through every grid vertex, edge middle and cell, plus slanted rays across the boxes.
std::vector<std::pair<btVector3, btVector3>> Rays() {
    std::vector<std::pair<btVector3, btVector3>> rays;
    for (float x = -6.5f; x <= 6.5f; x += 0.5f)
        for (float z = -6.5f; z <= 6.5f; z += 0.5f) rays.push_back({{x, 5, z}, {x, -5, z}});
    for (float a = 0; a < 6.28f; a += 0.3f)
        rays.push_back({{8 * std::cos(a), 3, 8 * std::sin(a)}, {-std::cos(a), -1, -std::sin(a)}});
    return rays;
}

TEST(MeshShape, answersExactlyAsAMeshCopiedIntoBulletAndBuiltAtOnce) {
    const std::shared_ptr<CollisionMesh> mesh = Hills();
    const MeshCollider collider(mesh);
    for (Vector3 scale : {Vector3{1, 1, 1}, Vector3{2, 0.5f, 1.5f}, Vector3{-1, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale.x << " " << scale.y << " " << scale.z);
        std::unique_ptr<btCollisionShape> made = collider.CreateShape(scale);
        ASSERT_TRUE(made->isConcave());
        auto* lazy = static_cast<btConcaveShape*>(made.get());
        EagerMesh eager(*mesh, scale);
        btVector3 lazyLo, lazyHi, eagerLo, eagerHi;
        lazy->getAabb(btTransform::getIdentity(), lazyLo, lazyHi);
        eager.shape->getAabb(btTransform::getIdentity(), eagerLo, eagerHi);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(lazyLo[i], eagerLo[i]);
            EXPECT_EQ(lazyHi[i], eagerHi[i]);
        }
        // The lazy shape gets its tree from the first walk over its triangles.
        struct Count : btTriangleCallback {
            int n = 0;
            void processTriangle(btVector3*, int, int) override { ++n; }
        } all;
        lazy->processAllTriangles(&all, lazyLo, lazyHi);
        EXPECT_EQ(all.n, static_cast<int>(mesh->triangleCount()));

        int hits = 0;
        for (const auto& [from, to] : Rays()) {
            const FirstNearest a = CastAt(*lazy, from, to), b = CastAt(*eager.shape, from, to);
            ASSERT_EQ(a.triangle, b.triangle) << from.x() << " " << from.z();
            if (b.triangle < 0) continue;
            ++hits;
            EXPECT_EQ(a.fraction, b.fraction);
            EXPECT_EQ(a.normal, b.normal);
        }
        EXPECT_GT(hits, 500);  // the rays do meet the mesh
    }
}

// A mesh nothing has touched yet is found by a ray cast and by a body landing on it, and each
// copy of a shared mesh answers for its own place.
class LazyMeshWorld : public PhysicsTest {};

TEST_F(LazyMeshWorld, aMeshFirstReachedByARayOrABodyAnswersAtOnce) {
    const std::shared_ptr<CollisionMesh> mesh = Hills();
    for (float x : {0.0f, 40.0f, 80.0f}) {
        Object* o = world.CreateObject("hills");
        o->transform().SetPosition({x, 0, 0});
        o->AddComponent<MeshCollider>(mesh);
    }
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({40.5f, 5, 0.5f}, {0, -1, 0}, 10, hit));
    const float ground = hit.point.y;
    EXPECT_NEAR(ground, 0.4f * std::sin(0.35f) * std::cos(0.225f), 0.05f);
    // A ball dropped fast onto the flat top of the third copy's kerb (y = 0.45), which no query has
    // reached: it comes to rest on it.
    Object* ball = world.CreateObject("ball");
    ball->transform().SetPosition({82, 3, -1});
    ball->AddComponent<SphereCollider>(0.25f);
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetVelocity({0, -30, 0});
    Step(120);
    EXPECT_NEAR(ball->transform().position().y, 0.45f + 0.25f, 0.02f);
}

}  // namespace
