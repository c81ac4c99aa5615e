/*
 * Stores the colour before notifying, so a listener reading CurrentColor gets the new one.
 */
#include "engine/ui/ColorPicker.h"

namespace engine {

void ColorPicker::SetCurrentColor(Color c) {
    if (c == current_) return;
    current_ = c;
    onColorChanged.Invoke(current_);
}

}  // namespace engine
