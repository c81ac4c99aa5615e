/*
 * Handles a dressing room's entrance by the tag of the collider: Moto switches the refusal
 * message, Player switches the enter button. Entering on foot also writes this place's camera and
 * turntable into the shared registry, so the last entrance walked into is the one the store uses.
 */
#include "economy/Entrar_na_LojaRoupa.h"

#include "economy/LojaDeRoupa.h"
#include "engine/input/Input.h"
#include "engine/loop/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"

namespace {

constexpr const char* kComMoto =
    "Não é possivel entrar na loja de roupa com o veiculo. \n Desça do veiuclo para entrar na loja de roupa.";

void Static(bool show) {
    if (MensagemUniversal::Instance)
        MensagemUniversal::Instance->MensagemEstatica(show, show ? kComMoto : "");
}

}  // namespace

// Gives an empty Ref when there is no Interface, so callers test the result before using it.
engine::Ref<engine::Object> Entrar_na_LojaRoupa::BotaoEntrar() const {
    Interface* ui = Interface::Instance;
    if (!ui) return {};
    return guardaRoupa ? ui->casa.buttonEntrarGuardaRoupa : ui->lojaDeRoupa.buttonEntrar;
}

void Entrar_na_LojaRoupa::OnTriggerEnter(engine::Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == "Moto") {
        Static(true);
        return;
    }
    // The seated rider's walking collider rides along with him: it must not open a door.
    if (tag != "Player" || LojaDeRoupa::PilotoMontado()) return;
    Interface* ui = Interface::Instance;
    if (!ui) return;
    if (engine::Ref<engine::Object> b = BotaoEntrar(); b && !b->activeSelf()) b->SetActive(true);
    // CounterPanel measures its walking distance from this same registry entry.
    ui->componentes.player = engine::Ref<engine::Transform>(&other.gameObject().transform());
    ui->lojaDeRoupa.cameraRoupa = camera;
    ui->lojaDeRoupa.pivotRoupa = pivo;
}

void Entrar_na_LojaRoupa::OnTriggerStay(engine::Collider& other) {
    if (other.gameObject().tag != "Player" || !pivo) return;
    // An input of 0.5 over a 0.02 s step gives 0.5 * 100 * 0.02 = 1 degree.
    const float turn = world().input.GetAxis("Mouse X") * kGiroPorEntrada * world().time.deltaTime();
    if (turn != 0.0f) pivo->Rotate(engine::Vector3::up(), turn, engine::Space::World);
}

// Each tag undoes just what its own entry did, so a motorcycle leaving does not touch the button.
void Entrar_na_LojaRoupa::OnTriggerExit(engine::Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == "Moto") {
        Static(false);
    } else if (tag == "Player") {
        // Inside the dressing room the rider may stand off the volume; his way out is the leave button.
        if (LojaDeRoupa* loja = LojaDeRoupa::Instance; loja && loja->aberta()) return;
        if (engine::Ref<engine::Object> b = BotaoEntrar(); b && b->activeSelf()) b->SetActive(false);
    }
}
