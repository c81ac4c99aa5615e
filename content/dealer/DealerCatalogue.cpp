/*
 * Turns the dealer's JSON list into models for sale and reports what is wrong with it as problems
 * rather than stopping at the first. Loading goes entry by entry and completes each one from the
 * motorcycle's own model file. A separate pass then checks rules that span the list or tie an
 * entry to the save numbers. The combined entry point runs both in that order and returns a
 * one-line summary.
 */
#include "content/dealer/DealerCatalogue.h"

#include <cmath>
#include <set>

#include "content/bike/MotoModel.h"
#include "content/catalog/JsonReader.h"

namespace quirandel::content {

namespace {

using nlohmann::json;
using Need = JsonReader::Need;

constexpr float kMostExpensive = 1.0e7f;
constexpr int kHighestLevel = 1000;

// The name and displacement of the model from its own file; a model that can't be read is a problem.
void ReadModelFile(const std::string& contentDir, DealerCatalogue::Model& m, const std::string& path,
                   JsonReader& r) {
    MotoModel model;
    std::string error;
    // On failure the name and displacement keep their defaults, and the caller still lists the
    // model.
    if (!LoadMotoModel(contentDir, m.moto, model, error)) {
        r.Problem(path + "/moto",
                  std::string("its model file motos/") + MotoName(m.moto) + ".json can't be read");
        return;
    }
    m.nome = model.displayName.empty() ? MotoName(m.moto) : model.displayName;
    // Rounds to the nearest whole number, so 124.7 becomes 125.
    m.cilindradas = static_cast<int>(std::lround(model.cilindrada));
}

}  // namespace

// False means the document itself could not be loaded, and `out` is then untouched. A missing list
// still returns true, with `out` emptied.
bool DealerCatalogue::Load(const std::string& contentDir, std::vector<Model>& out,
                           ContentProblems& problems) {
    JsonReader r(kFile, &problems);
    json doc;
    if (!r.Load(contentDir + "/" + kFile, doc)) return false;
    out.clear();
    const json* list = r.Array(doc, "", "motos", Need::Required);
    if (!list) return true;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string p = JsonReader::Join("/motos", i);
        const json& j = (*list)[i];
        if (!j.is_object()) {
            r.Problem(p, "must be an object");
            continue;
        }
        Model m;
        m.id = r.Integer(j, p, "id", -1, Need::Required);
        const std::string name = r.String(j, p, "moto", Need::Required);
        std::optional<Save::Motos> moto = MotoFromName(name);
        if (!moto) {
            // The entry is dropped either way; an empty name adds no second problem here, as the
            // field was already read as required.
            if (!name.empty()) r.Problem(p + "/moto", "\"" + name + "\" is no motorcycle model");
            continue;
        }
        m.moto = *moto;
        // The cast drops a fraction: 12.7 becomes level 12.
        m.nivel = static_cast<int>(
            r.Number(j, p, "nivel", 0.0f, 0.0f, static_cast<float>(kHighestLevel), Need::Required));
        m.valor = r.Number(j, p, "valor", 0.0f, 0.0f, kMostExpensive, Need::Required);
        m.comprada = r.Boolean(j, p, "comprada", false);
        m.sprite = r.String(j, p, "sprite");
        if (m.sprite.empty()) m.sprite = MotoName(m.moto);
        ReadModelFile(contentDir, m, p, r);
        out.push_back(std::move(m));
    }
    return true;
}

void DealerCatalogue::Check(const std::vector<Model>& models, ContentProblems& problems) {
    std::set<int> ids;
    std::set<Save::Motos> listed;
    bool anyOwned = false;
    for (size_t i = 0; i < models.size(); ++i) {
        const Model& m = models[i];
        const std::string p = JsonReader::Join("/motos", i);
        // The id must equal the enum's numeric value, whatever the entry's place in the list.
        if (m.id != static_cast<int>(m.moto))
            problems.push_back({kFile, p + "/id",
                                "must be " + std::to_string(static_cast<int>(m.moto)) +
                                    ", the save number of " + MotoName(m.moto)});
        if (!ids.insert(m.id).second) problems.push_back({kFile, p + "/id", "is used twice"});
        if (!listed.insert(m.moto).second)
            problems.push_back({kFile, p + "/moto", std::string(MotoName(m.moto)) + " is listed twice"});
        // Compares direct neighbours only, and equal values pass: 100, 300, 200, 250 reports just
        // the 200.
        if (i > 0 && m.cilindradas < models[i - 1].cilindradas)
            problems.push_back(
                {kFile, p,
                 "its displacement (" + std::to_string(m.cilindradas) +
                     " cc) is below the one before: the owned flags follow ascending displacement"});
        anyOwned = anyOwned || m.comprada;
    }
    // An empty list is exempt.
    if (!models.empty() && !anyOwned)
        problems.push_back(
            {kFile, "/motos", "a new game needs at least one model owned (\"comprada\": true)"});
}

std::string DealerCatalogue::CheckAll(const std::string& contentDir, ContentProblems& problems) {
    std::vector<Model> models;
    // An empty summary means nothing was loaded; otherwise the count comes back even when problems
    // were found.
    if (!Load(contentDir, models, problems)) return "";
    Check(models, problems);
    return std::to_string(models.size()) + " models for sale";
}

}  // namespace quirandel::content
