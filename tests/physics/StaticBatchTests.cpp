#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/StaticBatch.h"

using namespace engine;
using physics_test::PhysicsTest;

TEST_F(PhysicsTest, aBlockOfBuildingsMergesIntoOneShapePerTagThatRaysAndBodiesStillMeet) {
    Object* block = world.CreateObject("block");
    block->transform().SetPosition({100, 0, 0});
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            Object* b = world.CreateObject("building", &block->transform());
            b->tag = "Predio";
            b->transform().SetLocalPosition({i * 10.0f, 5, j * 10.0f});
            b->transform().SetLocalScale({1, 2, 1});
            b->AddComponent<BoxCollider>(Vector3{8, 5, 8});  // 10 m tall once scaled
        }
    }
    Object* road = world.CreateObject("road", &block->transform());
    road->tag = "Asfalto";
    road->transform().SetLocalPosition({0, -0.5f, 0});
    road->AddComponent<BoxCollider>(Vector3{300, 1, 300});
    Object* zone = world.CreateObject("zone", &block->transform());
    zone->AddComponent<BoxCollider>(Vector3{5, 5, 5})->SetTrigger(true);

    EXPECT_EQ(StaticBatch::Combine(*block), 101);
    Step();
    EXPECT_EQ(physics().collisionObjectCount(), 3);  // buildings, road, the untouched trigger
    EXPECT_TRUE(zone->GetComponent<BoxCollider>()->enabled());

    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({130, 50, 40}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject().tag, "Predio");
    EXPECT_NEAR(hit.distance, 40.0f, 1e-3f);
    EXPECT_EQ(hit.root(), &block->transform());
    ASSERT_TRUE(physics().Raycast({135, 50, 40}, {0, -1, 0}, 100, hit));  // between two buildings
    EXPECT_EQ(hit.collider->gameObject().tag, "Asfalto");
    // Along a row of roofs the merged mesh is one collider: listed once.
    EXPECT_EQ(physics().RaycastAll({95, 7, 40}, {1, 0, 0}, 200).size(), 1u);

    // Moving the block (the floating origin) moves the merged geometry with it.
    block->transform().SetPosition({0, 0, 0});
    ASSERT_TRUE(physics().Raycast({30, 50, 40}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject().tag, "Predio");

    // A body dropped on a roof lands on it.
    Object* crate = world.CreateObject("crate");
    crate->transform().SetPosition({30, 12, 40});
    crate->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    crate->AddComponent<Rigidbody>();
    Step(100);
    EXPECT_NEAR(crate->transform().position().y, 10.5f, 0.05f);
}
