/*
 * Checks the player's house: entering and leaving, sleeping, renovating, and the trigger spots of
 * the interior. The first fixture calls the house system directly, with the clock stopped so that
 * only sleep changes the hour. The second places trigger volumes in the scene and moves a walker
 * and a motorcycle through them, so that physics delivers the events. Both build on PlacesFixture
 * and read the results from the record, the interface panels and the popup.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/Dormir.h"
#include "economy/Reformar_casa.h"
#include "economy/Sair_da_Casa.h"
#include "economy/SistemaDeCasa.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "tests/economy/PlacesFixture.h"
#include "world/DayNightController.h"

using namespace engine;

namespace {

// The house with three grades (levels 0, 5, 10; prices 0, 1000, 5000), each an interior with its
// entry point, the house's outside place, the panels and the eyelid overlay; the clock stands still.
class HouseTest : public ::testing::Test, public PlacesFixture {
protected:
    HouseTest() {
        Build([this](Scene& s) {
            clock = sys->AddComponent<DayNightController>();
            Classes::Casa& c = ui->casa;
            for (int i = 0; i < 3; ++i) {
                Object* room = s.CreateObject("Casa " + std::to_string(i));
                room->SetActive(false);
                Object* pivot = s.CreateObject("Pivo", &room->transform());
                // The entry points lie at x = 100, 200 and 300, so the rider's position after
                // entering tells which grade was used.
                pivot->transform().SetPosition({100.0f * static_cast<float>(i + 1), 50, 0});
                // The level is 5 * i. The price factor is i * i, plus 1 from grade 2 on: 0, then
                // 1, then 4 + 1 = 5, which gives 0, 1000 and 5000.
                c.casas.push_back({i, 5 * i, Ref<Transform>(&pivot->transform()), Ref<Object>(room),
                                   1000.0f * static_cast<float>(i * i + (i > 1 ? 1 : 0))});
            }
            for (auto* panel : {&c.panelSair, &c.panelReformar, &c.btnDormir}) {
                *panel = Ref<Object>(s.CreateObject("Painel"));
                (*panel)->SetActive(false);
            }
            c.txtReformaCasa = Ref<Text>(s.CreateObject("txtReformaCasa")->AddComponent<Text>());
            Object* outside = s.CreateObject("Casa");
            outside->transform().SetPosition({-20, 0, 5});
            ui->targetGPS.casas.push_back(Ref<Transform>(&outside->transform()));
            rider = s.CreateObject("Player");
            rider->tag = "Player";
            rider->AddComponent<Rigidbody>()->SetKinematic(true);
            ui->componentes.player = Ref<Transform>(&rider->transform());
            Image* lid = s.CreateObject("eyes")->AddComponent<Image>();
            lid->color.a = 0.0f;
            lid->gameObject().SetActive(false);
            ui->vitalidade.eyes = Ref<Image>(lid);
            house = sys->AddComponent<SistemaDeCasa>();
        });
        // With the day at speed zero, a wait of several seconds leaves the hour alone, and the
        // sleep test can check it exactly.
        clock->daySpeedMultiplier = 0.0f;
    }
    Save::DadosPlayer& player() { return cv->dadosSaves.dadosPlayer; }
    Save::DadosGame& game() { return cv->dadosSaves.dadosGame; }
    bool shown(int grade) { return ui->casa.casas[static_cast<size_t>(grade)].casa->activeSelf(); }
    bool eyesShown() { return ui->vitalidade.eyes->gameObject().activeSelf(); }

    DayNightController* clock = nullptr;
    Object* rider = nullptr;
    SistemaDeCasa* house = nullptr;
};

}  // namespace

TEST_F(HouseTest, enteringShowsTheCurrentGradeAndLeavingHidesEveryInterior) {
    EXPECT_TRUE(shown(0)) << "the current grade is shown from the start";
    // The grade is changed in the record while interior 0 is showing. Entering has to read the
    // record again, and leaving has to hide both interiors, not just the current one.
    player().IdCasa = 1;
    house->EntrarCasa();
    EXPECT_TRUE(shown(1));
    EXPECT_EQ(rider->transform().position(), (Vector3{200, 50, 0}));
    const int savesIn = saves;
    ui->casa.panelSair->SetActive(true);
    house->SairCasa();
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(1));
    EXPECT_FALSE(ui->casa.panelSair->activeSelf()) << "the exit's panel goes with the interior";
    EXPECT_EQ(rider->transform().position(), (Vector3{-20, 0, 5}));
    EXPECT_EQ(saves, savesIn) << "the house saves through the game manager, not the wallet";
}

TEST_F(HouseTest, sleepingClosesTheEyesForTenSecondsAddsSevenHoursThenOpensThem) {
    game().HoraAtual = 20.0f;
    game().DiaAtual = 10;
    // Just under the limit: 80 is already refused as rested in the next test.
    vitals->EnergiaAtual = 79.9f;
    house->Dormir();
    RunFor(5.0f);
    EXPECT_TRUE(house->fechandoOlhos);
    EXPECT_TRUE(eyesShown());
    // The overlay darkens by a fifteenth per second, so after 5 s its alpha is about 0.33.
    EXPECT_NEAR(ui->vitalidade.eyes->color.a, 5.0f / 15.0f, 0.01f);
    EXPECT_FLOAT_EQ(game().HoraAtual, 20.0f);
    // Brings the total to 10.05 s, just past the ten seconds of closing. The energy and the hours
    // are given at that turn, not at the start.
    RunFor(5.05f);
    EXPECT_FALSE(house->fechandoOlhos);
    EXPECT_TRUE(house->abrindoOlhos);
    EXPECT_FLOAT_EQ(vitals->EnergiaAtual, 100.0f);
    // 20 + 7 = 27 runs past midnight, so the hour becomes 3 and the day goes from 10 to 11.
    EXPECT_NEAR(game().HoraAtual, 3.0f, 1e-4f);
    EXPECT_EQ(game().DiaAtual, 11);
    // Pressed again while they open: ignored, so they go on opening and the overlay goes.
    house->Dormir();
    EXPECT_FALSE(house->fechandoOlhos);
    RunFor(10.1f);
    EXPECT_FALSE(house->abrindoOlhos);
    EXPECT_FALSE(eyesShown());
    EXPECT_FLOAT_EQ(house->timerVitalidade, 0.0f);
    EXPECT_NEAR(ui->vitalidade.eyes->color.a, 0.0f, 0.01f);
    // Still 3 o'clock, so the second press added no further hours.
    EXPECT_NEAR(game().HoraAtual, 3.0f, 1e-4f);
}

TEST_F(HouseTest, sleepingRestedIsRefused) {
    vitals->EnergiaAtual = 80.0f;
    game().HoraAtual = 20.0f;
    house->Dormir();
    world.Frame(kFrame);
    EXPECT_EQ(popup(), "Voce esta com energia de sobra.");
    EXPECT_FALSE(house->fechandoOlhos);
    EXPECT_FALSE(eyesShown());
    EXPECT_FLOAT_EQ(game().HoraAtual, 20.0f);
}

// The level needed is that of the next grade, and reaching it exactly is enough: from grade 1 the
// offer appears at level 10. At grade 2 there is no next grade, so even level 99 gets the message
// about the maximum.
TEST_F(HouseTest, renovationOfferFollowsTheGradeAndTheLevel) {
    struct Case {
        int grade, level;
        const char* message;
        bool panel;
        const char* price;
    } cases[] = {
        {0, 4, "Nivel insuficiente!", false, ""},
        {0, 5, "", true, "1.000,00"},
        {1, 10, "", true, "5.000,00"},
        {2, 99, "Sua casa ja esta na melhoria maxima, aguarde novas atualizacoes", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("grade " + std::to_string(c.grade) + " level " + std::to_string(c.level));
        // A popup left over from the previous case would be read as this one's message.
        RunFor(2.1f);  // the previous message has gone
        ui->casa.panelReformar->SetActive(false);
        ui->casa.txtReformaCasa->text.clear();
        player().IdCasa = c.grade;
        player().Nivel = c.level;
        house->OferecerReforma();
        EXPECT_EQ(popup(), c.message);
        EXPECT_EQ(ui->casa.panelReformar->activeSelf(), c.panel);
        EXPECT_EQ(ui->casa.txtReformaCasa->text, c.price);
        // The index is checked just where an offer was made. It holds the grade that ReformarCasa
        // will sell.
        if (c.panel) {
            EXPECT_EQ(ui->casa.indiceCasaNova, c.grade + 1);
        }
    }
}

TEST_F(HouseTest, renovatingChargesOnceAndShowsTheNewInteriorOnTheNextEntry) {
    player().Nivel = 5;
    balance() = 1500;
    house->EntrarCasa();
    house->OferecerReforma();
    house->ReformarCasa();
    EXPECT_EQ(player().IdCasa, 1);
    EXPECT_FLOAT_EQ(balance(), 500);
    EXPECT_EQ(popup(), "Parabéns, da proxima vez que retornar a sua casa a reforma estara pronta!");
    // The offer still names grade 1, which is now the current one. The purchase has to notice this
    // and charge nothing.
    house->ReformarCasa();
    EXPECT_FLOAT_EQ(balance(), 500) << "a second press sells nothing";
    // The rider is still inside, so the old interior stays until he leaves and enters again,
    // although the record already says grade 1.
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    house->SairCasa();
    house->EntrarCasa();
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(1));
}

TEST_F(HouseTest, renovatingWithTooLittleMoneyChangesNothing) {
    player().Nivel = 5;
    // One short of the price of 1000, with the level met, so money is the only reason for the
    // refusal.
    balance() = 999;
    house->OferecerReforma();
    house->ReformarCasa();
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(player().IdCasa, 0);
    EXPECT_FLOAT_EQ(balance(), 999);
}

namespace {

// The three spots of an interior, each a trigger volume, with a walking rider and a motorcycle
// that the physics moves into and out of them.
class HouseSpotsTest : public ::testing::Test, public PlacesFixture {
protected:
    HouseSpotsTest() {
        Build([this](Scene& s) {
            auto spot = [&s](const char* name, float x) {
                Object* o = s.CreateObject(name);
                o->transform().SetPosition({x, 0, 0});
                // The volumes are 2 wide and stand 10 apart, so a mover with a 0.5 box touches one
                // spot at a time.
                o->AddComponent<BoxCollider>(Vector3{2, 2, 2})->SetTrigger(true);
                return o;
            };
            spot("Cama", 0)->AddComponent<Dormir>();
            spot("Saida", 10)->AddComponent<Sair_da_Casa>();
            spot("Reforma", 20)->AddComponent<Reformar_casa>();
            for (auto* panel : {&ui->casa.panelSair, &ui->casa.panelReformar, &ui->casa.btnDormir}) {
                *panel = Ref<Object>(s.CreateObject("Painel"));
                (*panel)->SetActive(false);
            }
            auto mover = [&s](const char* tag) {
                Object* o = s.CreateObject(tag);
                o->tag = tag;
                // Far outside the three volumes, so nothing is triggered before a test moves the
                // object.
                o->transform().SetPosition({-50, 0, 0});
                o->AddComponent<BoxCollider>(Vector3{0.5f, 0.5f, 0.5f});
                o->AddComponent<Rigidbody>()->SetKinematic(true);
                return o;
            };
            walker = mover("Player");
            moto = mover("Moto");
            house = sys->AddComponent<SistemaDeCasa>();
        });
    }
    // Places the object there at once and then runs 0.1 s, because the enter and exit events
    // arrive while frames run, not when the position is set.
    void MoveTo(Object* o, float x) {
        o->transform().SetPosition({x, 0, 0});
        RunFor(0.1f);
    }
    Object *walker = nullptr, *moto = nullptr;
    SistemaDeCasa* house = nullptr;
};

}  // namespace

TEST_F(HouseSpotsTest, theRiderOnFootOpensEachSpotAndLeavingClosesIt) {
    struct Case {
        float x;
        // A pointer to the member lets one loop check both panels. It is resolved against the live
        // interface in the loop.
        Ref<Object> Classes::Casa::*panel;
    } cases[] = {{0, &Classes::Casa::btnDormir}, {10, &Classes::Casa::panelSair}};
    for (const Case& c : cases) {
        Object* panel = (ui->casa.*c.panel).get();
        MoveTo(moto, c.x);
        EXPECT_FALSE(panel->activeSelf()) << "the motorcycle opens nothing";
        // The motorcycle is moved out first, so its exit cannot close the panel that the walker is
        // about to open.
        MoveTo(moto, -50);
        MoveTo(walker, c.x);
        EXPECT_TRUE(panel->activeSelf());
        MoveTo(walker, -50);
        EXPECT_FALSE(panel->activeSelf());
    }
}

TEST_F(HouseSpotsTest, theMotorcycleAtTheRenovationSpotIsToldToLetTheRiderOff) {
    // The motorcycle does not pass unnoticed here, unlike at the bed and the exit: it brings up a
    // message, but still no panel.
    MoveTo(moto, 20);
    EXPECT_EQ(popup(), "Desça do veiculo.");
    EXPECT_FALSE(ui->casa.panelReformar->activeSelf());
}
