/*
 * Checks the wear, pay, sounds and panels of a tail dragged along the road. Tests lower a trigger
 * volume into tagged slabs and step the world, or call Arrastar directly, then compare the tail's
 * life, the running earnings and the player's balance. Earnings gather in a record of the
 * Interface that motorcycles share and reach the balance when the scrape ends: by leaving the
 * road, by the rider coming off, or by the motorcycle being switched off or destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bike/BikeController.h"
#include "bike/Modificacoes_Bike.h"
#include "bike/RabetaColision.h"
#include "economy/CoinSystem_Save.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/Interface.h"
#include "save/CloudVariables.h"

using namespace engine;

namespace {

// Asphalt slabs and a kerb on the ground, a motorcycle (dynamics and parts switched off, so the
// test sets speed and tails) with three tails, the last the broken one, and its tail volume held
// above the road until a test lowers it; the registry's panels and the wallet.
class TailScrapeTest : public ::testing::Test {
protected:
    TailScrapeTest() {
        world.BuildScene("game", [this](Scene& s) {
            Object* sys = s.CreateObject("Sistemas");
            cv = sys->AddComponent<Save::CloudVariables>();
            ui = sys->AddComponent<Interface>();
            wallet = sys->AddComponent<CoinSystem_Save>();
            wallet->save = [] { return true; };
            panel = s.CreateObject("panel");
            panel->SetActive(false);
            broken = s.CreateObject("panelQuebrou");
            broken->SetActive(false);
            earned = s.CreateObject("ganho")->AddComponent<Text>();
            ui->sistemaArrastarRabeta.panel = panel;
            ui->sistemaArrastarRabeta.panelQuebrou = broken;
            ui->sistemaArrastarRabeta.vombroCoinGanho = earned;

            // Slabs are 0.9 long, so the asphalt covers z from -0.45 to 0.45 and from 0.55 to
            // 1.45. A volume 0.2 long at z = 0.5 spans 0.4 to 0.6 and meets both; at z = 0 it
            // meets only the first. Changing a size or a position breaks the single and double
            // contact tests.
            Ground(s, "Asfalto", {0, -0.5f, 0});
            Ground(s, "Asfalto", {0, -0.5f, 1.0f});
            Ground(s, "Calcada", {0, -0.5f, 3.0f});

            moto = s.CreateObject("Moto");
            bike = moto->AddComponent<BikeController>();
            bike->SetEnabled(false);
            parts = moto->AddComponent<Modificacoes_Bike>();
            parts->SetEnabled(false);
            for (const char* name : {"Original", "Esportiva", "Quebrada"}) {
                Object* o = s.CreateObject(name, &moto->transform());
                // The tails all start as owned, so a test can see which flag is cleared when one
                // breaks.
                parts->rabetas.push_back({name, Ref<Object>(o), true, 100.0f});
            }
            parts->rabetas[1].pecas->SetActive(false);
            parts->rabetas[2].pecas->SetActive(false);
            parts->StrRabeta = "Original";

            Object* t = s.CreateObject("RabetaColision", &moto->transform());
            t->transform().SetLocalPosition(kAbove);
            // A trigger on a kinematic body reports contact without being pushed out of the road,
            // so the volume stays where a test puts it.
            t->AddComponent<BoxCollider>(Vector3{0.2f, 0.2f, 0.2f}, Vector3{})->SetTrigger(true);
            t->AddComponent<Rigidbody>()->SetKinematic(true);
            tail = t->AddComponent<RabetaColision>();
            tail->scriptBike = bike;
            tail->modificacoes_Bike = parts;
            // One second of sound; the scrape source loops it, while the crack source is left to
            // play it once.
            auto clip = AudioClip::Create("som", std::vector<float>(22050, 0.1f), 22050);
            scrape = t->AddComponent<AudioSource>();
            scrape->clip = clip;
            scrape->loop = true;
            crack = t->AddComponent<AudioSource>();
            crack->clip = clip;
            tail->SomArrastandoRabeta = scrape;
            tail->SomRabetaQuebrando = crack;
        });
        world.Frame(0.02f);
        // Balance, rider and speed are set after the first frame, so that frame cannot overwrite
        // them; being on the bike at speed 30 is what allows a scrape to count.
        player().VombroCoin = 500;
        player().Emprestimo = 0;
        bike->naMoto = true;
        bike->bikeSpeed = 30;
    }

    void Ground(Scene& s, const char* tag, Vector3 at) {
        Object* g = s.CreateObject(std::string("chao_") + tag);
        g->tag = tag;
        g->transform().SetPosition(at);
        g->AddComponent<BoxCollider>(Vector3{2.0f, 1.0f, 0.9f}, Vector3{});
    }
    // Puts the tail volume into the road at z (0 and 1 are asphalt, 0.5 touches both, 3 the kerb).
    void Lower(float z) { tail->transform().SetLocalPosition({0.0f, 0.0f, z}); }
    void Raise() { tail->transform().SetLocalPosition(kAbove); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.02f);
    }
    Save::DadosPlayer& player() { return cv->dadosSaves.dadosPlayer; }
    // Reads the shared record of the Interface, not a field of the tail, so it outlives the
    // motorcycle.
    float earnings() const { return ui->sistemaArrastarRabeta.vombroCoin; }

    static constexpr Vector3 kAbove{0.0f, 5.0f, 0.0f};
    World world;
    Save::CloudVariables* cv = nullptr;
    Interface* ui = nullptr;
    CoinSystem_Save* wallet = nullptr;
    Object *panel = nullptr, *broken = nullptr, *moto = nullptr;
    Text* earned = nullptr;
    BikeController* bike = nullptr;
    Modificacoes_Bike* parts = nullptr;
    RabetaColision* tail = nullptr;
    AudioSource *scrape = nullptr, *crack = nullptr;
};

}  // namespace

TEST_F(TailScrapeTest, aScrapeOnAsphaltWearsEveryStepPaysFromTheSecondAndIsPaidOnLeavingTheRoad) {
    Lower(0.0f);
    Steps(30);
    // The number of scrape steps is worked out from the wear, 0.02 of life for each, instead of
    // being taken as 30, because the first contact may come a little after the volume is lowered.
    const float steps = (100.0f - parts->vidaRabeta) / 0.02f;
    ASSERT_GT(steps, 20.0f) << "the volume on the asphalt gets a scrape step each physics step";
    EXPECT_TRUE(panel->activeSelf());
    // The first step opens the panel and pays nothing, hence one paid step fewer than worn ones.
    EXPECT_NEAR(earnings(), (steps - 1) * RabetaColision::kPayPerStep, 1e-3);
    EXPECT_EQ(earned->text, "+" + std::to_string(static_cast<int>(earnings())));
    EXPECT_TRUE(scrape->isPlaying());
    EXPECT_FLOAT_EQ(player().VombroCoin, 500) << "paid only when the tail leaves the road";
    // Kept before the tail is raised, because paying sets the shared record back to 0.
    const float owed = earnings();

    Raise();
    Steps(2);
    EXPECT_NEAR(player().VombroCoin, 500 + owed, 1e-3);
    EXPECT_FLOAT_EQ(earnings(), 0);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(scrape->isPlaying());
    EXPECT_TRUE(scrape->isPaused()) << "paused, to resume where it was";
}

// Each asphalt body touched counts as a scrape step of its own, so wear doubles exactly. Pay does
// not: over 11 steps two bodies give 22 scrapes and 21 paid ones, one body gives 10 paid, and 2 *
// 10 + 1 = 21.
TEST_F(TailScrapeTest, twoAsphaltBodiesAtOnceWearAndPayTwiceAKerbNothing) {
    Lower(0.5f);
    Steps(11);
    const float wearTwo = 100.0f - parts->vidaRabeta;
    const float payTwo = earnings();
    Raise();
    Steps(2);
    // Life is put back to 100 so that both wear figures are measured from the same start.
    parts->vidaRabeta = 100;
    Lower(0.0f);
    Steps(11);
    const float wearOne = 100.0f - parts->vidaRabeta;
    const float payOne = earnings();
    EXPECT_NEAR(wearTwo, 2 * wearOne, 1e-3);
    EXPECT_NEAR(payTwo, 2 * payOne + RabetaColision::kPayPerStep, 1e-3) << "the panel step counts once";
    Raise();
    Steps(2);
    parts->vidaRabeta = 100;
    Lower(3.0f);
    Steps(11);
    EXPECT_FLOAT_EQ(parts->vidaRabeta, 100);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(TailScrapeTest, nothingIsEarnedOrWornAtWalkingPaceOffTheBikeOrWithTheBrokenTail) {
    // This object has the tag but no collider; it is handed to Arrastar directly, so the
    // conditions are tested without depending on physics contacts.
    Object* asphalt = world.scene().CreateObject("asfalto");
    asphalt->tag = "Asfalto";
    struct Case {
        const char* name;
        float speed;
        bool onBike;
        std::string worn;
    } cases[] = {
        {"speed exactly 5", 5.0f, true, "Original"},
        {"rider thrown off", 30.0f, false, "Original"},
        {"broken tail worn", 30.0f, true, "Quebrada"},
    };
    for (const Case& c : cases) {
        // The sound is started by hand, otherwise a source that never played would pass the check
        // that it is paused.
        scrape->Play();
        bike->bikeSpeed = c.speed;
        bike->naMoto = c.onBike;
        parts->StrRabeta = c.worn;
        for (int i = 0; i < 5; ++i) tail->Arrastar(*asphalt);
        EXPECT_FLOAT_EQ(parts->vidaRabeta, 100) << c.name;
        EXPECT_FLOAT_EQ(earnings(), 0) << c.name;
        EXPECT_FALSE(panel->activeSelf()) << c.name;
        // The speed limit is exclusive: a row exactly at it earns nothing and must also silence
        // the scrape.
        if (c.speed <= RabetaColision::kMinSpeed) {
            EXPECT_FALSE(scrape->isPlaying()) << c.name << ": the sound pauses";
        }
    }
    // Speed, rider and worn name are all valid again here, so the empty tail list is the only
    // thing left to stop the scrape.
    parts->rabetas.clear();
    bike->bikeSpeed = 30;
    parts->StrRabeta = "Original";
    tail->Arrastar(*asphalt);
    EXPECT_FLOAT_EQ(parts->vidaRabeta, 100) << "a motorcycle without tails never scrapes";
}

TEST_F(TailScrapeTest, aWornOutTailBreaksShowsItsPanelForFourSecondsAndIsPaidWhenItLeaves) {
    // With 0.02 lost per step, 0.05 lasts two steps and runs out on the third, well inside the ten
    // below; life must then stop at 0 and not go under it.
    parts->vidaRabeta = 0.05f;
    Lower(0.0f);
    Steps(10);
    EXPECT_EQ(parts->StrRabeta, "Quebrada");
    EXPECT_FLOAT_EQ(parts->vidaRabeta, 0);
    EXPECT_FALSE(parts->rabetas[0].comprado) << "the lost tail must be bought again";
    EXPECT_TRUE(parts->rabetas[1].comprado) << "a tail not worn keeps its flag";
    EXPECT_FALSE(parts->rabetas[0].pecas->activeSelf());
    EXPECT_TRUE(parts->rabetas[2].pecas->activeSelf());
    EXPECT_TRUE(broken->activeSelf());
    EXPECT_TRUE(crack->isPlaying());
    EXPECT_TRUE(scrape->isPlaying()) << "the scrape sound runs on until the tail leaves the road";
    const float owed = earnings();
    EXPECT_GT(owed, 0);
    EXPECT_TRUE(panel->activeSelf());

    Steps(150);  // 3 s more: 3.2 s since it broke
    EXPECT_TRUE(broken->activeSelf());
    EXPECT_FLOAT_EQ(earnings(), owed) << "the broken tail earns nothing";
    // One more second takes the total past the four seconds for which the panel stays open.
    Steps(50);
    EXPECT_FALSE(broken->activeSelf());
    // The money earned before the break is still owed, and leaving the road pays it although the
    // worn tail is now the broken one.
    Raise();
    Steps(2);
    EXPECT_NEAR(player().VombroCoin, 500 + owed, 1e-3);
}

TEST_F(TailScrapeTest, aMotorcycleDestroyedMidScrapeIsPaidAndItsPanelsStillClose) {
    // 0.3 of life lasts about 15 steps, so within 20 the tail has broken and the panel is open
    // while the volume still rests on the road.
    parts->vidaRabeta = 0.3f;
    Lower(0.0f);
    Steps(20);
    ASSERT_TRUE(broken->activeSelf());
    const float owed = earnings();
    ASSERT_GT(owed, 0);
    // The tail volume is a child of the motorcycle and goes with it, so payment cannot wait for it
    // to leave the road.
    world.Destroy(moto);
    Steps(1);
    EXPECT_NEAR(player().VombroCoin, 500 + owed, 1e-3);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(earnings(), 0);
    // Four more seconds, added to the time already passed, outlast the panel; its closing must
    // therefore not depend on a component of the destroyed motorcycle.
    Steps(200);
    EXPECT_FALSE(broken->activeSelf()) << "the broken-tail panel closes without its motorcycle";
}

TEST_F(TailScrapeTest, aTailPutAwayMidScrapeIsPaidAndOneNotScrapingPaysNothingWhenItGoes) {
    Lower(0.0f);
    Steps(10);
    const float owed = earnings();
    ASSERT_GT(owed, 0);
    // Switching off the parent ends the scrape with the volume still inside the road, and the
    // earnings must be paid just as if it had been raised.
    moto->SetActive(false);
    Steps(1);
    EXPECT_NEAR(player().VombroCoin, 500 + owed, 1e-3);
    EXPECT_FALSE(panel->activeSelf());

    // Another motorcycle's scrape in the shared record is not this idle tail's to pay.
    moto->SetActive(true);
    Raise();
    Steps(2);
    // The amount is put into the shared record by hand while this tail is idle. Its destruction
    // must leave the 7 there, neither paying it out nor clearing it.
    ui->sistemaArrastarRabeta.vombroCoin = 7;
    world.Destroy(moto);
    Steps(1);
    EXPECT_FLOAT_EQ(earnings(), 7);
}

TEST_F(TailScrapeTest, theRiderComingOffMidScrapeIsPaidAtOnceAndTheVolumeRestsUntilHeIsBack) {
    Lower(0.0f);
    Steps(10);
    const float owed = earnings();
    ASSERT_GT(owed, 0);
    // The volume does not move, so what ends and pays the scrape here is the change of rider
    // state, not a loss of contact.
    bike->naMoto = false;  // thrown off, the tail still on the road
    Steps(1);
    EXPECT_NEAR(player().VombroCoin, 500 + owed, 1e-3);
    EXPECT_FALSE(panel->activeSelf());
    const float life = parts->vidaRabeta;
    Steps(10);
    EXPECT_FLOAT_EQ(parts->vidaRabeta, life);
    // Contact was never broken, so scraping must resume from a volume already inside the road,
    // without a new entry.
    bike->naMoto = true;
    Steps(10);
    EXPECT_LT(parts->vidaRabeta, life) << "back on, the tail scrapes again";
}
