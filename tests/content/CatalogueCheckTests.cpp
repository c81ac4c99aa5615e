/*
 * Checks the part catalogues and rider bodies, first as data and then as built objects. The
 * loaders and checkers add ContentProblem entries to a list, each with a file, a path inside it
 * and a message. The tests expect that list to be empty for the shipped content and to hold
 * certain entries for content broken on purpose. The last test builds every motorcycle in a World
 * and looks at which parts can be seen.
 */
#include <gtest/gtest.h>

#include <string>

#include "../platform/TempDir.h"
#include "bike/BikeController.h"
#include "bike/Modificacoes_Bike.h"
#include "content/GameScene.h"
#include "content/bike/MotoModel.h"
#include "content/bike/PartCatalogue.h"
#include "content/rider/RiderBodies.h"
#include "engine/loop/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "save/CloudVariables.h"

using namespace engine;
using namespace quirandel::content;

namespace {

// Joins the problems into one text, so that comparing it with "" prints every problem when a test
// fails.
std::string Lines(const ContentProblems& problems) {
    std::string out;
    for (const ContentProblem& p : problems) out += p.ToString() + "\n";
    return out;
}

// The path must match in full, but the message only has to contain the words, so its wording can
// change around them.
bool Mentions(const ContentProblems& problems, const std::string& path, const std::string& words) {
    for (const ContentProblem& p : problems)
        if (p.path == path && p.message.find(words) != std::string::npos) return true;
    return false;
}

// Gives an item with one box on the "tank" anchor, which a test can then spoil in a single place.
PartCatalogue::Item Item(int id, const std::string& name) {
    PartCatalogue::Item it;
    it.id = id;
    it.name = name;
    it.shapes.push_back({PrimitiveType::Box, "tank", {}, {0.1f, 0.1f, 0.1f}, {}, Color::white()});
    return it;
}

}  // namespace

TEST(CatalogueCheck, theShippedCataloguesAndBodiesAreSound) {
    EXPECT_EQ(Lines(CheckPartCatalogues(QUIRANDEL_CONTENT_DIR)), "");
    ContentProblems problems;
    auto bodies = LoadRiderBodies(QUIRANDEL_CONTENT_DIR, problems);
    CheckRiderBodies(bodies, problems);
    EXPECT_EQ(Lines(problems), "");
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].Genero, "F");
    EXPECT_EQ(bodies[1].Genero, "M");
}

TEST(CatalogueCheck, catalogueFaultsAreReportedWithTheirPath) {
    PartCatalogue c;
    c.moto = Save::Motos::Fan125;
    // Categories left empty here may add problems of their own; Mentions looks for the expected
    // ones and ignores the rest.
    c.categories.assign(PartCategories().size(), {});
    c.categories[2] = {Item(0, "Original"), Item(1, "Quebrada")};
    // An id must equal its position in the list. Ids 0, 2, 2 therefore fail at index 1, where 1 is
    // expected, while index 2 fails only for repeating the name "Tanque".
    c.categories[14] = {Item(0, "Tanque"), Item(2, "Grande"), Item(2, "Tanque")};  // "Tanque"
    c.categories[14][1].shapes.clear();
    c.categories[14][2].shapes[0].anchor = "nowhere";
    // A paint entry must name a body part, and the front wheel is not accepted as one.
    c.paint.push_back({"Tanque", 10.0f, Color::white(), "frontWheel"});
    ContentProblems problems;
    CheckPartCatalogue(c, problems);
    EXPECT_TRUE(Mentions(problems, "/categories/Tanque/1/id", "expected 1"));
    EXPECT_TRUE(Mentions(problems, "/categories/Tanque/2/name", "used twice"));
    EXPECT_TRUE(Mentions(problems, "/categories/Tanque/1", "shapes or a built part"));
    EXPECT_TRUE(Mentions(problems, "/categories/Tanque/2/shapes/0/anchor", "nowhere"));
    EXPECT_TRUE(Mentions(problems, "/paint/0/builtin", "body part"));
    for (const ContentProblem& p : problems) EXPECT_EQ(p.file, "catalogues/Fan125.json");
}

TEST(CatalogueCheck, aBrokenFileNamesItselfAndUnknownCategoriesAreCaught) {
    TempDir dir;
    std::filesystem::create_directories(dir.path / "catalogues");
    WriteAll(dir / "catalogues/Start.json", "{ not json");
    // This file is valid JSON with an unknown category, so it loads and returns true while still
    // reporting problems. Callers have to look at the list as well as the result.
    WriteAll(dir / "catalogues/Pan160.json", R"({"Moto":"Pan160","categories":{"Escapes":[]},"paint":[]})");
    PartCatalogue c;
    ContentProblems problems;
    EXPECT_FALSE(LoadPartCatalogue(dir.path.string(), Save::Motos::Start, c, problems));
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].file, "catalogues/Start.json");
    // The loader adds to the list it is given, so the entries from Start.json are removed first.
    problems.clear();
    EXPECT_TRUE(LoadPartCatalogue(dir.path.string(), Save::Motos::Pan160, c, problems));
    EXPECT_TRUE(Mentions(problems, "/categories/Escapes", "not a part category"));
    // The leading space belongs to the category name; without it the key would not match.
    EXPECT_TRUE(Mentions(problems, "/categories", "\" Retrovisores Esquerdo\""));
}

