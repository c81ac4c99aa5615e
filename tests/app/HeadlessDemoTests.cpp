#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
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

// Runs the game with `args`, by default without a display to open a window on.
RunResult Quirandel(const std::string& args, const std::string& env = "-u DISPLAY -u WAYLAND_DISPLAY") {
    RunResult r;
    FILE* p = popen(("env " + env + " " + std::string(QUIRANDEL_BINARY) + " " + args + " 2>&1").c_str(), "r");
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
        const char* env;
        int lines;
    };
    const Case cases[] = {
        {"--headless --frames 180", "-u DISPLAY -u WAYLAND_DISPLAY", 3},
        {"--frames 120", "-u DISPLAY -u WAYLAND_DISPLAY", 2},
        {"--frames 60", "SDL_VIDEODRIVER=offscreen DISPLAY=:0", 1},
        {"--frames 60", "SDL_VIDEODRIVER=dummy", 1},
        // A display that is named but cannot be reached: the window fails, the demo runs.
        {"--frames 60", "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4711", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.env) + " " + c.args);
        RunResult r = Quirandel(c.args, c.env);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(LinesStartingWith(r.output, "t="), c.lines) << r.output;
        EXPECT_NE(r.output.find("km/h"), std::string::npos);
        EXPECT_NE(r.output.find("quedas"), std::string::npos);
    }
}

TEST(HeadlessDemo, aScreenshotThatCannotBeTakenFailsClearlyInsteadOfWritingNothingSilently) {
    for (const char* args : {"--headless --screenshot /tmp/never.png --frames 2",
                             "--screenshot /tmp/never.png",  // no display here
                             "--screenshot /tmp/never.png --frames 0"}) {
        SCOPED_TRACE(args);
        RunResult r = Quirandel(args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.output.find("screenshot"), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists("/tmp/never.png"));
    }
}
