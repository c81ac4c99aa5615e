#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace quirandel::app {

// Where the game's content data is when no --content is given: found from where the executable
// is, so the same binary plays from the build tree and once installed.
class DataLocation {
public:
    // The folders tried, in order, for an executable at `exe`: the installed share/quirandel next to
    // bin/, then the source tree's data folders above a build folder, then `builtIn` (the source
    // tree the binary was built from).
    static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& exe,
                                                         const std::string& builtIn);
    // The first candidate that holds content (a motos or city folder), or `builtIn` when none does.
    static std::string Find(const std::filesystem::path& exe, const std::string& builtIn);
    // For this process.
    static std::string Default();
};

}  // namespace quirandel::app
