#pragma once
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> onClick;
    // A click from the front end (or a test); ignored while not interactable.
    void Click();
};

}  // namespace engine
