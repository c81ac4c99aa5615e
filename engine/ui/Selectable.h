#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Event.h"

namespace engine {

// A widget that takes the pointer. The front end calls PointerDown when a press starts on it and
// PointerUp when that press ends; an on-screen pedal reads `pressed()` or listens to the events.
class Selectable : public Component {
public:
    bool interactable = true;
    Event<> onPointerDown;
    Event<> onPointerUp;

    bool pressed() const { return pressed_; }
    // Ignored while not interactable or not active and enabled.
    void PointerDown();
    void PointerUp();
    // Whether the widget takes input now.
    bool IsInteractable() const;

    // A widget hidden while held is released, so an axis it drives does not stay pressed.
    void OnDisable() override;

private:
    bool pressed_ = false;
};

}  // namespace engine
