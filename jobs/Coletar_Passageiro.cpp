/*
 * Turns trigger contacts with a waiting passenger into prompts: a contact tagged Player switches a
 * static message, one tagged Moto switches the collect button. The job controller is read only to
 * tell whether the passenger is already riding, and no job is started or advanced here.
 */
#include "jobs/Coletar_Passageiro.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"
#include "jobs/Trabalhos.h"

namespace {

void ShowColetar(bool shown) {
    Interface* ui = Interface::Instance;
    if (!ui || ui->destroyed()) return;
    const engine::Ref<engine::Object>& b = ui->sistemaDeTrabalhoUI.btn_Coletar;
    if (b && b->activeSelf() != shown) b->SetActive(shown);
}

void Estatica(bool exibir, const std::string& msg) {
    if (MensagemUniversal* m = MensagemUniversal::Instance; m && !m->destroyed())
        m->MensagemEstatica(exibir, msg);
}

}  // namespace

// `coletado` is also true while food or a parcel is being carried, so `work` must be tested with
// it.
bool Coletar_Passageiro::ABordo() {
    const Trabalhos* t = Trabalhos::Instance;
    return t && !t->destroyed() && t->coletado && t->work == Trabalhos::IMototaxi;
}

void Coletar_Passageiro::OnTriggerEnter(engine::Collider& other) {
    if (ABordo()) return;
    const engine::Object& o = other.gameObject();
    if (o.CompareTag("Player")) Estatica(true, "Suba no veiculo para o embarque do passageiro.");
    else if (o.CompareTag("Moto")) ShowColetar(true);
}

// Once he is aboard the button is left alone here, as Trabalhos::Coletar has already hidden it.
void Coletar_Passageiro::OnTriggerExit(engine::Collider& other) {
    const engine::Object& o = other.gameObject();
    // Leaving always clears what entering showed, aboard or not.
    if (o.CompareTag("Player")) Estatica(false, "");
    else if (o.CompareTag("Moto") && !ABordo()) ShowColetar(false);
}
