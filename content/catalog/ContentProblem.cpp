#include "content/catalog/ContentProblem.h"

namespace quirandel::content {

std::string ContentProblem::ToString() const {
    if (file.empty()) return message;  // a line that names its own file
    std::string out = file;
    if (!path.empty()) out += ": " + path;
    return out + ": " + message;
}

}  // namespace quirandel::content
