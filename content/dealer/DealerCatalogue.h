#pragma once
#include <string>
#include <vector>

#include "content/catalog/ContentProblem.h"
#include "save/Motos.h"

namespace quirandel::content {

// The dealer's models as data/dealer.json lists them, with the name and displacement their own
// model files (motos/<Model>.json) give. The list's order is the save format of the owned flags.
class DealerCatalogue {
public:
    static constexpr const char* kFile = "dealer.json";

    struct Model {
        int id = -1;  // the record's number for the motorcycle in use
        Save::Motos moto = Save::Motos::Mobilete;
        std::string nome;     // from the model's file
        int cilindradas = 0;  // from the model's file
        int nivel = 0;
        float valor = 0.0f;
        bool comprada = false;  // owned on a new game
        std::string sprite;     // picture name; the model's file name when not given
    };

    // Reads the list and each model's name and displacement; false when the file can't be read.
    static bool Load(const std::string& contentDir, std::vector<Model>& out, ContentProblems& problems);
    // Ids unique and equal to the model's save number, each model listed once, displacements
    // ascending (an appended model must not move an older one's flag), something owned at the start.
    static void Check(const std::vector<Model>& models, ContentProblems& problems);
    // Both, for the content check; a summary line.
    static std::string CheckAll(const std::string& contentDir, ContentProblems& problems);
};

}  // namespace quirandel::content
