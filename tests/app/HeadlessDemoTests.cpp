#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/HeadlessDemo.h"
#include "bike/BikeController.h"
#include "content/GameScene.h"
#include "content/bike/MotoModel.h"
#include "engine/loop/World.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "game/Interface.h"
#include "tests/support/RunQuirandel.h"

using quirandel::app::HeadlessDemo;

namespace {

using RunResult = quirandel::testing_support::QuirandelRun;

// Runs the game with `args`, by default without a display to open a window on.
RunResult Quirandel(const std::string& args, const std::string& env = "-u DISPLAY -u WAYLAND_DISPLAY") {
    return quirandel::testing_support::RunQuirandel(args, false, env);
}

// Tests each line with rfind at position 0, which can match only at its very start: for the prefix
// "t=", a line "t=  1 s" counts and "start=1" does not.
int LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

}  // namespace

TEST(HeadlessDemo, theRiderChoosesThrottleAndBrakesByTheDistanceToTheCrossingAndTheEnd) {
    using S = HeadlessDemo::Situation;
    struct Case {
        const char* what;
        S s;
        const char* phase;
        bool throttle, brakes;
    };
    // A situation reads as seconds, km/h, distance to the crossing, distance to the end and
    // steering error; a negative crossing distance means it lies behind. Braking depends on speed
    // and distance together: at cruising speed the rider rolls on 400 away and brakes 40 away, but
    // at 10 km/h he still accelerates at 40.
    const Case cases[] = {
        {"the first second", {0.5f, 0, 500, 600, 0}, "parado", false, true},
        {"from rest, far from the crossing", {2, 5, 500, 600, 0}, "acelerando", true, false},
        {"at the cruising speed, far from it",
         {20, HeadlessDemo::kCruiseKmh, 400, 500, 0},
         "rodando",
         false,
         false},
        {"at the cruising speed, close to it",
         {25, HeadlessDemo::kCruiseKmh, 40, 140, 0},
         "freando",
         false,
         true},
        {"slow, close to it", {25, 10, 40, 140, 0}, "acelerando", true, false},
        {"in the crossing", {30, HeadlessDemo::kTurnKmh - 4, 2, 100, 40}, "curva", true, false},
        {"on the cross street, close to the end",
         {40, HeadlessDemo::kAfterTurnKmh, -60, 12, 0},
         "freando",
         false,
         true},
        {"at the end, standing", {50, 0, -90, 5, 0}, "parado", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HeadlessDemo::Controls k = HeadlessDemo::Decide(c.s);
        // Compares the characters, since == on C strings would compare addresses.
        EXPECT_STREQ(k.phase, c.phase);
        EXPECT_EQ(k.throttle > 0, c.throttle);
        // The front brake is applied below zero and the rear one above zero, so the signs differ
        // on purpose. A row with brakes false only rules out both at once.
        EXPECT_EQ(k.frontBrake < 0 && k.rearBrake > 0, c.brakes);
        EXPECT_FALSE(k.throttle > 0 && k.rearBrake > 0) << "throttle and brakes at once";
    }
}

TEST(HeadlessDemo, theRiderSteersTowardsTheRouteAndNoFurtherThanFullLock) {
    // Small errors must steer to their own side without reaching full lock, while 90 and -170 must
    // give exactly 1 and -1.
    const struct {
        float error, min, max;
    } cases[] = {{0, 0, 0}, {5, 0.01f, 0.99f}, {-5, -0.99f, -0.01f}, {90, 1, 1}, {-170, -1, -1}};
    for (const auto& c : cases) {
        const float steer = HeadlessDemo::Decide({10, 30, 300, 400, c.error}).steer;
        EXPECT_GE(steer, c.min) << c.error;
        EXPECT_LE(steer, c.max) << c.error;
    }
}

TEST(HeadlessDemo, aLogLineReadsAsSpeedGearRpmFuelAndFalls) {
    // Speed is rounded to one decimal, 43.46 to 43.5, and fuel to two. The padding matters too:
    // the whole-ride test searches the log for a padded "   0.0 km/h".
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
    // Sixty frames make one game second and so one line: 180 frames give 3 lines and 120 give 2.
    // Only the first row asks for --headless; the others reach the demo through their environment.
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
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(LinesStartingWith(r.out, "t="), c.lines) << r.out;
        EXPECT_NE(r.out.find("km/h"), std::string::npos);
        EXPECT_NE(r.out.find("quedas"), std::string::npos);
    }
}

