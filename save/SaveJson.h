#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "save/DadosSave.h"

namespace Save {

// The save record's JSON text: members named and ordered as the record's fields, compact, and
// float values written as the shortest text that reads back to the same 32-bit value.
// The reader is lenient: absent members keep their defaults, unknown members are ignored, any
// JSON number fills any numeric field, and a member of the wrong type counts as absent.
class SaveJson {
public:
    static std::string Write(const DadosSave& record);
    static std::string WritePretty(const DadosSave& record);

    // The record of `text`. An empty text holds no record (nullopt with an empty `error`); text
    // that is not JSON or not a JSON object gives nullopt and says why in `error`.
    static std::optional<DadosSave> Read(std::string_view text, std::string* error = nullptr);
};

}  // namespace Save
