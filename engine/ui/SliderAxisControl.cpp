/*
 * Gives the Slider on the same object a -1..1 range and forwards its value changes to the axis.
 * Release only moves the slider to 0; that change reaches the axis through the first listener.
 */
#include "engine/ui/SliderAxisControl.h"

#include "engine/loop/World.h"
#include "engine/ui/Slider.h"

namespace engine {

void SliderAxisControl::Awake() {
    auto* slider = gameObject().GetComponent<Slider>();
    if (!slider) return;
    slider->SetMinValue(-1.0f);
    slider->SetMaxValue(1.0f);
    slider->SetValueWithoutNotify(0.0f);
    World* w = &world();
    std::weak_ptr<void> alive = lifetime();
    slider->onValueChanged.AddListener([this, w, alive](float v) {
        if (!alive.expired()) w->input.SetAxis(axis, v);
    });
    slider->onPointerUp.AddListener([slider, alive] {
        if (!alive.expired()) slider->SetValue(0.0f);
    });
}

}  // namespace engine
