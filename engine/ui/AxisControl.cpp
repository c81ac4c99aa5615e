/*
 * Turns press and release of the Selectable on the same object into writes to one input axis;
 * without a Selectable it does nothing.
 */
#include "engine/ui/AxisControl.h"

#include "engine/loop/World.h"
#include "engine/ui/Selectable.h"

namespace engine {

void AxisControl::Awake() {
    auto* widget = gameObject().GetComponent<Selectable>();
    if (!widget) return;
    World* w = &world();
    // The widget's events keep these listeners, so each checks the token before using `this`.
    std::weak_ptr<void> alive = lifetime();
    widget->onPointerDown.AddListener([this, w, alive] {
        if (!alive.expired()) w->input.SetAxis(axis, pressedValue);
    });
    widget->onPointerUp.AddListener([this, w, alive] {
        if (!alive.expired()) w->input.SetAxis(axis, 0.0f);
    });
}

}  // namespace engine
