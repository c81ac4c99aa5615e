/*
 * Finds the content folder from the executable's own path, trying installed places before those of
 * a source tree and the built-in path last.
 */
#include "app/DataLocation.h"

#include <system_error>

namespace quirandel::app {

namespace fs = std::filesystem;

// For /usr/bin/quirandel the first entry is /usr/share/quirandel; for /src/build/app/quirandel the
// second is /src/data.
std::vector<fs::path> DataLocation::Candidates(const fs::path& exe, const std::string& builtIn) {
    const fs::path bin = exe.parent_path();
    std::vector<fs::path> out = {bin.parent_path() / "share" / "quirandel"};
    // build/app/quirandel and build/quirandel both sit under a build folder in the checkout.
    for (const fs::path& up : {bin.parent_path().parent_path(), bin.parent_path()}) {
        out.push_back(up / "data");
        out.push_back(up / "content" / "data");
    }
    if (!builtIn.empty()) out.emplace_back(builtIn);
    return out;
}

std::string DataLocation::Find(const fs::path& exe, const std::string& builtIn) {
    for (const fs::path& dir : Candidates(exe, builtIn)) {
        // With an error code, a folder that is missing or unreadable just counts as no match and
        // the search goes on.
        std::error_code ec;
        if (fs::is_directory(dir / "motos", ec) || fs::is_directory(dir / "city", ec))
            return dir.lexically_normal().string();
    }
    return builtIn;
}

std::string DataLocation::Default() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return Find(ec ? fs::path() : exe, QUIRANDEL_CONTENT_DIR);
}

}  // namespace quirandel::app
