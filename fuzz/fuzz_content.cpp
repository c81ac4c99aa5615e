// One content file replaced by any bytes, then the whole content check over the folder: it never
// crashes or hangs, and it never says all is well about a file that is not JSON. The first byte
// picks the file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ContentCommand.h"

namespace fs = std::filesystem;

namespace {

// A copy of the shipped content, made once.
const fs::path& Copy() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "quirandel-fuzz-content-XXXXXX").string();
        fs::path d = mkdtemp(pattern.data());
        fs::copy(QUIRANDEL_CONTENT_DIR, d, fs::copy_options::recursive);
        return d;
    }();
    return dir;
}

const std::vector<fs::path>& Files() {
    static const std::vector<fs::path> files = [] {
        std::vector<fs::path> found;
        for (auto& e : fs::recursive_directory_iterator(Copy())) {
            if (e.is_regular_file() && e.path().extension() == ".json")
                found.push_back(fs::relative(e.path(), Copy()));
        }
        std::sort(found.begin(), found.end());
        return found;
    }();
    return files;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || Files().empty()) return 0;
    const fs::path file = Copy() / Files()[data[0] % Files().size()];
    const std::string original = ReadAll(file);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data) + 1, static_cast<long>(size - 1));
    std::ostringstream out;
    int code = quirandel::app::RunContentCheck(Copy().string(), out);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
    const bool json = nlohmann::json::accept(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (!json && code == 0) std::abort();
    return 0;
}
