/*
 * Runs crashes in the rider scene and follows them from the impact to both getting up again. A
 * crash starts either from a wall in front of the impact ray followed by a direct parts->Update(),
 * or by setting bike->crashed and running frames. The tests then read the shared state: whether
 * the rider is mounted, whether the ragdoll is on, the life lost, and which controls show. Cases
 * that go round again must wait until bike->crashed is false before the rider can mount.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include <cstdio>
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/DATA.h"
#include "game/GameManager.h"
#include "rider/RiderRagdoll.h"
#include "save/CloudVariables.h"
#include "tests/support/RiderSceneFixture.h"

using engine::Vector3;
using quirandel::testing_support::RiderScene;

namespace {

// Adds a life counter and lookups of the worn body to the rider scene. Skeleton and ragdoll are
// searched for on each call instead of being stored, so they stay right after the body has been
// exchanged.
class CrashTest : public RiderScene {
protected:
    CrashTest() {
        // Life lost is summed up here, so a test that checks the amount sets `lost` back to 0
        // first.
        dv->perderVida = [this](float d) { lost += d; };
    }
    // A wall across the motorcycle's way, its near face `metres` ahead of the front impact ray's origin.
    void WallAhead(float metres) {
        engine::Object* wall = world.scene().CreateObject("wall");
        const engine::Transform& from = *parts->eventPoint;
        // A box is placed by its centre, and this one is 0.5 deep, so half of that is added. For
        // 0.6 the centre lies 0.85 ahead and the near face 0.6.
        wall->transform().SetPositionAndRotation(from.position() + from.forward() * (metres + 0.25f),
                                                 from.rotation());
        wall->AddComponent<engine::BoxCollider>(Vector3{3.0f, 3.0f, 0.5f});
    }
    // Null when the rider has no object with the tag; ragdoll() passes that null on.
    engine::Transform* skeleton() const {
        engine::Object* o = GameManager::FindTagIn(rider(), "Esqueleto");
        return o ? &o->transform() : nullptr;
    }
    RiderRagdoll* ragdoll() const {
        return skeleton() ? skeleton()->gameObject().GetComponent<RiderRagdoll>() : nullptr;
    }
    // The height of what lies under `p` (the rider's own parts aside).
    float Ground(Vector3 p) const {
        // The ray starts 1 above `p` and is 5 long, so it finds ground down to 4 below `p`.
        // Starting higher lets it meet a street that `p` has sunk slightly into.
        for (const engine::RaycastHit& h : engine::Physics::RaycastAll(
                 const_cast<engine::World&>(world), p + Vector3{0, 1.0f, 0}, Vector3::down(), 5.0f)) {
            if (h.transform()->IsChildOf(rider())) continue;
            return h.point.y;
        }
        // Nothing was hit. With a height this low, a check that a body lies no more than a little
        // above the street fails instead of passing by chance.
        return -1e9f;
    }
    float lost = 0.0f;
};

}  // namespace

TEST_F(CrashTest, aWallAheadThrowsTheRiderAboveThirtyKmhOnly) {
    struct Case {
        float kmh;
        bool thrown;
    } cases[] = {{30.0f, false}, {30.1f, true}, {31.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kmh);
        // The case before may have thrown the rider. The crash has to be over before he can mount
        // again, and the extra frames let both settle.
        if (bike->crashed) {
            ASSERT_TRUE(RunUntil([&] { return !bike->crashed; }, 400));
            Frames(5);
        }
        // Mounts him in the first round and after a throw; after the 30.0 case he is still in the
        // saddle.
        if (!bike->naMoto) {
            ASSERT_TRUE(MountFrom(true));
        }
        lost = 0.0f;
        WallAhead(0.6f);
        bike->bikeSpeed = c.kmh;
        // Called directly, with no frame in between, so the impact check sees exactly the speed
        // set above.
        parts->Update();
        EXPECT_EQ(bike->crashed, c.thrown);
        EXPECT_EQ(!bike->naMoto, c.thrown);
        EXPECT_EQ(dv->playerBikeStatus == PlayerBikeStatus::Idle, c.thrown);
        // At 30.1 km/h the loss is 15.05, at 31 it is 15.5; without a throw nothing is lost.
        EXPECT_FLOAT_EQ(lost, c.thrown ? c.kmh * 0.5f : 0.0f) << "half the speed in life";
        if (c.thrown) {
            EXPECT_TRUE(ragdoll()->ragdollOn());
            EXPECT_FALSE(dv->RiderAnimator()->enabled());
            EXPECT_EQ(rider().parent(), nullptr);
            EXPECT_FLOAT_EQ(parts->timer, parts->RestTime);
        }
    }
}

TEST_F(CrashTest, aRayThatHitsTheRidersOwnMotorcycleNeverThrowsHim) {
    ASSERT_TRUE(MountFrom(true));
    // The rear ray's origin put inside the motorcycle's own body.
    parts->eventPointRear->SetLocalPosition({0.0f, 0.6f, 0.3f});
    // Well above the 30 km/h limit, so it is not a low speed that keeps him in the saddle.
    bike->bikeSpeed = 50.0f;
    parts->Update();
    EXPECT_TRUE(bike->naMoto);
    EXPECT_FALSE(bike->crashed);
}

TEST_F(CrashTest, theThrownBodyRestsOnTheStreetAndAfterTheRestBothGetUp) {
    ASSERT_TRUE(MountFrom(true));
    // Each jointed bone's turn against the body it hangs from, in the seated pose it falls from.
    std::map<const engine::CharacterJoint*, engine::Quaternion> seated;
    std::map<const engine::CharacterJoint*, Vector3> socket;  // where the bone sits on the body above
    for (engine::CharacterJoint* j :
         skeleton()->gameObject().GetComponentsInChildren<engine::CharacterJoint>(true)) {
        const engine::Transform& above = j->connectedBody->transform();
        // The bone's rotation in the frame of the body above it. Turning or moving the whole rider
        // leaves this value alone, so after the fall it shows just the bend in the joint.
        seated[j] = engine::Quaternion::Inverse(above.rotation()) * j->transform().rotation();
        socket[j] = above.InverseTransformPoint(j->transform().position());
    }
    // Into a wall at 31 km/h: thrown off, he hits it and drops in front of it.
    WallAhead(0.6f);
    // The body's velocity is in metres per second, about 8.6 here, while bikeSpeed holds the same
    // speed in km/h for the impact check. Both are set so that the thrown rider has real speed to
    // carry him.
    bike->m_body->SetVelocity(bike->transform().forward() * (31.0f / 3.6f));
    bike->bikeSpeed = 31.0f;
    parts->Update();
    ASSERT_FALSE(bike->naMoto);
    ASSERT_TRUE(ragdoll()->ragdollOn());
    Frames(200);  // 4 s of the 5 s rest
    // Measured while he still lies there; the height is used again at the end, once he stands.
    const float street = Ground(skeleton()->position());
    ASSERT_TRUE(bike->crashed);
    // At rest, on the street, in one piece.
    engine::Transform* hips = skeleton();
    EXPECT_GT(hips->position().y, street + 0.03f) << "not sunk into the street";
    EXPECT_LT(hips->position().y, street + 0.6f) << "lying down";
    std::vector<engine::Rigidbody*> bodies =
        hips->gameObject().GetComponentsInChildren<engine::Rigidbody>(true);
    ASSERT_GE(bodies.size(), 10u);
    for (engine::Rigidbody* b : bodies) {
        SCOPED_TRACE(b->gameObject().name);
        EXPECT_FALSE(b->isKinematic());
        EXPECT_LT(b->velocity().magnitude(), 0.5f) << "come to rest";
        EXPECT_LT(Vector3::Distance(b->transform().position(), hips->position()), 1.2f) << "held together";
        if (auto* j = b->gameObject().GetComponent<engine::CharacterJoint>()) {
            ASSERT_TRUE(j->built());
            ASSERT_TRUE(j->connectedBody);
            // The bone stays at the end of the one above and turns no further than its joint lets it.
            const engine::Transform& above = j->connectedBody->transform();
            const engine::Quaternion now =
                engine::Quaternion::Inverse(above.rotation()) * j->transform().rotation();
            // The angle covers swing and twist together, so it is held against the sum of both
            // limits, with 10 degrees of slack for the solver.
            EXPECT_LT(engine::Quaternion::Angle(seated[j], now), j->swingLimit + j->twistLimit + 10.0f);
            EXPECT_LT(Vector3::Distance(above.InverseTransformPoint(b->transform().position()), socket[j]),
                      0.05f);
        }
    }
    // About 1 s of the rest is left, and 150 frames allow 3 s.
    ASSERT_TRUE(RunUntil([&] { return !bike->crashed; }, 150)) << "the rest ends";
    Frames(2);
    EXPECT_FALSE(ragdoll()->ragdollOn());
    EXPECT_TRUE(dv->RiderAnimator()->enabled());
    EXPECT_EQ(dv->playerBikeStatus, PlayerBikeStatus::Idle);
    EXPECT_FALSE(riderBody()->isKinematic());
    EXPECT_TRUE(ui->controles.controlePlayer->activeSelf());
    EXPECT_FALSE(ui->controles.controlesMoto->activeSelf());
    // Heights are set to 0 on both sides, so only the distance along the ground counts.
    EXPECT_LT(Vector3::Distance(Vector3{rider().position().x, 0, rider().position().z},
                                Vector3{hips->position().x, 0, hips->position().z}),
              0.6f)
        << "he stands where he lay";
    const Vector3 up = bike->transform().up();
    // up.y is the cosine of the tilt, so 0.99 allows about 8 degrees.
    EXPECT_GT(up.y, 0.99f) << "the motorcycle stands again";
    Frames(50);
    EXPECT_GT(rider().position().y, street - 0.05f) << "standing on the street";
}

TEST_F(CrashTest, theFullRestartKeyPutsTheMotorcycleAtItsRestartPoint) {
    ASSERT_TRUE(MountFrom(true));
    // Setting the flag starts the crash without a wall; one frame runs before the key goes down.
    bike->crashed = true;
    Frames(1);
    world.input.SetKey("RightShift", true);
    ASSERT_TRUE(RunUntil([&] { return !bike->crashed; }, 300));
    world.input.SetKey("RightShift", false);
    // The point is in the map's frame: the floating origin has moved the city away from (0, 0, 0).
    ASSERT_TRUE(ui->componentes.Mapa);
    // Subtracting the map's position turns the world position into a map one. With the map at z
    // 50, the restart point at z -11 would be found at world z 39.
    const Vector3 map = ui->componentes.Mapa->position();
    ASSERT_GT(Vector3::Distance(map, Vector3::zero()), 1.0f) << "the fixture's city stands off the origin";
    const Vector3 p = bike->transform().position() - map;
    // Put there and raised 0.1 in the same restart, before the physics moves it.
    EXPECT_NEAR(p.x, 0.0f, 0.05f);
    EXPECT_NEAR(p.z, -11.0f, 0.05f);
}

// Nobody is in the saddle, so there is no rest to wait for: one frame is enough to stand the
// motorcycle up, and life, ragdoll, position and controls of the rider stay as they were.
TEST_F(CrashTest, aMotorcycleFallingWithoutItsRiderStandsUpAndLeavesTheRiderAlone) {
    StandBesideBike({-4.0f, 0.0f, 0.0f});
    const Vector3 before = rider().position();
    lost = 0.0f;
    bike->crashed = true;
    Frames(1);
    EXPECT_FALSE(bike->crashed) << "stood up in the first frame";
    EXPECT_FLOAT_EQ(lost, 0.0f);
    EXPECT_FALSE(ragdoll()->ragdollOn());
    EXPECT_LT(Vector3::Distance(rider().position(), before), 0.05f);
    EXPECT_TRUE(ui->controles.controlePlayer->activeSelf());
}

TEST_F(CrashTest, theRagdollSwitchActsOnTheBodyWornNow) {
    GameManager::Instance->InstanciarPersonagem(1);
    Frames(1);
    parts->DisableRagdoll(true);
    ASSERT_NE(ragdoll(), nullptr);
    EXPECT_TRUE(ragdoll()->ragdollOn()) << "the new skeleton, not the one found at the start";
    parts->DisableRagdoll(false);
    EXPECT_FALSE(ragdoll()->ragdollOn());
}

TEST_F(CrashTest, aRiderThrownAsARagdollForDeathIsRestoredOnFootAtAPoint) {
    ASSERT_TRUE(MountFrom(true));
    dv->ThrowAsRagdoll();
    EXPECT_FALSE(bike->naMoto);
    EXPECT_TRUE(ragdoll()->ragdollOn());
    Frames(30);
    const Vector3 point = bike->transform().TransformPoint({-5.0f, 0.0f, 0.0f});
    dv->RestoreOnFootAt(point, 90.0f);
    EXPECT_FALSE(ragdoll()->ragdollOn());
    // Exact equality is possible because no frame has run since the call.
    EXPECT_EQ(rider().position(), point);
    EXPECT_NEAR(rider().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(ui->controles.controlePlayer->activeSelf());
    // The ragdoll had 30 frames to move away from the rider, so the skeleton has to be brought
    // back to him.
    Frames(5);
    EXPECT_LT(Vector3::Distance(skeleton()->position(), rider().position()), 1.2f)
        << "the body is back in him";
}

TEST_F(CrashTest, theCriesFollowTheWornBodysGenderFoundByItsId) {
    struct Case {
        int id;
        char genero;
    } cases[] = {{0, 'F'}, {1, 'M'}};
    auto* cloud = world.scene().CreateObject("cloud")->AddComponent<Save::CloudVariables>();
    // The registry listed in another order than its ids.
    std::swap(DATA::Instance->personagems.front(), DATA::Instance->personagems.back());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        cloud->dadosSaves.dadosPlayer.IdPersonagem = c.id;
        if (bike->crashed) {
            ASSERT_TRUE(RunUntil([&] { return !bike->crashed; }, 400));
        }
        ASSERT_TRUE(MountFrom(true));
        bike->crashed = true;
        Frames(2);
        engine::AudioSource* voice = ThirdPersonCharacter::Instance->m_AudioSource.get();
        ASSERT_TRUE(voice->clip);
        // Only the first six letters are compared, "gritoF" or "gritoM"; what follows in the
        // clip's name does not matter.
        EXPECT_EQ(voice->clip->name.substr(0, 6), std::string("grito") + c.genero);
    }
}
