/*
 * Drives the cameras of the rider scene and checks which one renders, where it stands and which
 * controls show with it. The fixture cases share one pattern: they switch state through dv, run
 * frames where the result needs time to settle, then read the scene back. The cases on rig
 * placement and on walls build bare worlds of their own instead, so they depend on nothing the
 * rider does.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/GameManager.h"
#include "rider/FollowCamera.h"
#include "rider/FreeLookCamera.h"
#include "rider/HeadLook.h"
#include "rider/ThirdPersonUserControl.h"
#include "tests/support/RiderSceneFixture.h"

using engine::Vector3;
using quirandel::testing_support::RiderScene;

namespace {

class CameraTest : public RiderScene {
protected:
    // These helpers look everything up again on each call, so an expectation made after a switch
    // sees the present scene and not a pointer kept from before it.
    ThirdPersonUserControl* walk() const { return dv->gameObject().GetComponent<ThirdPersonUserControl>(); }
    engine::Transform* rig() const { return dv->cameraSettings.m_objCamera.get(); }
    const engine::Camera* current() const { return engine::Camera::Current(world); }
};

}  // namespace

TEST_F(CameraTest, theCameraButtonCyclesFollowFirstPersonAndFreeLook) {
    ASSERT_EQ(dv->cameraAtual, 0) << "the start shows the free look";
    // One row per press, in order: the mode carries over from row to row, so from 0 the presses
    // give 1, 2 and then wrap to 0. Just one flag is true in each row, which means both rig
    // scripts must be off in first person.
    struct Step {
        int atual;
        bool orbit, follow, firstPerson;
    } steps[] = {{1, false, true, false}, {2, false, false, true}, {0, true, false, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.atual);
        dv->TrocarCamera();
        Frames(3);
        EXPECT_EQ(dv->cameraAtual, s.atual);
        EXPECT_EQ(rig()->gameObject().GetComponent<FreeLookCamera>()->enabled(), s.orbit);
        EXPECT_EQ(rig()->gameObject().GetComponent<FollowCamera>()->enabled(), s.follow);
        EXPECT_EQ(walk()->fisrt, s.firstPerson);
        EXPECT_EQ(dv->cameraSettings.mecherCabeca, s.firstPerson);
        EXPECT_EQ(rig()->parent() == &rider(), s.firstPerson) << "the rig rides on the rider in first person";
        // First person renders from a camera object of its own, while the other two modes share
        // m_camera and differ only in the script that moves the rig.
        const engine::Object& shown =
            s.firstPerson ? *dv->cameraSettings.m_camera_First : *dv->cameraSettings.m_camera;
        ASSERT_NE(current(), nullptr);
        EXPECT_EQ(&current()->gameObject(), &shown);
        // The walking control must hold the transform of the camera that is shown, or it would go
        // on using a view the player no longer sees.
        EXPECT_EQ(walk()->m_Cam.get(), &shown.transform());
    }
}

TEST_F(CameraTest, aBodyChangedInFirstPersonLooksOutOfTheNewHead) {
    dv->TrocarCamera();
    dv->TrocarCamera();
    ASSERT_EQ(dv->cameraAtual, 2);
    // Kept only to compare addresses; it is not dereferenced after the change of body, when the
    // old object may be gone.
    const engine::Object* oldCamera = dv->cameraSettings.m_camera_First.get();
    GameManager::Instance->InstanciarPersonagem(1);
    Frames(2);
    const engine::Object* now = dv->cameraSettings.m_camera_First.get();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, oldCamera);
    EXPECT_TRUE(now->activeInHierarchy());
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(&current()->gameObject(), now);
    EXPECT_EQ(walk()->m_Cam.get(), &now->transform());
}

TEST_F(CameraTest, aSelfieOnFootHidesTheWalkingControlsAndLeavingItInFirstPersonKeepsItsSteering) {
    dv->Selfie(true);
    EXPECT_FALSE(ui->controles.controlePlayer->activeSelf());
    EXPECT_TRUE(ui->controles.panelSelfie->activeSelf());
    EXPECT_FALSE(ui->controles.btnCamera->activeSelf());
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(&current()->gameObject(), ui->controles.cameraSelfie.get()) << "the front camera shows";
    dv->Selfie(false);
    EXPECT_TRUE(ui->controles.controlePlayer->activeSelf());
    EXPECT_FALSE(ui->controles.cameraSelfie->activeSelf());

    // The first selfie began in mode 0. Two presses lead to mode 2, so this second one checks that
    // leaving a selfie returns to first person and not to the starting view.
    dv->TrocarCamera();
    dv->TrocarCamera();
    dv->Selfie(true);
    dv->Selfie(false);
    EXPECT_TRUE(walk()->fisrt);
    EXPECT_TRUE(dv->cameraSettings.m_camera_First->activeSelf());
}

TEST_F(CameraTest, aSelfieWhileRidingLeavesTheRidingControlsAsTheyAre) {
    ASSERT_TRUE(MountFrom(true));
    ASSERT_TRUE(ui->controles.controlesMoto->activeSelf());
    dv->Selfie(true);
    EXPECT_TRUE(ui->controles.controlesMoto->activeSelf());
    // On foot, leaving a selfie shows this panel; on the motorcycle it has to stay hidden.
    EXPECT_FALSE(ui->controles.controlePlayer->activeSelf());
    Frames(3);
    // The right hand leaves the grip for the phone.
    engine::Animator* a = dv->RiderAnimator();
    EXPECT_LT(Vector3::Distance(a->GetIKPosition(engine::AvatarIKGoal::RightHand),
                                dv->IKPoints.rightHandSelfie->position()),
              1e-3f);
}

TEST_F(CameraTest, theHeadLookTargetStopsAtItsClamps) {
    auto* look = rig()->gameObject().GetComponent<HeadLook>();
    ASSERT_NE(look, nullptr);
    ASSERT_TRUE(MountFrom(true));
    EXPECT_TRUE(look->enabled()) << "on while he sits";
    // Inputs this large push both values past their limits within the ten frames: X ends at its
    // upper clamp of 5, Y at its lower clamp of 0.
    world.input.SetAxis("Mouse X", 100.0f);
    world.input.SetAxis("Mouse Y", -100.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(look->m_LookX, 5.0f);
    EXPECT_FLOAT_EQ(look->m_LookY, 0.0f);
    EXPECT_EQ(look->m_target->localPosition(), (Vector3{5.0f, 0.0f, 1.0f}));
    world.input.SetAxis("Mouse X", 0.0f);
    world.input.SetAxis("Mouse Y", 0.0f);
}

TEST(FollowCameraPlacement, theRigIsPlacedSoItsViewLandsOnTheWantedPose) {
    engine::World world;
    engine::Object* rig = world.scene().CreateObject("rig");
    engine::Object* pivot = world.scene().CreateObject("pivot", &rig->transform());
    // The offset makes the rig's own position differ from the view's. Turned to the wanted facing,
    // the rig has to stand 2.5 back along its tilted up axis, so at a height of about 3 - 2.5 *
    // cos(20°) = 0.65.
    pivot->transform().SetLocalPosition({0.0f, 2.5f, 0.0f});
    engine::Object* view = world.scene().CreateObject("view", &pivot->transform());
    const Vector3 at{10.0f, 3.0f, -4.0f};
    const engine::Quaternion facing = engine::Quaternion::Euler(20.0f, 135.0f, 0.0f);
    FollowCamera::PlaceRigForView(rig->transform(), &view->transform(), at, facing);
    EXPECT_LT(Vector3::Distance(view->transform().position(), at), 1e-4f);
    EXPECT_LT(engine::Quaternion::Angle(view->transform().rotation(), facing), 0.01f);
}

// The orbiting camera on foot: behind a wall (indoors at the house) it comes in to just short of
// the wall instead of showing the wall's back; a moving body in between (a motorcycle) doesn't.
TEST(FreeLookCameraWalls, theCameraStopsShortOfAStaticWallBehindTheRider) {
    struct Case {
        const char* what;
        bool wall;
        bool moving;
        float nearest, farthest;  // the view's distance from the look point
    } cases[] = {
        {"open ground", false, false, 3.99f, 4.01f},
        {"a wall 2 m behind", true, false, 1.6f, 1.9f},
        {"a moving body 2 m behind", true, true, 3.99f, 4.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case keeps the wall of one out of the next.
        engine::World world;
        engine::Object* rider = world.scene().CreateObject("rider");
        engine::Object* rig = world.scene().CreateObject("rig");
        engine::Object* view = world.scene().CreateObject("view", &rig->transform());
        auto* orbit = rig->AddComponent<FreeLookCamera>();
        orbit->target = engine::Ref<engine::Transform>(&rider->transform());
        orbit->view = engine::Ref<engine::Transform>(&view->transform());
        // With no pitch the line from look point to view is level, so the measured distance
        // compares directly with the wall's z.
        orbit->pitch = 0.0f;
        orbit->yaw = 0.0f;  // looking north: the camera stands south of the rider
        if (c.wall) {
            engine::Object* wall = world.scene().CreateObject("wall");
            wall->transform().SetPosition({0.0f, 1.5f, -2.0f});
            // The box is 0.2 thick around z = -2, so its near face lies at -1.9; that is the
            // farthest the view may stand in the static case.
            wall->AddComponent<engine::BoxCollider>(Vector3{6.0f, 3.0f, 0.2f});
            // The rigidbody is what makes this a moving body; being kinematic, it is not pulled
            // out of the line of sight by gravity during the frame.
            if (c.moving) wall->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        }
        world.Frame(1.0f / 60.0f);
        orbit->Place();
        const Vector3 centre = rider->transform().position() + Vector3{0.0f, orbit->lookHeight, 0.0f};
        const float d = Vector3::Distance(view->transform().position(), centre);
        EXPECT_GE(d, c.nearest);
        EXPECT_LE(d, c.farthest);
    }
}

// Seated in first person the view opens on the road ahead, not on the sky or the tank.
TEST_F(CameraTest, theSeatedFirstPersonViewLooksLevelDownTheRoad) {
    ASSERT_TRUE(MountFrom(true));
    dv->TrocarCamera();
    dv->TrocarCamera();
    Frames(30);
    ASSERT_EQ(dv->cameraAtual, 2);
    ASSERT_NE(current(), nullptr);
    // The forward vector has length 1, so its y is the sine of the pitch: the bounds allow about
    // 20° down and 11° up.
    const float up = current()->transform().forward().y;
    EXPECT_GT(up, -0.35f) << "looking down at the motorcycle";
    EXPECT_LT(up, 0.2f) << "looking up at the sky";
}
