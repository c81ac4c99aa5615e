#pragma once
#include <string>
#include <vector>

namespace quirandel::content {

// One thing wrong with the content: the file (relative to the content folder), the JSON pointer
// inside it ("/postosDeGasolinas/1/position") and what is wrong.
struct ContentProblem {
    std::string file;
    std::string path;
    std::string message;

    // "city/places.json: /postosDeGasolinas/1/position: expected [x, z]"; with no file, the
    // message alone (a line from a loader that names the file itself).
    std::string ToString() const;
};

using ContentProblems = std::vector<ContentProblem>;

}  // namespace quirandel::content
