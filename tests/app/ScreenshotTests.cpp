#include <gtest/gtest.h>
#include <unistd.h>
#include "../support/Picture.h"
#include "../support/XvfbChild.h"

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "app/WindowFrontEnd.h"
#include "bike/ReferenciaMoto.h"
#include "content/GameScene.h"
#include "content/bike/MotoModel.h"
#include "content/hud/RidingHud.h"
#include "content/rider/InstallRiderCamera.h"
#include "engine/loop/World.h"
#include "engine/render/Light.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"

namespace {

using quirandel::testing_support::HaveXvfb;
using quirandel::testing_support::Picture;
using quirandel::testing_support::RunSelfUnderXvfb;

namespace fs = std::filesystem;

constexpr const char* kChildVariable = "QUIRANDEL_SCREENSHOT_CHILD";
// Two labels on the HUD: the same letters without and with their accents.
constexpr const char* kPlain = "AAAAEEIOOOUC aaaaeeiooouc";
constexpr const char* kAccented = "ÁÀÂÃÉÊÍÓÔÕÚÇ áàâãéêíóôõúç";
constexpr const char* kPopup = "Você não tem dinheiro suficiente";
constexpr float kLabelTop = 720 - 80;  // canvas y of the labels' top edge (window y 80 to 130)

void Label(engine::Scene& s, engine::Transform* hud, const char* text, float x) {
    engine::Object* o = s.CreateObject("label", hud);
    auto* r = o->AddComponent<engine::RectTransform>();
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->anchoredPosition = {x, kLabelTop - 50};
    r->sizeDelta = {480, 50};
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = 28;
    t->alignment = engine::TextAnchor::LowerLeft;
}

// The scene the picture is checked against: the Fan 125 mounted on the flat test track with the
// riding HUD, the two labels, a message in the universal popup and a lamp over the road.
int ShootFixture(const std::string& png) {
    engine::World world;
    std::string problems;
    world.BuildScene("shot", [&](engine::Scene& s) {
        quirandel::content::BuildTestTrack(s);
        quirandel::content::MotoModel model;
        if (!quirandel::content::LoadMotoModel(QUIRANDEL_CONTENT_DIR, Save::Motos::Fan125, model, problems))
            return;
        auto rig = quirandel::content::BuildRidingRig(s, model, quirandel::content::kTestTrackStart, true);
        auto* switches = rig.ui->gameObject().AddComponent<ReferenciaMoto>();
        quirandel::content::BuildRiderCamera(s, &rig.moto.root->transform());
        engine::Object* hud = quirandel::content::BuildRidingHud(s, *rig.ui, *rig.reader, *switches);
        Label(s, &hud->transform(), kPlain, 60);
        Label(s, &hud->transform(), kAccented, 650);
        // A lamp low over the road ahead and to the right of the motorcycle.
        engine::Object* lamp = s.CreateObject("lamp");
        lamp->transform().SetPosition(quirandel::content::kTestTrackStart + engine::Vector3{3, 1, 5});
        auto* light = lamp->AddComponent<engine::Light>();
        light->type = engine::Light::Type::Point;
        light->intensity = 3;
        light->range = 6;
    });
    if (MensagemUniversal::Instance) MensagemUniversal::Instance->Mensagem(kPopup, 10.0f);
    if (!problems.empty()) {
        std::cerr << problems;
        return 3;
    }
    quirandel::app::Options opts;
    opts.configDir = (fs::path(png).parent_path() / "config").string();
    opts.screenshot = png;
    quirandel::app::WindowFrontEnd front(world, opts);
    std::string reason;
    if (!front.Open(reason)) {
        std::cerr << "no window: " << reason << " shows nothing\n";
        return 4;
    }
    return front.Run(30, png);
}

// In the child run under Xvfb this test binary only takes the picture and ends.
const int kChildExit = [] {
    if (const char* png = std::getenv(kChildVariable)) std::exit(ShootFixture(png));
    return 0;
}();

class ScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!HaveXvfb()) return;
        dir = fs::temp_directory_path() / ("quirandel-shot-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        ok = RunSelfUnderXvfb(kChildVariable, (dir / "scene.png").string(), output);
        if (!ok) return;
        picture = Picture::Load(dir / "scene.png");
        if (picture.rgb.empty()) ok = false;
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
    void SetUp() override {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps.sh installs it)";
        ASSERT_TRUE(ok) << output;
        ASSERT_EQ(picture.width, 1280);
        ASSERT_EQ(picture.height, 720);
    }
    static inline fs::path dir;
    static inline bool ok = false;
    static inline std::string output;
    static inline Picture picture;
};

}  // namespace

