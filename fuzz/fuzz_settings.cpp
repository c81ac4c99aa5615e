// settings.json on any bytes: loading never crashes, reading any key gives a value, and a store
// that loaded the text can write itself back (a deeply nested text would overflow the stack).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/SettingsStore.h"

namespace {

std::filesystem::path Dir() {
    static const std::filesystem::path dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quirandel-fuzz-settings-XXXXXX").string();
        return std::filesystem::path(mkdtemp(pattern.data()));
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = Dir() / engine::SettingsStore::kFileName;
    for (auto& e : std::filesystem::directory_iterator(Dir())) std::filesystem::remove_all(e.path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));

    engine::SettingsStore peek(file, engine::FileLayer::System(), engine::SettingsStore::Access::ReadOnly);
    for (const char* key : {"IsFirstTime", "SavePassphrase", "", "a"}) {
        (void)peek.GetInt(key);
        (void)peek.GetFloat(key);
        (void)peek.GetString(key);
    }
    engine::SettingsStore store(file);
    store.SetInt("IsFirstTime", 0);
    engine::SettingsStore again(file);
    if (again.GetInt("IsFirstTime", 7) != 0) std::abort();
    return 0;
}
