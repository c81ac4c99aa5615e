/*
 * Paints laid-out widgets into an ImGui draw list. Draw takes the nodes in order, so later ones
 * cover earlier ones, clips each and passes it to DrawNode, which converts its box to window
 * pixels and stacks picture, control, highlight and label. Drawing and TextExtent share Wrap, so
 * labels are measured by the rules they are drawn with. LoadFonts has to run before either,
 * because wrapping measures words with its fonts. Node rectangles are in canvas units with y
 * pointing up, while window y points down.
 */
#include "app/HudDrawer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/PointerRouter.h"
#include "app/RichText.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace quirandel::app {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Rounds each channel to the nearest byte, so 0.5 gives 127.5 + 0.5 = 128. Clamping comes first
// because a value above 1 would spill into the neighbouring channel of the packed colour.
ImU32 Col(engine::Color c, float alpha = 1.0f) {
    auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a * alpha));
}
ImVec2 V(engine::Vector2 v) { return {v.x, v.y}; }

void Pie(ImDrawList& dl, ImVec2 c, float radius, float from, float sweep, ImU32 col) {
    // Convex pieces of at most a quarter turn each.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2))));
    // PathFillConvex needs a convex shape, and a pie wider than half a turn is not one. A sweep of
    // 216 degrees gives ceil(2.4) = 3 pieces of 72 degrees. Filling also empties the path, so each
    // piece starts again from the centre.
    for (int i = 0; i < pieces; ++i) {
        float a0 = from + sweep * static_cast<float>(i) / static_cast<float>(pieces);
        float a1 = from + sweep * static_cast<float>(i + 1) / static_cast<float>(pieces);
        dl.PathLineTo(c);
        dl.PathArcTo(c, radius, a0, a1, 12);
        dl.PathFillConvex(col);
    }
}

void DrawImage(const engine::Image& img, ImVec2 a, ImVec2 b, ImDrawList& dl) {
    ImU32 col = Col(img.color);
    float rounding = img.sprite.empty() ? 0.0f : std::min(b.x - a.x, b.y - a.y) * 0.15f;
    if (img.type != engine::Image::Type::Filled) {
        dl.AddRectFilled(a, b, col, rounding);
        return;
    }
    float f = img.fillAmount();
    if (f <= 0) return;
    switch (img.fillMethod) {
        case engine::Image::FillMethod::Horizontal:
            // Only the edge opposite the origin moves. With origin Right, a box from x 100 to 200
            // at f = 0.3 is drawn from 170 to 200.
            if (img.fillOrigin == engine::Image::Right) a.x = b.x - (b.x - a.x) * f;
            else b.x = a.x + (b.x - a.x) * f;
            dl.AddRectFilled(a, b, col, rounding);
            break;
        case engine::Image::FillMethod::Vertical:
            if (img.fillOrigin == engine::Image::Top) b.y = a.y + (b.y - a.y) * f;
            else a.y = b.y - (b.y - a.y) * f;
            dl.AddRectFilled(a, b, col, rounding);
            break;
        case engine::Image::FillMethod::Radial360: {
            // Screen angles grow clockwise (y points down): bottom, right, top, left origins.
            const float starts[4] = {kPi / 2, 0, -kPi / 2, kPi};
            float from = starts[std::clamp(img.fillOrigin, 0, 3)];
            float sweep = 2 * kPi * f * (img.fillClockwise ? -1.0f : 1.0f);
            ImVec2 c{(a.x + b.x) / 2, (a.y + b.y) / 2};
            dl.PushClipRect(a, b, true);
            // Half the diagonal reaches the corners, 50 pixels for a 60 by 80 box, and the clip
            // rectangle cuts the disc back to the box.
            Pie(dl, c, std::hypot(b.x - a.x, b.y - a.y) / 2, from, sweep, col);
            dl.PopClipRect();
            break;
        }
    }
}

