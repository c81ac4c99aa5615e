#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Event.h"

namespace engine {

// A colour chooser. The front end writes the chosen colour through SetCurrentColor.
class ColorPicker : public Component {
public:
    Event<Color> onColorChanged;

    Color CurrentColor() const { return current_; }
    // Raises onColorChanged only when the colour actually changes.
    void SetCurrentColor(Color c);
    void SetCurrentColorWithoutNotify(Color c) { current_ = c; }

private:
    Color current_ = Color::white();
};

}  // namespace engine
