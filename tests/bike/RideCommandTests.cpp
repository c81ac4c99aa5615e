#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>

namespace {

struct RideRun {
    int exitCode = -1;
    std::string out, err;
};

// Runs `quirandel ride ...` with stdout captured and stderr sent to a file.
RideRun Ride(const std::string& args) {
    const std::string errFile = testing::TempDir() + "quirandel_ride_err.txt";
    const std::string cmd = std::string(QUIRANDEL_BINARY) + " ride " + args + " 2>" + errFile;
    RideRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* e = fopen(errFile.c_str(), "r")) {
        while ((n = fread(buf.data(), 1, buf.size(), e)) > 0) r.err.append(buf.data(), n);
        fclose(e);
    }
    return r;
}

}  // namespace

TEST(RideCommandTest, anUnknownModelOrManeuverListsTheValidOnesAndFails) {
    struct Case {
        const char* args;
        const char* listed;
    };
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
        EXPECT_EQ(r.out, "");
    }
}

TEST(RideCommandTest, jsonPrintsOneObjectWithTheFiguresOfTheManeuver) {
    RideRun r = Ride("--model Mobilete --maneuver accel --json");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << r.out;
    EXPECT_EQ(j["model"], "Mobilete");
    EXPECT_EQ(j["maneuver"], "accel");
    EXPECT_TRUE(j["top_speed_kmh"].is_number());
    EXPECT_TRUE(j["t_0_40_s"].is_number());
    EXPECT_TRUE(j["t_0_100_s"].is_null()) << "a moped never reaches 100 km/h";
    EXPECT_TRUE(j["fuel_used_l"].is_number());
    EXPECT_EQ(j["fell"], false);
    EXPECT_FALSE(j.contains("brake_distance_m"));

    RideRun b = Ride("--model Hornet2014 --maneuver brake --json");
    ASSERT_EQ(b.exitCode, 0) << b.err;
    nlohmann::json k = nlohmann::json::parse(b.out, nullptr, false);
    EXPECT_TRUE(k["brake_distance_m"].is_number());
    EXPECT_EQ(k["rest_speed_kmh"], 0.0);
    EXPECT_FALSE(k.contains("t_0_40_s"));
}
