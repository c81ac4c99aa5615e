/*
 * Tells the player what he can do at a pickup: the tag of whatever crosses the trigger decides
 * between showing or hiding the shared collect button and a timed message.
 */
#include "jobs/coletar.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"

namespace {

void ShowColetar(bool shown) {
    Interface* ui = Interface::Instance;
    if (!ui || ui->destroyed()) return;
    const engine::Ref<engine::Object>& b = ui->sistemaDeTrabalhoUI.btn_Coletar;
    // The flag is compared first, so a button already in the wanted state gets no further
    // SetActive call.
    if (b && b->activeSelf() != shown) b->SetActive(shown);
}

}  // namespace

void coletar::OnTriggerEnter(engine::Collider& other) {
    const engine::Object& o = other.gameObject();
    if (o.CompareTag("Player")) {
        ShowColetar(true);
    } else if (o.CompareTag("Moto")) {
        if (MensagemUniversal* m = MensagemUniversal::Instance; m && !m->destroyed())
            m->Mensagem("Desça do veiculo para realizar a coleta.", kMensagemSegundos);
    }
}

void coletar::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) ShowColetar(false);
}
