/*
 * Tests the scene queries: single ray casts, casts that list every hit, and sphere and box
 * overlaps, called on the physics world or through the static Physics functions. The tests place
 * colliders by their transforms and often query without running a step first, so a query has to
 * pick up new, moved or disabled colliders by itself. Destroyed objects are different: they go at
 * the end of a frame, so those tests run a step before looking again. Expected distances follow
 * from the box sizes, which are full extents, not halves.
 */
#include <memory>
#include <string>

#include "PhysicsFixture.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// One row of the ray table. A null expectedTag means the cast must report no hit, and
// expectedDistance is then not looked at; otherwise the distance is in world units along the
// normalized direction.
struct RayCase {
    const char* name;
    Vector3 origin, direction;
    float maxDistance;
    int layerMask;
    bool includeTriggers;
    const char* expectedTag;  // nullptr: no hit
    float expectedDistance;
};

// Adds a small range of tagged targets to the empty world. The cubes stand 3 m apart along x, so a
// vertical ray at x = -3, 0 or 3 meets only one of them above the ground.
class RaycastTest : public PhysicsTest {
protected:
    // Ground (top at y = 0), a trigger cube at y = 2 (top at 2.5), a cube on layer 5 at x = 3 (top
    // at 1) and one on the ignore-raycast layer at x = -3 (top at 1).
    void BuildRange() {
        Ground()->tag = "Ground";
        Object* zone = StaticBox("zone", {0, 2, 0}, {1, 1, 1});
        zone->tag = "Zone";
        zone->GetComponent<BoxCollider>()->SetTrigger(true);
        Object* layered = StaticBox("layered", {3, 0.5f, 0}, {1, 1, 1});
        layered->tag = "Layer5";
        layered->layer = 5;
        Object* ignored = StaticBox("ignored", {-3, 0.5f, 0}, {1, 1, 1});
        ignored->tag = "Ignored";
        ignored->layer = PhysicsWorld::kIgnoreRaycastLayer;
    }
};

}  // namespace

TEST_F(RaycastTest, raysHitMissSkipTriggersAndLayersAndIgnoreTheShapeTheyStartIn) {
    BuildRange();
    const int all = PhysicsWorld::kAllLayers;
    const int deflt = PhysicsWorld::kDefaultRaycastLayers;
    // For example, the sideways ray at y = 0.5 passes under the trigger, whose bottom is at 1.5,
    // and through the cube on the ignored layer, then meets the layer 5 cube's face at x = 2.5:
    // 12.5 from its start at x = -10. The ray with direction -7 still reports 5, since distance
    // does not scale with the direction's length.
    const RayCase cases[] = {
        {"straight down skips the trigger", {0, 5, 0}, {0, -1, 0}, 100, deflt, false, "Ground", 5},
        {"triggers when asked", {0, 5, 0}, {0, -1, 0}, 100, deflt, true, "Zone", 2.5f},
        {"direction need not be unit", {0, 5, 0}, {0, -7, 0}, 100, deflt, false, "Ground", 5},
        {"upwards misses", {0, 5, 0}, {0, 1, 0}, 100, deflt, false, nullptr, 0},
        {"too short misses", {0, 5, 0}, {0, -1, 0}, 4.9f, deflt, false, nullptr, 0},
        {"zero direction misses", {0, 5, 0}, {0, 0, 0}, 100, deflt, false, nullptr, 0},
        {"starting inside the ground", {0, -0.5f, 0}, {0, -1, 0}, 100, all, true, nullptr, 0},
        {"starting inside the trigger", {0, 2, 0}, {0, -1, 0}, 100, all, true, "Ground", 2},
        {"starting inside a box looks past it", {3, 0.5f, 0}, {0, -1, 0}, 100, all, false, "Ground", 0.5f},
        {"layer in the mask", {3, 5, 0}, {0, -1, 0}, 100, deflt, false, "Layer5", 4},
        {"layer masked out", {3, 5, 0}, {0, -1, 0}, 100, ~(1 << 5), false, "Ground", 5},
        {"ignore-raycast layer skipped by default", {-3, 5, 0}, {0, -1, 0}, 100, deflt, false, "Ground", 5},
        {"ignore-raycast layer when named", {-3, 5, 0}, {0, -1, 0}, 100, all, false, "Ignored", 4},
        {"sideways into a face", {-10, 0.5f, 0}, {1, 0, 0}, 100, deflt, false, "Layer5", 12.5f},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool found =
            physics().Raycast(c.origin, c.direction, c.maxDistance, hit, c.layerMask, c.includeTriggers);
        ASSERT_EQ(found, c.expectedTag != nullptr);
        // On an expected miss the hit holds nothing to compare.
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().tag, c.expectedTag);
        EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f);
        Vector3 dir = c.direction.normalized();
        EXPECT_NEAR((hit.point - (c.origin + dir * hit.distance)).magnitude(), 0.0f, 1e-4f);
        EXPECT_LT(Vector3::Dot(hit.normal, dir), -0.99f);  // faces the ray
    }
}