TEST_F(ScreenshotTest, theSkyIsAboveTheGroundAndTheMotorcycleStandsInTheMiddle) {
    auto sky = [](std::array<int, 3> c) { return c[2] > 170 && c[2] > c[0] + 30; };
    auto ground = [](std::array<int, 3> c) { return c[0] < 120 && c[1] < 120 && c[2] < 120; };
    // A strip of sky across the top (between the HUD's rows) and of road across the lower middle.
    EXPECT_GT(picture.Count(100, 140, 1100, 180, sky), 0.95 * 1000 * 40);
    EXPECT_GT(picture.Count(400, 500, 880, 560, ground), 0.9 * 480 * 60);
    EXPECT_EQ(picture.Count(400, 500, 880, 560, sky), 0);
    // The motorcycle's red body right ahead of the camera, and no red far to the sides.
    auto red = [](std::array<int, 3> c) { return c[0] > 60 && c[0] > 3 * c[1] && c[0] > 3 * c[2]; };
    EXPECT_GT(picture.Count(560, 250, 720, 470, red), 300);
    EXPECT_EQ(picture.Count(0, 250, 300, 470, red), 0);
}

TEST_F(ScreenshotTest, aLampLightsTheRoadAroundItAndNowhereElse) {
    // The brightest road pixel on each side of the motorcycle, below the popup and above the HUD.
    auto brightest = [&](int x0, int x1) {
        int top = 0;
        for (int y = 300; y < 420; ++y)
            for (int x = x0; x < x1; ++x) {
                auto c = picture.At(x, y);
                top = std::max(top, (c[0] + c[1] + c[2]) / 3);
            }
        return top;
    };
    const int left = brightest(100, 560), right = brightest(720, 1020);
    EXPECT_GT(right, left + 60) << "left " << left << " right " << right;
    EXPECT_LT(left, 60);  // the unlit asphalt stays dark
}

TEST_F(ScreenshotTest, theHudIsDrawnOverTheSceneWithItsTextsLegible) {
    auto white = [](std::array<int, 3> c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; };
    auto dark = [](std::array<int, 3> c) { return c[0] < 60 && c[1] < 60 && c[2] < 60; };
    // The riding readout at the bottom centre: white letters on a dark band.
    EXPECT_GT(picture.Count(420, 672, 860, 704, white), 400);
    EXPECT_GT(picture.Count(420, 672, 860, 704, dark), 4000);
    // The universal popup above the motorcycle: its message in light letters on its panel.
    EXPECT_GT(picture.Count(330, 195, 950, 285, white), 300);
    EXPECT_GT(picture.Count(330, 195, 950, 285, dark), 20000);
    // The riding switches along the top: five panels, each with a light label.
    for (int i = 0; i < 5; ++i) {
        int x0 = 384 + i * 104;
        EXPECT_GT(picture.Count(x0, 20, x0 + 96, 64, white), 40) << "switch " << i;
    }
}

TEST_F(ScreenshotTest, accentedLettersAreDrawnWithTheirAccentsNotAsStandIns) {
    auto white = [](std::array<int, 3> c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; };
    // Both labels stand on the same baseline; accents rise above the capitals' tops.
    const int plainTop = picture.TopRow(60, 70, 540, 132, white);
    const int accentedTop = picture.TopRow(650, 70, 1130, 132, white);
    ASSERT_GE(plainTop, 0);
    ASSERT_GE(accentedTop, 0);
    EXPECT_LT(accentedTop, plainTop - 2);
    // Every letter is there: the accented label is at least as wide as the plain one.
    auto right = [&](int x0, int x1) {
        for (int x = x1 - 1; x >= x0; --x)
            if (picture.Count(x, 70, x + 1, 132, white) > 0) return x;
        return -1;
    };
    EXPECT_GE(right(650, 1130) - 650, right(60, 540) - 60 - 8);
}
