/*
 * Flattens the shown canvases into one list in painting order and finds what a point on the screen
 * lands on. Collect rebuilds the list from the object tree, and HitTest reads it backwards, so
 * what is painted last is asked first. Both drawing and pressing rest on the rect and clip stored
 * in a node, so the list must be collected again once widgets or scroll positions change. Nodes
 * hold plain pointers and own nothing: a list must not outlive the objects in it.
 */
#include "app/UiLayout.h"

#include <algorithm>

#include "engine/loop/World.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace quirandel::app {

namespace {

// Rectangles that do not meet give a zero size, not a negative one: spans 0 to 10 and 20 to 30
// give x0 = 20, x1 = 10 and width 0.
engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

engine::Rect Shifted(engine::Rect r, engine::Vector2 by) {
    return {r.x + by.x, r.y + by.y, r.width, r.height};
}

// `parentRect` is the parent's ScreenRect (the canvas's for a parent without a RectTransform),
// handed down so no widget walks its chain of parents again.
void Walk(engine::Object& obj, engine::Rect parentRect, engine::Vector2 shift, engine::Rect clip,
          std::vector<UiNode>& out) {
    // Returning before the children are reached hides the whole branch under a switched-off
    // object.
    if (!obj.activeSelf()) return;
    auto* rt = obj.GetComponent<engine::RectTransform>();
    // A canvas, or an object without a RectTransform, takes the full canvas rectangle.
    const engine::Rect own = rt && !obj.GetComponent<engine::Canvas>() ? rt->RectIn(parentRect)
                                                                       : engine::RectTransform::CanvasRect();
    // `own` stays unshifted because the children are laid out from it; scrolling travels apart in
    // `shift`, so it is added once per node.
    engine::Rect rect = Shifted(own, shift);
    // Pushed before its children, so they are painted over it. A scroll view keeps its parent's
    // clip here; the narrower one applies to what is inside.
    out.push_back(UiNode{&obj, rect, clip});
    engine::Vector2 childShift = shift;
    engine::Rect childClip = clip;
    const engine::Object* content = nullptr;
    if (auto* scroll = obj.GetComponent<engine::ScrollRect>(); scroll && scroll->isActiveAndEnabled()) {
        childClip = Intersect(clip, rect);
        if (scroll->content) content = &scroll->content->gameObject();
    }
    for (engine::Transform* child : obj.transform().children()) {
        engine::Object& c = child->gameObject();
        if (c.destroyed()) continue;
        engine::Vector2 s = childShift;
        // The content moves and its siblings under the scroll view stay put. Shifts of nested
        // scroll views add up on the way down.
        if (&c == content) s = s + UiLayout::ScrollShift(*obj.GetComponent<engine::ScrollRect>());
        Walk(c, own, s, childClip, out);
    }
}

}  // namespace

engine::Vector2 UiLayout::ScrollShift(const engine::ScrollRect& scroll) {
    if (!scroll.content) return {};
    engine::Rect view = scroll.transform().gameObject().GetComponent<engine::RectTransform>()
                            ? scroll.gameObject().GetComponent<engine::RectTransform>()->ScreenRect()
                            : engine::RectTransform::CanvasRect();
    engine::Rect content = scroll.content->ScreenRect();
    engine::Vector2 pos = scroll.normalizedPosition();
    engine::Vector2 shift{};
    // At (0, 1) the list shows its top-left end; moving towards 0 on y reveals what lies below.
    if (scroll.vertical) {
        float overflow = std::max(0.0f, content.height - view.height);
        // With a view from 100 to 300 and content from 0 to 500, overflow is 300. Position 1 gives
        // 300 - 500 = -200, so the tops meet; position 0 gives 100, so the bottoms meet. Content
        // shorter than the view has no overflow and stays at the top.
        shift.y = (view.y + view.height - (content.y + content.height)) + overflow * (1.0f - pos.y);
    }
    if (scroll.horizontal) {
        float overflow = std::max(0.0f, content.width - view.width);
        shift.x = (view.x - content.x) - overflow * pos.x;
    }
    return shift;
}

void UiLayout::Collect(const engine::World& world, std::vector<UiNode>& out) {
    out.clear();
    std::vector<engine::Canvas*> canvases;
    for (engine::Canvas* canvas : world.ComponentsOfType<engine::Canvas>())
        if (canvas->isActiveAndEnabled()) canvases.push_back(canvas);
    // A canvas inside another one is drawn as part of it.
    std::erase_if(canvases, [](engine::Canvas* c) {
        // The climb starts at the parent, or each canvas would find itself and be dropped.
        for (engine::Transform* t = c->transform().parent(); t; t = t->parent())
            if (t->gameObject().GetComponent<engine::Canvas>()) return true;
        return false;
    });
    // Stable, so canvases of equal sortingOrder keep the order the world lists them in.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](engine::Canvas* a, engine::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    const engine::Rect whole = engine::RectTransform::CanvasRect();
    for (engine::Canvas* canvas : canvases) Walk(canvas->gameObject(), whole, {}, whole, out);
}

UiHit UiLayout::HitTest(const std::vector<UiNode>& nodes, engine::Vector2 point) {
    UiHit hit;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (!it->rect.Contains(point) || !it->clip.Contains(point)) continue;
        engine::Object& obj = *it->object;
        auto* graphic = obj.GetComponent<engine::Graphic>();
        auto* selectable = obj.GetComponent<engine::Selectable>();
        auto* picker = obj.GetComponent<engine::ColorPicker>();
        // A picker takes the press itself, so no widget or scroll view is looked for.
        if (picker && picker->isActiveAndEnabled()) {
            hit.blocked = true;
            hit.picker = picker;
            return hit;
        }
        bool catches = (graphic && graphic->isActiveAndEnabled() && graphic->raycastTarget) ||
                       (selectable && selectable->IsInteractable());
        // What does not catch the pointer lets the press fall through to the nodes painted below
        // it.
        if (!catches) continue;
        hit.blocked = true;
        // The press goes to the nearest handler above the object hit, as a label on a button
        // presses the button.
        for (engine::Transform* t = &obj.transform(); t; t = t->parent()) {
            engine::Object& o = t->gameObject();
            // Widget and scroll view are sought separately on one climb, so a press on a button in
            // a list yields both. The canvas itself is still examined before the climb stops.
            if (!hit.widget)
                if (auto* s = o.GetComponent<engine::Selectable>(); s && s->IsInteractable()) hit.widget = s;
            if (!hit.scroll)
                if (auto* s = o.GetComponent<engine::ScrollRect>(); s && s->isActiveAndEnabled())
                    hit.scroll = s;
            if (o.GetComponent<engine::Canvas>()) break;
        }
        return hit;
    }
    return hit;
}

}  // namespace quirandel::app
