/*
 * Joins file, path and message with ": ", leaving out the path when it is empty.
 */
#include "content/city/ContentProblem.h"

namespace quirandel::content {

std::string ContentProblem::ToString() const {
    std::string out = file;
    if (!path.empty()) out += ": " + path;
    return out + ": " + message;
}

}  // namespace quirandel::content
