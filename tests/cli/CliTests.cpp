#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunQuirandel.h"

namespace {

using quirandel::testing_support::QuirandelRun;
using quirandel::testing_support::RunQuirandel;

}  // namespace

TEST(CommandLine, versionAndHelpExitZeroAndSayWhatTheProgramIs) {
    QuirandelRun v = RunQuirandel("--version");
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_NE(v.out.find("quirandel"), std::string::npos);
    QuirandelRun h = RunQuirandel("--help");
    EXPECT_EQ(h.exitCode, 0);
    EXPECT_NE(h.out.find("--headless"), std::string::npos);
    EXPECT_NE(h.out.find("--data-dir"), std::string::npos);
}

TEST(CommandLine, badFlagsPrintAClearMessageAndExitNonZero) {
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"--no-such-flag", "--no-such-flag"},
        {"--frames abc", "--frames"},
        {"--frames -3", "--frames"},
        {"--seed x", "--seed"},
        {"--windowed --fullscreen", "excludes"},
    };
    for (const Case& c : cases) {
        QuirandelRun r = RunQuirandel(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
    }
}

TEST(CommandLine, headlessRunStopsAfterTheGivenFrames) {
    QuirandelRun r = RunQuirandel("--headless --frames 30 --seed 7 --data-dir /tmp/quirandel-cli-test --config-dir /tmp/quirandel-cli-test");
    EXPECT_EQ(r.exitCode, 0) << r.out;
}
