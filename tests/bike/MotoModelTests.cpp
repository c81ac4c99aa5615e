/*
 * Checks that the shipped motorcycle files load and that broken ones are refused with a useful
 * message. The first test walks the model list against the content folder; the second takes one
 * good file, spoils one thing at a time, writes it to a temporary file and looks for the expected
 * text in the loader's errors.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "content/bike/MotoModel.h"

using namespace quirandel::content;

TEST(MotoModelTest, everyModelHasAFileThatLoads) {
    // An empty string means no problem was found; for a missing folder the report must name the
    // full path of the file it could not read.
    EXPECT_EQ(CheckMotoModels(QUIRANDEL_CONTENT_DIR), "");
    EXPECT_NE(CheckMotoModels("/nonexistent").find("/nonexistent/motos/Hornet2014.json: cannot be read"),
              std::string::npos);
    // Running over the whole enum means a model added without its file, or with a name that does
    // not convert back to the same value, fails here.
    for (int i = 0; i < Save::kMotoCount; ++i) {
        auto moto = static_cast<Save::Motos>(i);
        SCOPED_TRACE(MotoName(moto));
        MotoModel m;
        std::string errors;
        EXPECT_TRUE(LoadMotoModel(QUIRANDEL_CONTENT_DIR, moto, m, errors)) << errors;
        EXPECT_EQ(m.moto, moto);
        EXPECT_EQ(MotoFromName(MotoName(moto)), moto);
    }
}

TEST(MotoModelTest, aBrokenFileIsReportedWithThePathOfTheProblem) {
    nlohmann::json good;
    {
        std::ifstream in(std::string(QUIRANDEL_CONTENT_DIR) + "/motos/Fan125.json");
        good = nlohmann::json::parse(in);
    }
    // Changes a copy, so every case starts from the same good file and carries a single fault.
    auto with = [&good](auto change) {
        nlohmann::json j = good;
        change(j);
        return j.dump();
    };
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    // The expected texts pair a JSON pointer with the complaint. The number 1e99999 overflows a
    // double, which nlohmann reports as out of range rather than as a syntax error, yet the loader
    // must answer with the same message.
    const Case cases[] = {
        {"not JSON", "{ \"Moto\": ", "is not valid JSON"},
        {"a number past every range", "{ \"Moto\": \"Fan125\", \"mass\": 1e99999 }", "is not valid JSON"},
        {"not an object", "[1, 2, 3]", "must hold a JSON object"},
        {"model name not a text", with([](auto& j) { j["Moto"] = 3; }), "/Moto: must be a text"},
        {"broken colour", with([](auto& j) {
             // Only one component is wrong, but the report points at the colour as a whole, not at
             // the entry.
             j["look"]["paint"] = {1, "x", 0};
         }),
         "/look/paint: must be [r, g, b]"},
        {"unknown model", with([](auto& j) { j["Moto"] = "Fan126"; }), "/Moto: not a model name"},
        {"wrong type", with([](auto& j) { j["airRes"] = "alto"; }), "/airRes: must be a number"},
        {"missing member", with([](auto& j) { j.erase("frontBrakePower"); }), "/frontBrakePower: is missing"},
        {"negative radius", with([](auto& j) { j["frontWheel"]["radius"] = -0.29; }),
         "/frontWheel/radius: must be above 0"},
        {"no gear table", with([](auto& j) { j["engine"].erase("GearRatio"); }),
         "/engine/GearRatio: a model of no family needs its own gear table"},
        {"wheels swapped", with([](auto& j) { j["frontWheel"]["position"][2] = -2.0; }),
         "/frontWheel/position: the front wheel must be ahead"},
    };
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("quirandel_moto_test." + std::to_string(::getpid()) + ".json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loader opens it; opening also empties the previous case's content.
        std::ofstream(file) << c.text;
        MotoModel m;
        std::string errors;
        EXPECT_FALSE(LoadMotoModel(file.string(), m, errors));
        EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
        EXPECT_NE(errors.find(file.string()), std::string::npos) << errors;
    }
    std::filesystem::remove(file);
    MotoModel m;
    std::string errors;
    EXPECT_FALSE(LoadMotoModel("/nonexistent/moto.json", m, errors));
    EXPECT_NE(errors.find("cannot be read"), std::string::npos);
}
