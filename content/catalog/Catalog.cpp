/*
 * Lists the content catalogues with the check that reads each of them, so a caller can walk one
 * table instead of knowing the loaders. The four local functions adapt loaders of differing shapes
 * to the table's one function signature; the other entries point straight at a CheckAll of their
 * catalogue. Problems are added to the caller's list, and the returned text is a summary, empty
 * where there is nothing to count.
 */
#include "content/catalog/Catalog.h"

#include <utility>

#include "content/audio/ExhaustVoiceCatalogue.h"
#include "content/bike/MotoModel.h"
#include "content/bike/PartCatalogue.h"
#include "content/city/CityBuilder.h"
#include "content/city/CityCheck.h"
#include "content/dealer/DealerCatalogue.h"
#include "content/places/CounterCatalogue.h"
#include "content/rider/RiderBodies.h"
#include "content/store/ClothingCatalogue.h"

namespace quirandel::content {

namespace {

std::string CheckMotos(const std::string& contentDir, ContentProblems& problems) {
    CheckMotoModels(contentDir, problems);
    return "";
}

std::string CheckCity(const std::string& contentDir, ContentProblems& problems) {
    // Loading comes first and notes its own read problems; the check then works on whatever data
    // came back, so its findings follow them in the list.
    CityData data = LoadCityData(contentDir, &problems);
    for (ContentProblem& p : CityCheck::Check(data)) problems.push_back(std::move(p));
    return std::to_string(data.layout.streets.size()) + " streets, " + std::to_string(data.waypoints.size()) +
           " waypoints";
}

std::string CheckRiders(const std::string& contentDir, ContentProblems& problems) {
    CheckRiderBodies(LoadRiderBodies(contentDir, problems), problems);
    return "";
}

std::string CheckParts(const std::string& contentDir, ContentProblems& problems) {
    for (ContentProblem& p : CheckPartCatalogues(contentDir)) problems.push_back(std::move(p));
    return "";
}

}  // namespace

const std::vector<Catalog>& Catalogs() {
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const std::vector<Catalog> catalogs = {
        {"motos", "motos/", CheckMotos},
        {"city", "city/", CheckCity},
        {"riders", "riders/", CheckRiders},
        {"catalogues", "catalogues/", CheckParts},
        {"exhausts", ExhaustVoiceCatalogue::kFile, ExhaustVoiceCatalogue::CheckAll},
        {"counters", CounterCatalogue::kFile, CounterCatalogue::CheckAll},
        {"dealer", DealerCatalogue::kFile, DealerCatalogue::CheckAll},
        {"roupas", ClothingCatalogue::kFolder, ClothingCatalogue::CheckAll},
    };
    return catalogs;
}

}  // namespace quirandel::content
