/*
 * Checks the motorcycle's lamps and dashboard by setting the state of BikeController and
 * ControlHub, running frames of 0.02 s and reading the materials, objects and UI parts that
 * change. The headlight switch acts at once, while the blinkers, the brake light and the neutral
 * lamp wait for a step, so the order of switch, step and check matters. With ligada false the
 * lamps go dark or freeze and the instruments hold their last values, which is why both fixtures
 * start with it true.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bike/BikeController.h"
#include "bike/ControlHub.h"
#include "bike/Luzes.h"
#include "bike/Modificacoes_Bike.h"
#include "bike/Painel.h"
#include "engine/loop/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

using MaterialPtr = std::shared_ptr<Material>;

const Color kWarm{1.0f, 0.9f, 0.6f, 1.0f};

// One motorcycle with two left and one right blinker lamp, a headlight (bulb, glass, beam), the
// brake light and the dashboard lamps, each its own material so each can be read alone.
class LampsTest : public ::testing::Test {
protected:
    LampsTest() {
        world.BuildScene("game", [this](Scene& s) {
            hub = s.CreateObject("Hub")->AddComponent<ControlHub>();
            Object* moto = s.CreateObject("Moto");
            bike = moto->AddComponent<BikeController>();
            lamps = moto->AddComponent<Luzes>();
            lamps->LuzPiscaEsq = {left1, left2};
            lamps->LuzPiscaDir = {right};
            lamps->Brake = brake;
            lamps->setaUniversalPainel = arrow;
            lamps->farolPainel = headlightLamp;
            lamps->neutroPainel = neutral;
            lamps->matVidros = glass;
            lamps->branco = white;
            bulb = Renderer(s, "bulb", moto, bulbMaterial);
            // The renderer gets the same material as matVidros, so what happens to the headlight
            // glass can be read from one place.
            glassRenderer = Renderer(s, "glass", moto, glass);
            lamps->lampadasFarois.push_back(Ref<MeshRenderer>(bulb));
            lamps->vidrosFarois.push_back(Ref<MeshRenderer>(glassRenderer));
            beam = s.CreateObject("beam", &moto->transform());
            beamLight = beam->AddComponent<Light>();
            beamLight->type = Light::Type::Spot;
            // Inactive from the start, so a beam found active was lit by the headlight switch.
            beam->SetActive(false);
            lamps->LuzdoFarol = Ref<Object>(beam);
        });
        bike->ligada = true;
    }

    static MeshRenderer* Renderer(Scene& s, const char* name, Object* parent, const MaterialPtr& m) {
        auto* r = s.CreateObject(name, &parent->transform())->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(m);
        return r;
    }
    static MaterialPtr Mat(const char* name, Color c = Color::white()) { return Material::Create(name, c); }

    // One step moves a running blinker count by 1, so after a fresh switch-on n is also the count
    // reached, up to the period.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(0.02f);
    }
    // The lamps' state after each of `n` steps: left, right, arrow.
    struct Lit {
        bool left, right, arrow;
    };
    // Entry i is the state after step i + 1. Only left1 is recorded; the check inside the loop
    // lets it stand for left2 as well.
    std::vector<Lit> Run(int n) {
        std::vector<Lit> out;
        for (int i = 0; i < n; ++i) {
            Step();
            EXPECT_EQ(left1->emissionEnabled, left2->emissionEnabled) << "both left lamps together";
            out.push_back({left1->emissionEnabled, right->emissionEnabled, arrow->emissionEnabled});
        }
        return out;
    }

    World world;
    ControlHub* hub = nullptr;
    BikeController* bike = nullptr;
    Luzes* lamps = nullptr;
    MeshRenderer* bulb = nullptr;
    MeshRenderer* glassRenderer = nullptr;
    Object* beam = nullptr;
    Light* beamLight = nullptr;
    // Member initialisers run before the constructor body, so these exist when the scene is built
    // although they are declared below it. The two greys differ on purpose of the checks: glass
    // reset to the 0.95 of `white` can be told from glass still at its own 0.9.
    MaterialPtr left1 = Mat("left1"), left2 = Mat("left2"), right = Mat("right"), brake = Mat("brake"),
                arrow = Mat("arrow"), headlightLamp = Mat("farolPainel"), neutral = Mat("neutro"),
                glass = Mat("vidro", {0.9f, 0.9f, 0.9f, 1.0f}),
                white = Mat("branco", {0.95f, 0.95f, 0.95f, 1.0f}), bulbMaterial = Mat("bulb", kWarm);
};

TEST_F(LampsTest, aBlinkerIsDarkForCountsOneToTwentyLitForTwentyOneToThirtyNineAndRestartsAfterForty) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*switchOn)(Luzes&, bool);
        int32_t tempo;
        bool left, right;
    };
    const Case cases[] = {
        {"right blinker", [](Luzes& l, bool on) { l.LigarSetaDir(on); }, 40, false, true},
        {"left blinker", [](Luzes& l, bool on) { l.LigarSetaEsq(on); }, 40, true, false},
        {"hazard lights both sides together", [](Luzes& l, bool on) { l.LigarAlerta(on); }, 40, true, true},
        {"odd period: lit from 21 to 40, dark at 41", [](Luzes& l, bool on) { l.LigarSetaDir(on); }, 41,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lamps->Tempo = c.tempo;
        c.switchOn(*lamps, true);
        // Switching on starts from 0, which makes the first step count 1; the arithmetic below
        // relies on it. In the later rows it also shows that the count left by the row before is
        // gone.
        EXPECT_EQ(lamps->Contagem, 0.0f);
        // Two whole cycles, to see the count restart at 1 after the dark step at the period.
        std::vector<Lit> steps = Run(2 * c.tempo);
        for (int i = 0; i < 2 * c.tempo; ++i) {
            // With a period of 40, i = 39 gives count 40, the dark step, and i = 40 gives count 1
            // again. Count 20 is still dark and 21 is lit. The upper end moves with the period: at
            // 41, count 40 is lit too.
            const int count = i % c.tempo + 1;
            const bool lit = count > 20 && count < c.tempo;
            SCOPED_TRACE("count " + std::to_string(count));
            EXPECT_EQ(steps[i].left, lit && c.left);
            EXPECT_EQ(steps[i].right, lit && c.right);
            EXPECT_EQ(steps[i].arrow, lit);
        }
        // Switching off also needs a step before the lamps are dark. It leaves the next row
        // without a switch still on, which could light the wrong side.
        c.switchOn(*lamps, false);
        Step();
        EXPECT_FALSE(left1->emissionEnabled || right->emissionEnabled || arrow->emissionEnabled);
    }
}

TEST_F(LampsTest, switchingToTheOtherBlinkerDarkensTheFirstAtTheNextStepAndStartsItsOwnCycleAtZero) {
    lamps->LigarSetaDir(true);
    // Count 25 is past the 20 dark counts, so the right lamp is lit at the moment of the change.
    Step(25);
    ASSERT_TRUE(right->emissionEnabled);
    lamps->LigarSetaEsq(true);
    EXPECT_FALSE(lamps->boolsetaDireita);
    EXPECT_EQ(lamps->Contagem, 0.0f);
    Step();
    EXPECT_FALSE(right->emissionEnabled);
    EXPECT_FALSE(left1->emissionEnabled) << "the left cycle starts dark";
    EXPECT_EQ(lamps->Contagem, 1.0f);
    // Count 1 plus 20 more steps is 21, the first lit count of the left cycle.
    Step(20);
    EXPECT_TRUE(left1->emissionEnabled);
    EXPECT_FALSE(right->emissionEnabled);
}

TEST_F(LampsTest, theBlinkersPauseWithTheEngineAndTheirSwitchSurvivesIt) {
    lamps->LigarAlerta(true);
    Step(25);
    ASSERT_TRUE(left1->emissionEnabled && right->emissionEnabled);
    bike->ligada = false;
    Step();
    EXPECT_FALSE(left1->emissionEnabled || right->emissionEnabled || neutral->emissionEnabled);
    // Read after the first step without the engine, so only the steps from here on must leave the
    // count alone. Being past 20, it lights the lamps again on the first step after the restart,
    // with no new dark stretch.
    const float paused = lamps->Contagem;
    Step(10);
    EXPECT_EQ(lamps->Contagem, paused);
    EXPECT_TRUE(lamps->boolalerta);
    bike->ligada = true;
    Step();
    EXPECT_EQ(lamps->Contagem, paused + 1);
    EXPECT_TRUE(left1->emissionEnabled && right->emissionEnabled);
}

TEST_F(LampsTest, theBrakeLightFollowsEitherBrakeWhileTheEngineRunsAndKeepsItsStateWhenItIsOff) {
    struct Case {
        const char* name;
        bool ligada;
        float vertical;
        bool rear;
        bool before, after;
    };
    // In the rows with the engine running, `before` is the opposite of `after`, so a step that did
    // nothing would fail. With the engine off the brakes contradict the lamp instead: released
    // while it is lit, both pulled while it is dark.
    const Case cases[] = {
        {"front brake", true, -0.3f, false, false, true},
        {"rear brake", true, 0.0f, true, false, true},
        {"throttle is no brake", true, 0.8f, false, true, false},
        {"engine off keeps it lit", false, 0.0f, false, true, true},
        {"engine off keeps it dark", false, -1.0f, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        brake->emissionEnabled = c.before;
        bike->ligada = c.ligada;
        // This scene has no keyboardControls, so no input overwrites the hub values set here.
        hub->Vertical = c.vertical;
        hub->rearBrakeOn = c.rear;
        Step();
        EXPECT_EQ(brake->emissionEnabled, c.after);
    }
}

TEST_F(LampsTest, theNeutralLampGlowsAtWalkingPaceOnlyWithTheEngineRunning) {
    struct Case {
        float speed;
        bool ligada, lit;
    };
    // The limit itself belongs to the lit side: 1.0 glows, 1.1 does not. The last row stands still
    // with the engine off, so a low speed alone is not enough.
    for (const Case c : {Case{0.0f, true, true}, Case{1.0f, true, true}, Case{1.1f, true, false},
                         Case{0.0f, false, false}}) {
        SCOPED_TRACE(c.speed);
        bike->bikeSpeed = c.speed;
        bike->ligada = c.ligada;
        Step();
        EXPECT_EQ(neutral->emissionEnabled, c.lit);
    }
}

TEST_F(LampsTest, theHeadlightLightsGlassBeamAndDashboardInTheBulbsColourAndComesBackWithTheEngine) {
    Step();  // the colour is taken from the shown bulb
    EXPECT_EQ(lamps->corFarolAtual, kWarm);
    EXPECT_FALSE(bulbMaterial->emissionEnabled);
    // No step follows, so the call itself must light everything. The colour it uses is
    // corFarolAtual, which the step above took from the bulb.
    lamps->Ligarfarol(true);
    EXPECT_TRUE(lamps->boolFarol);
    EXPECT_TRUE(beam->activeSelf());
    EXPECT_EQ(beamLight->color, kWarm);
    EXPECT_TRUE(glass->emissionEnabled);
    EXPECT_EQ(glass->emissionColor, kWarm);
    EXPECT_EQ(glass->color, kWarm);
    EXPECT_TRUE(headlightLamp->emissionEnabled);

    // The stop takes effect in the step. The glass then takes the 0.95 grey of `branco`, not the
    // 0.9 it had before the headlight was first lit.
    bike->ligada = false;
    Step();
    EXPECT_FALSE(beam->activeSelf());
    EXPECT_FALSE(glass->emissionEnabled || headlightLamp->emissionEnabled);
    EXPECT_EQ(glass->color, white->color);
    EXPECT_TRUE(lamps->boolFarol) << "the switch outlives the engine";

    lamps->Ligarfarol(false);  // ignored with the engine off
    EXPECT_TRUE(lamps->boolFarol);

    bike->ligada = true;
    Step();
    EXPECT_TRUE(beam->activeSelf());
    EXPECT_TRUE(glass->emissionEnabled && headlightLamp->emissionEnabled);

    lamps->Ligarfarol(false);
    EXPECT_FALSE(beam->activeSelf());
    EXPECT_FALSE(glass->emissionEnabled || headlightLamp->emissionEnabled);
    EXPECT_EQ(glass->color, white->color);
    // The engine is running, so whatever relit the headlight after the stop above gets another
    // chance here; with the switch off it must do nothing.
    Step();
    EXPECT_FALSE(beam->activeSelf()) << "nothing brings a switched-off headlight back";
}

TEST_F(LampsTest, theHeadlightSwitchWithTheEngineOffChangesNothing) {
    bike->ligada = false;
    lamps->Ligarfarol(true);
    // Checked without a step, because the call itself has to refuse. A flag left true here would
    // bring the headlight on once the engine runs.
    EXPECT_FALSE(lamps->boolFarol);
    EXPECT_FALSE(beam->activeSelf());
    EXPECT_FALSE(glass->emissionEnabled);
}

TEST_F(LampsTest, switchingTheHeadlightOffWhileItIsDarkInAColouredBulbKeepsItDark) {
    Step();  // a warm bulb: the dark glass does not show the headlight colour
    // The grey glass and the warm bulb colour differ, so the result must come from the argument
    // false and not from comparing the two.
    ASSERT_FALSE(glass->color == lamps->corFarolAtual);
    lamps->Ligarfarol(false);
    EXPECT_FALSE(lamps->boolFarol);
    EXPECT_FALSE(beam->activeSelf());
    EXPECT_FALSE(glass->emissionEnabled || headlightLamp->emissionEnabled);
}

TEST_F(LampsTest, aNewBulbColourReachesTheHeadlightAtTheNextStep) {
    Step();
    lamps->Ligarfarol(true);
    const Color blue{0.6f, 0.7f, 1.0f, 1.0f};
    auto other = Material::Create("xenon", blue);
    // The old bulb stays first in lampadasFarois but is no longer shown; the colour has to come
    // from the active one added behind it.
    bulb->gameObject().SetActive(false);  // the worn front changes: its bulb is another one
    auto* xenon = world.scene().CreateObject("xenon", &bike->transform())->AddComponent<MeshRenderer>();
    xenon->SetSharedMaterial(other);
    lamps->lampadasFarois.push_back(Ref<MeshRenderer>(xenon));
    Step();
    EXPECT_EQ(lamps->corFarolAtual, blue);
    // After the step alone only corFarolAtual is checked. Glass and beam are read after switching
    // on again, with the headlight already lit, which must paint them in the new colour.
    lamps->Ligarfarol(true);
    EXPECT_EQ(glass->emissionColor, blue);
    EXPECT_EQ(beamLight->color, blue);
}

TEST_F(LampsTest, wearingTheFrontWithoutAHeadlightDropsTheSwitchAndTheBeam) {
    Object* parts = world.scene().CreateObject("Parts");
    auto* mods = parts->AddComponent<Modificacoes_Bike>();
    Object* withLamp = world.scene().CreateObject("frente", &parts->transform());
    Object* blind = world.scene().CreateObject("frente cega", &parts->transform());
    // The worn front is the one whose object is active, so the test changes fronts by swapping the
    // two active states.
    mods->frentes = {{"Original", Ref<Object>(withLamp), true, 0.0f},
                     {"Sem farol", Ref<Object>(blind), true, 0.0f}};
    blind->SetActive(false);
    Step();
    lamps->Ligarfarol(true);
    Step();
    EXPECT_TRUE(lamps->boolFarol) << "the first front keeps it";
    withLamp->SetActive(false);
    blind->SetActive(true);
    Step();
    EXPECT_FALSE(lamps->boolFarol);
    EXPECT_FALSE(beam->activeSelf());
    // The engine runs, so it is not what blocks the headlight here; the flag is read only after a
    // step, by which time it must be false again.
    lamps->Ligarfarol(true);
    Step();
    EXPECT_FALSE(lamps->boolFarol);
}

// A dashboard with every instrument, reading a motorcycle whose state the test sets.
class DashboardTest : public ::testing::Test {
protected:
    DashboardTest() {
        world.BuildScene("game", [this](Scene& s) {
            Object* moto = s.CreateObject("Moto");
            bike = moto->AddComponent<BikeController>();
            panel = moto->AddComponent<Painel>();
            Object* ui = s.CreateObject("PainelDigital");
            panel->panel_UI = Ref<Object>(ui);
            panel->panelDigital = true;
            panel->materialPainel = backlight;
            // Each flag stands for one instrument. All are on here, and a test clears the flag of
            // an instrument it wants missing.
            panel->boolVelocidade = panel->boolMarcha = panel->boolRPMDigital = true;
            panel->boolPonteiroVelocidade = panel->boolContaGiro = panel->boolContaGiroPositivo = true;
            panel->boolGasolinaDigital = panel->boolPonteiroGasolina = true;
            panel->textVelocidade = Ref<Text>(s.CreateObject("vel", &ui->transform())->AddComponent<Text>());
            panel->textMarcha = Ref<Text>(s.CreateObject("marcha", &ui->transform())->AddComponent<Text>());
            panel->rpmDigital = Ref<Image>(s.CreateObject("rpm", &ui->transform())->AddComponent<Image>());
            panel->GasolinaDigital =
                Ref<Image>(s.CreateObject("gas", &ui->transform())->AddComponent<Image>());
            panel->ponteiroVelocidade = Ref<Transform>(Needle(s, "pv", moto));
            panel->ponteiroGiro = Ref<Transform>(Needle(s, "pg", moto));
            panel->ponteiroGiroPositivo = Ref<Transform>(Needle(s, "pgp", moto));
            panel->GasolinaPonteiro = Ref<Transform>(Needle(s, "pgas", moto));
            // Hidden at the start, so a panel found active after a frame was shown by Painel.
            ui->SetActive(false);
        });
        bike->ligada = true;
        // Revs are displayed as a share of this limit: 4500 of 9000 is half.
        bike->MaxEngineRPM = 9000.0f;
    }
    static Transform* Needle(Scene& s, const char* name, Object* parent) {
        Transform* t = &s.CreateObject(name, &parent->transform())->transform();
        t->SetLocalEulerAngles({10.0f, 20.0f, 0.0f});  // tilted on the dashboard's face
        return t;
    }
    // The needle's z turn in -360..360 compared by rotation, with its own x and y kept.
    static void ExpectNeedle(const Ref<Transform>& t, float z) {
        // A quaternion and its negative are the same rotation, hence the abs. The limit of 0.99999
        // lets an error of about half a degree pass. The 10 and 20 repeat the tilt given in
        // Needle, so a needle written back with z alone fails.
        const Quaternion want = Quaternion::Euler(10.0f, 20.0f, z);
        EXPECT_GT(std::abs(Quaternion::Dot(t->localRotation(), want)), 0.99999f) << "wanted z " << z;
    }
    World world;
    BikeController* bike = nullptr;
    Painel* panel = nullptr;
    std::shared_ptr<Material> backlight = Material::Create("backlight");
};

TEST_F(DashboardTest, theGearLetterShowsNInWhiteAtWalkingPaceAndTheGearIndexInGreenAbove) {
    struct Case {
        float speed;
        int gear;
        const char* text;
        Color color;
    };
    // The limit is again inclusive: 1.0 shows N. Gear 0 at speed shows "0", so the N comes from
    // the speed and not from the gear, and gearst carries the real gear even under an N.
    const Case cases[] = {{0.9f, 3, "N", Color::white()},
                          {1.0f, 3, "N", Color::white()},
                          {1.1f, 3, "3", Color(0, 1, 0, 1)},
                          {42.0f, 0, "0", Color(0, 1, 0, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        bike->bikeSpeed = c.speed;
        bike->CurrentGear = c.gear;
        world.Frame(0.02f);
        EXPECT_EQ(panel->textMarcha->text, c.text);
        EXPECT_EQ(panel->textMarcha->color, c.color);
        EXPECT_EQ(panel->gearst, c.gear);
    }
}

TEST_F(DashboardTest, speedRevsAndFuelDriveDigitsBarsAndNeedles) {
    struct Case {
        const char* name;
        float speed, rpm, fuel;
        const char* digits;
        float speedNeedle, revNeedle, rpmFill, fuelFill, fuelNeedle;
    };
    // Digits drop the fraction, 59.9 to "59". The speed needle turns 1.5 degrees per unit: 59.9
    // gives -89.85. The rev share, kept within 0 to 1, fills the bar and times 220 turns the
    // needle: 4500 / 9000 = 0.5 and 110; 12000 stops at 220, -100 at 0. Fuel is a share of 20, and
    // its needle reaches -100 at full.
    const Case cases[] = {
        {"half revs, half tank", 59.9f, 4500.0f, 10.0f, "59", -89.85f, 110.0f, 0.5f, 0.5f, -50.0f},
        {"revs past the limit stop the needles at the end", 100.0f, 12000.0f, 20.0f, "100", -150.0f, 220.0f,
         1.0f, 1.0f, -100.0f},
        {"standing, engine idling below zero revs", 0.0f, -100.0f, 0.0f, "0", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bike->bikeSpeed = c.speed;
        bike->EngineRPM = c.rpm;
        bike->gasolina = c.fuel;
        world.Frame(0.02f);
        EXPECT_EQ(panel->textVelocidade->text, c.digits);
        // velocidade holds the needle's angle without its sign, not the speed: 100 gives 150.
        EXPECT_FLOAT_EQ(panel->velocidade, -c.speedNeedle);
        ExpectNeedle(panel->ponteiroVelocidade, c.speedNeedle);
        ExpectNeedle(panel->ponteiroGiro, c.revNeedle);
        // The second rev needle turns the opposite way for the same revs.
        ExpectNeedle(panel->ponteiroGiroPositivo, -c.revNeedle);
        EXPECT_FLOAT_EQ(panel->rpmDigital->fillAmount(), c.rpmFill);
        EXPECT_FLOAT_EQ(panel->GasolinaDigital->fillAmount(), c.fuelFill);
        ExpectNeedle(panel->GasolinaPonteiro, c.fuelNeedle);
    }
}

TEST_F(DashboardTest, theDigitalPanelFollowsTheEngineAndTheInstrumentsHoldTheirLastValuesWhileOff) {
    bike->bikeSpeed = 30.0f;
    world.Frame(0.02f);
    EXPECT_TRUE(panel->panel_UI->activeSelf());
    EXPECT_TRUE(backlight->emissionEnabled);
    bike->ligada = false;
    // The speed falls along with the engine, so a text still at "30" and a needle still at -45 (30
    // times 1.5) prove that nothing was updated.
    bike->bikeSpeed = 0.0f;
    world.Frame(0.02f);
    EXPECT_FALSE(panel->panel_UI->activeSelf());
    EXPECT_FALSE(backlight->emissionEnabled);
    EXPECT_EQ(panel->textVelocidade->text, "30");
    ExpectNeedle(panel->ponteiroVelocidade, -45.0f);
}

TEST_F(DashboardTest, anInstrumentTheModelLacksIsNeverTouchedAndNoRevLimitReadsAsIdle) {
    panel->boolMarcha = false;
    panel->boolContaGiro = false;
    // No gear produces this text, so a write to the gear display would show.
    panel->textMarcha->text = "x";
    bike->MaxEngineRPM = 0.0f;  // a broken model
    // In floats 3000 / 0 is infinite, and a plain clamp would turn that into full revs. The bar
    // and the needle still in use must read 0 instead.
    bike->EngineRPM = 3000.0f;
    bike->bikeSpeed = 20.0f;
    world.Frame(0.02f);
    EXPECT_EQ(panel->textMarcha->text, "x");
    ExpectNeedle(panel->ponteiroGiro, 0.0f);
    ExpectNeedle(panel->ponteiroGiroPositivo, 0.0f);
    EXPECT_FLOAT_EQ(panel->rpmDigital->fillAmount(), 0.0f);
}

}  // namespace