// The closing line of a whole ride: falls, metres ridden, how far along the route, top speed.
struct RideSummary {
    // Stays false unless all five numbers were parsed, so check it before using the rest. Falls
    // start at -1, which cannot pass for a ride without falls.
    bool read = false;
    int falls = -1;
    float ridden = 0, along = 0, route = 0, topKmh = 0;
};

RideSummary SummaryOf(const std::string& output) {
    RideSummary r;
    const size_t at = output.rfind("quirandel: ran ");
    if (at == std::string::npos) return r;
    // If no line break follows, find returns npos and the huge count makes substr take the rest of
    // the text.
    const std::string line = output.substr(at, output.find('\n', at) - at);
    const size_t falls = line.find("), "), rode = line.find("; rode ");
    if (falls == std::string::npos || rode == std::string::npos) return r;
    // sscanf returns how many values it stored, so read becomes true only when the fall count and
    // all four ride figures were found.
    r.read = std::sscanf(line.c_str() + falls, "), %d fall", &r.falls) == 1 &&
             std::sscanf(line.c_str() + rode, "; rode %f m, %f of the route's %f m, top speed %f km/h",
                         &r.ridden, &r.along, &r.route, &r.topKmh) == 4;
    return r;
}

// The last log line of the ride.
std::string LastSecond(const std::string& output) {
    // Each matching line replaces the one before, so the final one remains. Output without a log
    // line gives an empty string, in which the caller's searches then fail.
    std::istringstream in(output);
    std::string last;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("t=", 0) == 0) last = line;
    return last;
}

// The content without its city, so the game falls back to the test track.
// The shipped content less its city, as links into this build's own data. Each test process makes
// its own: a folder shared with other builds' runs could link to data that is gone.
std::string ContentWithoutCity() {
    namespace fs = std::filesystem;
    struct Folder {
        fs::path dir = fs::temp_directory_path() / ("quirandel-demo-nocity-" + std::to_string(::getpid()));
        Folder() {
            fs::create_directories(dir);
            for (const auto& entry : fs::directory_iterator(QUIRANDEL_CONTENT_DIR))
                if (entry.path().filename() != "city")
                    fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
        }
        ~Folder() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    };
    static const Folder folder;
    return folder.dir.string();
}

