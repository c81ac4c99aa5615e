/*
 * Checks the shipped clothing catalogues, the checker itself and the hand-over of items to the
 * store. The shipped data must load and pass Check with its item order unchanged. The checker is
 * tried on a small catalogue built in memory, which passes as it is and is then broken in one
 * place per case. The last test fills a store from the shipped data and compares the shirts field
 * by field.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/store/ClothingCatalogue.h"
#include "economy/LojaDeRoupa.h"
#include "engine/loop/World.h"

namespace quirandel::content {
namespace {

ClothingCatalogue Shipped(ContentProblems& problems) {
    return ClothingCatalogue::Load(QUIRANDEL_CONTENT_DIR, problems);
}

std::vector<std::string> Names(const std::vector<ClothingCatalogue::Item>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.nome);
    return out;
}

// The saved owned flags and worn ids follow these lists: an item moved or taken out would hand a
// player's clothes to another item. New items go at the end.
TEST(ClothingCatalogue, theShippedCataloguesAreCleanAndKeepTheirOrder) {
    ContentProblems problems;
    const ClothingCatalogue c = Shipped(problems);
    ClothingCatalogue::Check(c, problems);
    // One failure per problem, so a single run lists them all.
    for (const ContentProblem& p : problems) ADD_FAILURE() << p.ToString();
    // Compares only the head, so items added at the end pass. The size test comes first because
    // std::equal reads as many names as `head` has, which would run past the end of a shorter
    // list.
    auto startsWith = [](const std::vector<std::string>& names, const std::vector<std::string>& head) {
        return names.size() >= head.size() && std::equal(head.begin(), head.end(), names.begin());
    };
    EXPECT_TRUE(startsWith(Names(c.camisas),
                           {"Camiseta Roxa", "Camiseta Branca", "Camiseta Preta", "Camiseta Vermelha",
                            "Regata Amarela", "Camisa Verde", "Jaqueta Azul", "Jaqueta de Couro"}));
    EXPECT_TRUE(startsWith(Names(c.shorts), {"Bermuda Jeans", "Bermuda Preta", "Bermuda Cáqui", "Calça Cinza",
                                             "Calça de Couro"}));
    EXPECT_TRUE(startsWith(Names(c.sapatos), {"Tênis Branco", "Tênis Preto", "Chinelo Azul", "Bota Marrom",
                                              "Bota de Motociclista"}));
    EXPECT_TRUE(
        startsWith(Names(c.capacetes), {"Capacete Básico", "Capacete Aberto Preto", "Capacete Vermelho",
                                        "Capacete Amarelo", "Capacete Aberto Azul", "Capacete Cromado"}));
}

TEST(ClothingCatalogue, theCheckNamesEveryBrokenItemByFileAndPath) {
    // Two items per category: ids 0 and 1, prices 0 and 10, the first one owned. The names repeat
    // between categories, which Check accepts; a repeat within one list is a fault.
    auto good = [] {
        ClothingCatalogue c;
        for (auto* list : {&c.camisas, &c.shorts, &c.sapatos, &c.capacetes}) {
            for (int i = 0; i < 2; ++i) {
                ClothingCatalogue::Item item;
                item.id = i, item.nome = "Item " + std::to_string(i),
                item.valor = 10.0f * static_cast<float>(i);
                item.comprado = i == 0;
                item.forma = "Fechado";
                list->push_back(item);
            }
        }
        return c;
    };
    struct Case {
        const char* what;
        std::function<void(ClothingCatalogue&)> breakIt;
        const char* where;  // file: path
    } cases[] = {
        {"an id that is not the position", [](auto& c) { c.shorts[1].id = 5; },
         "roupas/shorts.json: /itens/1/id"},
        {"a name twice", [](auto& c) { c.sapatos[1].nome = "Item 0"; }, "roupas/sapatos.json: /itens/1/nome"},
        {"a negative price", [](auto& c) { c.camisas[1].valor = -1; }, "roupas/camisas.json: /itens/1/valor"},
        {"a colour past 1", [](auto& c) { c.capacetes[0].cor.g = 1.5f; },
         "roupas/capacetes.json: /itens/0/cor"},
        {"an unknown helmet shape", [](auto& c) { c.capacetes[1].forma = "Redondo"; },
         "roupas/capacetes.json: /itens/1/forma"},
        {"the first shirt not owned", [](auto& c) { c.camisas[0].comprado = false; },
         "roupas/camisas.json: /itens/0/comprado"},
        {"an empty category", [](auto& c) { c.sapatos.clear(); }, "roupas/sapatos.json: /itens"},
    };
    // The unbroken catalogue has to pass first, or a problem found below could come from it and
    // not from the case's change.
    ContentProblems none;
    ClothingCatalogue::Check(good(), none);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(none.empty()) << none.front().ToString();
    for (const Case& k : cases) {
        ClothingCatalogue c = good();
        k.breakIt(c);
        ContentProblems problems;
        ClothingCatalogue::Check(c, problems);
        // A single fault must give a single problem, and the next line needs that element to
        // exist.
        ASSERT_EQ(problems.size(), 1u) << k.what;
        // rfind from position 0 can match only at the start, so this asks whether the text begins
        // with the file and path.
        EXPECT_EQ(problems[0].ToString().rfind(k.where, 0), 0u) << k.what << ": " << problems[0].ToString();
    }
    // A helmet catalogue may start with one nobody owns: the toggle then says where to buy one.
    ClothingCatalogue c = good();
    c.capacetes[0].comprado = false;
    ContentProblems problems;
    ClothingCatalogue::Check(c, problems);
    EXPECT_TRUE(problems.empty());
}

TEST(ClothingCatalogue, theStoreGetsTheItemsWithTheirIdsPricesOwnershipAndColours) {
    ContentProblems problems;
    const ClothingCatalogue c = Shipped(problems);
    engine::World world;
    LojaDeRoupa* loja = nullptr;
    world.BuildScene("loja",
                     [&](engine::Scene& s) { loja = s.CreateObject("loja")->AddComponent<LojaDeRoupa>(); });
    c.FillStore(*loja);
    // The loop below indexes both shirt lists together, so the sizes have to agree before it runs.
    ASSERT_EQ(loja->capacetes.size(), c.capacetes.size());
    ASSERT_EQ(loja->camisas.size(), c.camisas.size());
    for (size_t i = 0; i < c.camisas.size(); ++i) {
        // An id is the item's position, the same rule Check applies when it reports shorts[1] with
        // id 5.
        EXPECT_EQ(loja->camisas[i].id, static_cast<int>(i));
        EXPECT_EQ(loja->camisas[i].nome, c.camisas[i].nome);
        EXPECT_FLOAT_EQ(loja->camisas[i].valor, c.camisas[i].valor);
        EXPECT_EQ(loja->camisas[i].comprado, c.camisas[i].comprado);
        EXPECT_FLOAT_EQ(loja->camisas[i].texture.b, c.camisas[i].cor.b);
    }
    EXPECT_FLOAT_EQ(loja->capacetes.back().valor, c.capacetes.back().valor);
}

}  // namespace
}  // namespace quirandel::content
