/*
 * Tests how a rigid body behaves towards game logic: mass properties, drag, gravity, sleeping,
 * constraints, friction, interpolation, and what happens when transforms, parents or components
 * change between steps. The tests set up bodies, run whole steps through the frame loop and
 * compare the result with a value worked out by hand. These values rest on a fixed step of 0.02 s,
 * so 10 steps are 0.2 s. Tests that loop over cases destroy their bodies and run one more step, so
 * that a case does not collide with leftovers of the one before.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/RaycastHit.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    // Makes a dynamic body of 150 kg with a box collider centred on its origin. Gravity acts on it
    // from the first step unless the test turns it off.
    Rigidbody* FreeBox(Vector3 position, Vector3 size = {1, 0.5f, 2}) {
        Object* o = world.CreateObject("box");
        o->transform().SetPosition(position);
        o->AddComponent<BoxCollider>(size);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(150);
        return rb;
    }
};

}  // namespace

// A body's velocity is that of its centre of mass. When that point moves on a spinning body, the
// stored velocity has to change by the angular velocity crossed with the offset; otherwise the
// points of the body would suddenly move differently. The test therefore compares point
// velocities, not velocity().
TEST_F(RigidbodyTest, movingTheCentreOfMassKeepsThePoseTheInertiaAndEveryPointVelocity) {
    Rigidbody* rb = FreeBox({1, 2, 3});
    rb->SetUseGravity(false);
    rb->transform().SetRotation(Quaternion::Euler(10, 30, 5));
    Step();  // the shape is built
    rb->SetVelocity({2, 0.5f, -1});
    rb->SetAngularVelocity({0.3f, 1.2f, -0.4f});
    const Vector3 inertia = rb->inertiaTensor();
    const Vector3 pos = rb->transform().position();
    const Quaternion rot = rb->transform().rotation();
    const std::vector<Vector3> points = {{1, 2, 3}, {1.5f, 2.2f, 4}, {0, 0, 0}};
    std::vector<Vector3> before;
    for (Vector3 p : points) before.push_back(rb->GetPointVelocity(p));

    // The third value repeats the first, so an error that builds up from one move to the next
    // would show.
    for (Vector3 com : {Vector3{0, -0.8f, 0.3f}, Vector3{0.1f, 0.2f, -0.5f}, Vector3{0, -0.8f, 0.3f}}) {
        rb->SetCenterOfMass(com);
        EXPECT_EQ(rb->centerOfMass(), com);
        EXPECT_EQ(rb->transform().position(), pos);
        EXPECT_EQ(rb->inertiaTensor(), inertia);
        EXPECT_NEAR((rb->worldCenterOfMass() - (pos + rot * com)).magnitude(), 0.0f, 1e-5f);
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR((rb->GetPointVelocity(points[i]) - before[i]).magnitude(), 0.0f, 1e-4f) << i;
        }
    }
    // The next step starts from the same pose: the object moves by about v * dt, it does not jump.
    const Vector3 originVelocity = rb->GetPointVelocity(pos);
    // The tolerance of 2 mm leaves room for the spin, which bends the origin's path slightly
    // within the step.
    Step();
    EXPECT_NEAR((rb->transform().position() - (pos + originVelocity * Time::kFixedStep)).magnitude(), 0.0f,
                2e-3f);
}

TEST_F(RigidbodyTest, dragScalesVelocityOncePerStepAndNeverReversesIt) {
    struct Case {
        float drag;
        float expected;  // speed after one step from 10 m/s (and rad/s)
    };
    // Each step multiplies the speed by 1 - drag * 0.02, but by no less than zero. Drag 0.5 gives
    // 0.99 and so 9.9; drag 25 gives one half; drag 50 gives exactly zero. Drag 400 would give -7
    // and send the body backwards at 70 m/s without the lower limit.
    const Case cases[] = {{0, 10}, {0.5f, 9.9f}, {2, 9.6f}, {25, 5}, {50, 0}, {400, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag);
        Rigidbody* rb = FreeBox({0, 100, 0}, {1, 1, 1});
        rb->SetUseGravity(false);
        rb->drag = c.drag;
        rb->angularDrag = c.drag;
        rb->SetVelocity({10, 0, 0});
        rb->SetAngularVelocity({0, 10, 0});
        Step();
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
        EXPECT_NEAR(rb->angularVelocity().y, c.expected, 1e-4f);
        world.Destroy(&rb->gameObject());
        Step();
    }
}

TEST_F(RigidbodyTest, aBodyFollowsItsTransformWhenLogicMovesIt) {
    Ground();
    Rigidbody* rb = FreeBox({0, 5, 0});
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    Step(5);
    // The written position replaces the simulated one before the step runs, so the body then moves
    // 0.02 m from x = -20 and not from where it had drifted.
    rb->transform().SetPosition({-20, 3, 0});
    Step();
    EXPECT_NEAR(rb->transform().position().x, -20 + Time::kFixedStep, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);  // velocity kept through the teleport
}

TEST_F(RigidbodyTest, aKinematicBodyStaysWhereLogicPutsItAndFallsAgainWhenReleased) {
    Rigidbody* rb = FreeBox({0, 10, 0});
    Step(10);
    const float fallen = rb->transform().position().y;
    EXPECT_LT(fallen, 10.0f);
    rb->SetKinematic(true);
    rb->transform().SetPosition({0, 20, 0});
    Step(10);
    // Compared exactly: while the body is kinematic, a step must not write back even a rounded
    // position. Its falling speed is dropped as well, so it starts from rest when released.
    EXPECT_EQ(rb->transform().position().y, 20.0f);
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    rb->SetKinematic(false);
    Step(10);
    EXPECT_LT(rb->transform().position().y, 20.0f);
}

TEST_F(RigidbodyTest, gravityCanBeSwitchedPerBodyAndSetForTheWorld) {
    Rigidbody* floating = FreeBox({0, 10, 0});
    floating->SetUseGravity(false);
    Rigidbody* falling = FreeBox({5, 10, 0});
    physics().SetGravity({0, -20, 0});
    Step(10);
    EXPECT_EQ(floating->velocity(), Vector3::zero());
    // 20 m/s² over 10 steps of 0.02 s gives 4 m/s downwards.
    EXPECT_NEAR(falling->velocity().y, -20 * 10 * Time::kFixedStep, 1e-3f);
}

TEST_F(RigidbodyTest, aRestingBodySleepsUnlessItsThresholdSaysNever) {
    Ground();
    Rigidbody* sleeper = FreeBox({0, 0.25f, 0});
    Rigidbody* farAway = FreeBox({5, 0.25f, 0});
    // The largest float stands for never sleeping. It is a special value: a plain test for motion
    // below the threshold would put the body to sleep at once.
    farAway->SetSleepThreshold(std::numeric_limits<float>::max());
    Step(250);
    EXPECT_TRUE(sleeper->IsSleeping());
    EXPECT_FALSE(farAway->IsSleeping());
    farAway->SetSleepThreshold(0.14f);
    Step(250);
    EXPECT_TRUE(farAway->IsSleeping());
}

TEST_F(RigidbodyTest, frozenAxesDoNotMove) {
    Rigidbody* rb = FreeBox({0, 10, 0});
    // Combining the flags gives an integer, which has to be cast back to the enum. With y and all
    // rotation frozen, gravity and the torque must have no effect, while x stays free and covers
    // about 0.2 m.
    rb->SetConstraints(static_cast<RigidbodyConstraints>(kFreezePositionY | kFreezeRotation));
    rb->SetVelocity({1, 0, 0});
    rb->AddTorque({0, 500, 0}, ForceMode::Impulse);
    Step(10);
    EXPECT_NEAR(rb->transform().position().y, 10.0f, 1e-5f);
    EXPECT_GT(rb->transform().position().x, 0.1f);
    EXPECT_EQ(rb->transform().rotation(), Quaternion::identity());
}

TEST_F(RigidbodyTest, interpolatedPosesRunFromThePreviousStepToTheLast) {
    Rigidbody* rb = FreeBox({0, 10, 0});
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    // Two steps, so that the earlier of the two poses also comes from the simulation. At 1 m/s
    // they lie 0.02 m apart, and a factor of 0.5 falls 0.01 m behind the last.
    Step(2);
    const Vector3 last = rb->position();
    EXPECT_NEAR(rb->InterpolatedPosition(1.0f).x, last.x, 1e-6f);
    EXPECT_NEAR(rb->InterpolatedPosition(0.0f).x, last.x - Time::kFixedStep, 1e-5f);
    EXPECT_NEAR(rb->InterpolatedPosition(0.5f).x, last.x - Time::kFixedStep / 2, 1e-5f);
}

TEST_F(RigidbodyTest, nonFiniteInputsFromLogicAreIgnoredAndTheWorldKeepsWorking) {
    Ground();
    Rigidbody* rb = FreeBox({0, 3, 0});
    Step(5);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    rb->SetVelocity({nan, 0, 0});
    rb->SetCenterOfMass({0, nan, 0});
    rb->AddForce({nan, 1, 0});
    rb->transform().SetPosition({nan, 1, 0});
    Step(5);
    EXPECT_TRUE(std::isfinite(rb->velocity().x));
    // Zero is the value from before the bad write, since the box is centred on the body's origin.
    EXPECT_EQ(rb->centerOfMass(), Vector3::zero());
    rb->transform().SetPosition({0, 3, 0});
    Step();
    RaycastHit hit;
    // The ray comes down over the ground as well, which has no body, so finding rb shows that it
    // still has a valid place in the world.
    ASSERT_TRUE(physics().Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.rigidbody, rb);
}

TEST_F(RigidbodyTest, anIdleKinematicBodyStillStopsOthersAndMovesWhenLogicMovesIt) {
    Object* platform = StaticBox("platform", {0, 0, 0}, {4, 1, 4});
    auto* kinematic = platform->AddComponent<Rigidbody>();
    kinematic->SetKinematic(true);
    Rigidbody* crate = FreeBox({0, 2, 0}, {1, 1, 1});
    Step(100);  // the platform idles, the crate lands on it
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.05f);
    platform->transform().SetPosition({0, -3, 0});
    Step();
    RaycastHit hit;
    // At x = 1.5 the ray passes beside the crate, which is only 0.5 m wide to each side, and meets
    // the platform, which reaches to 2. Its top is half a metre above its centre at -3.
    ASSERT_TRUE(physics().Raycast({1.5f, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, -2.5f, 1e-3f);
}

TEST_F(RigidbodyTest, aSlidingBoxSlowsByTheMeanFrictionOfTheTwoSurfaces) {
    struct Case {
        float boxFriction, groundFriction;
    };
    // The last pair tells a mean from a product: the mean of 0.2 and 1.0 is 0.6 and leaves 5 - 0.6
    // * 9.81 * 0.5 = 2.06 m/s after half a second, while the product, 0.2, would leave 4.02.
    const Case cases[] = {{0, 0}, {0.3f, 0.3f}, {0.6f, 0.6f}, {0.2f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxFriction);
        Object* ground = Ground();
        ground->GetComponent<BoxCollider>()->friction = c.groundFriction;
        ground->GetComponent<BoxCollider>()->Refresh();
        Object* o = world.CreateObject("box");
        o->transform().SetPosition({0, 0.5f, 0});
        o->AddComponent<BoxCollider>(Vector3{1, 1, 1})->friction = c.boxFriction;
        auto* rb = o->AddComponent<Rigidbody>();
        // Lets the box settle into contact first, so friction acts from the start of the measured
        // half second.
        Step(5);
        rb->SetVelocity({5, 0, 0});
        Step(25);
        const float mu = (c.boxFriction + c.groundFriction) / 2;
        EXPECT_NEAR(rb->velocity().x, 5 - mu * 9.81f * 0.5f, 0.1f);
        world.Destroy(o);
        world.Destroy(ground);
        Step();
    }
}

TEST_F(RigidbodyTest, removingTheBodyLeavesItsCollidersAsStaticGeometry) {
    Rigidbody* rb = FreeBox({0, 5, 0}, {1, 1, 1});
    Step(5);
    Object& o = rb->gameObject();
    world.Destroy(rb);
    Step();  // removed at the end of this frame
    // Read only after the step, because the body may still fall during the frame that removes it.
    const float y = o.transform().position().y;
    Step(10);
    EXPECT_EQ(o.transform().position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 20, 0}, {0, -1, 0}, 30, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);
}

TEST_F(RigidbodyTest, bodiesNestedInEachOthersHierarchyMoveOnlyByTheirOwnMotion) {
    // Ragdoll bones: each a body, each a child of the bone above, whatever order they were made in.
    Object* upper = world.CreateObject("upper");
    upper->transform().SetPosition({0, 10, 0});
    Object* lower = world.CreateObject("lower", &upper->transform());
    lower->transform().SetLocalPosition({2, 0, 0});
    lower->AddComponent<BoxCollider>(Vector3{0.5f, 0.5f, 0.5f});
    // If poses were simply written in this order, writing the parent's afterwards would carry the
    // child along, by 3 m/s * 0.2 s = 0.6 m in z. Both bodies fall equally under gravity, so the
    // child's height is compared with the parent's fall.
    auto* lowerBody = lower->AddComponent<Rigidbody>();  // the child's body comes first
    upper->AddComponent<BoxCollider>(Vector3{0.5f, 0.5f, 0.5f});
    auto* upperBody = upper->AddComponent<Rigidbody>();
    upperBody->SetVelocity({0, 0, 3});
    Step(10);
    const float fall = 10 - upperBody->transform().position().y;
    EXPECT_GT(fall, 0.1f);
    EXPECT_NEAR(lowerBody->transform().position().y, 10 - fall, 1e-4f);
    EXPECT_NEAR(lowerBody->transform().position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(lowerBody->transform().position().z, 0.0f,
                1e-4f);  // the parent's sideways motion is not its own
}

TEST_F(RigidbodyTest, aStaticColliderPutUnderABodyBecomesPartOfIt) {
    Rigidbody* rb = FreeBox({0, 10, 0}, {1, 1, 1});
    rb->SetUseGravity(false);
    Object* bumper = StaticBox("bumper", {0, 10, 3}, {1, 1, 1});
    Step();
    // Keeps the world position, so the bumper stays at z = 3 and then travels 0.2 m with the body.
    // The ray comes from z = 10 and meets the bumper before the body's own box.
    bumper->transform().SetParent(&rb->transform(), true);
    rb->SetVelocity({0, 0, 1});
    Step(10);
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 10, 10}, {0, 0, -1}, 20, hit));
    EXPECT_EQ(hit.collider, bumper->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(bumper->transform().position().z, 3 + 10 * Time::kFixedStep, 1e-3f);
}

TEST_F(RigidbodyTest, aFastSmallBodyDoesNotTunnelThroughAThinWall) {
    // 4 m per step against a 5 cm wall: only continuous collision detection stops it, and it works
    // for the single convex shapes a body is baked into (a hull of boxes, a multi-sphere).
    StaticBox("wall", {0, 0, 10}, {10, 10, 0.05f});
    for (bool sphere : {true, false}) {
        SCOPED_TRACE(sphere ? "sphere" : "box");
        Object* o = world.CreateObject("bullet");
        if (sphere) o->AddComponent<SphereCollider>(0.1f);
        else o->AddComponent<BoxCollider>(Vector3{0.2f, 0.2f, 0.2f});
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        Step();
        rb->SetVelocity({0, 0, 200});
        // Checked only at the end of each step, the body would be at z = 4, 8 and then 12, never
        // overlapping the wall at 10.
        Step(10);
        EXPECT_LT(rb->transform().position().z, 10.0f);
        world.Destroy(o);
        Step();
    }
}

TEST_F(RigidbodyTest, theInertiaAndCentreOfMassReadBeforeTheFirstStepComeFromTheColliders) {
    Object* o = world.CreateObject("bike");
    o->AddComponent<BoxCollider>(Vector3{0.4f, 0.6f, 2.0f}, Vector3{0, 0.5f, 0});
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(120);
    // As a start hook would: read the tensor, move the centre of mass, write the tensor back.
    const Vector3 inertia = rb->inertiaTensor();
    EXPECT_NEAR(rb->centerOfMass().y, 0.5f, 1e-5f);
    EXPECT_NEAR(inertia.x, 120 / 12.0f * (0.6f * 0.6f + 2.0f * 2.0f), 1.0f);  // a 0.4 x 0.6 x 2 box
    // The same formula about z gives 120 / 12 * (0.4² + 0.6²) = 5.2 against 43.6 about x, so
    // mixed-up axes would fail here.
    EXPECT_GT(inertia.x, inertia.z * 5);
    rb->SetMass(240);  // an automatic tensor follows the mass
    EXPECT_NEAR(rb->inertiaTensor().x, inertia.x * 2, 1e-3f);
    rb->SetCenterOfMass({0, -0.3f, 0.1f});
    rb->SetInertiaTensor(inertia);
    // Scaling with the mass would halve the tensor here. The step that follows must not recompute
    // it from the colliders either, so the final comparison is exact.
    rb->SetMass(120);  // a tensor that was set stays as set
    Step();
    EXPECT_EQ(rb->inertiaTensor(), inertia);
}
