#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    // A save is a few kilobytes; a text beyond this is no record (and could not be enciphered).
    static constexpr size_t kMaxTextBytes = size_t{128} << 20;
    // Deeper than any record: `Pretty` refuses to indent past it.
    static constexpr size_t kMaxPrettyDepth = 64;

    // The record of `text`. An empty text holds no record (nullopt with an empty `error`); text
    // that is not JSON or not a JSON object gives nullopt and says why in `error`. `ignored`, when
    // given, gets one line ("/dadosPlayer/Nivel: why") for each member that was dropped or kept at
    // its default, and one for an object that holds no member of the record at all.
    // Linear in the size of the text, however many members it holds.
    static std::optional<DadosSave> Read(std::string_view text, std::string* error = nullptr,
                                         std::vector<std::string>* ignored = nullptr);

    // Any JSON text indented by two spaces, members and numbers exactly as written; nullopt and
    // the reason when it is not JSON or is nested deeper than kMaxPrettyDepth.
    static std::optional<std::string> Pretty(std::string_view text, std::string* error = nullptr);
};

}  // namespace Save
