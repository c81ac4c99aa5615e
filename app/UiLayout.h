#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {
class Object;
class World;
class Selectable;
class ScrollRect;
class ColorPicker;
}  // namespace engine

namespace quirandel::app {

// One visible widget object, placed on its canvas (canvas units, bottom-left origin, y up).
struct UiNode {
    engine::Object* object = nullptr;
    engine::Rect rect;
    engine::Rect clip;  // the part of the canvas it may draw into (scroll views clip their lists)
};

// What a pointer press lands on.
struct UiHit {
    engine::Selectable* widget = nullptr;   // nearest interactable widget at or above the object hit
    engine::ScrollRect* scroll = nullptr;   // nearest scroll view at or above it
    engine::ColorPicker* picker = nullptr;  // a colour chooser under the pointer
    bool blocked = false;                   // the press landed on the HUD at all
};

// Lays out every active canvas's widgets in drawing order: canvases by ascending sortingOrder,
// within one in hierarchy order, with scroll views' contents moved by their scroll position.
class UiLayout {
public:
    static void Collect(const engine::World& world, std::vector<UiNode>& out);
    // The topmost node under `point` that catches the pointer, and what handles it.
    static UiHit HitTest(const std::vector<UiNode>& nodes, engine::Vector2 point);
    // How far a scroll view moves its content at its current position (canvas units).
    static engine::Vector2 ScrollShift(const engine::ScrollRect& scroll);
};

}  // namespace quirandel::app
