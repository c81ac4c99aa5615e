// Runs every tests/scenarios/*.jsonl script through `quirandel automate --start game` and fails
// on each answer that is not ok, with the script's line and the actual value. Header lines:
//   "# args: ..."        adds command-line arguments ("--content NAME" names a folder next to the scripts);
//   "# start: screens"   starts the way a player's game does, at the start screen, not in the game scene;
//   "# after: NAME"      runs the script NAME first on the same data and config directories (a later
//                        start of the same player), and fails if that one fails.
// Every script runs in the pt-BR culture (LC_ALL, LC_NUMERIC and LANG are set for it).
// Other lines starting with # are comments.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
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

const fs::path kScenarioDir = fs::path(QUIRANDEL_SOURCE_DIR) / "tests" / "scenarios";
// Money and number texts follow the player's culture: the scripts are written for pt-BR, whatever
// the machine's locale.
const std::string kCulture = "LC_ALL=pt_BR.UTF-8 LC_NUMERIC=pt_BR.UTF-8 LANG=pt_BR.UTF-8";

std::vector<std::string> ScenarioNames() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kScenarioDir))
        if (e.path().extension() == ".jsonl") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Script {
    std::string args;        // extra command-line arguments
    bool fromStart = false;  // start at the start screen
    std::string after;       // the script run before this one, on the same directories
    std::string text;        // the script with comments blanked, so line numbers stay
};

Script Load(const fs::path& file) {
    std::ifstream in(file);
    Script s;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# args:", 0) == 0) {
            std::istringstream words(line.substr(7));
            // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on " " + w.
            for (std::string w; words >> w;) {
                s.args.append(" ").append(w);
                if (w == "--content" && words >> w) s.args.append(" ").append((kScenarioDir / w).string());
            }
        } else if (line.rfind("# start:", 0) == 0) {
            std::istringstream words(line.substr(8));
            std::string w;
            words >> w;
            EXPECT_EQ(w, "screens") << file << ": \"# start:\" takes \"screens\"";
            s.fromStart = w == "screens";
        } else if (line.rfind("# after:", 0) == 0) {
            std::istringstream words(line.substr(8));
            words >> s.after;
        }
        s.text += (line.rfind('#', 0) == 0 ? "" : line) + "\n";
    }
    return s;
}

// Runs the script `name` (after the one it follows) with its data in `dir`; every answer that is
// not ok is a failure at its line. `depth` stops a chain that runs in a circle.
void RunScript(const std::string& name, const fs::path& dir, int depth = 0) {
    const fs::path file = kScenarioDir / (name + ".jsonl");
    ASSERT_TRUE(fs::exists(file)) << "no scenario " << file;
    ASSERT_LT(depth, 8) << "the \"# after:\" chain of " << name << " runs in a circle";
    const Script script = Load(file);
    if (!script.after.empty()) {
        SCOPED_TRACE("run first: " + script.after);
        RunScript(script.after, dir, depth + 1);
        if (testing::Test::HasFailure()) return;
    }
    const fs::path input = dir / (name + ".jsonl");
    std::ofstream(input) << script.text;
    const auto run = quirandel::testing_support::RunQuirandel(
        std::string("automate") + (script.fromStart ? "" : " --start game") + script.args + " --data-dir " +
            (dir / "data").string() + " --config-dir " + (dir / "config").string() + " < " + input.string(),
        true, kCulture);
    std::istringstream answers(run.out);
    int count = 0;
    for (std::string line; std::getline(answers, line); ++count) {
        const json a = json::parse(line, nullptr, false);
        ASSERT_TRUE(a.is_object()) << "not a JSON answer: " << line;
        if (!a.value("ok", false))
            ADD_FAILURE_AT(file.c_str(), a.value("line", 0))
                << a.value("error", std::string("?"))
                << (a.contains("actual") ? "\n  actual: " + a["actual"].dump() : "");
    }
    EXPECT_GT(count, 0) << "no answers; stderr:\n" << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

class Scenario : public testing::TestWithParam<std::string> {};

TEST_P(Scenario, runsWithEveryExpectationHeld) {
    const fs::path dir =
        fs::path(testing::TempDir()) / ("scenario-" + std::to_string(getpid()) + "-" + GetParam());
    fs::remove_all(dir);
    fs::create_directories(dir);
    RunScript(GetParam(), dir);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, testing::ValuesIn(ScenarioNames()),
                         [](const testing::TestParamInfo<std::string>& p) {
                             // Test names take letters, digits and underscores only.
                             std::string name = p.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
