#include <algorithm>
#include <cmath>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/WheelCollider.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

constexpr float kRadiansPerSecondToRpm = 60.0f / 6.28318530718f;

// Pushes the body down with a constant extra load, every step.
struct Load : Component {
    Vector3 force;
    explicit Load(Vector3 f) : force(f) {}
    void FixedUpdate() override { gameObject().GetComponent<Rigidbody>()->AddForce(force); }
};

class WheelTest : public PhysicsTest {
protected:
    // A body with wheels at the given local positions (their ray origins), standing on the ground.
    Rigidbody* Vehicle(const std::vector<Vector3>& wheelPositions, float mass, float height,
                       Vector3 centerOfMass = {0, 0, 0}) {
        Object* o = world.CreateObject("vehicle");
        o->transform().SetPosition({0, height, 0});
        o->AddComponent<BoxCollider>(Vector3{0.3f, 0.3f, 1.0f}, Vector3{0, 0.3f, 0});
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetCenterOfMass(centerOfMass);
        for (Vector3 p : wheelPositions) {
            Object* w = world.CreateObject("wheel", &o->transform());
            w->transform().SetLocalPosition(p);
            auto* wc = w->AddComponent<WheelCollider>();
            wc->radius = 0.3f;
            wc->suspensionDistance = 0.2f;
            wc->suspensionSpring = {30000, 3000, 0.5f};
            wc->mass = 15;
            wheels.push_back(wc);
        }
        return rb;
    }
    // Two wheels in line, the centre of mass below the line of the contacts so that it stands.
    Rigidbody* Motorcycle(float mass = 150) {
        return Vehicle({{0, 0, 0.7f}, {0, 0, -0.7f}}, mass, 0.45f, {0, -0.6f, 0});
    }
    std::vector<WheelCollider*> wheels;
};

}  // namespace

TEST_F(WheelTest, aWheelSettlesWhereSpringPreloadAndLoadBalance) {
    struct Case {
        float spring, target, extraLoad;  // N/m, 0..1, N downwards
        float compression;                // expected, m (travel 0.2)
    };
    const Case cases[] = {
        {30000, 0.5f, 0, 0.1f},
        {20000, 0.3f, 1000, 0.06f + 0.05f},
        {40000, 0.5f, -500, 0.1f - 0.0125f},
        {25000, 0.0f, 500, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spring);
        Rigidbody* rb = Vehicle({{0, 0, 0}}, 100, 0.5f);
        rb->SetConstraints(
            static_cast<RigidbodyConstraints>(kFreezeRotation | kFreezePositionX | kFreezePositionZ));
        rb->gameObject().AddComponent<Load>(Vector3{0, -c.extraLoad, 0});
        wheels.back()->suspensionSpring = {c.spring, 3000, c.target};
        Ground();
        Step(150);
        EXPECT_NEAR(wheels.back()->compression(), c.compression, 2e-3f);
        EXPECT_NEAR(rb->transform().position().y, 0.3f + 0.2f - c.compression, 2e-3f);
        EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-3f);
        WheelHit hit;
        ASSERT_TRUE(wheels.back()->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, 100 * 9.81f + c.extraLoad, 5.0f);
        world.Destroy(&rb->gameObject());
        world.Destroy(world.scene().Find("ground"));
        Step();
        wheels.clear();
    }
}

TEST_F(WheelTest, theBodysMassIsSharedBetweenItsWheelsByTheCentreOfMass) {
    struct Case {
        float comZ;        // local, wheels at z = +0.7 (front) and -0.7 (rear)
        float frontShare;  // of the body's mass
    };
    const Case cases[] = {{0, 0.5f}, {0.35f, 0.75f}, {-0.7f, 0.0f}, {1.5f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comZ);
        Rigidbody* rb = Vehicle({{0, 0, 0.7f}, {0, 0, -0.7f}}, 200, 0.45f, {0, -0.6f, c.comZ});
        rb->SetKinematic(true);  // only the split is of interest here
        Step();
        EXPECT_NEAR(wheels[0]->sprungMass(), 200 * c.frontShare, 0.01f);
        EXPECT_NEAR(wheels[0]->sprungMass() + wheels[1]->sprungMass(), 200, 0.01f);
        world.Destroy(&rb->gameObject());
        Step();
        wheels.clear();
    }
}

TEST_F(WheelTest, aHardLandingWithAStiffDamperDoesNotBounceAway) {
    // damper * dt / mass = 20: an explicit damper would throw the body back up faster than it fell.
    Ground();
    Rigidbody* rb = Vehicle({{0, 0, 0}}, 20, 3.0f);
    rb->SetConstraints(
        static_cast<RigidbodyConstraints>(kFreezeRotation | kFreezePositionX | kFreezePositionZ));
    wheels.back()->suspensionSpring = {30000, 20000, 0.5f};
    float impact = 0.0f, rebound = 0.0f;
    for (int i = 0; i < 150; ++i) {
        Step();
        float vy = rb->velocity().y;
        if (!wheels.back()->isGrounded()) impact = std::min(impact, vy);
        else rebound = std::max(rebound, vy);
    }
    EXPECT_LT(impact, -5.0f);
    EXPECT_LT(rebound, -impact * 0.5f);
    EXPECT_TRUE(wheels.back()->isGrounded());
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-2f);
}