TEST(CatalogueCheck, aBodyWithoutHeadOrBonesOrTheBaseIdsIsRefused) {
    ContentProblems problems;
    auto bodies = LoadRiderBodies(QUIRANDEL_CONTENT_DIR, problems);
    ASSERT_EQ(bodies.size(), 2u);
    // One change causes two problems: id 0 is now used twice, and no body is left with id 1.
    bodies[1].id = 0;
    for (auto& b : bodies[0].bones)
        if (b.tag == "Head") b.tag.clear();
    bodies[0].bones.pop_back();  // the last bone: a foot
    CheckRiderBodies(bodies, problems);
    EXPECT_TRUE(Mentions(problems, "/bodies/1/id", "used twice"));
    EXPECT_TRUE(Mentions(problems, "/bodies/0/bones", "tagged Head"));
    EXPECT_TRUE(Mentions(problems, "/bodies/0/bones", "RightFoot"));
    EXPECT_TRUE(Mentions(problems, "/bodies", "no body with id 1"));
}

TEST(CatalogueCheck, everyModelWearsOneVisibleItemPerCategoryFromItsCatalogue) {
    for (int m = 0; m < Save::kMotoCount; ++m) {
        SCOPED_TRACE(MotoName(static_cast<Save::Motos>(m)));
        World world;
        Modificacoes_Bike* parts = nullptr;
        world.BuildScene("game", [&](Scene& s) {
            s.CreateObject("CloudVariables")->AddComponent<Save::CloudVariables>();
            MotoModel model;
            std::string error;
            // An ASSERT inside the lambda leaves only the lambda. parts then stays null, and the
            // check after the frame ends the test.
            ASSERT_TRUE(LoadMotoModel(QUIRANDEL_CONTENT_DIR, static_cast<Save::Motos>(m), model, error))
                << error;
            MotoObjects moto = BuildMoto(s, model, {0, 0, 0});
            PartCatalogue c;
            ContentProblems problems;
            ASSERT_TRUE(LoadPartCatalogue(QUIRANDEL_CONTENT_DIR, model.moto, c, problems));
            parts = moto.root->GetComponent<Modificacoes_Bike>();
            BuildPartCatalogue(s, moto, model, c, *parts);
        });
        // Visibility is read after a frame has run, so it reflects what the components do and not
        // just how the scene was built.
        world.Frame(0.02f);
        ASSERT_NE(parts, nullptr);
        for (const std::vector<Troca>* list :
             {&parts->frentes, &parts->rabetas, &parts->rodasTras, &parts->rodasFrente,
              &parts->retrovisoresEsquerdo, &parts->baus, &parts->bancos, &parts->tanques}) {
            ASSERT_FALSE(list->empty());
            int shown = 0;
            for (const Troca& t : *list) {
                ASSERT_TRUE(t.pecas);
                // Hidden items are searched too, since all but one in each list are inactive and
                // each must still have something to draw.
                EXPECT_FALSE(t.pecas->GetComponentsInChildren<MeshRenderer>(true).empty()) << t.nomedaPeca;
                shown += t.pecas->activeInHierarchy() ? 1 : 0;
            }
            // Exactly one item per category may show, and on a new motorcycle it is the first in
            // the list.
            EXPECT_EQ(shown, 1);
            EXPECT_TRUE(list->front().pecas->activeInHierarchy());
        }
        // Exhausts are kept in a list of another type, so they are counted apart from the loop
        // above.
        int exhausts = 0;
        for (const Canos& c : parts->canos) exhausts += c.canoObject->activeInHierarchy() ? 1 : 0;
        EXPECT_EQ(exhausts, 1);
        EXPECT_EQ(parts->StrCano, "Original");
        EXPECT_EQ(parts->pinturas.size(), 3u);
        EXPECT_TRUE(parts->paidosRetrovisoresEsquerdo && parts->paidosRetrovisoresDireito);
        // The controller must hold the wheel from the catalogue, or it would go on working with a
        // mesh that is not the one shown.
        EXPECT_EQ(BikeController::Instance->meshFrontWheel.get(), parts->rodasFrente.front().pecas.get());
    }
}
