// The renderer's fixed views of the city, drawn under Xvfb with software OpenGL and checked for
// what must be in them. QUIRANDEL_VIEWS_OUT=DIR keeps the pictures (docs/ holds a set).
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
#include "app/GameSession.h"
#include "app/render/FixedViews.h"
#include "app/render/ViewShooter.h"
#include "engine/loop/World.h"
#include "engine/render/QualitySettings.h"
#include "rider/DriveVehicle.h"

namespace {

using quirandel::testing_support::HaveXvfb;
using quirandel::testing_support::Picture;
using quirandel::testing_support::RunSelfUnderXvfb;

namespace fs = std::filesystem;
using quirandel::app::FixedViews;
using View = FixedViews::View;

constexpr const char* kChildVariable = "QUIRANDEL_CITY_VIEWS_CHILD";
constexpr int kLevels[] = {0, 2};  // Baixa and Alta

std::string PictureName(View v, int level) {
    return std::string(FixedViews::Name(v)) + "-" + std::to_string(level) + ".png";
}

// In the child: the game scene, then every view at both levels (the yard first, where the scene
// starts; the night last, as it stays).
int ShootAll(const fs::path& dir) {
    quirandel::app::Options opts;
    opts.configDir = (dir / "config").string();
    opts.dataDir = (dir / "data").string();
    quirandel::app::GameSession session(opts);
    std::string problems = session.Load();
    if (!problems.empty()) std::cerr << problems;
    // The views are of the ride: the rider, who starts on foot, sits on the motorcycle first.
    session.world.Frame(1.0f / 60.0f);
    if (DriveVehicle::Instance) DriveVehicle::Instance->MountImmediately();
    for (int i = 0; i < 60; ++i) session.world.Frame(1.0f / 60.0f);  // the motorcycle settles in the yard
    quirandel::app::ViewShooter shooter;
    std::string error;
    if (!shooter.Open(1280, 720, error)) {
        std::cerr << "no window: " << error << " shows nothing\n";
        return 4;
    }
    for (View v : FixedViews::kAll)
        for (int level : kLevels) {
            session.world.System<engine::QualitySettings>().SetLevel(level);
            const quirandel::app::CameraPose camera = FixedViews::Arrange(session.world, v, level);
            for (int f = 0; f < 2; ++f) shooter.Frame(session.world, camera, "", error);
            if (!shooter.Frame(session.world, camera, (dir / PictureName(v, level)).string(), error)) {
                std::cerr << error << "\n";
                return 5;
            }
        }
    return 0;
}

const int kChildExit = [] {
    if (const char* dir = std::getenv(kChildVariable)) std::exit(ShootAll(dir));
    return 0;
}();

Picture Load(const fs::path& png) { return Picture::Load(png); }

class CityViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!HaveXvfb()) return;
        const char* keep = std::getenv("QUIRANDEL_VIEWS_OUT");
        dir = keep ? fs::path(keep)
                   : fs::temp_directory_path() / ("quirandel-views-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        ok = RunSelfUnderXvfb(kChildVariable, dir.string(), output);
    }
    static void TearDownTestSuite() {
        if (!std::getenv("QUIRANDEL_VIEWS_OUT")) fs::remove_all(dir);
    }
    void SetUp() override {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps.sh installs it)";
        ASSERT_TRUE(ok) << output;
    }
    static Picture Shot(View v, int level) {
        Picture p = Load(dir / PictureName(v, level));
        EXPECT_EQ(p.width, 1280) << PictureName(v, level);
        return p;
    }
    static inline fs::path dir;
    static inline bool ok = false;
    static inline std::string output;
};

// How much of a patch of road is in shadow: pixels clearly darker than a patch of the same road
// in the sun on the other side of the motorcycle.
double ShadedShare(const Picture& p, int x0, int x1, int refX0, int refX1, int y0, int y1) {
    const double sunlit = p.Mean(refX0, y0, refX1, y1);
    const int dark = p.Count(
        x0, y0, x1, y1, [&](std::array<int, 3> c) { return (c[0] + c[1] + c[2]) / 3.0 < sunlit * 0.72; });
    return static_cast<double>(dark) / ((x1 - x0) * (y1 - y0));
}

