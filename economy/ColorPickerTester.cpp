/*
 * SetColor attaches one listener to the picker, and that listener hands later picks to OnPicked,
 * which paints the bound material and records the colour in Color.
 */
#include "economy/ColorPickerTester.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/ColorPicker.h"

// Reads _renderer at pick time, so a part bound later is painted without a new listener; with none
// bound, Color still changes.
void ColorPickerTester::OnPicked(engine::Color c) {
    if (_renderer) _renderer->material().color = c;
    Color = c;
}

void ColorPickerTester::SetColor() {
    if (!picker) return;
    if (!listening_) {
        // Through a Ref: the picker may outlive this component.
        picker->onColorChanged.AddListener([self = engine::Ref<ColorPickerTester>(this)](engine::Color c) {
            if (self) self->OnPicked(c);
        });
        listening_ = true;
    }
    if (_renderer) {
        picker->SetCurrentColor(_renderer->material().color);
        _renderer->material().color = picker->CurrentColor();
    }
    picker->SetCurrentColor(Color);
}