TEST_F(WheelTest, aRollingWheelSpinsAtGroundSpeedOverRadius) {
    Ground();
    Rigidbody* rb = Motorcycle();
    Step(50);
    rb->SetVelocity({0, 0, 8});
    Step(25);
    const float v = Vector3::Dot(rb->velocity(), rb->transform().forward());
    ASSERT_GT(v, 7.0f);
    for (WheelCollider* w : wheels) {
        EXPECT_NEAR(w->rpm(), v / w->radius * kRadiansPerSecondToRpm, 0.01f * w->rpm());
    }
    EXPECT_LT(std::fabs(rb->transform().position().x), 0.05f);  // rolled straight, upright
    EXPECT_LT(Vector3::Angle(rb->transform().up(), Vector3::up()), 3.0f);
}

TEST_F(WheelTest, aBrakedMotorcycleComesExactlyToRestWithinASecondAndStays) {
    Ground();
    Rigidbody* rb = Motorcycle();
    Step(50);
    rb->SetVelocity({0, 0, 4});
    for (WheelCollider* w : wheels) w->brakeTorque = 1500;
    Step(50);
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    EXPECT_EQ(rb->angularVelocity(), Vector3::zero());
    for (int i = 0; i < 50; ++i) {
        Step();
        ASSERT_EQ(rb->velocity(), Vector3::zero()) << "step " << i;
    }
    for (WheelCollider* w : wheels) EXPECT_EQ(w->rpm(), 0.0f);
    // The floating origin shifts the world: the parked motorcycle stays parked where it is put.
    Object* ground = world.scene().Find("ground");
    const Vector3 parked = rb->transform().position();
    const Vector3 shift{-100, 0, 40};
    ground->transform().SetPosition(ground->transform().position() + shift);
    rb->transform().SetPosition(parked + shift);
    Step(5);
    EXPECT_NEAR((rb->transform().position() - (parked + shift)).magnitude(), 0.0f, 0.01f);
    EXPECT_EQ(rb->velocity(), Vector3::zero());
}

TEST_F(WheelTest, anUnbrakedTwoWheelerLeftStandingStaysUprightAndInPlace) {
    // Nothing damps its roll but the tyres: their side force must not lag the suspension's push.
    Ground();
    Rigidbody* rb = Motorcycle();
    Step(50);
    const Vector3 start = rb->transform().position();
    Step(1500);
    EXPECT_LT((rb->transform().position() - start).magnitude(), 0.01f);
    EXPECT_LT(Vector3::Angle(rb->transform().up(), Vector3::up()), 1.0f);
    EXPECT_LT(rb->velocity().magnitude(), 0.01f);
}

TEST_F(WheelTest, motorTorqueDrivesForwardAndSteeringTurnsRight) {
    Ground();
    Rigidbody* rb = Motorcycle();
    Step(50);
    wheels[1]->motorTorque = 150;  // rear
    Step(100);
    const float v = rb->velocity().z;
    EXPECT_GT(v, 2.0f);
    EXPECT_GT(wheels[1]->rpm(), 0.0f);
    wheels[0]->steerAngle = 10;  // front
    Step(50);
    EXPECT_GT(rb->transform().forward().x, 0.1f);  // heading turned towards +x (right)
}

TEST_F(WheelTest, aTwoWheelerLeansIntoASteadyTurnByTheAngleOfVSquaredOverGR) {
    // The centre of mass below the line of the contacts: the body hangs from its tyres and leans
    // into a turn until gravity balances the side force.
    Ground();
    Rigidbody* rb = Motorcycle();
    Step(50);
    rb->SetVelocity({0, 0, 8});
    double roll = 0, expected = 0;
    int samples = 0;
    for (int i = 0; i < 500; ++i) {
        const float v = Vector3::Dot(rb->velocity(), rb->transform().forward());
        rb->angularDrag = rb->velocity().magnitude() / 20 + 7;  // as the riding dynamics set it
        wheels[1]->motorTorque = std::clamp((8 - v) * 300.0f, -50.0f, 200.0f);
        wheels[0]->steerAngle = i < 50 ? 0.0f : 3.0f;
        Step();
        if (i < 250) continue;
        const float z = rb->transform().eulerAngles().z;
        roll += -(z > 180 ? z - 360 : z);  // leaning right is a negative turn about forward
        expected += std::atan(v * rb->angularVelocity().y / 9.81f) * 57.2958f;
        ++samples;
    }
    roll /= samples;
    expected /= samples;
    EXPECT_GT(expected, 5.0);  // a real turn to the right
    EXPECT_NEAR(roll, expected, 2.0);
}

TEST_F(WheelTest, aWheelInTheAirReportsNoGroundAndHangsAtFullTravel) {
    Rigidbody* rb = Vehicle({{0, 0, 0}}, 100, 10);
    rb->SetUseGravity(false);
    Step();
    WheelHit hit;
    EXPECT_FALSE(wheels[0]->isGrounded());
    EXPECT_FALSE(wheels[0]->GetGroundHit(hit));
    Vector3 p;
    Quaternion q;
    wheels[0]->GetWorldPose(p, q);
    EXPECT_NEAR(p.y, 10 - 0.2f, 1e-4f);
}

TEST(WheelFrictionCurve, risesToTheExtremumFallsToTheAsymptoteAndScalesWithStiffness) {
    WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
    struct Case {
        float slip, value;
    };
    const Case cases[] = {{0, 0}, {0.4f, 2}, {-0.4f, 2}, {0.8f, 1}, {5, 1}, {-5, 1}, {0.6f, 1.5f}};
    for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.slip), k.value, 1e-5f) << k.slip;
    EXPECT_GT(c.Evaluate(0.2f), c.Evaluate(0.1f));
    EXPECT_GT(c.Evaluate(0.1f), 0.0f);
}