// The nearest widget at or above `obj` that is turned about its pivot: its pivot in window pixels
// and its turn in radians (counter-clockwise on screen). False when nothing above is turned.
bool TurnAbove(const engine::Object& obj, const CanvasMapping& map, ImVec2& pivot, float& radians,
               bool& self) {
    self = true;
    // The climb stops at the first turned widget, so turns further up are not added, and a parent
    // without a RectTransform ends it. On a false return, pivot and radians keep their old values.
    for (const engine::Transform* t = &obj.transform(); t; t = t->parent(), self = false) {
        const auto* rt = t->gameObject().GetComponent<engine::RectTransform>();
        if (!rt) return false;
        const float deg = rt->zRotation();
        if (deg == 0.0f) continue;
        const engine::Rect r = rt->ScreenRect();
        pivot = V(map.ToWindow({r.x + r.width * rt->pivot.x, r.y + r.height * rt->pivot.y}));
        radians = deg * kPi / 180.0f;
        return true;
    }
    return false;
}

// `p` turned about `c` by `radians`, counter-clockwise on screen (window y points down).
ImVec2 Turn(ImVec2 p, ImVec2 c, float radians) {
    const float dx = p.x - c.x, dy = p.y - c.y, cs = std::cos(radians), sn = std::sin(radians);
    // The signs suit y pointing down: a point 10 pixels right of c, turned by pi/2, lands 10
    // pixels above it.
    return {c.x + dx * cs + dy * sn, c.y - dx * sn + dy * cs};
}

// A picture named "wedges:N": a disc of N coloured wedges, the first centred at the top and the
// others following clockwise, all turned with the widget.
bool DrawWedges(const engine::Image& img, ImVec2 a, ImVec2 b, float radians, ImDrawList& dl) {
    if (img.sprite.rfind("wedges:", 0) != 0) return false;
    const int n = std::clamp(std::atoi(img.sprite.c_str() + 7), 2, 64);
    static const ImU32 palette[4] = {IM_COL32(220, 60, 60, 255), IM_COL32(250, 200, 40, 255),
                                     IM_COL32(60, 150, 230, 255), IM_COL32(70, 190, 90, 255)};
    const ImVec2 c{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const float radius = std::min(b.x - a.x, b.y - a.y) / 2, step = 2 * kPi / static_cast<float>(n);
    for (int k = 0; k < n; ++k) {
        // Screen angles grow clockwise, so the counter-clockwise turn is subtracted. With n = 4
        // and no turn, wedge 0 is centred at -90 degrees (top) and wedge 1 at 0 (right).
        const float mid = -kPi / 2 + step * static_cast<float>(k) - radians;
        Pie(dl, c, radius, mid - step / 2, step, palette[k % 4]);
    }
    dl.AddCircle(c, radius, IM_COL32(30, 30, 30, 255), 0, 3.0f);
    return true;
}

}  // namespace

const unsigned short* HudDrawer::GlyphRanges() {
    // Inclusive pairs ended by 0. The array is static because ImGui keeps the pointer until the
    // atlas is built. The bullet of masked fields, U+2022, needs the 0x2010-0x2027 pair.
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x2027, 0x20AC, 0x20AC, 0};
    return ranges;
}

bool HudDrawer::LoadFonts(std::string& error) {
    ImGuiIO& io = ImGui::GetIO();
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    regular_ = io.Fonts->AddFontFromFileTTF(kFontPath, kFontPixels, &cfg, GlyphRanges());
    // Without the regular font the built-in one serves both styles, and the caller gets false plus
    // a reason. A missing bold file alone is no failure: regular takes its place.
    if (!regular_) {
        error = std::string("cannot read the font ") + kFontPath;
        regular_ = io.Fonts->AddFontDefault();
        bold_ = regular_;
        return false;
    }
    bold_ = io.Fonts->AddFontFromFileTTF(kBoldFontPath, kFontPixels, &cfg, GlyphRanges());
    if (!bold_) bold_ = regular_;
    return true;
}

