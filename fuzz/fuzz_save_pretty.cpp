// The indenting of `save show --pretty` on any text: it never crashes or recurses, and what it
// indents is the same JSON document as what it was given.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "save/SaveJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<std::string> pretty = Save::SaveJson::Pretty(text);
    if (!pretty) return 0;
    // Within the depth limit, so the recursive comparison below is safe.
    nlohmann::json given = nlohmann::json::parse(text, nullptr, false);
    nlohmann::json shown = nlohmann::json::parse(*pretty, nullptr, false);
    if (given.is_discarded() || shown.is_discarded() || given != shown) std::abort();
    return 0;
}
