/*
 * Switches the registry's sleep button from trigger events; without an Interface or a button, both
 * handlers do nothing.
 */
#include "economy/Dormir.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "game/Interface.h"

void Dormir::OnTriggerEnter(engine::Collider& other) {
    Interface* ui = Interface::Instance;
    if (ui && ui->casa.btnDormir && other.gameObject().tag == "Player") ui->casa.btnDormir->SetActive(true);
}

void Dormir::OnTriggerExit(engine::Collider&) {
    Interface* ui = Interface::Instance;
    if (ui && ui->casa.btnDormir) ui->casa.btnDormir->SetActive(false);
}
