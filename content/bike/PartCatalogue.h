#pragma once
#include <string>
#include <vector>

#include "content/bike/MotoBuilder.h"
#include "content/bike/MotoModel.h"
#include "content/catalog/ContentProblem.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "save/Motos.h"

class Modificacoes_Bike;

namespace quirandel::content {

// The parts catalogue of one motorcycle model, as data/catalogues/<Model>.json gives it.
struct PartCatalogue {
    struct Shape {
        engine::PrimitiveType shape = engine::PrimitiveType::Box;
        std::string anchor;  // a named place on the model (PartAnchors)
        engine::Vector3 at, size, euler;
        engine::Color color = engine::Color::white();
    };
    struct Item {
        int id = 0;
        std::string name;
        float price = 0.0f;
        bool owned = false;
        std::string builtin;        // a part of the motorcycle as built, or empty
        std::string voice;          // an exhaust's voice (data/exhausts.json); empty: its own name
        std::vector<Shape> shapes;  // else the item's own mesh
    };
    struct Paint {
        std::string name;
        float price = 0.0f;
        engine::Color color = engine::Color::white();
        std::string builtin;  // the built part whose colour is the paint
    };
    Save::Motos moto = Save::Motos::Mobilete;
    // Indexed like PartCategories(): the items of each category, in save order.
    std::vector<std::vector<Item>> categories;
    std::vector<Paint> paint;
};

// The 19 category texts in the order the catalogue lists them (paint last among them is "Pinturas").
const std::vector<std::string>& PartCategories();
// The anchors shapes may name, and the built parts an item may be.
const std::vector<std::string>& PartAnchors();
const std::vector<std::string>& BuiltinParts();

std::string PartCatalogueFile(Save::Motos m);
// Reads one model's catalogue; false when the file can't be read. Problems name the file and path.
bool LoadPartCatalogue(const std::string& contentDir, Save::Motos m, PartCatalogue& out,
                       ContentProblems& problems);
// Ids in save order (0, 1, 2 ...), names unique within a category, every item with a mesh, known
// anchors and built parts, a broken tail last, paint on built parts.
void CheckPartCatalogue(const PartCatalogue& c, ContentProblems& problems);
// Every model's catalogue, read and checked.
ContentProblems CheckPartCatalogues(const std::string& contentDir);

// Builds every item on the motorcycle `moto` of `model` (hidden; loading the save shows the worn
// ones) and fills the catalogue lists, paint parts and mirror pivots of its parts component.
void BuildPartCatalogue(engine::Scene& scene, const MotoObjects& moto, const MotoModel& model,
                        const PartCatalogue& c, Modificacoes_Bike& parts);

}  // namespace quirandel::content
