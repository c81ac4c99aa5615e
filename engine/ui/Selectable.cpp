/*
 * Turns pointer calls into paired events; `pressed_` changes before each event, and a repeated
 * down or up is dropped.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/Object.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && !destroyed() && isActiveAndEnabled(); }

void Selectable::PointerDown() {
    if (!IsInteractable() || pressed_) return;
    pressed_ = true;
    onPointerDown.Invoke();
}

void Selectable::PointerUp() {
    // Interactability is not checked, so a held widget still gets its release after being
    // disabled.
    if (!pressed_) return;
    pressed_ = false;
    onPointerUp.Invoke();
}

void Selectable::OnDisable() { PointerUp(); }

}  // namespace engine
