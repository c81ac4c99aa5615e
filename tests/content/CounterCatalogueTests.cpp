/*
 * Checks that the shipped counters file passes its own checker and that faults in it are reported
 * with their path. Faults are made by editing the shipped JSON in memory, writing it to a
 * temporary folder and running CheckAll there, so the shipped file itself is not changed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "../platform/TempDir.h"
#include "content/places/CounterCatalogue.h"

using namespace quirandel::content;
using nlohmann::json;

namespace {

// One problem per line; an empty string means there were none.
std::string Lines(const ContentProblems& problems) {
    std::string out;
    for (const ContentProblem& p : problems) out += p.ToString() + "\n";
    return out;
}

// The problems of the shipped counters file after `change`.
std::string ProblemsAfter(const std::function<void(json&)>& change) {
    // Comments are allowed in the shipped file, though standard JSON has none. A parse error
    // throws and fails the test.
    json doc = json::parse(ReadAll(std::string(QUIRANDEL_CONTENT_DIR) + "/" + CounterCatalogue::kFile),
                           nullptr, true, /*ignore_comments=*/true);
    change(doc);
    TempDir dir;
    // Written under the same relative name, since CheckAll looks for kFile below the folder it is
    // given.
    WriteAll(dir / CounterCatalogue::kFile, doc.dump());
    ContentProblems problems;
    CounterCatalogue::CheckAll(dir.path.string(), problems);
    return Lines(problems);
}

}  // namespace

TEST(CounterCatalogue, theShippedPumpAndCountersAreSound) {
    CounterCatalogue c;
    ContentProblems problems;
    ASSERT_TRUE(CounterCatalogue::Load(QUIRANDEL_CONTENT_DIR, c, problems));
    CounterCatalogue::Check(c, problems);
    EXPECT_EQ(Lines(problems), "");
    // These pin the shipped values, so changing them in the file means changing them here.
    EXPECT_FLOAT_EQ(c.precoPorLitro, 4.39f);
    EXPECT_FLOAT_EQ(c.tanque, 20.0f);
    EXPECT_FALSE(c.barraquinhaDeLanche.empty());
    EXPECT_FALSE(c.hospital.empty());
}

TEST(CounterCatalogue, faultsAreReportedWithTheirPath) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* expected;
    } cases[] = {
        {"a reordered item", [](json& d) { std::swap(d["hospital"][0], d["hospital"][1]); },
         "counters.json: /hospital/0/id: ids follow the catalogue order"},
        {"an unknown type", [](json& d) { d["barraquinhaDeLanche"][1]["TipoDoItem"] = "Doce"; },
         "counters.json: /barraquinhaDeLanche/1/TipoDoItem: \"Doce\" is none of"},
        {"a name used twice", [](json& d) { d["hospital"][1]["nome"] = d["hospital"][0]["nome"]; },
         "counters.json: /hospital/1/nome: "},
        {"a negative price", [](json& d) { d["hospital"][0]["QuantoCobrar"] = -1; },
         "counters.json: /hospital/0/QuantoCobrar: "},
        {"no units", [](json& d) { d["barraquinhaDeLanche"][0]["Quantidade"] = 0; },
         "counters.json: /barraquinhaDeLanche/0/Quantidade: "},
        {"a free litre", [](json& d) { d["posto"]["precoPorLitro"] = 0; },
         "counters.json: /posto/precoPorLitro: must be above 0"},
        {"no pump", [](json& d) { d.erase("posto"); }, "counters.json: /posto: is missing"},
    };
    // Looks for the expected text anywhere in the output, so a change may raise further problems:
    // swapping two items puts both ids out of place, but only /hospital/0 is asked for.
    for (const Case& c : cases)
        EXPECT_NE(ProblemsAfter(c.change).find(c.expected), std::string::npos) << c.what << ":\n"
                                                                               << ProblemsAfter(c.change);
}

TEST(CounterCatalogue, anUnreadableFileNamesItself) {
    TempDir dir;
    WriteAll(dir / CounterCatalogue::kFile, "{ not json");
    ContentProblems problems;
    // Broken JSON has to come back as a problem in the list, as an exception leaving CheckAll
    // would fail the test.
    CounterCatalogue::CheckAll(dir.path.string(), problems);
    EXPECT_NE(Lines(problems).find("counters.json: "), std::string::npos);
}
