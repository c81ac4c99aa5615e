/*
 * Tests the dealer's motorcycle list, both as shipped and with faults put in. Load reads the
 * models from a content folder and Check judges a finished list, and both report into a problem
 * list that the tests search by path and message. Broken rules are handed to Check in memory,
 * while unreadable entries go through a real file in a temporary folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/TempDir.h"
#include "content/dealer/DealerCatalogue.h"

using namespace quirandel::content;

namespace {

std::string Lines(const ContentProblems& problems) {
    std::string out;
    for (const ContentProblem& p : problems) out += p.ToString() + "\n";
    return out;
}

// The path must match in full but the message only in part, so empty words accept whatever message
// stands at that path.
bool Mentions(const ContentProblems& problems, const std::string& path, const std::string& words) {
    for (const ContentProblem& p : problems)
        if (p.path == path && p.message.find(words) != std::string::npos) return true;
    return false;
}

// The id comes from the enum value, which is the number Check expects, so a case has to break it
// on purpose.
DealerCatalogue::Model Model(Save::Motos moto, int cc, bool owned = false) {
    DealerCatalogue::Model m;
    m.id = static_cast<int>(moto);
    m.moto = moto;
    m.cilindradas = cc;
    m.comprada = owned;
    return m;
}

}  // namespace

TEST(DealerCatalogue, theShippedListSellsEveryModelOnceInSaveOrderWithTheNamesOfTheirFiles) {
    std::vector<DealerCatalogue::Model> models;
    ContentProblems problems;
    ASSERT_TRUE(DealerCatalogue::Load(QUIRANDEL_CONTENT_DIR, models, problems));
    // The same problem list goes through Load and then Check, so one empty text shows that neither
    // complained.
    DealerCatalogue::Check(models, problems);
    EXPECT_EQ(Lines(problems), "");
    ASSERT_EQ(models.size(), static_cast<size_t>(Save::kMotoCount));
    EXPECT_EQ(models[1].nome, "Fan 125");
    EXPECT_EQ(models[1].cilindradas, 125);
    EXPECT_TRUE(models[0].comprada) << "a new game owns the model of a new record (id 0)";
}

TEST(DealerCatalogue, listFaultsAreReportedWithTheirPath) {
    struct Case {
        const char* what;
        std::vector<DealerCatalogue::Model> models;
        std::string path, words;
    } cases[] = {
        {"displacement falling",
         {Model(Save::Motos::Fan125, 125, true), Model(Save::Motos::Mobilete, 50)},
         "/motos/1",
         "below the one before"},
        {"id not the save number",
         {Model(Save::Motos::Mobilete, 50, true),
          [] {
              auto m = Model(Save::Motos::Fan125, 125);
              // Fan125 has save number 1, so the 7 makes the id wrong and leaves the model itself
              // valid.
              m.id = 7;
              return m;
          }()},
         "/motos/1/id",
         "must be 1"},
        {"model twice",
         {Model(Save::Motos::Fan125, 125, true), Model(Save::Motos::Fan125, 125)},
         "/motos/1/moto",
         "listed twice"},
        {"nothing owned",
         {Model(Save::Motos::Mobilete, 50), Model(Save::Motos::Fan125, 125)},
         "/motos",
         "at least one model owned"},
    };
    for (const Case& c : cases) {
        ContentProblems problems;
        DealerCatalogue::Check(c.models, problems);
        // Further problems raised by the same list don't fail the case, because Mentions needs one
        // matching entry.
        EXPECT_TRUE(Mentions(problems, c.path, c.words)) << c.what << ":\n" << Lines(problems);
    }
}

TEST(DealerCatalogue, unknownModelsAndBadNumbersNameTheirPlaceInTheFile) {
    TempDir dir;
    WriteAll(dir / DealerCatalogue::kFile, R"({"motos": [
        {"id": 0, "moto": "Bicicleta", "nivel": 0, "valor": 0},
        {"id": 1, "moto": "Fan125", "nivel": -3, "valor": "caro"}]})");
    std::vector<DealerCatalogue::Model> models;
    ContentProblems problems;
    // Load still returns true here: bad entries become problems, while a folder that doesn't exist
    // makes it return false.
    ASSERT_TRUE(DealerCatalogue::Load(dir.path.string(), models, problems));
    EXPECT_TRUE(Mentions(problems, "/motos/0/moto", "Bicicleta")) << Lines(problems);
    EXPECT_TRUE(Mentions(problems, "/motos/1/nivel", "")) << Lines(problems);
    EXPECT_TRUE(Mentions(problems, "/motos/1/valor", "")) << Lines(problems);
    EXPECT_TRUE(Mentions(problems, "/motos/1/moto", "can't be read")) << "no motos/ folder here:\n"
                                                                      << Lines(problems);

    ContentProblems missing;
    EXPECT_FALSE(DealerCatalogue::Load((dir / "nowhere").string(), models, missing));
    EXPECT_FALSE(missing.empty());
}
