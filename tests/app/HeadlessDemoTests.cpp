#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "app/HeadlessDemo.h"

using quirandel::app::HeadlessDemo;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs the game with `args`, without a display to open a window on.
RunResult Quirandel(const std::string& args) {
    RunResult r;
    FILE* p = popen(("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(QUIRANDEL_BINARY) + " " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

int LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

}  // namespace

TEST(HeadlessDemo, theRideAcceleratesTurnsBrakesAndStopsInThatOrder) {
    struct Case {
        float t;
        const char* phase;
    };
    const Case cases[] = {{0.5f, "parado"}, {5, "acelerando"}, {20, "curva"}, {28, "freando"}, {35, "parado"}};
    for (const Case& c : cases) EXPECT_STREQ(HeadlessDemo::Script(c.t).phase, c.phase) << c.t;
    EXPECT_GT(HeadlessDemo::Script(20).steer, 0);
    EXPECT_LT(HeadlessDemo::Script(28).frontBrake, 0);
    EXPECT_EQ(HeadlessDemo::Script(28).throttle, 0);
}

TEST(HeadlessDemo, aLogLineReadsAsSpeedGearRpmFuelAndFalls) {
    EXPECT_EQ(HeadlessDemo::Line(7, 43.46f, 3, 9000, 14.97f, 1, "acelerando"),
              "t=  7 s    43.5 km/h  marcha 3   9000 rpm  gasolina  14.97 L  quedas 1  acelerando");
    // A reading a hair below zero does not print as "-0".
    EXPECT_EQ(HeadlessDemo::Line(1, -0.01f, 1, -0.001f, 15, 0, "parado"),
              "t=  1 s     0.0 km/h  marcha 1      0 rpm  gasolina  15.00 L  quedas 0  parado");
}

TEST(HeadlessDemo, theGameWithoutADisplayRunsTheDemoOneLinePerGameSecondAndExitsZero) {
    struct Case {
        const char* args;
        int lines;
    };
    const Case cases[] = {
        {"--headless --frames 180", 3},
        {"--frames 120", 2},  // without --headless: no display, so the demo runs by itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = Quirandel(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(LinesStartingWith(r.output, "t="), c.lines) << r.output;
        EXPECT_NE(r.output.find("km/h"), std::string::npos);
        EXPECT_NE(r.output.find("quedas"), std::string::npos);
    }
}

TEST(HeadlessDemo, aScreenshotWithoutADisplayFailsClearlyInsteadOfWritingNothingSilently) {
    RunResult r = Quirandel("--headless --screenshot /tmp/never.png --frames 2");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("screenshot"), std::string::npos) << r.output;
}
