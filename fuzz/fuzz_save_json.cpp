// The save record's JSON reader on any text: it must never crash, and whatever it accepts must
// survive writing and reading again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "save/SaveJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<Save::DadosSave> record = Save::SaveJson::Read(text, &error);
    if (!record) return 0;
    const std::string written = Save::SaveJson::Write(*record);
    std::optional<Save::DadosSave> again = Save::SaveJson::Read(written);
    if (!again || Save::SaveJson::Write(*again) != written) std::abort();
    return 0;
}
