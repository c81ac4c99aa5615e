// While a place's full-screen view owns the screen and its camera (the workshop, the clothing
// store), the HUD's own buttons behind it take no press: a selfie or a camera switch there would
// leave the rider's camera wrong after the view closes. Leaving the view gives them back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunQuirandel.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using quirandel::testing_support::RunQuirandel;

// The answers of `script` run in the game scene.
std::vector<json> Play(const std::string& name, const std::string& script) {
    const fs::path dir =
        fs::path(testing::TempDir()) / ("placeview-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.jsonl") << script;
    const auto run =
        RunQuirandel("automate --start game --data-dir " + (dir / "data").string() + " --config-dir " +
                         (dir / "config").string() + " < " + (dir / "script.jsonl").string(),
                     true);
    std::vector<json> answers;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) answers.push_back(json::parse(line, nullptr, false));
    fs::remove_all(dir);
    return answers;
}

std::string Line(const json& command) { return command.dump() + "\n"; }
json Press(const std::string& label) { return {{"cmd", "press"}, {"label", label}}; }
json Step(int frames) { return {{"cmd", "step"}, {"frames", frames}}; }

TEST(PlaceViewPresses, theHudBehindAPlaceViewTakesNoPressUntilTheViewCloses) {
    struct Case {
        const char* name;
        std::string enter;  // the lines that open the view
        const char* enterLabel;
    } cases[] = {
        {"workshop",
         Line({{"cmd", "invoke"}, {"target", "DriveVehicle.MountImmediately"}, {"args", json::array()}}) +
             Line({{"cmd", "teleport"}, {"what", "bike"}, {"place", "Oficina"}}) +
             Line({{"cmd", "step"}, {"seconds", 1}}),
         "Entrar na oficina"},
        {"store",
         Line({{"cmd", "teleport"}, {"what", "rider"}, {"place", "Loja Rei do Capacete"}}) +
             Line({{"cmd", "step"}, {"seconds", 0.5}}),
         "Entrar na loja de roupas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = Line(Step(1)) + c.enter + Line(Press(c.enterLabel)) + Line(Step(2)) +
                                   Line(Press("Câmera")) + Line(Press("Selfie")) + Line(Press("Sair")) +
                                   Line(Step(2)) + Line(Press("Câmera")) + Line({{"cmd", "quit"}});
        const std::vector<json> a = Play(c.name, script);
        ASSERT_GE(a.size(), 6u);
        const size_t n = a.size();
        // The last five answers: camera and selfie in the view, leave, step, camera outside it.
        const json& camera = a[n - 6];
        const json& selfie = a[n - 5];
        EXPECT_FALSE(camera.value("ok", true)) << camera.dump();
        EXPECT_NE(camera.value("error", std::string()).find("covered by \"bloqueio\""), std::string::npos)
            << camera.dump();
        EXPECT_FALSE(selfie.value("ok", true)) << selfie.dump();
        EXPECT_TRUE(a[n - 4].value("ok", false)) << a[n - 4].dump();
        EXPECT_TRUE(a[n - 2].value("ok", false))
            << "the HUD answers again once the view closed: " << a[n - 2].dump();
    }
}

}  // namespace