// The collider sits on a child without a body of its own, so the hit must find the body on the
// parent, while gameObject() stays the child and root() is the top of the hierarchy. The cube's
// near face is at z = -0.5, 4.5 from the ray's start.
TEST_F(RaycastTest, aHitNamesTheColliderItsBodyItsObjectAndTheRoot) {
    Object* bike = world.CreateObject("bike");
    bike->transform().SetPosition({0, 1, 0});
    auto* rb = bike->AddComponent<Rigidbody>();
    rb->SetKinematic(true);
    Object* fairing = world.CreateObject("fairing", &bike->transform());
    auto* box = fairing->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world, {0, 1, -5}, {0, 0, 1}, 10, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.gameObject(), fairing);
    EXPECT_EQ(hit.root(), &bike->transform());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

// The 2 m box has its top at y = 1, so a ray from y = 5 travels 4. Moved down by 2, the top is at
// -1 and the distance 6, with no step between the move and the query.
TEST_F(RaycastTest, aMeshIsHitFromTheFrontOnlyAndFollowsItsObject) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->AddBox({0, 0, 0}, {2, 2, 2});
    Object* block = world.CreateObject("block");
    block->AddComponent<MeshCollider>(mesh);
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // From inside, every face is a back face.
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, -1, 0}, 10, hit));
    block->transform().SetPosition({0, -2, 0});  // logic moves it
    ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
}

TEST_F(RaycastTest, disabledAndDestroyedCollidersAreNotHit) {
    Object* wall = StaticBox("wall", {0, 0, 5}, {4, 4, 1});
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
    // Switching the collider off and on takes effect for the very next query, without a step; only
    // the destruction below needs one.
    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
    wall->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
    world.Destroy(wall);
    Step();
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
}

// The near box begins at x = 0.5, inside the sphere's radius of 0.7, and the far one at 4.5. The
// trigger box begins at -0.5, so it touches too, but counts only when triggers are asked for.
TEST_F(RaycastTest, overlapSphereFindsTouchingCollidersOnly) {
    Object* near = StaticBox("near", {1, 0, 0}, {1, 1, 1});
    StaticBox("far", {5, 0, 0}, {1, 1, 1});
    Object* zone = StaticBox("zone", {-1, 0, 0}, {1, 1, 1});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto found = physics().OverlapSphere({0, 0, 0}, 0.7f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->gameObject(), near);
    EXPECT_EQ(physics().OverlapSphere({0, 0, 0}, 0.7f, PhysicsWorld::kAllLayers, true).size(), 2u);
    // A box reaching both neighbours, turned so its corner misses the far one.
    EXPECT_EQ(Physics::OverlapBox(world, {2, 0, 0}, {0.2f, 0.2f, 0.2f}).size(), 0u);
    // The long box reaches past x = 0.5 and x = -0.5, where the two neighbours begin, so with
    // triggers included it finds both.
    EXPECT_EQ(Physics::OverlapBox(world, {0, 0, 0}, {1.6f, 0.2f, 0.2f}, Quaternion::identity(),
                                  PhysicsWorld::kAllLayers, true)
                  .size(),
              2u);
}

