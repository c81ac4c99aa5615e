#pragma once
#include <string>
#include <vector>

#include "content/catalog/ContentProblem.h"
#include "engine/math/Color.h"

class LojaDeRoupa;

namespace quirandel::content {

// The clothing store's four catalogues, as data/roupas/ gives them: shirts, shorts, shoes and
// helmets, each item with its id (its position: the saved owned flags follow this order, so items
// are only ever appended), name, price, whether a new rider owns it, and the colour painted on the
// rider's clothes; a helmet adds its shape and the colour of its visor. The shapes are sized on the
// rider's head when they are built, so every item fits both bodies.
struct ClothingCatalogue {
    static constexpr const char* kFolder = "roupas/";
    static constexpr const char* kShapes[] = {"Fechado", "Aberto"};  // full face, open face

    struct Item {
        int id = 0;
        std::string nome;
        float valor = 0.0f;
        bool comprado = false;
        engine::Color cor = engine::Color::white();
        std::string forma;  // helmets only
        engine::Color viseira = engine::Color::black();
    };
    std::vector<Item> camisas, shorts, sapatos, capacetes;

    // The four files; a file that can't be read leaves its list empty (with a problem).
    static ClothingCatalogue Load(const std::string& contentDir, ContentProblems& problems);
    // Ids equal to positions, names unique and not empty, prices not negative, colours within
    // 0..1, known helmet shapes, and item 0 of the shirts, shorts and shoes owned (a new rider
    // wears it).
    static void Check(const ClothingCatalogue& c, ContentProblems& problems);
    static std::string CheckAll(const std::string& contentDir, ContentProblems& problems);

    // The store's records from the data (their buttons and helmet objects are made by the scene).
    void FillStore(LojaDeRoupa& loja) const;
};

}  // namespace quirandel::content