TEST(HeadlessDemo, theWholeRideGoesUpToSpeedRoundTheCornerAndStopsAtTheEndWithoutAFall) {
    struct Case {
        const char* where;
        std::string args;
    };
    // No --frames is given, so the log covers the ride up to its end and not a set number of
    // seconds.
    const Case cases[] = {{"Avenida Getúlio Vargas", "--headless"},
                          {"the test track", "--headless --content " + ContentWithoutCity()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        RunResult r = Quirandel(c.args);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        EXPECT_NE(r.out.find(std::string("the ride starts on ") + c.where), std::string::npos) << r.out;
        const RideSummary s = SummaryOf(r.out);
        ASSERT_TRUE(s.read) << r.out;
        EXPECT_EQ(s.falls, 0) << r.out;
        // Through the gears to a road speed, not stuck against a wall or a kerb.
        EXPECT_GT(s.topKmh, 50) << r.out;
        EXPECT_GT(s.route, 500);
        // On a route of 600 m the rider must get more than 580 m along it and ride between 560 and
        // 620 m.
        EXPECT_GT(s.along, s.route - 20) << r.out;
        // Metres ridden close to the route's: no wandering off it and back.
        EXPECT_LT(s.ridden, s.route + 20) << r.out;
        EXPECT_GT(s.ridden, s.route - 40) << r.out;
        const std::string last = LastSecond(r.out);
        // The leading spaces are part of the check: "0.0 km/h" alone would also be found in "10.0
        // km/h".
        EXPECT_NE(last.find("   0.0 km/h"), std::string::npos) << last;
        EXPECT_NE(last.find("parado"), std::string::npos) << last;
        EXPECT_NE(r.out.find("curva"), std::string::npos);
        EXPECT_NE(r.out.find("marcha 4"), std::string::npos) << "no gear beyond the third";
    }
}

// Shifts the map root and the motorcycle together once, `at` seconds in, as a floating origin does.
class ShiftOnce : public engine::Component {
public:
    // Must be set before `at` seconds have passed, because LateUpdate then uses it without a
    // check.
    engine::Transform* map = nullptr;
    engine::Vector3 by{};
    float at = 0;
    void LateUpdate() override {
        if (done_ || world().time.time() < at) return;
        done_ = true;
        // The map and the motorcycle move by the same vector in one call, so the road stays under
        // the wheels and no frame sees them apart.
        map->SetPosition(map->position() + by);
        engine::Transform& bike = BikeController::Instance->transform();
        bike.SetPosition(bike.position() + by);
    }

private:
    bool done_ = false;
};

// A whole ride in this process on the flat test track; with `mapShift` the track lies under a map
// root (as the city does) that is moved by that much 15 s into the ride.
RideSummary RideInProcess(Save::Motos moto, const engine::Vector3* mapShift = nullptr) {
    quirandel::content::MotoModel model;
    std::string errors;
    // A model that does not load gives a default summary, whose read is false, so the caller's
    // ASSERT_TRUE ends the test there.
    if (!quirandel::content::LoadMotoModel(QUIRANDEL_CONTENT_DIR, moto, model, errors)) return {};
    engine::World world;
    world.BuildScene("ride", [&](engine::Scene& s) {
        engine::Object* track = quirandel::content::BuildTestTrack(s);
        auto rig = quirandel::content::BuildRidingRig(s, model, quirandel::content::kTestTrackStart, true);
        if (!mapShift) return;
        engine::Object* map = s.CreateObject("Map");
        track->transform().SetParent(&map->transform(), true);
        // The interface refers to the same root that ShiftOnce moves, so whoever reads Mapa sees
        // the shift.
        rig.ui->componentes.Mapa = engine::Ref<engine::Transform>(&map->transform());
        auto* shift = s.CreateObject("shift")->AddComponent<ShiftOnce>();
        shift->map = &map->transform();
        shift->by = *mapShift;
        shift->at = 15;
    });
    std::ostringstream log;
    HeadlessDemo::Run(world, -1, log);
    return SummaryOf(log.str());
}

TEST(HeadlessDemo, everyModelRidesTheWholeRouteWithoutAFall) {
    // Casting the index reaches each model only as long as the Motos values run from 0 to
    // kMotoCount - 1 without gaps.
    for (int i = 0; i < Save::kMotoCount; ++i) {
        const auto moto = static_cast<Save::Motos>(i);
        SCOPED_TRACE(quirandel::content::MotoName(moto));
        const RideSummary s = RideInProcess(moto);
        ASSERT_TRUE(s.read);
        EXPECT_EQ(s.falls, 0);
        EXPECT_GT(s.topKmh, 40);
        EXPECT_GT(s.along, s.route - 20);
        EXPECT_LT(s.ridden, s.route + 20);
    }
}

TEST(HeadlessDemo, theRideKeepsToItsRouteWhenTheMapIsShiftedUnderIt) {
    // The shift is 500 m long, the root of 400² + 300², so counting it as ridden would go far
    // beyond the 20 m allowed below.
    const engine::Vector3 shift{-400.0f, 0.0f, 300.0f};
    const RideSummary s = RideInProcess(Save::Motos::Fan125, &shift);
    ASSERT_TRUE(s.read);
    EXPECT_EQ(s.falls, 0);
    EXPECT_GT(s.along, s.route - 20);
    // The shift itself is not ridden.
    EXPECT_LT(s.ridden, s.route + 20);
}

TEST(HeadlessDemo, aScreenshotThatCannotBeTakenFailsClearlyInsteadOfWritingNothingSilently) {
    for (const char* args : {"--headless --screenshot /tmp/never.png --frames 2",
                             "--screenshot /tmp/never.png",  // no display here
                             "--screenshot /tmp/never.png --frames 0"}) {
        SCOPED_TRACE(args);
        RunResult r = Quirandel(args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.out.find("screenshot"), std::string::npos) << r.out;
        // Also needs the file to be absent beforehand, since one left there by another program
        // would fail this check.
        EXPECT_FALSE(std::filesystem::exists("/tmp/never.png"));
    }
}
