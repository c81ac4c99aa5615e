/*
 * Drives the walking rider through the input axes and keys, and checks the movement that physics
 * makes of them: pace, turning, jumping, walls, kerbs and slopes. Tests call Reset first, which
 * puts him on a bare yard with the controls released, then hold the input for a number of frames
 * and compare positions or velocities. Directions are worked out from the camera, because the
 * stick is read relative to it. One test without a scene pins the speed curve behind the paces.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/rider/RiderAnimation.h"
#include "engine/physics/BoxCollider.h"
#include "rider/ThirdPersonUserControl.h"
#include "tests/support/RiderSceneFixture.h"

using engine::Vector3;
using quirandel::testing_support::RiderScene;

namespace {

// The yard is created on the first Reset and reused, so a test that loops over cases can call
// Reset before each one. Obstacles a test adds are not removed by it.
class WalkingTest : public RiderScene {
protected:
    // Lets go of everything and stands him still in the middle of a wide flat yard high above the
    // city, where nothing is in his way.
    void Reset() {
        // Inputs keep their value until changed, so whatever an earlier case held down has to be
        // released here.
        world.input.SetAxis("Vertical", 0.0f);
        world.input.SetAxis("Horizontal", 0.0f);
        world.input.SetKey("Correr", false);
        if (!yard) {
            yard = world.scene().CreateObject("yard");
            // The slab is 1 m thick and centred half a metre below kYard, so its top lies exactly
            // at the height where he is placed.
            yard->transform().SetPosition(kYard + Vector3{0.0f, -0.5f, 0.0f});
            yard->AddComponent<engine::BoxCollider>(Vector3{200.0f, 1.0f, 200.0f});
        }
        rider().SetPositionAndRotation(kYard, engine::Quaternion::identity());
        // Moving him does not take away his speed, so it is cleared separately. The frames after
        // it let him settle on the slab.
        riderBody()->SetVelocity({});
        Frames(20);
    }
    static constexpr Vector3 kYard{0.0f, 400.0f, 0.0f};
    engine::Object* yard = nullptr;
    Vector3 Flat(Vector3 v) const { return {v.x, 0.0f, v.z}; }
    // Ground speed over `seconds` once he is under way.
    float GroundSpeed(float seconds) {
        // The first 50 frames are left out, so speeding up and turning do not lower the average.
        // The result is the straight-line distance over time, so a curved path would read slower
        // than he really moved.
        Frames(50);
        const Vector3 from = rider().position();
        Frames(static_cast<int>(seconds / kStep));
        return Flat(rider().position() - from).magnitude() / seconds;
    }
};

}  // namespace

// A full diagonal has a length of 1.41. Taken as it is, it would walk at about 2 m/s and run at
// about 7 m/s, both above the upper limits, so the diagonal cases fail unless the length is
// limited.
TEST_F(WalkingTest, aFullStickWalksAtAPersonsPaceAndRunsWithTheRunKeyDiagonalsNoFaster) {
    struct Case {
        const char* what;
        float vertical, horizontal;
        bool run;
        float low, high;  // m/s
    } cases[] = {{"walk", 1.0f, 0.0f, false, 1.2f, 1.6f},
                 {"diagonal walk", 1.0f, 1.0f, false, 1.2f, 1.6f},
                 {"run", 1.0f, 0.0f, true, 4.5f, 5.5f},
                 {"diagonal run", 1.0f, 1.0f, true, 4.5f, 5.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        world.input.SetAxis("Vertical", c.vertical);
        world.input.SetAxis("Horizontal", c.horizontal);
        world.input.SetKey("Correr", c.run);
        const float speed = GroundSpeed(2.0f);
        EXPECT_GT(speed, c.low);
        EXPECT_LT(speed, c.high);
        EXPECT_LT(std::abs(riderBody()->velocity().y), 0.3f) << "on the flat he neither hops nor sinks";
    }
}

// Two alignments are checked, facing against the camera's right and velocity against facing. A dot
// product of 0.95 allows about 18 degrees. The camera is read after the walk, since it may have
// moved with him.
TEST_F(WalkingTest, theRiderTurnsToTheWayHeWalksWithoutSliding) {
    Reset();
    world.input.SetAxis("Horizontal", 1.0f);  // to the camera's right
    Frames(100);
    const auto* control = dv->gameObject().GetComponent<ThirdPersonUserControl>();
    Vector3 right = control->m_Cam->right();
    right.y = 0.0f;
    const Vector3 facing = Flat(rider().forward()).normalized();
    EXPECT_GT(Vector3::Dot(facing, right.normalized()), 0.95f) << "he faces where he walks";
    const Vector3 v = Flat(riderBody()->velocity());
    EXPECT_GT(Vector3::Dot(v.normalized(), facing), 0.95f) << "and moves the way he faces";
    world.input.SetAxis("Horizontal", 0.0f);
    Frames(40);
    EXPECT_LT(Flat(riderBody()->velocity()).magnitude(), 0.05f) << "letting go stops him";
}

// He walks forward first, so there is motion to stop. The 40 frames after pulling back are for
// slowing down, and only then is the distance measured. `v` must read 0 although the axis stays at
// -1.
TEST_F(WalkingTest, inFirstPersonPullingBackStopsInsteadOfWalkingBackwards) {
    Reset();
    auto* control = dv->gameObject().GetComponent<ThirdPersonUserControl>();
    control->fisrt = true;
    world.input.SetAxis("Vertical", 1.0f);
    Frames(60);
    world.input.SetAxis("Vertical", -1.0f);
    Frames(40);
    const Vector3 from = rider().position();
    Frames(50);
    EXPECT_LT(Flat(rider().position() - from).magnitude(), 0.05f);
    EXPECT_EQ(control->v, 0.0f);
}

// Looking straight down, the camera's forward has no horizontal part, and normalizing its
// flattened form could divide by zero. The check for a finite position catches a NaN that got into
// the movement; which way he goes is left open.
TEST_F(WalkingTest, aCameraLookingStraightDownStillGivesAWayForward) {
    Reset();
    auto* control = dv->gameObject().GetComponent<ThirdPersonUserControl>();
    engine::Transform& cam = *control->m_Cam;
    // Detached with its world pose kept, so that the parent's motion no longer carries the camera
    // along.
    cam.SetParent(nullptr, true);
    cam.SetRotation(engine::Quaternion::Euler(90.0f, 30.0f, 0.0f));
    world.input.SetAxis("Vertical", 1.0f);
    const float speed = GroundSpeed(1.0f);
    EXPECT_TRUE(std::isfinite(rider().position().x));
    EXPECT_GT(speed, 1.0f);
}

// The key is down for a single frame, then 120 steps follow the whole flight while the highest
// point is recorded.
TEST_F(WalkingTest, aJumpLeavesTheGroundOnlyFromTheGround) {
    Reset();
    ThirdPersonCharacter* walker = ThirdPersonCharacter::Instance;
    const float ground = rider().position().y;
    world.input.SetKey("Jump", true);
    Frames(1);
    world.input.SetKey("Jump", false);
    float top = ground;
    bool airborneJumpTried = false;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        top = std::max(top, rider().position().y);
        // Waits until he is falling, because only then does a velocity still below zero prove that
        // the second press had no effect.
        if (!walker->m_IsGrounded && !airborneJumpTried && riderBody()->velocity().y < 0.0f) {
            // Pressed again on the way down: dropped at the next step, never a second jump.
            world.input.SetKey("Jump", true);
            Frames(1);
            world.input.SetKey("Jump", false);
            EXPECT_LT(riderBody()->velocity().y, 0.0f);
            airborneJumpTried = true;
        }
    }
    // Without this, a rider who never left the ground would skip the check inside the loop
    // unnoticed.
    EXPECT_TRUE(airborneJumpTried);
    EXPECT_GT(top - ground, 0.3f);
    EXPECT_LT(top - ground, 1.0f) << "a person's jump";
    EXPECT_TRUE(walker->m_IsGrounded);
    EXPECT_NEAR(rider().position().y, ground, 0.05f) << "back on the street, not in it";
}

// Running is the harder case: three seconds at 5 m/s would carry him about 15 m, far past a wall 2
// m ahead.
TEST_F(WalkingTest, aWallStopsHim) {
    Reset();
    engine::Object* wall = world.scene().CreateObject("wall");
    wall->transform().SetPositionAndRotation(rider().TransformPoint({0.0f, 1.0f, 2.0f}), rider().rotation());
    wall->AddComponent<engine::BoxCollider>(Vector3{4.0f, 2.0f, 0.3f});
    const auto* control = dv->gameObject().GetComponent<ThirdPersonUserControl>();
    // Walk the way he faces, whatever the camera does.
    const Vector3 ahead = Flat(rider().forward()).normalized();
    Vector3 camF = Flat(control->m_Cam->forward()).normalized();
    Vector3 camR = Flat(control->m_Cam->right()).normalized();
    // The camera's flat forward and right are perpendicular unit vectors, so these two dot
    // products are the stick values that add up to the direction he faces.
    world.input.SetAxis("Vertical", Vector3::Dot(ahead, camF));
    world.input.SetAxis("Horizontal", Vector3::Dot(ahead, camR));
    world.input.SetKey("Correr", true);
    Frames(150);
    // The wall's centre seen from the rider: positive while it is still ahead, negative once he is
    // through. Half the wall is 0.15 m thick, so 0.28 also keeps his own centre 0.13 m off its
    // face.
    const float along = rider().InverseTransformPoint(wall->transform().position()).z;
    EXPECT_GT(along, 0.28f) << "still on his side of the wall";
}

// The curve is not a straight line: half the stick gives 1.4 m/s, not half of 5. Negative input
// counts as none.
TEST(RiderWalkSpeed, halfTheStickWalksAndAllOfItRuns) {
    EXPECT_FLOAT_EQ(quirandel::content::RiderWalkSpeed(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(quirandel::content::RiderWalkSpeed(0.5f), 1.4f);
    EXPECT_FLOAT_EQ(quirandel::content::RiderWalkSpeed(1.0f), 5.0f);
    EXPECT_FLOAT_EQ(quirandel::content::RiderWalkSpeed(-1.0f), 0.0f);
}

TEST_F(WalkingTest, heWalksUpAKerbAndARampWithHisFeetOnThem) {
    struct Case {
        const char* what;
        float rise;   // metres of the kerb's top, or of the ramp's top over its run
        float slope;  // degrees; 0: a kerb
    } cases[] = {{"kerb", 0.15f, 0.0f}, {"ramp", 0.0f, 12.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        const Vector3 start = rider().position();
        engine::Object* o = world.scene().CreateObject(c.what);
        if (c.slope == 0.0f) {
            // The box is 2 m high, so a centre 1 m below the rise puts its top 0.15 m above the
            // ground. It spans 2 to 6 m ahead, and a walk of about 4.2 m ends on it.
            o->transform().SetPosition(start + Vector3{0.0f, c.rise - 1.0f, 4.0f});
            o->AddComponent<engine::BoxCollider>(Vector3{6.0f, 2.0f, 4.0f});
        } else {
            // A plank 8 m long tilted up, its low edge at the ground 1.5 m ahead.
            const float rad = c.slope * 3.14159265f / 180.0f;
            // The negative pitch lifts the far end. The centre is half the length along the slope,
            // 4 sin 12° = 0.83 m up and 4 cos 12° = 3.91 m beyond the low edge, lowered by half
            // the plank's thickness.
            o->transform().SetPositionAndRotation(
                start + Vector3{0.0f, 4.0f * std::sin(rad) - 0.1f, 1.5f + 4.0f * std::cos(rad)},
                engine::Quaternion::Euler(-c.slope, 0.0f, 0.0f));
            o->AddComponent<engine::BoxCollider>(Vector3{6.0f, 0.2f, 8.0f});
        }
        ThirdPersonUserControl* control = dv->gameObject().GetComponent<ThirdPersonUserControl>();
        // The yard faces +z, so does the free look at the start: walk straight ahead.
        const Vector3 camF = Flat(control->m_Cam->forward()).normalized();
        // For a flat camera forward (x, z) the right vector is (z, -x), so these are the parts of
        // +z along each.
        world.input.SetAxis("Vertical", camF.z);
        world.input.SetAxis("Horizontal", -camF.x);
        Frames(150);  // 3 s at 1.4 m/s
        world.input.SetAxis("Vertical", 0.0f);
        world.input.SetAxis("Horizontal", 0.0f);
        Frames(20);
        const Vector3 p = rider().position();
        EXPECT_GT(p.z - start.z, 3.0f) << "he got on";
        const float rad = c.slope * 3.14159265f / 180.0f;
        // On the ramp the height depends on where he stopped: 4.2 m from the start would be 2.7 *
        // tan 12° = 0.57 m up.
        const float expected = c.slope == 0.0f ? c.rise : (p.z - start.z - 1.5f) * std::tan(rad);
        EXPECT_NEAR(p.y - start.y, expected, 0.06f) << "standing on it";
        EXPECT_TRUE(ThirdPersonCharacter::Instance->m_IsGrounded);
        // Removed before the next case, which starts from the same spot on the shared yard.
        world.Destroy(o);
        Frames(1);
    }
}
