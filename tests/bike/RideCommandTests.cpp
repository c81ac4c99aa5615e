/*
 * Runs the `ride` command as a user would and checks its exit code and both output streams. Wrong
 * arguments must fail with the valid choices on stderr, and a good run with `--json` must print
 * one object whose keys depend on the maneuver.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/RunQuirandel.h"

namespace {

using RideRun = quirandel::testing_support::QuirandelRun;

// Runs `quirandel ride ...` with stdout and stderr kept apart.
RideRun Ride(const std::string& args) {
    return quirandel::testing_support::RunQuirandel("ride " + args, true);
}

}  // namespace

TEST(RideCommandTest, anUnknownModelOrManeuverListsTheValidOnesAndFails) {
    struct Case {
        const char* args;
        const char* listed;
    };
    // One bad model, one bad maneuver and one maneuver left out: each must bring up the list for
    // the argument at fault.
    const Case cases[] = {
        {"--model Fan126 --maneuver accel", "Mobilete, Fan125, Start, Pan160"},
        {"--model Fan125 --maneuver drift", "accel, brake, turn, wheelie, reverse, coast"},
        {"--model Fan125", "maneuvers: accel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RideRun r = Ride(c.args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.err.find(c.listed), std::string::npos) << r.err;
        // Stdout stays empty on failure, so a program reading it gets no half result.
        EXPECT_EQ(r.out, "");
    }
}

TEST(RideCommandTest, jsonPrintsOneObjectWithTheFiguresOfTheManeuver) {
    RideRun r = Ride("--model Mobilete --maneuver accel --json");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // With exceptions off, bad JSON gives a discarded value, which is not an object, and the check
    // below then prints the raw output.
    nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << r.out;
    EXPECT_EQ(j["model"], "Mobilete");
    EXPECT_EQ(j["maneuver"], "accel");
    EXPECT_TRUE(j["top_speed_kmh"].is_number());
    EXPECT_TRUE(j["t_0_40_s"].is_number());
    EXPECT_TRUE(j["t_0_100_s"].is_null()) << "a moped never reaches 100 km/h";
    EXPECT_TRUE(j["fuel_used_l"].is_number());
    EXPECT_EQ(j["fell"], false);
    // Figures of another maneuver are left out altogether.
    EXPECT_FALSE(j.contains("brake_distance_m"));

    RideRun b = Ride("--model Hornet2014 --maneuver brake --json");
    ASSERT_EQ(b.exitCode, 0) << b.err;
    nlohmann::json k = nlohmann::json::parse(b.out, nullptr, false);
    EXPECT_TRUE(k["brake_distance_m"].is_number());
    EXPECT_EQ(k["rest_speed_kmh"], 0.0);
    EXPECT_FALSE(k.contains("t_0_40_s"));
}
