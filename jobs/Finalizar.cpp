/*
 * Shows the finish button while a contact tagged Player or Moto is at the marker and hides it on
 * leaving. The job state is not looked at here: Trabalhos::Finalizar decides whether a press pays.
 */
#include "jobs/Finalizar.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "game/Interface.h"

namespace {

bool Entregador(const engine::Collider& other) {
    const engine::Object& o = other.gameObject();
    return o.CompareTag("Player") || o.CompareTag("Moto");
}

void ShowFinalizar(bool shown) {
    Interface* ui = Interface::Instance;
    if (!ui || ui->destroyed()) return;
    const engine::Ref<engine::Object>& b = ui->sistemaDeTrabalhoUI.btn_Finalizar;
    if (b && b->activeSelf() != shown) b->SetActive(shown);
}

}  // namespace

void Finalizar::OnTriggerEnter(engine::Collider& other) {
    if (Entregador(other)) ShowFinalizar(true);
}

void Finalizar::OnTriggerExit(engine::Collider& other) {
    if (Entregador(other)) ShowFinalizar(false);
}
