#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace quirandel::app {

// A piece of a label drawn in one style.
struct TextRun {
    std::string text;  // UTF-8, may hold line breaks
    engine::Color color;
    float size = 14;
    bool bold = false;
    bool italic = false;
};

// Splits a label into runs by its <b>, <i>, <color=#rrggbb[aa]> and <size=n> tags. Anything that
// is not one of these tags is kept as text, so a stray '<' shows as typed.
class RichText {
public:
    static std::vector<TextRun> Parse(const std::string& text, engine::Color color, float size, bool bold,
                                      bool rich);
};

}  // namespace quirandel::app
