/*
 * Turns trigger events into button and showroom visibility, ignoring colliders tagged neither
 * Player nor Moto.
 */
#include "economy/DealerDoor.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"

namespace {

bool Rider(const engine::Collider& c) {
    return c.gameObject().tag == "Player" || c.gameObject().tag == "Moto";
}

}  // namespace

// An open showroom keeps the button hidden; an unset vitrine counts as closed.
void DealerDoor::OnTriggerEnter(engine::Collider& other) {
    if (Rider(other) && botaoEntrar && !(vitrine && vitrine->activeSelf())) botaoEntrar->SetActive(true);
}

void DealerDoor::OnTriggerExit(engine::Collider& other) {
    if (!Rider(other)) return;
    if (botaoEntrar) botaoEntrar->SetActive(false);
    if (vitrine) vitrine->SetActive(false);
}
