#pragma once
#include <string>
#include <vector>

#include "content/catalog/ContentProblem.h"

namespace quirandel::content {

// One item of a counter, as the counter's button sets it up for the purchase.
struct CounterItem {
    int id = -1;
    std::string nome;        // the button's label
    std::string TipoDoItem;  // "Comida", "Bebida", "Vida" or "Energia"
    float QuantoRepor = 0.0f;
    float QuantoCobrar = 0.0f;
    float Quantidade = 1.0f;
};

// The pump's settings and the counters' items, as data/counters.json gives them.
struct CounterCatalogue {
    float precoPorLitro = 4.39f;
    float tanque = 20.0f;
    std::vector<CounterItem> barraquinhaDeLanche;
    std::vector<CounterItem> hospital;

    static constexpr const char* kFile = "counters.json";

    // Reads the file; false when it can't be read. Problems name the file and the path.
    static bool Load(const std::string& contentDir, CounterCatalogue& out, ContentProblems& problems);
    // Ids in order, names unique per counter, known types, prices not negative, restores and
    // quantities above zero, a positive price per litre and tank.
    static void Check(const CounterCatalogue& c, ContentProblems& problems);
    // Both, for the content check; a summary line.
    static std::string CheckAll(const std::string& contentDir, ContentProblems& problems);
};

}  // namespace quirandel::content
