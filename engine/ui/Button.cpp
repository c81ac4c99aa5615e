/*
 * Passes a click to the onClick listeners before returning, if IsInteractable() allows.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
