/*
 * Checks that switching the headlight on brightens the road, by comparing two rendered night
 * pictures. The test binary starts itself again under Xvfb for each picture, passing the output
 * path in an environment variable. In that child a static initialiser builds the scene, draws it
 * and exits, while the parent loads the file and averages one box of pixels. The picture's file
 * name also carries the headlight state.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "../support/Picture.h"
#include "../support/XvfbChild.h"

#include "app/Cli.h"
#include "app/WindowFrontEnd.h"
#include "bike/BikeController.h"
#include "bike/Luzes.h"
#include "content/GameScene.h"
#include "content/bike/InstallLights.h"
#include "content/bike/MotoModel.h"
#include "content/rider/InstallRiderCamera.h"
#include "engine/loop/World.h"
#include "engine/render/RenderSettings.h"

namespace {

namespace fs = std::filesystem;
using quirandel::testing_support::HaveXvfb;
using quirandel::testing_support::Picture;
using quirandel::testing_support::RunSelfUnderXvfb;

constexpr const char* kChildVariable = "QUIRANDEL_LIGHTS_SHOT";

// The Fan 125 on the test track at night (no sun, the ambient nearly gone), its headlight switched
// on when the variable's value ends in "on".
int ShootAtNight(const std::string& png) {
    engine::World world;
    std::string problems;
    world.BuildScene("night", [&](engine::Scene& s) {
        quirandel::content::BuildTestTrack(s);
        quirandel::content::MotoModel model;
        if (!quirandel::content::LoadMotoModel(QUIRANDEL_CONTENT_DIR, Save::Motos::Fan125, model, problems))
            return;
        auto rig = quirandel::content::BuildRidingRig(s, model, quirandel::content::kTestTrackStart, true);
        quirandel::content::InstallLights(s, rig.moto, nullptr, QUIRANDEL_CONTENT_DIR, &problems);
        quirandel::content::BuildRiderCamera(s, &rig.moto.root->transform());
    });
    world.System<engine::RenderSettings>().ambientIntensity = 0.05f;
    // The scene builder can return early without a rig, so a failed model load is caught here,
    // before the lights are used.
    if (!problems.empty() || !Luzes::Instance) {
        std::cerr << problems;
        return 3;
    }
    world.Frame(0.02f);
    // Compares the last six characters: ".../on.png" gives true, while ".../off.png" ends in
    // "ff.png" and gives false. Renaming the pictures in the test would change what is lit.
    const bool on = png.size() > 6 && png.compare(png.size() - 6, 6, "on.png") == 0;
    Luzes::Instance->Ligarfarol(on);
    quirandel::app::Options opts;
    opts.configDir = (fs::path(png).parent_path() / "config").string();
    opts.screenshot = png;
    quirandel::app::WindowFrontEnd front(world, opts);
    std::string reason;
    if (!front.Open(reason)) {
        std::cerr << "no window: " << reason << " shows nothing\n";
        return 4;
    }
    return front.Run(20, png);
}

// Runs during static initialisation, before main, so the child exits with the shot's result and
// never starts the tests. Without the variable it does nothing.
const int kChildExit = [] {
    if (const char* png = std::getenv(kChildVariable)) std::exit(ShootAtNight(png));
    return 0;
}();

// The mean brightness (0..255) of a box of the picture, or -1 when it cannot be taken.
double Shoot(const fs::path& png, int x0, int y0, int x1, int y1, std::string& output) {
    // A brightness cannot be negative, so -1 stays distinct from a black picture's 0 and fails the
    // caller's ASSERT_GE.
    if (!RunSelfUnderXvfb(kChildVariable, png.string(), output)) return -1;
    const Picture picture = Picture::Load(png);
    if (picture.rgb.empty()) return -1;
    return picture.Mean(x0, y0, x1, y1);
}

TEST(LightsScreenshot, theHeadlightLightsTheRoadAheadOfTheMotorcycleAtNight) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps.sh installs it)";
    // The process id keeps simultaneous runs from sharing a folder.
    const fs::path dir = fs::temp_directory_path() / ("quirandel-lights-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string out;
    // The road ahead and left of the motorcycle, below the horizon, clear of the rider.
    const double off = Shoot(dir / "off.png", 420, 260, 590, 390, out);
    ASSERT_GE(off, 0.0) << out;
    const double on = Shoot(dir / "on.png", 420, 260, 590, 390, out);
    ASSERT_GE(on, 0.0) << out;
    // Both shots measure the same box, so the headlight must add more than 5 of 255 levels to its
    // mean.
    EXPECT_GT(on, off + 5.0) << "off " << off << " on " << on;
    if (!std::getenv("QUIRANDEL_KEEP_SHOTS")) fs::remove_all(dir);
    else std::cout << "pictures in " << dir << "\n";
}

}  // namespace
