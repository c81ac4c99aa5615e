/*
 * Checks that a character joint holds a hanging body at its anchor, limits its swing and comes
 * apart when disabled or when its partner is removed. BuildArm makes a fixed shoulder and a
 * jointed arm, and the tests then step the physics and measure the arm.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/scene/Ref.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class JointTest : public PhysicsTest {
protected:
    // A kinematic shoulder at y = 2 and an arm (a 1 m capsule) hanging from it by a joint at its top.
    void BuildArm(float swingLimit) {
        Object* s = world.CreateObject("shoulder");
        s->transform().SetPosition({0, 2, 0});
        s->AddComponent<SphereCollider>(0.1f);
        shoulder = s->AddComponent<Rigidbody>();
        // Kinematic, so neither gravity nor the pull of the arm moves the point the joint hangs
        // from.
        shoulder->SetKinematic(true);
        Object* a = world.CreateObject("arm");
        a->transform().SetPosition({0, 1.5f, 0});
        a->AddComponent<CapsuleCollider>(0.1f, 1.0f);
        arm = a->AddComponent<Rigidbody>();
        arm->SetMass(3);
        joint = a->AddComponent<CharacterJoint>();
        joint->connectedBody = Ref<Rigidbody>(shoulder);
        // In the arm's own frame: its centre is at y = 1.5, so the anchor lies at 1.5 + 0.5 = 2,
        // the shoulder's centre.
        joint->anchor = {0, 0.5f, 0};
        joint->axis = {0, -1, 0};
        joint->swingLimit = swingLimit;
        joint->twistLimit = 20;
    }
    Rigidbody* shoulder = nullptr;
    Rigidbody* arm = nullptr;
    CharacterJoint* joint = nullptr;
};

}  // namespace

TEST_F(JointTest, aJointedBodyHangsFromItsAnchorAndSwingsNoFurtherThanTheLimit) {
    float widest[2] = {0, 0};
    const float limits[2] = {30, 80};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(limits[k]);
        BuildArm(limits[k]);
        Step();
        ASSERT_TRUE(joint->built());
        // The point pushed is the arm's lower end, half a metre below its centre, so the impulse
        // turns the arm as well as pushing it.
        arm->AddForceAtPosition({8, 0, 0}, {0, 1.0f, 0}, ForceMode::Impulse);  // kick the hand sideways
        for (int i = 0; i < 150; ++i) {
            Step();
            const Vector3 top = arm->transform().TransformPoint({0, 0.5f, 0});
            ASSERT_LT((top - Vector3{0, 2, 0}).magnitude(), 0.03f) << "step " << i;
            // Zero when the arm hangs straight down; the largest angle over all steps is kept.
            widest[k] = std::max(widest[k], Vector3::Angle(-arm->transform().up(), Vector3::down()));
        }
        world.Destroy(&arm->gameObject());
        world.Destroy(&shoulder->gameObject());
        // Lets the removal take effect before the next pass builds a new pair in the same place.
        Step();
    }
    // The limit is a little soft, as Bullet's are, but it holds the swing well short of the free one.
    EXPECT_GT(widest[0], 20.0f);
    EXPECT_LT(widest[0], 38.0f);
    EXPECT_GT(widest[1], widest[0] + 10.0f);
}

TEST_F(JointTest, withoutItsJointTheBodyFallsAndARemovedPartnerTakesTheJointDown) {
    BuildArm(30);
    Step();
    joint->SetEnabled(false);
    Step(25);
    EXPECT_LT(arm->transform().position().y, 1.0f);
    joint->SetEnabled(true);
    world.Destroy(&shoulder->gameObject());
    Step(2);
    EXPECT_FALSE(joint->built());
}
