// controls.json on any text: it never crashes, always yields a mapping that drives something,
// and whatever it yields writes and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/InputBindings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    quirandel::app::InputBindings bindings = quirandel::app::InputBindings::FromJson(text, error);
    if (bindings.bindings.empty()) std::abort();
    const std::string json = bindings.ToJson();
    std::string again;
    quirandel::app::InputBindings back = quirandel::app::InputBindings::FromJson(json, again);
    if (!again.empty() || back.ToJson() != json) std::abort();
    return 0;
}