namespace {

struct Piece {
    // Points into the caller's run list, which therefore has to outlive the lines.
    const TextRun* run;
    std::string text;
    float width;
};
struct Line {
    std::vector<Piece> pieces;
    float width = 0, height = 0;
};

// Words placed greedily into lines `maxWidth` pixels wide; each piece keeps its run's style.
std::vector<Line> Wrap(const std::vector<TextRun>& runs, float maxWidth, float scale, ImFont* regular,
                       ImFont* bold) {
    std::vector<Line> lines(1);
    for (const TextRun& run : runs) {
        ImFont* font = run.bold ? bold : regular;
        const float px = run.size * scale;
        size_t i = 0;
        // The extra pass at i == size gives the last line its height: after a closing newline, the
        // empty word found there makes the new line as tall as the run. An empty run gets its
        // height the same way.
        while (i <= run.text.size()) {
            size_t end = run.text.find_first_of(" \n", i);
            if (end == std::string::npos) end = run.text.size();
            std::string word = run.text.substr(i, end - i);
            bool space = end < run.text.size() && run.text[end] == ' ';
            if (space) word += ' ';
            float w = font->CalcTextSizeA(px, FLT_MAX, 0, word.c_str()).x;
            Line& line = lines.back();
            // A space belongs to the word before it and counts towards the width. The half pixel
            // absorbs rounding. A word too wide for the box stays on an empty line, since moving
            // it would only leave a blank line above.
            if (line.width + w > maxWidth + 0.5f && !line.pieces.empty()) lines.emplace_back();
            // Fetched again because emplace_back may have moved the lines in memory.
            Line& target = lines.back();
            if (!word.empty()) target.pieces.push_back({&run, word, w});
            target.width += w;
            target.height = std::max(target.height, px * 1.15f);
            if (end < run.text.size() && run.text[end] == '\n') lines.emplace_back();
            i = end + 1;
        }
    }
    // With no runs there is still one line, and it takes the height of 14-unit text: 16.1 pixels
    // at scale 1.
    for (Line& l : lines)
        if (l.height == 0) l.height = (runs.empty() ? 14.0f : runs.front().size) * scale * 1.15f;
    return lines;
}

}  // namespace

engine::Vector2 HudDrawer::TextExtent(const engine::Text& text, float width) const {
    const std::vector<TextRun> runs =
        RichText::Parse(text.text, text.color, static_cast<float>(text.fontSize), text.bold, text.richText);
    engine::Vector2 extent{};
    // Scale 1 makes the widths and heights come out in canvas units.
    for (const Line& l : Wrap(runs, width, 1.0f, regular_, bold_)) {
        // A trailing space takes no room on screen.
        float w = l.width;
        if (!l.pieces.empty() && l.pieces.back().text.ends_with(' ')) {
            const Piece& last = l.pieces.back();
            ImFont* font = last.run->bold ? bold_ : regular_;
            w -= font->CalcTextSizeA(last.run->size, FLT_MAX, 0, " ").x;
        }
        extent.x = std::max(extent.x, w);
        extent.y += l.height;
    }
    return extent;
}

void HudDrawer::DrawRuns(const std::vector<TextRun>& runs, const engine::Rect& rect, int anchor,
                         const CanvasMapping& map, ImDrawList& dl) {
    const float maxWidth = rect.width * map.scale;
    std::vector<Line> lines = Wrap(runs, maxWidth, map.scale, regular_, bold_);
    engine::Vector2 tl, br;
    map.ToWindow(rect, tl, br);
    float total = 0;
    for (const Line& l : lines) total += l.height;
    // The anchor counts row by row from the top left, 0 to 8: 5 gives row 1, column 2, the middle
    // right. Text taller than its box spills equally at both ends when centred and past the top
    // when bottom-aligned.
    const int column = anchor % 3, row = anchor / 3;
    float y = row == 0 ? tl.y : (row == 1 ? (tl.y + br.y - total) / 2 : br.y - total);
    for (const Line& l : lines) {
        float x = column == 0 ? tl.x : (column == 1 ? (tl.x + br.x - l.width) / 2 : br.x - l.width);
        for (const Piece& p : l.pieces) {
            ImFont* font = p.run->bold ? bold_ : regular_;
            const float px = p.run->size * map.scale;
            dl.AddText(font, px, ImVec2(x, y + l.height - px * 1.15f), Col(p.run->color), p.text.c_str());
            x += p.width;
        }
        y += l.height;
    }
}