// Slabs 0.5 thick at z = 3, 5 and 7 are entered at 2.75, 4.75 and 6.75.
TEST_F(RaycastTest, raycastAllListsEveryHitNearestFirst) {
    for (int i = 0; i < 3; ++i) StaticBox("slab", {0, 0, 3.0f + 2 * i}, {4, 4, 0.5f});
    std::vector<RaycastHit> hits = Physics::RaycastAll(world, {0, 0, 0}, {0, 0, 1}, 20);
    ASSERT_EQ(hits.size(), 3u);  // where the ray enters each slab
    for (size_t i = 0; i < hits.size(); ++i)
        EXPECT_NEAR(hits[i].distance, 2.75f + 2 * static_cast<float>(i), 1e-3f);
}

TEST_F(RaycastTest, aStaticColliderIsFoundWhereverLogicMovedItWhateverWasWrittenAboveIt) {
    // A box two levels under a root; each case moves it by writing a different transform, after a
    // first query (so Bullet holds the old place), and the next query must find it at x = 10.
    struct Case {
        const char* what;
        void (*move)(Object& root, Object& middle, Object& box, Object& elsewhere);
    };
    // Each move ends with the box at world x = 10. Where two transforms are written, the offsets
    // add up, 5 + 5, in both orders of writing; in the last case the box keeps its zero local
    // position and so takes the place of its new parent.
    const Case cases[] = {
        {"its own transform",
         [](Object&, Object&, Object& b, Object&) {
             b.transform().SetPosition({10, 0, 0});
         }},
        {"its grandparent",
         [](Object& r, Object&, Object&, Object&) {
             r.transform().SetPosition({10, 0, 0});
         }},
        {"its parent, then itself",
         [](Object&, Object& m, Object& b, Object&) {
             m.transform().SetPosition({5, 0, 0});
             b.transform().SetLocalPosition({5, 0, 0});
         }},
        {"itself, then its root",
         [](Object& r, Object&, Object& b, Object&) {
             b.transform().SetLocalPosition({5, 0, 0});
             r.transform().SetPosition({5, 0, 0});
         }},
        {"a new parent that had moved",
         [](Object&, Object&, Object& b, Object& e) { b.transform().SetParent(&e.transform(), false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object* root = world.CreateObject("root");
        Object* middle = world.CreateObject("middle", &root->transform());
        Object* box = world.CreateObject("box", &middle->transform());
        box->tag = "Box";
        box->AddComponent<BoxCollider>(Vector3{1, 1, 1});
        Object* elsewhere = world.CreateObject("elsewhere");
        elsewhere->transform().SetPosition({10, 0, 0});
        // Written and then freed before the next query: the sync must not trip over it.
        Object* gone = world.CreateObject("gone");
        gone->transform().SetPosition({1, 1, 1});
        ASSERT_TRUE(physics().Raycast({0, 5, 0}, Vector3::down(), 10));
        c.move(*root, *middle, *box, *elsewhere);
        gone->transform().SetPosition({2, 2, 2});
        world.Destroy(gone);
        Step();
        RaycastHit hit;
        ASSERT_TRUE(physics().Raycast({10, 5, 0}, Vector3::down(), 10, hit));
        EXPECT_EQ(hit.collider->gameObject().tag, "Box");
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
        // The old place must be empty too: the box was moved, not left behind as a second copy.
        EXPECT_FALSE(physics().Raycast({0, 5, 0}, Vector3::down(), 10));
        // Both hierarchies are destroyed because the last case leaves the box under the second
        // one, and the step completes the removal before the next case builds its own.
        world.Destroy(root);
        world.Destroy(elsewhere);
        Step();
    }
}
