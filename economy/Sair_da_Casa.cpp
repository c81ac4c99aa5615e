/*
 * Shows the leave panel only for a collider tagged "Player", hides it on any exit, and does
 * nothing while the interface or panel is absent.
 */
#include "economy/Sair_da_Casa.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "game/Interface.h"

void Sair_da_Casa::OnTriggerEnter(engine::Collider& other) {
    Interface* ui = Interface::Instance;
    if (ui && ui->casa.panelSair && other.gameObject().tag == "Player") ui->casa.panelSair->SetActive(true);
}

void Sair_da_Casa::OnTriggerExit(engine::Collider&) {
    Interface* ui = Interface::Instance;
    if (ui && ui->casa.panelSair) ui->casa.panelSair->SetActive(false);
}
