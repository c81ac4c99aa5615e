/*
 * Follows a fall from the impact through the damage to the rest or the respawn. IntoAWallAt makes
 * the crash, the motorcycle's parts detect it, the rider is thrown, and the vitals lose life by
 * the speed. From there the tests run frames until the rest or the death is over, then check that
 * the same fall is not counted or acted out twice. The rider has to be mounted before a crash is
 * staged.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "game/GameManager.h"
#include "rider/PersonVitalidade.h"
#include "rider/RiderRagdoll.h"
#include "tests/support/RiderSceneFixture.h"

using engine::Vector3;
using quirandel::testing_support::RiderScene;

namespace {

// The game scene as installed: the vitals reach the rider's body and a fall reaches the vitals.
class FallVitalsTest : public RiderScene {
protected:
    // The base fixture is constructed first, so Instance is read after its constructor has run.
    FallVitalsTest() : vitals(PersonVitalidade::Instance) {}

    // The ragdoll is found through the tagged skeleton on each call because a body change may
    // replace it. With no skeleton or no ragdoll the answer is false.
    bool Lying() const {
        engine::Object* root = GameManager::FindTagIn(rider(), "Esqueleto");
        const RiderRagdoll* r = root ? root->GetComponent<RiderRagdoll>() : nullptr;
        return r && r->ragdollOn();
    }
    // Seated and thrown into a wall just ahead at `kmh`.
    void IntoAWallAt(float kmh) {
        engine::Object* wall = world.scene().CreateObject("wall");
        const engine::Transform& from = *parts->eventPoint;
        wall->transform().SetPositionAndRotation(from.position() + from.forward() * 0.85f, from.rotation());
        wall->AddComponent<engine::BoxCollider>(Vector3{3.0f, 3.0f, 0.5f});
        // Converts km/h to m/s: 31 becomes about 8.6. The body's velocity and bikeSpeed are both
        // set by hand because parts->Update() is called directly, with no frame in between to
        // bring them into line.
        bike->m_body->SetVelocity(bike->transform().forward() * (kmh / 3.6f));
        bike->bikeSpeed = kmh;
        parts->Update();
    }

    PersonVitalidade* vitals;
};

}  // namespace

TEST_F(FallVitalsTest, aFallCostsHalfTheSpeedOffTheVitalsLifeOnceAndTheGetUpCostsNothing) {
    ASSERT_NE(vitals, nullptr);
    ASSERT_TRUE(MountFrom(true));
    const float before = vitals->VidaAtual;
    IntoAWallAt(31.0f);
    ASSERT_TRUE(bike->crashed);
    // Half of 31 km/h is 15.5 points of life.
    EXPECT_NEAR(vitals->VidaAtual, before - 15.5f, 1e-3f);
    EXPECT_FLOAT_EQ(dv->ultimoDanoQueda, 15.5f);
    ASSERT_TRUE(RunUntil([&] { return !bike->crashed; }, 400)) << "the rest ends";
    Frames(2);
    EXPECT_FALSE(Lying());
    EXPECT_NEAR(vitals->VidaAtual, before - 15.5f, 1e-3f) << "standing up is not a second fall";
    EXPECT_FLOAT_EQ(dv->ultimoDanoQueda, 15.5f);
}

TEST_F(FallVitalsTest, aFallThatTakesTheLastLifeThrowsHimAndTheRespawnStandsHimAtTheNearestPoint) {
    ASSERT_TRUE(MountFrom(true));
    ASSERT_FALSE(ui->componentes.pontosDoPlayerAposMorte.empty());
    // Less than the 15.5 the fall will cost, so this crash must kill.
    vitals->SetVidaAtual(10.0f);
    IntoAWallAt(31.0f);
    Frames(1);
    ASSERT_TRUE(vitals->morreu) << "15.5 off 10 is a death";
    EXPECT_TRUE(Lying());
    EXPECT_FALSE(bike->naMoto);
    EXPECT_FALSE(ui->controles.controlePlayer->activeSelf()) << "no walking while dead";
    // Taken while he still lies there. The respawn moves him, and the nearest point must be judged
    // from where he fell.
    const Vector3 lying = dv->BodyRestingPoint();
    const engine::Transform* nearest = nullptr;
    auto away = [&](const engine::Transform* t) { return Vector3::Distance(t->position(), lying); };
    // Works out the expected point independently of the game. Empty entries are skipped, and on a
    // tie the first one wins.
    for (const auto& p : ui->componentes.pontosDoPlayerAposMorte)
        if (p && (!nearest || away(p.get()) < away(nearest))) nearest = p.get();
    ASSERT_NE(nearest, nullptr);

    ASSERT_TRUE(RunUntil([&] { return !vitals->morreu; }, 400)) << "the respawn comes after the rest";
    EXPECT_FALSE(Lying());
    EXPECT_LT(Vector3::Distance(rider().position(), nearest->position()), 0.05f);
    EXPECT_EQ(rider().parent(), nullptr);
    EXPECT_EQ(dv->playerBikeStatus, PlayerBikeStatus::Idle);
    EXPECT_TRUE(ui->controles.controlePlayer->activeSelf()) << "on foot with his walking controls";
    EXPECT_FLOAT_EQ(vitals->VidaAtual, vitals->VidaCheia);
    // He is alive again while the motorcycle may still be ending its own crash; these frames give
    // a second throw the chance to show.
    Frames(5);
    EXPECT_FALSE(Lying()) << "the motorcycle's own rest does not throw him again";
}

TEST_F(FallVitalsTest, aBodyPutOnWhileHeRidesLeavesHimSeated) {
    ASSERT_TRUE(MountFrom(true));
    // Putting a body on tells the vitals the ragdoll is off; a seated rider must not be stood up.
    GameManager::Instance->InstanciarPersonagem(1);
    Frames(2);
    EXPECT_EQ(dv->playerBikeStatus, PlayerBikeStatus::Sit);
    EXPECT_TRUE(bike->naMoto);
    EXPECT_FALSE(Lying());
}
