/*
 * Checks the lamp and dashboard data of the motorcycles, and what that data becomes once installed
 * in a running scene. The data tests copy a shipped JSON file into a temporary directory with one
 * thing changed, load it from there, and expect a problem report naming the file and path while
 * the defaults stay in force. The scene tests build a World, step it with Frame(0.02f), and read
 * the outcome from the lamps, their materials and the dashboard texts. A click or an axis change
 * shows only after the world has run, so each is followed by at least one Frame before the
 * expectations.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "../platform/TempDir.h"
#include "bike/BikeController.h"
#include "bike/ControlHub.h"
#include "bike/InputNames.h"
#include "bike/Luzes.h"
#include "bike/Painel.h"
#include "content/GameScene.h"
#include "content/bike/InstallLights.h"
#include "content/bike/MotoLights.h"
#include "content/bike/MotoModel.h"
#include "engine/loop/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Interface.h"
#include "rider/DriveVehicle.h"

using namespace engine;
using namespace quirandel::content;

namespace {

TEST(MotoLightsData, everyShippedModelDescribesItsLampsAndDashboardWithoutAProblem) {
    for (int i = 0; i < Save::kMotoCount; ++i) {
        const auto m = static_cast<Save::Motos>(i);
        SCOPED_TRACE(MotoName(m));
        MotoLights lights;
        ContentProblems problems;
        // A failed load does not stop the test here, so the loop below still lists each problem,
        // and the trace names the model it belongs to.
        EXPECT_TRUE(LoadMotoLights(QUIRANDEL_CONTENT_DIR, m, lights, &problems));
        for (const ContentProblem& p : problems) ADD_FAILURE() << p.ToString();
        // Positions are in the motorcycle's own frame, with z pointing forward and x to the right.
        // A file with front and rear swapped, or with the left blinkers given, fails here.
        EXPECT_GT(lights.headlight.z, lights.tailLight.z) << "the headlight is in front";
        EXPECT_GT(lights.frontBlinker.x, 0.0f) << "the right blinkers are given; the left mirror them";
    }
}

TEST(MotoLightsData, brokenFieldsAreReportedWithTheirPathAndKeepTheirDefaults) {
    // One broken field and what must come of it. The path reported can differ from the path
    // broken, since a rule between two fields is reported at the object that holds both.
    // keptDefault is a plain function pointer, so its lambdas cannot capture anything.
    struct Case {
        const char* name;
        const char* pointer;  // the field broken
        nlohmann::json value;
        const char* reported;
        bool (*keptDefault)(const MotoLights&);
    };
    const Case cases[] = {
        {"period too short to glow", "/lights/blinkPeriodSteps", 1, "/lights/blinkPeriodSteps",
         [](const MotoLights& l) { return l.blinkPeriodSteps == 40; }},
        {"colour out of range", "/lights/headlight/bulbColor", nlohmann::json::array({1.0, 2.0, 0.0}),
         "/lights/headlight/bulbColor",
         [](const MotoLights& l) { return l.bulbColor == MotoLights{}.bulbColor; }},
        {"position not a vector", "/lights/tailLight/position", "behind", "/lights/tailLight/position",
         [](const MotoLights& l) { return l.tailLight == MotoLights{}.tailLight; }},
        {"digits without a digital panel", "/lights/dashboard/digital", false, "/lights/dashboard",
         [](const MotoLights& l) { return !l.dashboard.digital; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::filesystem::create_directories(dir / "motos");
        nlohmann::json j;
        {
            // Starting from a complete shipped file leaves the changed field as the one thing
            // wrong, which is what lets the test expect it in problems[0].
            std::ifstream in(std::string(QUIRANDEL_CONTENT_DIR) + "/motos/Hornet2014.json");
            j = nlohmann::json::parse(in);
        }
        j[nlohmann::json::json_pointer(c.pointer)] = c.value;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file. A named stream still open at the load below could leave the JSON cut short.
        std::ofstream(dir / "motos/Hornet2014.json") << j.dump(1);
        MotoLights lights;
        ContentProblems problems;
        EXPECT_FALSE(LoadMotoLights(dir.path.string(), Save::Motos::Hornet2014, lights, &problems));
        // Must stop the test when it fails, because problems[0] is read next.
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems[0].file, "motos/Hornet2014.json");
        EXPECT_EQ(problems[0].path, c.reported);
        EXPECT_TRUE(c.keptDefault(lights));
        // The directory holds just this one model, so the report may mention others as well. The
        // test therefore searches it for one run of text, such as "motos/Hornet2014.json:
        // /lights/blinkPeriodSteps".
        EXPECT_NE(
            CheckMotoModels(dir.path.string()).find(std::string("motos/Hornet2014.json: ") + c.reported),
            std::string::npos)
            << "the content check reports it too";
    }
}

TEST(MotoLightsData, aModelFileWithoutLightsIsReportedAndTheLampsStillInstall) {
    TempDir dir;
    std::filesystem::create_directories(dir / "motos");
    nlohmann::json j;
    {
        std::ifstream in(std::string(QUIRANDEL_CONTENT_DIR) + "/motos/Fan125.json");
        j = nlohmann::json::parse(in);
    }
    // Only the lamps' section goes. The model itself must still load, as the assertion after the
    // write demands.
    j.erase("lights");
    std::ofstream(dir / "motos/Fan125.json") << j.dump(1);
    MotoModel model;
    std::string error;
    ASSERT_TRUE(LoadMotoModel(dir.path.string(), Save::Motos::Fan125, model, error)) << error;
    World world;
    LightObjects lights;
    std::string errors;
    world.BuildScene("t", [&](Scene& s) {
        RidingRig rig = BuildRidingRig(s, model, {0, 0, 0}, true);
        // The HUD is null here, and the lamps are still expected. The result is copied out of the
        // builder so that it can be examined after BuildScene returns.
        lights = InstallLights(s, rig.moto, nullptr, dir.path.string(), &errors);
    });
    EXPECT_NE(errors.find("motos/Fan125.json: /lights: is missing"), std::string::npos) << errors;
    ASSERT_NE(lights.lamps, nullptr);
    // The same 40 steps that the loader keeps for a bad blinkPeriodSteps, now seen on the
    // installed component.
    EXPECT_EQ(lights.lamps->Tempo, 40);
}

// The game scene on the test track: the HUD switches reach the installed lamps, and the lamps and
// the dashboard reach the render state the front end draws.
class InstalledLightsTest : public ::testing::Test {
protected:
    InstalledLightsTest() {
        world.BuildScene(kGameSceneName,
                         [this](Scene& s) { BuildGameScene(s, QUIRANDEL_CONTENT_DIR, &errors); });
        world.Frame(0.02f);
        // The switches are the riding HUD's: on foot they are hidden, so the rider sits first and
        // turns the key, as a player would.
        if (DriveVehicle::Instance) DriveVehicle::Instance->MountImmediately();
        world.Frame(0.02f);
        // Click flips the switch, so it is pressed only when off; pressing a key that is already
        // on would turn it off again.
        if (engine::Toggle* key = Interface::Instance->comandosDaMoto.toggleChave.get(); key && !key->isOn())
            key->Click();
        world.Frame(0.02f);
    }
    World world;
    std::string errors;
};

TEST_F(InstalledLightsTest, theHeadlightSwitchLightsTheGlassAndShowsTheBeamOfTheMotorcycle) {
    Luzes* l = Luzes::Instance;
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(l->LuzdoFarol);
    EXPECT_FALSE(l->LuzdoFarol->activeSelf());
    Interface::Instance->comandosDaMoto.toggleFarol->Click();
    world.Frame(0.02f);
    EXPECT_TRUE(l->boolFarol);
    EXPECT_TRUE(l->LuzdoFarol->activeInHierarchy());
    const Light* beam = l->LuzdoFarol->GetComponent<Light>();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->type, Light::Type::Spot);
    // The beam lights the road ahead of the motorcycle.
    const Transform& moto = BikeController::Instance->transform();
    // Both directions have length 1, so a dot product above 0.9 keeps the beam within about 26
    // degrees of the motorcycle's heading. The next check wants it tilted downwards.
    EXPECT_GT(Vector3::Dot(beam->transform().forward(), moto.forward()), 0.9f);
    EXPECT_LT(beam->transform().forward().y, 0.0f);
    ASSERT_FALSE(l->vidrosFarois.empty());
    const Material& glass = *l->vidrosFarois[0]->sharedMaterial();
    EXPECT_TRUE(glass.emissionEnabled);
    EXPECT_EQ(glass.emissionColor, l->corFarolAtual);
}

TEST_F(InstalledLightsTest, theLeftBlinkerSwitchBlinksBothLeftLampsOnTheMotorcycle) {
    Luzes* l = Luzes::Instance;
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->LuzPiscaEsq.size(), 2u);
    Interface::Instance->comandosDaMoto.toggleSetaEsquerda->Click();
    // The count runs from the click: after 20 frames the lamps are still dark, and the 21st lights
    // them. An extra Frame between the click and this loop would shift the phase and fail the
    // test.
    for (int i = 0; i < 20; ++i) world.Frame(0.02f);
    EXPECT_FALSE(l->LuzPiscaEsq[0]->emissionEnabled);
    world.Frame(0.02f);
    EXPECT_TRUE(l->LuzPiscaEsq[0]->emissionEnabled && l->LuzPiscaEsq[1]->emissionEnabled);
    EXPECT_FALSE(l->LuzPiscaDir[0]->emissionEnabled);
}

TEST(InstalledDashboard, aDigitalPanelShowsNeutralAtRestAndTheFirstGearAsZeroWhenRiding) {
    std::string errors;
    MotoModel model;
    std::string error;
    ASSERT_TRUE(LoadMotoModel(QUIRANDEL_CONTENT_DIR, Save::Motos::Hornet2014, model, error)) << error;
    World w;
    LightObjects lights;
    w.BuildScene("t", [&](Scene& s) {
        BuildTestTrack(s);
        RidingRig rig = BuildRidingRig(s, model, kTestTrackStart, true);
        Object* hud = s.CreateObject("HUD");
        lights = InstallLights(s, rig.moto, hud, QUIRANDEL_CONTENT_DIR, &errors);
    });
    EXPECT_EQ(errors, "");
    ASSERT_NE(lights.digitalPanel, nullptr);
    w.Frame(0.02f);
    EXPECT_TRUE(lights.digitalPanel->activeSelf());
    ASSERT_TRUE(lights.dashboard->textMarcha);
    EXPECT_EQ(lights.dashboard->textMarcha->text, "N");
    w.input.SetAxis(InputNames::kThrottle, 1.0f);
    // Runs until the speed passes 1.5, or for 60 frames (1.2 s) at most. The extra frame
    // afterwards gives the panel a chance to show the new state, and the speed check uses a lower
    // limit of 1.0 to allow for a change during it.
    for (int i = 0; i < 60 && BikeController::Instance->bikeSpeed <= 1.5f; ++i) w.Frame(0.02f);
    w.Frame(0.02f);
    EXPECT_GT(BikeController::Instance->bikeSpeed, 1.0f);
    // The panel counts gears from zero, so first gear reads "0" and cannot be told from neutral by
    // a number; neutral has its own "N".
    EXPECT_EQ(lights.dashboard->textMarcha->text, "0");
    EXPECT_EQ(lights.dashboard->textMarcha->color, Color(0, 1, 0, 1));
    EXPECT_NE(lights.dashboard->textVelocidade->text, "0");
}

}  // namespace