void HudDrawer::DrawNode(const UiNode& node, const CanvasMapping& map, const PointerRouter& router,
                         ImDrawList& dl) {
    engine::Object& obj = *node.object;
    if (!obj.activeInHierarchy()) return;
    engine::Vector2 tl, br;
    map.ToWindow(node.rect, tl, br);
    ImVec2 a = V(tl), b = V(br);

    // A turned widget turns its own picture and carries its children round its pivot (their own
    // pictures and texts stay upright).
    ImVec2 pivot;
    float radians = 0.0f;
    bool self = false;
    const bool turned = TurnAbove(obj, map, pivot, radians, self);
    engine::Rect rect = node.rect;
    if (turned && !self) {
        // The box follows its centre without turning. With the pivot at (100,100), a centre at
        // (150,100) and 90 degrees, the centre goes to (100,50); at scale 2, rect then moves by
        // -25 in x and +25 in y. The label is drawn from rect, so it has to move too.
        const ImVec2 c{(a.x + b.x) / 2, (a.y + b.y) / 2}, moved = Turn(c, pivot, radians);
        a = {a.x + moved.x - c.x, a.y + moved.y - c.y};
        b = {b.x + moved.x - c.x, b.y + moved.y - c.y};
        rect.x += (moved.x - c.x) / map.scale;
        rect.y -= (moved.y - c.y) / map.scale;
    }
    if (auto* img = obj.GetComponent<engine::Image>(); img && img->isActiveAndEnabled()) {
        // DrawWedges paints as part of the test, so its branch is empty. Under a turned parent it
        // gets 0, because the box has already been moved and the picture stays upright.
        if (DrawWedges(*img, a, b, turned && self ? radians : 0.0f, dl)) {
        } else if (turned && self && img->type != engine::Image::Type::Filled) {
            dl.AddQuadFilled(Turn(a, pivot, radians), Turn({b.x, a.y}, pivot, radians),
                             Turn(b, pivot, radians), Turn({a.x, b.y}, pivot, radians), Col(img->color));
        } else {
            DrawImage(*img, a, b, dl);
        }
    }

    auto* selectable = obj.GetComponent<engine::Selectable>();
    // Slider, switch, text field and highlights need an active Selectable; picture, picker and
    // label check their own component instead.
    const bool live = selectable && selectable->isActiveAndEnabled();
    if (auto* slider = obj.GetComponent<engine::Slider>(); slider && live) {
        float t = slider->normalizedValue();
        bool horizontal = slider->direction == engine::Slider::Direction::LeftToRight ||
                          slider->direction == engine::Slider::Direction::RightToLeft;
        ImVec2 c{(a.x + b.x) / 2, (a.y + b.y) / 2};
        float thick = std::max(4.0f, (horizontal ? b.y - a.y : b.x - a.x) * 0.25f);
        ImVec2 ta = horizontal ? ImVec2(a.x, c.y - thick / 2) : ImVec2(c.x - thick / 2, a.y);
        ImVec2 tb = horizontal ? ImVec2(b.x, c.y + thick / 2) : ImVec2(c.x + thick / 2, b.y);
        dl.AddRectFilled(ta, tb, IM_COL32(40, 40, 48, 200), thick / 2);
        bool reversed = slider->direction == engine::Slider::Direction::RightToLeft ||
                        slider->direction == engine::Slider::Direction::BottomToTop;
        // Measured from the left or top edge: at t = 0.25, a bottom-to-top slider has its handle
        // 0.75 of the way down.
        float along = reversed ? 1 - t : t;
        ImVec2 handle =
            horizontal ? ImVec2(a.x + (b.x - a.x) * along, c.y) : ImVec2(c.x, a.y + (b.y - a.y) * along);
        ImVec2 fb = horizontal ? ImVec2(handle.x, tb.y) : ImVec2(tb.x, handle.y);
        if (horizontal ? !reversed : reversed)
            dl.AddRectFilled(ta, fb, IM_COL32(80, 170, 255, 230), thick / 2);
        dl.AddCircleFilled(handle, thick * 1.4f,
                           slider->pressed() ? IM_COL32(255, 255, 255, 255) : IM_COL32(220, 220, 230, 255));
    }
    if (auto* toggle = obj.GetComponent<engine::Toggle>(); toggle && live) {
        // The switch's state: a lamp in the corner and, when on, a lit frame, clear of the label.
        float r = std::max(3.0f, std::min(b.y - a.y, b.x - a.x) * 0.09f);
        ImVec2 lamp{a.x + r * 2.0f, a.y + r * 2.0f};
        if (toggle->isOn()) {
            dl.AddRect(a, b, IM_COL32(90, 230, 120, 255), 6, 0, std::max(2.0f, r * 0.6f));
            dl.AddCircleFilled(lamp, r, IM_COL32(90, 230, 120, 255));
        } else {
            dl.AddCircleFilled(lamp, r, IM_COL32(20, 20, 24, 230));
            dl.AddCircle(lamp, r, IM_COL32(200, 200, 210, 255), 0, 1.5f);
        }
    }
    if (auto* field = obj.GetComponent<engine::InputField>(); field && live) {
        dl.AddRectFilled(a, b, IM_COL32(250, 250, 250, 235), 4);
        bool focused = router.focusedField() == field;
        dl.AddRect(a, b, focused ? IM_COL32(60, 140, 255, 255) : IM_COL32(120, 120, 130, 255), 4, 0, 2);
        bool empty = field->text().empty();
        std::string shown = empty ? field->placeholder : field->text();
        if (!empty && field->masked) {
            // One bullet per UTF-8 character: the continuation bytes are not counted.
            size_t chars = 0;
            for (unsigned char ch : field->text()) chars += (ch & 0xC0) != 0x80;
            shown.clear();
            for (size_t i = 0; i < chars; ++i) shown += "\u2022";
        }
        // Added after masking, or the caret would be counted as a bullet. It shows for half a
        // second and hides for the next half.
        if (focused && (static_cast<int>(ImGui::GetTime() * 2) % 2 == 0)) shown += "|";
        engine::Color color = empty ? engine::Color{0.5f, 0.5f, 0.5f, 1} : engine::Color{0.1f, 0.1f, 0.1f, 1};
        engine::Rect inner{node.rect.x + 8, node.rect.y, node.rect.width - 16, node.rect.height};
        DrawRuns(RichText::Parse(shown, color, std::min(28.0f, node.rect.height * 0.55f), false, false),
                 inner, 3, map, dl);
    }
    if (auto* picker = obj.GetComponent<engine::ColorPicker>(); picker && picker->isActiveAndEnabled()) {
        // The same field PointerRouter reads colours from, in small cells.
        const int cols = 36, rows = 12;
        for (int i = 0; i < cols; ++i)
            for (int j = 0; j < rows; ++j) {
                // Each cell takes the colour at its centre. Row 0 is the lowest, because canvas y
                // grows upwards; the window corners below are counted up from b.y to match.
                engine::Vector2 at{node.rect.x + node.rect.width * (static_cast<float>(i) + 0.5f) / cols,
                                   node.rect.y + node.rect.height * (static_cast<float>(j) + 0.5f) / rows};
                ImVec2 ca{a.x + (b.x - a.x) * static_cast<float>(i) / cols,
                          b.y - (b.y - a.y) * static_cast<float>(j + 1) / rows};
                ImVec2 cb{a.x + (b.x - a.x) * static_cast<float>(i + 1) / cols,
                          b.y - (b.y - a.y) * static_cast<float>(j) / rows};
                dl.AddRectFilled(ca, cb, Col(PointerRouter::PickerColorAt(node.rect, at)));
            }
        dl.AddRect(a, b, Col(picker->CurrentColor()), 0, 0, 4);
    }
    if (selectable && live) {
        // Pressed and hovered widgets light up, so the player sees what the pointer does.
        if (selectable->pressed()) dl.AddRectFilled(a, b, IM_COL32(255, 255, 255, 60), 6);
        else if (selectable->IsInteractable() && ImGui::IsMouseHoveringRect(a, b, false))
            dl.AddRectFilled(a, b, IM_COL32(255, 255, 255, 28), 6);
        if (!selectable->IsInteractable()) dl.AddRectFilled(a, b, IM_COL32(0, 0, 0, 90), 6);
    }
    // Drawn last so that the highlight and the dark veil stay beneath the label.
    if (auto* text = obj.GetComponent<engine::Text>();
        text && text->isActiveAndEnabled() && !text->text.empty())
        DrawRuns(RichText::Parse(text->text, text->color, static_cast<float>(text->fontSize), text->bold,
                                 text->richText),
                 rect, static_cast<int>(text->alignment), map, dl);
}

void HudDrawer::Draw(const std::vector<UiNode>& nodes, const CanvasMapping& map, const PointerRouter& router,
                     ImDrawList& dl) {
    for (const UiNode& node : nodes) {
        // An empty clip lets nothing show. Otherwise the clip is intersected with the one already
        // in force, and it is popped here because DrawNode returns early for inactive objects.
        if (node.clip.width <= 0 || node.clip.height <= 0) continue;
        engine::Vector2 ctl, cbr;
        map.ToWindow(node.clip, ctl, cbr);
        dl.PushClipRect(V(ctl), V(cbr), true);
        DrawNode(node, map, router, dl);
        dl.PopClipRect();
    }
}

}  // namespace quirandel::app
