/*
 * Plays mounting, riding and dismounting through the whole rider scene. A press is taken at a
 * handle volume, the rider slides to the handle point, climbs, and sits with his hands and feet
 * pinned by IK; a second press takes him back to his feet. RunUntil waits for those states with a
 * limit, so a stuck transition fails the test instead of hanging it. Other tests call a step such
 * as inDriveVehicle or OnAnimatorIK directly to check its numbers without a frame's other effects.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "game/InteracoesPerson.h"
#include "save/CloudVariables.h"
#include "tests/support/RiderSceneFixture.h"

using engine::Vector3;
using quirandel::testing_support::RiderScene;

namespace {

class MountingTest : public RiderScene {
protected:
    float BikeStatus() const { return dv->RiderAnimator()->GetFloat("BikeStatus"); }
    // Several parts must agree before he counts as on foot: the state, the parent, a body moved by
    // physics again, and the walking controls shown in place of the riding ones. Checking the
    // state alone would miss a dismount left half done.
    bool OnFoot() const {
        return dv->playerBikeStatus == PlayerBikeStatus::Idle && !dv->gettingOnBike && !rider().parent() &&
               !riderBody()->isKinematic() && ui->controles.controlePlayer->activeSelf() &&
               !ui->controles.controlesMoto->activeSelf();
    }
};

}  // namespace

TEST_F(MountingTest, theRiderGetsOnFromEitherHandleAndOffOnTheSameSide) {
    // The side picks the clip through BikeStatus: 2 on and 5 off at the right, 1 on and 4 off at
    // the left. Seated is 3 for both.
    struct Case {
        bool right;
        float mountStatus, dismountStatus;
    } cases[] = {{true, 2.0f, 5.0f}, {false, 1.0f, 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right ? "right" : "left");
        const engine::Transform& handle =
            c.right ? *parts->handleTriggerDireito : *parts->handleTriggerEsquerdo;
        // The position is given in the motorcycle's own space, where +x is its right. The extra
        // 0.3 puts him just outside the handle on that side.
        StandBesideBike(bike->transform().InverseTransformPoint(handle.position()) +
                        Vector3{c.right ? 0.3f : -0.3f, 0, 0});
        EXPECT_TRUE(ui->componentes._btnSubir->activeSelf()) << "the get-on button shows at the handle";
        PressGetOnOff();
        ASSERT_TRUE(RunUntil([&] { return dv->playerBikeStatus == PlayerBikeStatus::GettingOn; }, 100))
            << "the slide onto the handle point ends";
        EXPECT_EQ(BikeStatus(), c.mountStatus);
        EXPECT_TRUE(bike->naMoto);
        EXPECT_FALSE(ui->controles.controlePlayer->activeSelf());
        // The climb is a motion: the rider moves on to the seat over several frames, not at once.
        const Vector3 atHandle = rider().position();
        Frames(30);
        const float partWay = Vector3::Distance(rider().position(), atHandle);
        ASSERT_TRUE(RunUntil([&] { return dv->playerBikeStatus == PlayerBikeStatus::Sit; }, 200));
        // Half a second or so into the climb he must have covered less than the full way; a jump
        // straight to the seat would make the two distances equal.
        EXPECT_LT(partWay, Vector3::Distance(rider().position(), atHandle));
        EXPECT_EQ(BikeStatus(), 3.0f);
        EXPECT_EQ(rider().parent(), parts->sitPoint.get());
        EXPECT_LT(Vector3::Distance(rider().position(), parts->sitPoint->position()), 0.01f);
        Frames(60);  // the seated clip plays once before a get-off is taken
        EXPECT_TRUE(dv->ikActive);

        PressGetOnOff();
        ASSERT_TRUE(RunUntil([&] { return dv->playerBikeStatus == PlayerBikeStatus::GettingOff; }, 10));
        EXPECT_EQ(BikeStatus(), c.dismountStatus);
        EXPECT_FALSE(bike->naMoto);
        ASSERT_TRUE(RunUntil([&] { return OnFoot(); }, 300)) << "back on foot";
        EXPECT_LT(Vector3::Distance(rider().position(), handle.position()), 0.8f) << "standing beside it";
        // The seat and the clips can tilt him with the motorcycle. Once on foot only the heading
        // may remain, or he would walk at a slant.
        const Vector3 e = rider().eulerAngles();
        EXPECT_NEAR(e.x, 0.0f, 1e-3f);
        EXPECT_NEAR(e.z, 0.0f, 1e-3f);
        Frames(60);
        // A press that was not used up would put him back on during these frames, since he stands
        // right beside the handle.
        EXPECT_TRUE(OnFoot()) << "he stays off";
    }
}

TEST_F(MountingTest, aPressWhileGettingOnDismountsRightAfterTheSeatedClip) {
    const engine::Transform& handle = *parts->handleTriggerDireito;
    StandBesideBike(bike->transform().InverseTransformPoint(handle.position()));
    PressGetOnOff();
    ASSERT_TRUE(RunUntil([&] { return dv->playerBikeStatus == PlayerBikeStatus::GettingOn; }, 100));
    Frames(5);
    // This second press comes during the climb, when it cannot be acted on yet. It has to wait in
    // subir_descer until he sits.
    PressGetOnOff();
    // Still touching the handle's volume, the handle check must not eat the press meant for the seat.
    dv->OnTriggerStay(*handle.gameObject().GetComponent<engine::Collider>());
    Frames(2);
    EXPECT_TRUE(hub->subir_descer) << "kept for the seat";
    ASSERT_TRUE(RunUntil([&] { return dv->playerBikeStatus == PlayerBikeStatus::Sit; }, 200));
    // No further press is made, so only the kept one can start the dismount.
    EXPECT_TRUE(RunUntil([&] { return dv->playerBikeStatus == PlayerBikeStatus::GettingOff; }, 80));
}

TEST_F(MountingTest, aPressAwayFromTheMotorcycleIsDroppedInsteadOfMountingHimLater) {
    StandBesideBike({-6.0f, 0.0f, 0.0f});
    PressGetOnOff();
    Frames(2);
    // The press is cleared when no handle is in reach. Otherwise the walk to the handle below
    // would mount him without a new press.
    EXPECT_FALSE(hub->subir_descer);
    StandBesideBike(bike->transform().InverseTransformPoint(parts->handleTriggerEsquerdo->position()));
    Frames(30);
    EXPECT_FALSE(dv->gettingOnBike);
    EXPECT_FALSE(bike->naMoto);
}

TEST_F(MountingTest, theSeatedPosePinsHandsToTheGripsAndFeetByTheSpeed) {
    ASSERT_TRUE(MountFrom(true));
    Frames(5);
    engine::Animator* a = dv->RiderAnimator();
    const Vector3 grip = parts->IKPoints.rightHand->position();
    const Vector3 hand = a->GetBoneTransform(engine::HumanBodyBones::RightHand)->position();
    EXPECT_LT(Vector3::Distance(hand, grip), 0.05f) << "the hand is on the grip";
    using Goal = engine::AvatarIKGoal;
    // The left foot goes to leftParada below 5 km/h and to leftFoot above it. Exactly 5.0 belongs
    // to neither, so the goal has no weight there.
    struct Case {
        float kmh;
        const engine::Ref<engine::Transform>* leftGoal;  // null: no goal
    } cases[] = {{0.0f, &parts->IKPoints.leftParada},
                 {4.9f, &parts->IKPoints.leftParada},
                 {5.0f, nullptr},
                 {8.0f, &parts->IKPoints.leftFoot}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kmh);
        // OnAnimatorIK is called by hand here, so the pass a frame would normally open is opened
        // by hand as well.
        a->BeginIKPass();
        bike->bikeSpeed = c.kmh;
        dv->OnAnimatorIK(0);
        if (!c.leftGoal) {
            EXPECT_EQ(a->GetIKPositionWeight(Goal::LeftFoot), 0.0f);
        } else {
            EXPECT_EQ(a->GetIKPositionWeight(Goal::LeftFoot), 1.0f);
            EXPECT_LT(Vector3::Distance(a->GetIKPosition(Goal::LeftFoot), (*c.leftGoal)->position()), 1e-4f);
        }
        // The right foot keeps its goal at the speeds tested; only the left one depends on speed.
        EXPECT_EQ(a->GetIKPositionWeight(Goal::RightFoot), 1.0f);
    }
}

TEST_F(MountingTest, theBodyLeansWithTheInputAndComesBackToTheCentre) {
    ASSERT_TRUE(MountFrom(false));
    // One frame of full steering at 0.02 s moves the lean by 8 x 0.02.
    hub->Horizontal = 1.0f;
    dv->inDriveVehicle();
    EXPECT_FLOAT_EQ(dv->IKPoints.bikerLeanAngle, 0.16f);
    // The lean stands at 0.16, and seven more steps would pass 1 (0.16 x 8 = 1.28). The remaining
    // steps show that it is held at the input.
    for (int i = 0; i < 20; ++i) dv->inDriveVehicle();
    EXPECT_FLOAT_EQ(dv->IKPoints.bikerLeanAngle, 1.0f) << "never past the input";
    EXPECT_FLOAT_EQ(dv->RiderAnimator()->GetFloat("lean"), 1.0f);
    hub->Horizontal = 0.0f;
    for (int i = 0; i < 40; ++i) dv->inDriveVehicle();
    // Steps of 0.16 from 1.0 do not land on zero: six give 0.04, the seventh -0.12, and from there
    // it swings between the two. The bound of 0.13 allows for that.
    EXPECT_LT(std::abs(dv->IKPoints.bikerLeanAngle), 0.13f) << "back to the centre, one step either side";
}

TEST_F(MountingTest, reversingSetsTheReversePoseAndStandingStillClearsIt) {
    ASSERT_TRUE(MountFrom(true));
    bike->isReverseOn = true;
    bike->bikeSpeed = 3.0f;
    bike->speedRear = 3.0f;
    dv->inDriveVehicle();
    EXPECT_FLOAT_EQ(dv->RiderAnimator()->GetFloat("reverseSpeed"), 1.0f);
    // isReverseOn and bikeSpeed stay as they were, so it is speedRear alone that clears the pose.
    bike->speedRear = 0.0f;
    dv->inDriveVehicle();
    EXPECT_FLOAT_EQ(dv->IKPoints.reverseSpeed, 0.0f);
}

TEST_F(MountingTest, aSeatedRidersOnFootColliderOpensNoPlace) {
    engine::Object* house = world.scene().CreateObject("casa");
    house->tag = "Casa";
    auto* volume = house->AddComponent<engine::CapsuleCollider>(1.0f, 2.0f);
    auto* contact = dv->gameObject().GetComponent<InteracoesPerson>();
    ASSERT_NE(contact, nullptr);
    ASSERT_TRUE(MountFrom(true));
    // The contact is handed over directly, so the answer depends on the rider's state and the tag,
    // not on where the house stands.
    contact->OnTriggerEnter(*volume);
    EXPECT_FALSE(ui->casa.panelEntrar->activeSelf());
    // Takes him off the motorcycle at once, without the dismount clip.
    dv->MorteInVehicle();
    contact->OnTriggerEnter(*volume);
    EXPECT_TRUE(ui->casa.panelEntrar->activeSelf()) << "on foot it opens";
}

TEST_F(MountingTest, theRiderCannotWalkThroughTheParkedMotorcycle) {
    // From the left side, walking right across the motorcycle's middle.
    StandBesideBike({-1.5f, 0.0f, -0.3f});
    // Turned 90 degrees from the motorcycle's heading, he faces its +x side, so walking forward
    // from x = -1.5 takes him straight at it.
    rider().SetRotation(bike->transform().rotation() * engine::Quaternion::Euler(0, 90, 0));
    world.input.SetAxis("Vertical", 1.0f);
    Frames(150);
    world.input.SetAxis("Vertical", 0.0f);
    const float side = bike->transform().InverseTransformPoint(rider().position()).x;
    // Two bounds are needed: above -0.9 proves that he walked at all, and below -0.2 that he did
    // not get through the middle.
    EXPECT_GT(side, -0.9f) << "he walked up to it";
    EXPECT_LT(side, -0.2f) << "and stopped on the left of it";
}

TEST_F(MountingTest, gettingOffSavesOnceWhenHeStands) {
    // A record holder without a save driver logs each save it is asked for.
    world.scene().CreateObject("cloud")->AddComponent<Save::CloudVariables>();
    int saves = 0;
    engine::Log::Sink old = engine::Log::SetSink([&](std::string_view line) {
        if (line.find("the record was not saved") != std::string_view::npos) ++saves;
    });
    ASSERT_TRUE(MountFrom(true));
    // Lets the seated clip play through, as a get-off is not taken before that.
    Frames(60);
    // Drops whatever was logged while mounting, so only saves from the dismount are counted.
    saves = 0;
    PressGetOnOff();
    ASSERT_TRUE(RunUntil([&] { return !dv->gettingOnBike; }, 300));
    // Leaves time for a second save to show up after he already stands.
    Frames(30);
    engine::Log::SetSink(old);
    EXPECT_EQ(saves, 1);
}

TEST_F(MountingTest, heGetsOnWhereverTheMotorcycleStandsAndFaces) {
    // Headings off the main axes, so a mix-up of local and world directions cannot pass by luck.
    for (float yaw : {33.7f, 101.3f, 247.9f}) {
        SCOPED_TRACE(yaw);
        // Turned, and pushed a little way along: the handle volumes go with it.
        bike->transform().SetRotation(engine::Quaternion::Euler(0.0f, yaw, 0.0f));
        // The turn comes first, so the 1.5 is along the new heading. The shifts add up from round
        // to round.
        bike->transform().SetPosition(bike->transform().TransformPoint({0.0f, 0.0f, 1.5f}));
        Frames(5);
        ASSERT_TRUE(MountFrom(false)) << "he gets on";
        // Frees him without a get-off press, so the next round can start from the ground straight
        // away.
        dv->MorteInVehicle();
        dv->ComponentsStatus(true);
        Frames(5);
    }
}

TEST_F(MountingTest, theHandleVolumesNeitherOpenNorCloseAPlaceForTheMotorcycle) {
    // A gas station's volume around the parked motorcycle; it then rolls sideways until only its
    // body is still inside and a handle volume is out.
    engine::Object* station = world.scene().CreateObject("posto");
    station->tag = "PostoDeGasolina";
    const engine::Transform& m = bike->transform();
    station->transform().SetPositionAndRotation(m.position() + Vector3{0.0f, 1.0f, 0.0f}, m.rotation());
    auto* volume = station->AddComponent<engine::BoxCollider>(Vector3{4.0f, 2.0f, 6.0f});
    // Made a trigger so that it reports contact instead of pushing the motorcycle out.
    volume->SetTrigger(true);
    Frames(2);
    ASSERT_TRUE(ui->postoDeGasolina.btnEntrar->activeSelf());
    bike->transform().SetPosition(m.TransformPoint({1.8f, 0.0f, 0.0f}));
    Frames(2);
    EXPECT_TRUE(ui->postoDeGasolina.btnEntrar->activeSelf()) << "the body is still inside";
    // m refers to the live transform, so this starts from the shifted place: 1.8 + 5.0 = 6.8 to
    // the side in all, with the body out as well. Only now may the button go.
    bike->transform().SetPosition(m.TransformPoint({5.0f, 0.0f, 0.0f}));
    Frames(2);
    EXPECT_FALSE(ui->postoDeGasolina.btnEntrar->activeSelf());
}