TEST_F(CityViewTest, theMotorcycleCastsAShadowOnAltaAndNoneOnBaixa) {
    // Behind the motorcycle the camera sees its shadow fall back and to the left of the wheels
    // (the morning sun stands ahead and to the right); the road to the right stays in the sun.
    const Picture alta = Shot(View::Crossing, 2), baixa = Shot(View::Crossing, 0);
    ASSERT_FALSE(alta.rgb.empty());
    ASSERT_FALSE(baixa.rgb.empty());
    const double shadedAlta = ShadedShare(alta, 480, 600, 700, 820, 520, 610);
    const double shadedBaixa = ShadedShare(baixa, 480, 600, 700, 820, 520, 610);
    EXPECT_GT(shadedAlta, 0.2) << "alta " << shadedAlta;
    EXPECT_LT(shadedBaixa, 0.02) << "baixa " << shadedBaixa;
}

TEST_F(CityViewTest, atNightTheWindowsAreLitAndTheSkyIsDark) {
    auto warmLight = [](std::array<int, 3> c) { return c[0] > 170 && c[1] > 110 && c[2] < c[0] - 60; };
    for (int level : kLevels) {
        const Picture night = Shot(View::NightStreet, level);
        ASSERT_FALSE(night.rgb.empty());
        // Lit windows up the facades either side of the avenue.
        EXPECT_GT(night.Count(0, 0, 1280, 360, warmLight), 3000) << "level " << level;
        // The sky over the avenue is dark.
        EXPECT_LT(night.Mean(560, 0, 720, 120), 60) << "level " << level;
    }
    // The headlight lights the road ahead of the motorcycle and not the road beside it.
    const Picture night = Shot(View::NightStreet, 2);
    const double ahead = night.Mean(500, 370, 570, 410), beside = night.Mean(200, 370, 270, 410);
    EXPECT_GT(ahead, beside + 12) << "ahead " << ahead << " beside " << beside;
    // By day the same facades show no such glow.
    const Picture day = Shot(View::Crossing, 2);
    EXPECT_LT(day.Count(0, 0, 1280, 360, warmLight), 1500);
}

// The new player's rider (the female body) in what a new rider wears, the first item of each of the
// store's catalogues: the orange basic helmet, the purple shirt under it, the jeans below.
TEST_F(CityViewTest, theRiderCloseUpShowsTheHelmetOverTheJacketOverTheTrousers) {
    auto helmet = [](std::array<int, 3> c) { return c[0] > 150 && c[0] > c[1] + 50 && c[1] > c[2] + 30; };
    auto jacket = [](std::array<int, 3> c) { return c[2] > c[1] + 40 && c[0] > c[1] + 25; };
    auto trousers = [](std::array<int, 3> c) { return c[2] > c[0] + 25 && c[2] > 50 && c[0] < 90; };
    for (int level : kLevels) {
        const Picture p = Shot(View::RiderCloseUp, level);
        ASSERT_FALSE(p.rgb.empty());
        auto firstRow = [&](auto&& is) {
            for (int y = 0; y < 720; ++y)
                if (p.Count(580, y, 720, y + 1, is) > 12) return y;
            return -1;
        };
        const int helmetRow = firstRow(helmet), jacketRow = firstRow(jacket),
                  trousersRow = firstRow(trousers);
        ASSERT_GE(helmetRow, 0) << "level " << level;
        ASSERT_GE(jacketRow, 0) << "level " << level;
        ASSERT_GE(trousersRow, 0) << "level " << level;
        EXPECT_LT(helmetRow, jacketRow) << "level " << level;
        EXPECT_LT(jacketRow, trousersRow) << "level " << level;
        EXPECT_GT(p.Count(580, 0, 720, 720, helmet), 1000) << "level " << level;
    }
}

TEST_F(CityViewTest, theYardShowsSkyAboveAndTheMotorcycleInTheMiddle) {
    auto sky = [](std::array<int, 3> c) { return c[2] > 150 && c[2] > c[0] + 20; };
    for (int level : kLevels) {
        const Picture p = Shot(View::Yard, level);
        ASSERT_FALSE(p.rgb.empty());
        EXPECT_GT(p.Count(0, 0, 1280, 100, sky), 1280 * 100 / 4) << "level " << level;
        // The motorcycle and rider make the middle of the picture busier than the ground round it.
        auto darkPart = [](std::array<int, 3> c) { return c[0] + c[1] + c[2] < 120; };
        EXPECT_GT(p.Count(540, 300, 740, 560, darkPart), 2000) << "level " << level;
    }
}

}  // namespace
