/*
 * Pins how the vitals drain, wear life down, paint the HUD, and lead to a death, a forced ragdoll
 * or a sleep. The fixture wires a small scene by hand: the clock turns the hour in the save record
 * into minutes, the vitals work from those minutes and from frame time, and the results show in
 * the HUD, the wallet and the popup. Tests write straight into the components or the record, step
 * the world, and read the outcome from the same shared objects. The constructor puts references
 * and body in place before it runs the first frame, on which the start values are set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bike/BikeController.h"
#include "economy/CoinSystem_Save.h"
#include "engine/loop/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"
#include "rider/PersonVitalidade.h"
#include "rider/RiderBody.h"
#include "save/CloudVariables.h"
#include "world/DayNightController.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The amount taken is appended directly after the closing dash, so this text must keep its double
// space and end without one.
const std::string kRobbed =
    "Dormiu por falta de energia, e foi roubado enquanto dormia, va para casa descansar da proxima vez.  -";

// The vitals with their whole HUD, the wallet, the popup, the clock, a rider with a one-bone
// ragdoll, a motorcycle he rides, respawn points and a tow point.
class VitalsTest : public ::testing::Test {
protected:
    // The culture is set before anything paints a number, because the messages are compared with
    // Brazilian separators, as in "3.000,00". It is global state, so the destructor resets it for
    // the tests that follow.
    VitalsTest() {
        Culture::SetCurrent(Culture::FromLocaleName("pt_BR.UTF-8"));
        world.BuildScene("game", [this](Scene& s) {
            Object* sys = s.CreateObject("Sistemas");
            cv = sys->AddComponent<Save::CloudVariables>();
            ui = sys->AddComponent<Interface>();
            sys->AddComponent<MensagemUniversal>();
            clock = sys->AddComponent<DayNightController>();
            Object* popup = s.CreateObject("Popup");
            popupText = popup->AddComponent<Text>();
            // The popup and, below, the icons and the death message start hidden, so a test that
            // finds one active knows the code under test showed it.
            popup->SetActive(false);
            ui->msgUniversalUI.ObjetoMensagem = Ref<Object>(popup);
            ui->msgUniversalUI.TextoMensagem = Ref<Text>(popupText);
            Classes::Vitalidade& v = ui->vitalidade;
            for (auto* text : {&v.nivel, &v.exp, &v.textVida, &v.textEnergia, &v.textFome, &v.textSede})
                *text = Ref<Text>(s.CreateObject("Texto")->AddComponent<Text>());
            // Two images per bar, so that a test looping over a bar notices when only the first
            // image is filled.
            for (auto* bar : {&v.BarraExp, &v.BarraVida, &v.BarraEnergia, &v.BarraFome, &v.BarraSede})
                for (int i = 0; i < 2; ++i)
                    bar->push_back(Ref<Image>(s.CreateObject("Barra")->AddComponent<Image>()));
            for (auto* icon : {&v.InfoVida, &v.InfoEnergia, &v.InfoFome, &v.InfoSede, &v.eyes}) {
                Image* img = s.CreateObject("Icone")->AddComponent<Image>();
                img->gameObject().SetActive(false);
                *icon = Ref<Image>(img);
            }
            v.eyes->color.a = 0.0f;
            ui->componentes.mensagemMorte = Ref<Object>(death = s.CreateObject("mensagemMorte"));
            death->SetActive(false);
            ui->controles.controlePlayer = Ref<Object>(walkPad = s.CreateObject("controlePlayer"));

            rider = s.CreateObject("Player");
            riderBody = rider->AddComponent<Rigidbody>();
            ui->componentes.player = Ref<Transform>(&rider->transform());
            bone = s.CreateObject("Hips", &rider->transform());
            boneBody = bone->AddComponent<Rigidbody>();
            // The bone starts in the resting state of a ragdoll: kinematic and without collision.
            // A fall flips both and a respawn must put both back.
            boneBody->SetKinematic(true);
            boneCollider = bone->AddComponent<BoxCollider>();
            boneCollider->SetEnabled(false);
            Object* moto = s.CreateObject("Moto");
            bike = moto->AddComponent<BikeController>();
            ui->componentes.moto = Ref<Transform>(&moto->transform());
            // The first two points are both 10 from the origin, where the rider starts, so a
            // respawn there exercises the tie. The yaw is x + 5, giving 15, 5 and 35 degrees,
            // which lets a test tell from the rotation whose point was used.
            for (Vector3 p : {Vector3{10, 0, 0}, Vector3{0, 0, -10}, Vector3{30, 0, 0}}) {
                Object* point = s.CreateObject("Renascer");
                point->transform().SetPosition(p);
                point->transform().SetRotation(Quaternion::Euler(0, p.x + 5, 0));
                ui->componentes.pontosDoPlayerAposMorte.push_back(Ref<Transform>(&point->transform()));
            }
            Object* tow = s.CreateObject("Reboque");
            tow->transform().SetPosition({50, 0, 50});
            ui->componentes.pontoDoReboque = Ref<Transform>(&tow->transform());
            wallet = sys->AddComponent<CoinSystem_Save>();
            // The wallet's save hook is replaced by one that reports success, so spending coins in
            // a test writes no file through it.
            wallet->save = [] { return true; };
            vitals = sys->AddComponent<PersonVitalidade>();
            vitals->onDeathDuringJob = [this] { ++jobDeaths; };
        });
        // The clock stands still unless a test lets it run.
        clock->daySpeedMultiplier = 0.0f;
        // The ragdoll's bones are the skeleton of the plain body.
        body.esqueleto = Ref<Transform>(&bone->transform());
        vitals->body = &body;
        // A frame of no length lets the components start without draining anything, so tests begin
        // from full vitals.
        world.Frame(0.0f);
    }
    ~VitalsTest() override { Culture::ResetCurrent(); }

    // Steps whole frames until the time is reached. The slack of 1e-4 absorbs rounding in the
    // summed frame times: 0.2 s should be 12 frames, and without it a sum just short of the end
    // would run a thirteenth.
    void RunFor(float seconds) {
        const float end = world.time.time() + seconds;
        while (world.time.time() < end - 1e-4f) world.Frame(kFrame);
    }
    // A reference into the live record, so an assignment through it is what the components see on
    // the next frame.
    Save::DadosPlayer& player() { return cv->dadosSaves.dadosPlayer; }
    Save::DadosGame& game() { return cv->dadosSaves.dadosGame; }

    World world;
    Save::CloudVariables* cv = nullptr;
    Interface* ui = nullptr;
    DayNightController* clock = nullptr;
    Text* popupText = nullptr;
    Object *death = nullptr, *walkPad = nullptr, *rider = nullptr, *bone = nullptr;
    Rigidbody *riderBody = nullptr, *boneBody = nullptr;
    BoxCollider* boneCollider = nullptr;
    BikeController* bike = nullptr;
    CoinSystem_Save* wallet = nullptr;
    PersonVitalidade* vitals = nullptr;
    SceneRiderBody body;
    int jobDeaths = 0;
};

}  // namespace

// Energy falls in steps on whole game minutes, while hunger and thirst fall smoothly with real
// time. Ten minutes therefore cost 1.4 energy, leaving 98.6, and about 167 s cost 3.34 points of
// each of the other two.
TEST_F(VitalsTest, theVitalsRunDownAtTheirRatesOverTenGameMinutes) {
    clock->daySpeedMultiplier = 0.001f;  // a game minute is 16.7 s
    game().HoraAtual = 6.0f;
    game().MinutosAtual = 0.0f;
    vitals->t = 1.0f;
    // The multiplier is in game hours per second, so ten minutes take 10 / 60 / 0.001 = 166.7 s.
    // The extra half second makes sure the tenth minute has been crossed, and moves the clock on
    // by only 0.03 of a minute.
    const float seconds = 10.0f / 60.0f / 0.001f + 0.5f;
    RunFor(seconds);
    EXPECT_NEAR(game().MinutosAtual, 10.0f, 0.05f);
    EXPECT_NEAR(vitals->EnergiaAtual, 100.0f - 10 * 0.14f, 1e-3f) << "0.14 for each game minute";
    EXPECT_NEAR(vitals->FomeAtual, 100.0f - seconds / 50.0f, 0.05f) << "a point per 50 s";
    EXPECT_NEAR(vitals->SedeAtual, 100.0f - seconds / 50.0f, 0.05f);
    EXPECT_FLOAT_EQ(vitals->VidaAtual, 100.0f);
}

// `t` holds the minute at which energy drops next, so it has to wrap with the clock. If it went
// from 59 to 60, the minutes, which restart at 0, would never reach it and energy would stop
// falling.
TEST_F(VitalsTest, energyKeepsDecayingAcrossTheHoursWrapOfTheMinutes) {
    // The clock writes the minutes from the hour each frame.
    game().HoraAtual = 6.0f + 59.5f / 60.0f;
    // At 59.5 minutes the mark 59 is passed: one drop, and the mark wraps to 0. At 7:00.2 the mark
    // 0 is passed: a second drop, and the mark becomes 1. The further frame at the same time must
    // cost nothing, leaving 99.72.
    vitals->t = 59.0f;
    world.Frame(kFrame);
    EXPECT_FLOAT_EQ(vitals->t, 0.0f);
    game().HoraAtual = 7.0f + 0.2f / 60.0f;
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_NEAR(vitals->EnergiaAtual, 100.0f - 2 * 0.14f, 1e-4f);
    EXPECT_FLOAT_EQ(vitals->t, 1.0f);
}

// Life is charged on the same minute marks as energy. Hunger alone takes 100 to 99.4; hunger and
// thirst together take 1.1 more, to 98.3.
TEST_F(VitalsTest, emptyMetersWearLifeDownEachGameMinute) {
    // Aims at the middle of the minute, so rounding in the hour cannot land the clock on the wrong
    // side of a mark. The minutes must be passed in rising order, because each call relies on the
    // mark left by the one before.
    auto minute = [this](int m) {
        game().HoraAtual = 6.0f + (static_cast<float>(m) + 0.5f) / 60.0f;
        world.Frame(kFrame);
    };
    minute(1);
    vitals->FomeAtual = 0.0f;
    minute(2);
    EXPECT_NEAR(vitals->VidaAtual, 99.4f, 1e-3f) << "0.6 % of full for hunger";
    world.Frame(kFrame);
    EXPECT_NEAR(vitals->VidaAtual, 99.4f, 1e-3f) << "once a minute";
    vitals->SedeAtual = 0.0f;
    vitals->FomeAtual = 0.0f;
    minute(3);
    EXPECT_NEAR(vitals->VidaAtual, 98.3f, 1e-3f) << "and 0.5 % for thirst";
    vitals->FomeAtual = vitals->SedeAtual = 50.0f;
    minute(4);
    EXPECT_NEAR(vitals->VidaAtual, 98.3f, 1e-3f) << "full enough meters cost nothing";
}

TEST_F(VitalsTest, theHudShowsEachVitalAsItsShareOfFullWithHalvesToEven) {
    vitals->VidaCheia = 200.0f;
    vitals->VidaAtual = 50.0f;
    world.Frame(kFrame);
    for (const Ref<Image>& bar : ui->vitalidade.BarraVida) EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);
    EXPECT_EQ(ui->vitalidade.textVida->text, "25%");
    // Halves go to the even neighbour, so 12.5 gives 12 but 13.5 gives 14. The last case has a
    // full value of zero, which must give "0%" and not a division by zero.
    struct Case {
        float atual, cheia;
        const char* text;
    } cases[] = {
        {12.5f, 100, "12%"}, {13.5f, 100, "14%"}, {99.6f, 100, "100%"}, {75, 150, "50%"}, {5, 0, "0%"}};
    for (const Case& c : cases) EXPECT_EQ(PersonVitalidade::Percent(c.atual, c.cheia), c.text) << c.atual;
}

// Each vital is paired with its own icon through member pointers, so a warning wired to the wrong
// meter fails. The limit is inclusive: 10 shows the icon and 10.01 hides it.
TEST_F(VitalsTest, aWarningIconShowsAtTenAndBelow) {
    struct Case {
        float PersonVitalidade::*field;
        Ref<Image> Classes::Vitalidade::*icon;
    } cases[] = {{&PersonVitalidade::VidaAtual, &Classes::Vitalidade::InfoVida},
                 {&PersonVitalidade::EnergiaAtual, &Classes::Vitalidade::InfoEnergia},
                 {&PersonVitalidade::FomeAtual, &Classes::Vitalidade::InfoFome},
                 {&PersonVitalidade::SedeAtual, &Classes::Vitalidade::InfoSede}};
    for (const Case& c : cases) {
        vitals->*c.field = 10.0f;
        // No time passes in this frame, so hunger and thirst are compared at exactly the value
        // just written.
        world.Frame(0.0f);
        EXPECT_TRUE((ui->vitalidade.*c.icon)->gameObject().activeSelf());
        vitals->*c.field = 10.01f;
        world.Frame(0.0f);
        EXPECT_FALSE((ui->vitalidade.*c.icon)->gameObject().activeSelf());
    }
}

// The checks read what the constructor's first frame left behind; the test itself runs no frame.
TEST_F(VitalsTest, theStartSetsWhatTheNextLevelNeedsAndPaintsTheExperience) {
    // Built with a fresh record: level 1, no experience, nothing needed yet.
    EXPECT_EQ(player().ExpNECESSARIO, 25);
    EXPECT_EQ(ui->vitalidade.nivel->text, "1");
    EXPECT_EQ(ui->vitalidade.exp->text, "0/25");
    for (const Ref<Image>& bar : ui->vitalidade.BarraExp) EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(vitals->t, 1.0f) << "the next whole minute of the clock";
}

// Experience stays at 20 through the second change, so a repaint triggered by experience alone
// would leave "20/55" and level 3 on screen.
TEST_F(VitalsTest, theExperienceRepaintsOnAChangeOfLevelOrOfWhatIsNeededToo) {
    player().Nivel = 3;
    player().Exp = 20;
    player().ExpNECESSARIO = 55;
    world.Frame(kFrame);
    EXPECT_EQ(ui->vitalidade.exp->text, "20/55");
    EXPECT_EQ(ui->vitalidade.nivel->text, "3");
    // A level gained with the same experience left over.
    player().Nivel = 4;
    player().ExpNECESSARIO = 70;
    world.Frame(kFrame);
    EXPECT_EQ(ui->vitalidade.nivel->text, "4");
    EXPECT_EQ(ui->vitalidade.exp->text, "20/70");
    for (const Ref<Image>& bar : ui->vitalidade.BarraExp) EXPECT_FLOAT_EQ(bar->fillAmount(), 20.0f / 70.0f);
}

// Follows one death from the fall to the respawn, starting on the motorcycle during a delivery, so
// that the riding state, the job callback and the tow all have something to undo or report.
TEST_F(VitalsTest, aDeathLiesFiveSecondsThenWakesAtTheNearestPointWithFullVitals) {
    bike->naMoto = true;
    rider->SetActive(false);  // hidden while he rides
    ui->targetGPS.entregando = true;
    player().VombroCoin = 1000.0f;
    vitals->VidaAtual = -5.0f;  // a crash
    vitals->FomeAtual = 3.0f;
    world.Frame(kFrame);
    EXPECT_TRUE(vitals->morreu);
    // Life is lifted from -5 to just above zero while he lies there. The job callback is counted
    // again after 4.9 s to show that the same death is not handled twice.
    EXPECT_FLOAT_EQ(vitals->VidaAtual, 0.1f);
    EXPECT_FLOAT_EQ(vitals->timer, 5.0f);
    EXPECT_TRUE(death->activeSelf());
    EXPECT_FALSE(walkPad->activeSelf());
    EXPECT_FALSE(boneBody->isKinematic()) << "the bones fall";
    EXPECT_TRUE(boneCollider->enabled());
    EXPECT_TRUE(riderBody->isKinematic());
    EXPECT_EQ(jobDeaths, 1);

    RunFor(4.9f);
    EXPECT_TRUE(vitals->morreu) << "still lying";
    EXPECT_EQ(jobDeaths, 1) << "one death";
    // Brings the total to 5.1 s, just past the five-second timer.
    RunFor(0.2f);
    EXPECT_FALSE(vitals->morreu);
    EXPECT_FALSE(death->activeSelf());
    EXPECT_TRUE(walkPad->activeSelf());
    EXPECT_TRUE(boneBody->isKinematic());
    EXPECT_FALSE(boneCollider->enabled());
    EXPECT_FALSE(bike->naMoto);
    EXPECT_TRUE(rider->activeSelf()) << "on foot";
    // He was at the origin: (10,0,0) and (0,0,-10) tie and the earlier wins.
    EXPECT_LT(Vector3::Distance(rider->transform().position(), {10, 0, 0}), 0.1f);
    EXPECT_NEAR(rider->transform().eulerAngles().y, 15.0f, 1e-3f);
    EXPECT_EQ(ui->componentes.moto->position(), Vector3(50, 0, 50));
    EXPECT_NEAR(vitals->VidaAtual, 100.0f, 1e-4f);
    EXPECT_NEAR(vitals->EnergiaAtual, 100.0f, 1e-4f);
    // Looser than life and energy, because hunger and thirst drain again in the frames between the
    // respawn and this check.
    EXPECT_NEAR(vitals->FomeAtual, 100.0f, 0.01f);
    EXPECT_NEAR(vitals->SedeAtual, 100.0f, 0.01f);
    // The fee is 3 % of 1000, so 30 is taken.
    EXPECT_FLOAT_EQ(player().VombroCoin, 970.0f);
    EXPECT_EQ(popupText->text, "Voce teve um gasto de 30,00 Coin de custo hospitalar");
}

TEST_F(VitalsTest, theWalkingPadComesBackOnlyToARiderOnFoot) {
    walkPad->SetActive(false);
    bike->naMoto = true;
    vitals->DisableRagdoll(false);  // a new body placed while he rides
    EXPECT_FALSE(walkPad->activeSelf());
    bike->naMoto = false;
    vitals->DisableRagdoll(false);
    EXPECT_TRUE(walkPad->activeSelf());
}

// The last case shows that whole distances count: from (2, 0, -100) the point (1, 0, 1) is closest
// in x, yet its squared distance is 10202 against 10009 for (5, 0, 0). No points at all gives -1,
// which a caller must check before indexing.
TEST_F(VitalsTest, theNearestRespawnPointKeepsTheEarlierOnATie) {
    const std::vector<Vector3> points{{0, 0, 5}, {5, 0, 0}, {-5, 0, 0}, {1, 0, 1}};
    struct Case {
        Vector3 from;
        int want;
    } cases[] = {{{0, 0, 0}, 3}, {{3, 0, 0}, 1}, {{-3, 0, 0}, 2}, {{0, 0, 10}, 0}, {{2, 0, -100}, 1}};
    for (const Case& c : cases) EXPECT_EQ(PersonVitalidade::Nearest(points, c.from), c.want);
    const std::vector<Vector3> tie{{5, 0, 0}, {-5, 0, 0}, {0, 0, 5}};
    EXPECT_EQ(PersonVitalidade::Nearest(tie, {0, 0, 0}), 0);
    EXPECT_EQ(PersonVitalidade::Nearest({}, {0, 0, 0}), -1);
}

// 3 % of 100000 is 3000; 3 % of 200000 would be 6000 and is cut to 5000. A zero or negative
// balance pays nothing and stays as it is. The capped fee has its own wording, without decimals
// and with a full stop.
TEST_F(VitalsTest, theHospitalFeeIsThreePercentAtMostFiveThousandAndNothingWithoutMoney) {
    struct Case {
        float balance, after;
        const char* message;
    } cases[] = {
        {0, 0, "Voce teve um gasto de 0,00 Coin de custo hospitalar"},
        {-50, -50, "Voce teve um gasto de 0,00 Coin de custo hospitalar"},
        {100000, 97000, "Voce teve um gasto de 3.000,00 Coin de custo hospitalar"},
        {200000, 195000, "Voce teve um gasto de 5.000 Coin de custo hospitalar."},
    };
    for (const Case& c : cases) {
        player().VombroCoin = c.balance;
        vitals->VidaAtual = 0.0f;
        // Long enough for the whole death and respawn, so the next case starts with a living
        // rider.
        RunFor(5.2f);
        EXPECT_FALSE(vitals->morreu);
        EXPECT_FLOAT_EQ(player().VombroCoin, c.after) << c.balance;
        EXPECT_EQ(popupText->text, c.message) << c.balance;
        EXPECT_EQ(jobDeaths, 0) << "no job under way";
    }
}

// RagDoll starts the same five-second wait without life reaching zero. Energy therefore stays at
// 40 until the respawn, which still refills the vitals and charges the fee, 3 of 100.
TEST_F(VitalsTest, aForcedRagdollRespawnsLikeADeathWithoutDying) {
    player().VombroCoin = 100.0f;
    vitals->EnergiaAtual = 40.0f;
    vitals->RagDoll();
    EXPECT_TRUE(vitals->morreu);
    world.Frame(kFrame);
    EXPECT_FLOAT_EQ(vitals->EnergiaAtual, 40.0f) << "no death: the vitals are his own until the respawn";
    RunFor(5.1f);
    EXPECT_FALSE(vitals->morreu);
    EXPECT_NEAR(vitals->EnergiaAtual, 100.0f, 1e-4f);
    EXPECT_FLOAT_EQ(player().VombroCoin, 97.0f);
}

// The eyelids take about ten seconds to close and ten to open, with the alpha moving by 1/15 a
// second. Energy and clock jump at the turning point, 20:00 plus seven hours being 3:00 on the
// next day, while the theft waits until the eyes are open.
TEST_F(VitalsTest, noEnergyClosesHisEyesSevenHoursPassAndHeWakesRobbedOfNoMoreThanHeHas) {
    for (float balance : {100000.0f, 20.0f, -10.0f}) {
        game().HoraAtual = 20.0f;
        game().DiaAtual = 10;
        player().VombroCoin = balance;
        vitals->EnergiaAtual = 0.0f;
        RunFor(5.0f);
        Image& eyes = *ui->vitalidade.eyes;
        EXPECT_TRUE(eyes.gameObject().activeSelf());
        EXPECT_NEAR(eyes.color.a, 5.0f / 15.0f, 0.01f) << "closing";
        EXPECT_FLOAT_EQ(game().HoraAtual, 20.0f);
        // 10.05 s in all, just past the moment the eyes are closed.
        RunFor(5.05f);
        EXPECT_NEAR(vitals->EnergiaAtual, 100.0f, 1e-3f);
        EXPECT_NEAR(game().HoraAtual, 3.0f, 1e-3f) << "seven hours on, past midnight";
        EXPECT_EQ(game().DiaAtual, 11);
        EXPECT_FLOAT_EQ(player().VombroCoin, balance) << "robbed only on waking";
        RunFor(9.8f);
        EXPECT_TRUE(eyes.gameObject().activeSelf()) << "opening";
        RunFor(0.3f);
        EXPECT_FALSE(eyes.gameObject().activeSelf());
        const float taken = balance - player().VombroCoin;
        EXPECT_GE(taken, 0.0f);
        // The amount is bounded and not fixed: at most 100, at most what he owns, and nothing from
        // a debt. With 20 coins the limit is 20, and with -10 it is 0.
        EXPECT_LE(taken, std::max(0.0f, std::min(balance, 100.0f))) << balance;
        if (balance > 100.0f) {
            EXPECT_GT(taken, 0.0f);
        }
        EXPECT_EQ(popupText->text, kRobbed + NumberFormat::Format(taken, "N")) << balance;
    }
}
