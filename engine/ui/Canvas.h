#pragma once
#include "engine/scene/Component.h"

namespace engine {

// The root of a widget tree. The front end draws canvases by ascending sortingOrder, and the
// widgets of each in hierarchy order (later siblings on top).
class Canvas : public Component {
public:
    int sortingOrder = 0;
};

}  // namespace engine
