#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class ColorPicker;
class MeshRenderer;
}  // namespace engine

// Binds the workshop's colour picker to the part being painted: once bound, every colour the
// player picks shows on that part at once.
class ColorPickerTester : public engine::SingleInstance<ColorPickerTester> {
public:
    engine::Ref<engine::MeshRenderer> _renderer;  // its material is the one being painted
    engine::Ref<engine::ColorPicker> picker;
    engine::Color Color = engine::Color::white();  // the last colour taken from the picker

    // Opens the picker on the bound material's colour and keeps the material on the picker's colour.
    void SetColor();

private:
    void OnPicked(engine::Color c);
    bool listening_ = false;  // the picker's handler acts on whatever is bound, so one is enough
};
