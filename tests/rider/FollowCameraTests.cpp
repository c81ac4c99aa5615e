#include <gtest/gtest.h>

#include <cmath>

#include "bike/InputNames.h"
#include "engine/loop/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "rider/FollowCamera.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// A target standing at the origin facing +z and the rig following it, as the game scene sets them.
struct Rig {
    Rig() {
        world.BuildScene("rig", [this](Scene& s) {
            target = s.CreateObject("Moto");
            Object* o = s.CreateObject("CameraRig");
            o->AddComponent<Camera>();
            cam = o->AddComponent<FollowCamera>();
            cam->target = Ref<Transform>(&target->transform());
        });
    }
    Vector3 Position() const { return cam->transform().position(); }

    World world;
    Object* target = nullptr;
    FollowCamera* cam = nullptr;
};

}  // namespace

TEST(FollowCamera, sitsBehindAndAboveTheMotorcycleAndTurnsWithItsHeading) {
    Rig r;
    FollowCamera& cam = *r.cam;
    cam.Follow({0, 0, 0}, {0, 0, 1}, 0.016f);
    ExpectNear(r.Position(), {0, cam.height, -cam.distance});
    Vector3 look = cam.transform().rotation() * Vector3::forward();
    EXPECT_GT(look.z, 0.9f);
    // A lean or pitch of the motorcycle does not tip the camera; a turn swings it round in time.
    for (int i = 0; i < 300; ++i) cam.Follow({0, 0, 0}, {1, -0.3f, 0}, 0.016f);
    EXPECT_NEAR(r.Position().x, -cam.distance, 0.05f);
    EXPECT_NEAR(r.Position().y, cam.height, 1e-3f);
    // Turned a quarter round by the player, it looks at the motorcycle's side, still at it.
    cam.Orbit(90);
    for (int i = 0; i < 300; ++i) cam.Follow({0, 0, 0}, {1, 0, 0}, 0.016f);
    const Vector3 p = r.Position();
    EXPECT_NEAR(p.x, 0.0f, 0.05f);
    EXPECT_NEAR(std::fabs(p.z), cam.distance, 0.05f);
    look = cam.transform().rotation() * Vector3::forward();
    EXPECT_NEAR(look.x * p.x + look.z * p.z, -cam.distance, 0.3f);
    // The wheel brings it nearer, never into the motorcycle nor out of sight of it.
    for (int i = 0; i < 100; ++i) cam.Zoom(1);
    EXPECT_FLOAT_EQ(cam.distance, 2.5f);
    for (int i = 0; i < 100; ++i) cam.Zoom(-1);
    EXPECT_FLOAT_EQ(cam.distance, 15.0f);
}

TEST(FollowCamera, inTheSceneItMovesItsCameraBehindTheTargetAndTurnsAndZoomsWithTheCameraAxes) {
    Rig r;
    r.target->transform().SetPosition({10, 0, 20});
    r.world.Frame(kFrame);
    ExpectNear(r.Position(), {10, r.cam->height, 20 - r.cam->distance});
    EXPECT_EQ(Camera::Current(r.world), r.cam->gameObject().GetComponent<Camera>());

    // The camera axis held for 45 frames swings it a quarter round (two degrees a frame).
    r.world.input.SetAxis(InputNames::kCameraAxis, 1.0f);
    for (int i = 0; i < 45; ++i) r.world.Frame(kFrame);
    r.world.input.SetAxis(InputNames::kCameraAxis, 0.0f);
    for (int i = 0; i < 300; ++i) r.world.Frame(kFrame);
    EXPECT_NEAR(std::fabs(r.Position().x - 10.0f), r.cam->distance, 0.05f);
    EXPECT_NEAR(r.Position().z, 20.0f, 0.05f);

    // Zoom steps are read once per frame they are written.
    const float before = r.cam->distance;
    r.world.input.SetAxis(InputNames::kZoomAxis, 2.0f);
    r.world.Frame(kFrame);
    r.world.input.SetAxis(InputNames::kZoomAxis, 0.0f);
    r.world.Frame(kFrame);
    EXPECT_NEAR(r.cam->distance, before * 0.81f, 1e-3f);
}

TEST(FollowCamera, withNoTargetAndNoMotorcycleInPlayItStaysWhereItIs) {
    Rig r;
    r.world.Destroy(r.target);
    r.world.Frame(kFrame);  // the target is gone at the frame's end
    r.cam->transform().SetPosition({1, 2, 3});
    for (int i = 0; i < 5; ++i) r.world.Frame(kFrame);
    ExpectNear(r.Position(), {1, 2, 3});
}
