/*
 * Sorts entering colliders by tag: "Player" is handed to SistemaDeCasa, "Moto" gets a timed
 * message, and other tags do nothing.
 */
#include "economy/Reformar_casa.h"

#include "economy/SistemaDeCasa.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"

void Reformar_casa::OnTriggerEnter(engine::Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == "Player") {
        if (SistemaDeCasa::Instance) SistemaDeCasa::Instance->OferecerReforma();
    } else if (tag == "Moto") {
        if (MensagemUniversal::Instance)
            MensagemUniversal::Instance->Mensagem("Desça do veiculo.", kMessageSeconds);
    }
}

void Reformar_casa::OnTriggerExit(engine::Collider&) {
    Interface* ui = Interface::Instance;
    // Hides the panel directly, not through SistemaDeCasa, so it works without that instance too.
    if (ui && ui->casa.panelReformar) ui->casa.panelReformar->SetActive(false);
}
