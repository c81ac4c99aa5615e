#pragma once
#include <map>
#include <memory>
#include <vector>

#include "app/UiLayout.h"

#include "engine/math/Color.h"

namespace engine {
class InputField;
class ColorPicker;
}  // namespace engine

namespace quirandel::app {

// Turns presses of the mouse and of fingers (each its own pointer id) into widget events:
// pointer down and up, clicks on buttons and toggles, slider drags, scrolling of lists and the
// focus of text fields. Several fingers may hold several widgets at once (throttle and steering).
class PointerRouter {
public:
    // A drag longer than this (canvas units) inside a list scrolls it instead of clicking.
    static constexpr float kDragToScroll = 12.0f;

    // Each returns whether the HUD took the pointer (so it must not also turn the camera).
    bool Press(int pointer, engine::Vector2 at, const std::vector<UiNode>& nodes);
    bool Move(int pointer, engine::Vector2 at, const std::vector<UiNode>& nodes);
    bool Release(int pointer, engine::Vector2 at, const std::vector<UiNode>& nodes);
    // Mouse wheel over a list: `steps` > 0 scrolls towards its start.
    void Wheel(engine::Vector2 at, float steps, const std::vector<UiNode>& nodes);
    // Lets go of everything (the window lost focus).
    void ReleaseAll();

    // The colour a picker of rectangle `r` shows at `at` (the front end draws the same field).
    static engine::Color PickerColorAt(const engine::Rect& r, engine::Vector2 at);

    engine::InputField* focusedField() const { return focusedLife_.expired() ? nullptr : focused_; }
    bool Holding(int pointer) const { return presses_.count(pointer) > 0; }

private:
    struct Press_ {
        UiHit hit;
        engine::Vector2 start, last;
        bool scrolling = false;
        // Expire with what was hit: a widget destroyed while held is never touched again.
        std::weak_ptr<void> widgetLife, scrollLife, pickerLife;
    };
    // Clears the parts of the press whose objects are gone.
    static void Forget(Press_& p);
    void DragSlider(const Press_& p, engine::Vector2 at, const std::vector<UiNode>& nodes);
    void ScrollBy(engine::ScrollRect& scroll, engine::Vector2 delta, const std::vector<UiNode>& nodes);
    void PickColor(engine::ColorPicker& picker, engine::Vector2 at, const std::vector<UiNode>& nodes);
    void Focus(engine::InputField* field);

    std::map<int, Press_> presses_;
    engine::InputField* focused_ = nullptr;
    std::weak_ptr<void> focusedLife_;
};

}  // namespace quirandel::app
