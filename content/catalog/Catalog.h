#pragma once
#include <string>
#include <vector>

#include "content/catalog/ContentProblem.h"

namespace quirandel::content {

// One catalogue of the content folder (the motorcycle models, the city, ...): the part of the folder
// its data files live in and the check that reads them field by field. A new catalogue is a data
// file (or folder) under data/, a reader built on JsonReader, and one line in Catalogs().
struct Catalog {
    const char* name;    // for messages: "motos"
    const char* folder;  // its part of the content folder: a folder with the slash ("motos/") or a file
    // Appends every problem of the catalogue in `contentDir`, each with its file and path; returns
    // a short summary for the all-is-well line ("" for none).
    std::string (*check)(const std::string& contentDir, ContentProblems& problems);
};

// Every catalogue the content check reads, in the order it reports them. JSON files outside their
// folders are only checked to parse.
const std::vector<Catalog>& Catalogs();

}  // namespace quirandel::content
