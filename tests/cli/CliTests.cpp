#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

RunResult RunQuirandel(const std::string& args) {
    std::string cmd = std::string(QUIRANDEL_BINARY) + " " + args + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace

TEST(CommandLine, versionAndHelpExitZeroAndSayWhatTheProgramIs) {
    RunResult v = RunQuirandel("--version");
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_NE(v.output.find("quirandel"), std::string::npos);
    RunResult h = RunQuirandel("--help");
    EXPECT_EQ(h.exitCode, 0);
    EXPECT_NE(h.output.find("--headless"), std::string::npos);
    EXPECT_NE(h.output.find("--data-dir"), std::string::npos);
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
        RunResult r = RunQuirandel(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << ": " << r.output;
    }
}

TEST(CommandLine, headlessRunStopsAfterTheGivenFrames) {
    RunResult r = RunQuirandel("--headless --frames 30 --seed 7 --data-dir /tmp/quirandel-cli-test --config-dir /tmp/quirandel-cli-test");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}
