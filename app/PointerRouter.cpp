/*
 * Routes pointer input to the widgets under it. Press hit-tests the layout and stores what it
 * found in presses_ under the pointer's id; Move and Release then work from that stored hit, so a
 * widget keeps its pointer even when the pointer leaves it. Stored widget pointers are paired with
 * lifetime tokens, and Forget has to run before they are used again. The caller passes the current
 * layout nodes to each call that needs a widget's rectangle.
 */
#include "app/PointerRouter.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace quirandel::app {

namespace {

// Null when the object has no node in this layout; the callers then leave the widget as it is.
const UiNode* NodeOf(const std::vector<UiNode>& nodes, const engine::Object* obj) {
    for (const UiNode& n : nodes)
        if (n.object == obj) return &n;
    return nullptr;
}

float Distance(engine::Vector2 a, engine::Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// Clears only the pointers, so the press itself stays and its pointer remains captured until it is
// released.
void PointerRouter::Forget(Press_& p) {
    if (p.widgetLife.expired()) p.hit.widget = nullptr;
    if (p.scrollLife.expired()) p.hit.scroll = nullptr;
    if (p.pickerLife.expired()) p.hit.picker = nullptr;
}

void PointerRouter::Focus(engine::InputField* field) {
    engine::InputField* current = focusedField();
    // Pressing the field that already has the focus must not end its edit.
    if (current == field) return;
    if (current && !current->destroyed()) {
        current->SetFocused(false);
        current->EndEdit();
    }
    focused_ = field;
    focusedLife_ = field ? field->lifetime() : std::weak_ptr<void>();
    if (focused_) focused_->SetFocused(true);
}

bool PointerRouter::Press(int pointer, engine::Vector2 at, const std::vector<UiNode>& nodes) {
    UiHit hit = UiLayout::HitTest(nodes, at);
    // Runs before the blocked test, so a press on empty space also takes the focus from a text
    // field and ends its edit.
    Focus(dynamic_cast<engine::InputField*>(hit.widget));
    if (!hit.blocked) return false;
    Press_ press{hit, at, at, false, {}, {}, {}};
    if (hit.widget) press.widgetLife = hit.widget->lifetime();
    if (hit.scroll) press.scrollLife = hit.scroll->lifetime();
    if (hit.picker) press.pickerLife = hit.picker->lifetime();
    presses_[pointer] = press;
    if (hit.widget) hit.widget->PointerDown();
    // A slider jumps to the pressed point at once, without waiting for a move.
    if (dynamic_cast<engine::Slider*>(hit.widget)) DragSlider(presses_[pointer], at, nodes);
    if (hit.picker) PickColor(*hit.picker, at, nodes);
    return true;
}

bool PointerRouter::Move(int pointer, engine::Vector2 at, const std::vector<UiNode>& nodes) {
    auto it = presses_.find(pointer);
    if (it == presses_.end()) return false;
    Press_& p = it->second;
    Forget(p);
    const bool isSlider = dynamic_cast<engine::Slider*>(p.hit.widget) != nullptr;
    if (p.hit.picker) {
        PickColor(*p.hit.picker, at, nodes);
    } else if (isSlider && p.hit.widget->pressed()) {
        DragSlider(p, at, nodes);
    } else if (p.hit.scroll && (p.scrolling || Distance(at, p.start) > kDragToScroll)) {
        if (!p.scrolling && p.hit.widget) p.hit.widget->PointerUp();  // a drag is not a click
        p.scrolling = true;
        ScrollBy(*p.hit.scroll, {at.x - p.last.x, at.y - p.last.y}, nodes);
    }
    p.last = at;
    return true;
}

bool PointerRouter::Release(int pointer, engine::Vector2 at, const std::vector<UiNode>& nodes) {
    auto it = presses_.find(pointer);
    if (it == presses_.end()) return false;
    // Copied and erased before any widget is called, so the pointer is already free when a click
    // handler runs and the handler cannot invalidate the press in use here.
    Press_ p = it->second;
    presses_.erase(it);
    Forget(p);
    engine::Selectable* w = p.hit.widget;
    if (!w || p.scrolling || w->destroyed()) return true;
    // Read before PointerUp, which ends the pressed state.
    const bool wasPressed = w->pressed();
    w->PointerUp();
    // A click needs the release over the widget that was pressed.
    if (!wasPressed || UiLayout::HitTest(nodes, at).widget != w) return true;
    if (auto* b = dynamic_cast<engine::Button*>(w)) b->Click();
    else if (auto* t = dynamic_cast<engine::Toggle*>(w)) t->Click();
    return true;
}

void PointerRouter::Wheel(engine::Vector2 at, float steps, const std::vector<UiNode>& nodes) {
    UiHit hit = UiLayout::HitTest(nodes, at);
    if (hit.scroll) ScrollBy(*hit.scroll, {0, -steps * 40.0f}, nodes);
}

// Sends no clicks and leaves the text focus where it is.
void PointerRouter::ReleaseAll() {
    for (auto& [id, p] : presses_) {
        Forget(p);
        if (p.hit.widget && !p.hit.widget->destroyed()) p.hit.widget->PointerUp();
    }
    presses_.clear();
}

void PointerRouter::DragSlider(const Press_& p, engine::Vector2 at, const std::vector<UiNode>& nodes) {
    // The cast is unchecked: callers must already know that the held widget is a slider.
    auto* slider = static_cast<engine::Slider*>(p.hit.widget);
    const UiNode* node = NodeOf(nodes, &slider->gameObject());
    // An empty rectangle would divide by zero below, so the value stays unchanged.
    if (!node || node->rect.width <= 0 || node->rect.height <= 0) return;
    const engine::Rect& r = node->rect;
    float t = 0;
    switch (slider->direction) {
        // With r.x 100, width 200 and at.x 150 this gives 0.25, and RightToLeft gives 0.75.
        case engine::Slider::Direction::LeftToRight: t = (at.x - r.x) / r.width; break;
        case engine::Slider::Direction::RightToLeft: t = 1 - (at.x - r.x) / r.width; break;
        case engine::Slider::Direction::BottomToTop: t = (at.y - r.y) / r.height; break;
        case engine::Slider::Direction::TopToBottom: t = 1 - (at.y - r.y) / r.height; break;
    }
    slider->SetNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

engine::Color PointerRouter::PickerColorAt(const engine::Rect& r, engine::Vector2 at) {
    // Hue runs left to right; the upper half fades to white, the lower half to black.
    float u = std::clamp((at.x - r.x) / std::max(r.width, 1.0f), 0.0f, 1.0f);
    float v = std::clamp((at.y - r.y) / std::max(r.height, 1.0f), 0.0f, 1.0f);
    float h = u * 6.0f;
    // At the right edge h is 6, past the last sector; the cap gives sector 5 with f = 1, which is
    // the same red as at the left edge.
    int sector = std::min(5, static_cast<int>(h));
    float f = h - static_cast<float>(sector);
    float rgb[6][3] = {{1, f, 0}, {1 - f, 1, 0}, {0, 1, f}, {0, 1 - f, 1}, {f, 0, 1}, {1, 0, 1 - f}};
    engine::Color c{rgb[sector][0], rgb[sector][1], rgb[sector][2], 1};
    if (v > 0.5f) {
        // The blend stops at 85 percent, so even the top edge keeps some hue; v = 0.75 gives
        // 0.425.
        float w = (v - 0.5f) * 2.0f * 0.85f;
        c = engine::Color::Lerp(c, engine::Color::white(), w);
    } else {
        float k = (0.5f - v) * 2.0f * 0.85f;
        c = engine::Color::Lerp(c, engine::Color::black(), k);
    }
    c.a = 1;
    return c;
}

void PointerRouter::PickColor(engine::ColorPicker& picker, engine::Vector2 at,
                              const std::vector<UiNode>& nodes) {
    const UiNode* node = NodeOf(nodes, &picker.gameObject());
    // A drag past the edge holds the edge colour, because PickerColorAt clamps the point.
    if (node) picker.SetCurrentColor(PickerColorAt(node->rect, at));
}

void PointerRouter::ScrollBy(engine::ScrollRect& scroll, engine::Vector2 delta,
                             const std::vector<UiNode>& nodes) {
    if (!scroll.content) return;
    const UiNode* view = NodeOf(nodes, &scroll.gameObject());
    if (!view) return;
    engine::Rect content = scroll.content->ScreenRect();
    engine::Vector2 pos = scroll.normalizedPosition();
    // Dragging the list up (positive y) shows what lies further down: the position falls.
    float overflowY = content.height - view->rect.height;
    float overflowX = content.width - view->rect.width;
    // Content 600 high in a view of 400 overflows by 200, so a drag of 20 moves the position by
    // 0.1. Content that fits has nothing to scroll and would give a zero or negative divisor.
    if (scroll.vertical && overflowY > 0) pos.y -= delta.y / overflowY;
    if (scroll.horizontal && overflowX > 0) pos.x -= delta.x / overflowX;
    scroll.SetNormalizedPosition(pos);
}

}  // namespace quirandel::app
