#pragma once
#include <string>
#include <vector>

#include "app/CanvasMapping.h"
#include "app/UiLayout.h"

struct ImFont;
struct ImDrawList;

namespace engine {
class Text;
}

namespace quirandel::app {

class PointerRouter;
struct TextRun;

// Draws the scene's widgets with Dear ImGui's draw lists: images (with fill), texts in DejaVu
// Sans, toggles, sliders, buttons, text fields, colour pickers, clipped scroll lists.
class HudDrawer {
public:
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr float kFontPixels = 30.0f;

    // Glyph ranges: Latin-1, Latin Extended-A, punctuation 0x2010-0x2027 and the euro sign.
    static const unsigned short* GlyphRanges();

    // Loads the fonts into ImGui's atlas (call before the backend builds the font texture).
    bool LoadFonts(std::string& error);
    void Draw(const std::vector<UiNode>& nodes, const CanvasMapping& map, const PointerRouter& router,
              ImDrawList& dl);

    // The room a label takes on the reference canvas wrapped into `width` units, as drawn: its widest
    // line and the height of its lines (a word wider than the box makes a line wider than it).
    engine::Vector2 TextExtent(const engine::Text& text, float width) const;

    ImFont* regular() const { return regular_; }
    ImFont* bold() const { return bold_; }

private:
    void DrawNode(const UiNode& node, const CanvasMapping& map, const PointerRouter& router, ImDrawList& dl);
    void DrawRuns(const std::vector<TextRun>& runs, const engine::Rect& rect, int anchor,
                  const CanvasMapping& map, ImDrawList& dl);

    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
};

}  // namespace quirandel::app
