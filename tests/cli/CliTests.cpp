/*
 * Runs the program through RunQuirandel and checks the exit code and captured output of each run.
 * The tests share no fixture. The refused arguments sit in one table, so a new bad flag needs only
 * a row with the text its message must contain.
 */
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
        std::string args;
        const char* says;
    };
    // The large numbers sit past a limit: 18446744073709551616 is one above the highest seed the
    // message names. The 100000 sevens must be quoted cut short, with an ellipsis.
    const Case cases[] = {
        {"--no-such-flag", "--no-such-flag"},
        {"--frames abc", "'abc' is not a number"},
        {"--frames -3", "--frames"},
        {"--frames 9223372036854775808", "is more than 1000000000"},
        {"--frames 99999999999999999999999", "is more than"},
        {"--frames 1e3", "is not a number"},
        {"--seed x", "--seed"},
        {"--seed -1", "'-1' is not a number"},
        {"--seed ''", "'' is not a number"},
        {"--seed 18446744073709551616", "is more than 18446744073709551615"},
        {"--seed " + std::string(100000, '7'), "77777777777777777777... is more than"},
        {"--content /nonexistent-quirandel-content --headless --frames 1", "/nonexistent-quirandel-content"},
        {"--windowed --fullscreen", "excludes"},
    };
    for (const Case& c : cases) {
        QuirandelRun r = RunQuirandel(c.args);
        // The arguments are cut to 80 characters because the row of sevens would otherwise fill
        // the failure log.
        EXPECT_NE(r.exitCode, 0) << c.args.substr(0, 80);
        EXPECT_NE(r.out.find(c.says), std::string::npos)
            << c.args.substr(0, 80) << ": " << r.out.substr(0, 400);
    }
}

TEST(CommandLine, headlessRunStopsAfterTheGivenFrames) {
    QuirandelRun r = RunQuirandel(
        "--headless --frames 30 --seed 7 --data-dir /tmp/quirandel-cli-test --config-dir "
        "/tmp/quirandel-cli-test");
    EXPECT_EQ(r.exitCode, 0) << r.out;
}
