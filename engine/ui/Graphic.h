#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

// A widget that draws something: a colour, and whether it catches the pointer.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
};

}  // namespace engine
