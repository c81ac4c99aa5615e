/*
 * Moves the rider between the street and his house, runs the sleep sequence and sells house
 * upgrades. IdCasa in the save record picks the house entry used for the interior, the pivot and
 * the next offer. Dormir raises a flag, and Update then drives closing and opening over several
 * frames through one shared timer. An upgrade takes two steps: NovaCasa stores the offered index
 * in the Interface, and ReformarCasa reads it back when the player pays.
 */
#include "economy/SistemaDeCasa.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "ads/AdsManager.h"
#include "economy/CoinSystem_Save.h"
#include "engine/loop/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"
#include "rider/PersonVitalidade.h"
#include "save/CloudVariables.h"
#include "world/DayNightController.h"

namespace {

// Skips SetActive when the object is already in the wanted state, so callers can repeat the call
// every frame.
void Show(engine::Object* o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

// An empty reference is ignored. A component is shown or hidden through its game object; `if
// constexpr` keeps that branch from being compiled for Object itself.
template <class T>
void Show(const engine::Ref<T>& r, bool shown) {
    if (!r) return;
    if constexpr (std::is_same_v<T, engine::Object>) Show(r.get(), shown);
    else Show(&r->gameObject(), shown);
}

void Say(const std::string& text, float seconds) {
    if (MensagemUniversal::Instance) MensagemUniversal::Instance->Mensagem(text, seconds);
}

void SaveGame() {
    if (GameManager::Instance && !GameManager::Instance->destroyed()) GameManager::Instance->Save();
}

// Treats a destroyed instance like a missing one, so callers need a single null test.
PersonVitalidade* Vitals() {
    PersonVitalidade* v = PersonVitalidade::Instance;
    return v && !v->destroyed() ? v : nullptr;
}

}  // namespace

// Points into the live save data, so a write through it changes what is saved. Null while there is
// no CloudVariables.
Save::DadosPlayer* SistemaDeCasa::Player() {
    Save::CloudVariables* cv = Save::CloudVariables::Instance;
    return cv ? &cv->dadosSaves.dadosPlayer : nullptr;
}

void SistemaDeCasa::Start() { AtivarCasa(); }

// Turns on the matching interior and hides no other; clearing the rest is left to DesativarCasa.
void SistemaDeCasa::AtivarCasa() {
    Interface* ui = Interface::Instance;
    const Save::DadosPlayer* p = Player();
    if (!ui || !p) return;
    for (const Classes::Casas& c : ui->casa.casas)
        if (c.id == p->IdCasa) Show(c.casa, true);
}

void SistemaDeCasa::DesativarCasa() {
    if (!Interface::Instance) return;
    for (const Classes::Casas& c : Interface::Instance->casa.casas) Show(c.casa, false);
}

void SistemaDeCasa::MoveRider(const engine::Transform* at) {
    Interface* ui = Interface::Instance;
    if (!ui || !ui->componentes.player || !at) return;
    engine::Transform& rider = *ui->componentes.player;
    rider.SetPosition(at->position());
    // Without this the speed he had before the move would carry on at the new spot.
    if (auto* body = rider.gameObject().GetComponent<engine::Rigidbody>()) body->SetVelocity({});
}

void SistemaDeCasa::EntrarCasa() {
    // The interior has to be active before the rider is set down in it.
    AtivarCasa();
    Interface* ui = Interface::Instance;
    const Save::DadosPlayer* p = Player();
    if (ui && p)
        for (const Classes::Casas& c : ui->casa.casas)
            if (c.id == p->IdCasa) MoveRider(c.pivotCasa.get());
    SaveGame();
}

void SistemaDeCasa::SairCasa() {
    Interface* ui = Interface::Instance;
    // The first GPS house target doubles as the spot outside the door.
    if (ui && !ui->targetGPS.casas.empty()) MoveRider(ui->targetGPS.casas.front().get());
    DesativarCasa();
    // The spots inside go with the interior, so they see no one leave: their panels close here.
    if (ui) {
        Show(ui->casa.panelSair, false);
        Show(ui->casa.btnDormir, false);
        Show(ui->casa.panelReformar, false);
    }
    SaveGame();
}

void SistemaDeCasa::Dormir() {
    // A press while the eyes open would leave both phases set and the overlay stuck.
    if (fechandoOlhos || abrindoOlhos) return;
    fechandoOlhos = true;
}

void SistemaDeCasa::Update() {
    if (!fechandoOlhos && !abrindoOlhos) return;
    const float dt = world().time.deltaTime();
    // Closing is tested first, so the frame that finishes it also takes the first opening step.
    if (fechandoOlhos && !abrindoOlhos) FecharOlhos(dt);
    if (abrindoOlhos && !fechandoOlhos) AbrirOlhos(dt);
}

void SistemaDeCasa::FecharOlhos(float dt) {
    PersonVitalidade* v = Vitals();
    Interface* ui = Interface::Instance;
    if (!v) {
        fechandoOlhos = false;
        return;
    }
    // Checked on every closing frame, not just the first. An energy of 79 lets him sleep; 80 gets
    // the message.
    if (!(timerVitalidade < kSleepSeconds && v->EnergiaAtual < kRestedEnergy)) {
        Say("Voce esta com energia de sobra.", 2.0f);
        fechandoOlhos = false;
        return;
    }
    timerVitalidade = engine::Mathf::MoveTowards(timerVitalidade, kSleepSeconds, dt);
    if (ui && ui->vitalidade.eyes) {
        Show(ui->vitalidade.eyes, true);
        engine::Color& c = ui->vitalidade.eyes->color;
        // The fade is slower than the timer: from a clear overlay, 10 s of closing brings alpha to
        // 10 / 15, about 0.67, and opening takes it back to 0.
        c.a = std::clamp(c.a + dt / kEyelidSeconds, 0.0f, 1.0f);
    }
    // The exact comparison relies on MoveTowards stopping on the target itself, never just short
    // of it or past it.
    if (timerVitalidade != kSleepSeconds) return;
    // Only one of the two clocks is advanced: the running controller when there is one, otherwise
    // the saved hour.
    if (DayNightController::Instance && !DayNightController::Instance->destroyed()) {
        DayNightController::Instance->AddHours(kSleepHours);
    } else if (Save::CloudVariables* cv = Save::CloudVariables::Instance) {
        cv->dadosSaves.dadosGame.HoraAtual += kSleepHours;
    }
    // A full refill also puts energy above the sleepy limit, so lying down again is refused until
    // it drops below 80.
    v->EnergiaAtual = 100.0f;
    fechandoOlhos = false;
    abrindoOlhos = true;
}

void SistemaDeCasa::AbrirOlhos(float dt) {
    Interface* ui = Interface::Instance;
    // Runs the same timer backwards, from 10 to 0, so it ends ready for the next sleep.
    if (timerVitalidade > 0.0f) {
        timerVitalidade = engine::Mathf::MoveTowards(timerVitalidade, 0.0f, dt);
        if (ui && ui->vitalidade.eyes) {
            engine::Color& c = ui->vitalidade.eyes->color;
            c.a = std::clamp(c.a - dt / kEyelidSeconds, 0.0f, 1.0f);
        }
    }
    if (timerVitalidade > 0.0f) return;
    // The overlay object is switched off as well as faded, once the timer has run out.
    if (ui) Show(ui->vitalidade.eyes, false);
    timerVitalidade = 0.0f;
    abrindoOlhos = false;
    if (AdsManager::Instance && !AdsManager::Instance->destroyed()) AdsManager::Instance->ShowInterstitial();
}

void SistemaDeCasa::OferecerReforma() {
    Interface* ui = Interface::Instance;
    const Save::DadosPlayer* p = Player();
    // The empty check also protects the back() call below.
    if (!ui || !p || ui->casa.casas.empty()) return;
    const std::vector<Classes::Casas>& casas = ui->casa.casas;
    // The list order is the upgrade order, so the last entry is the highest grade.
    if (p->IdCasa == casas.back().id) {
        Say("Sua casa ja esta na melhoria maxima, aguarde novas atualizacoes", 2.0f);
        return;
    }
    // Stops one short of the end so that k + 1 is valid: with three houses and the rider in the
    // second, k is 1 and index 2 is offered. An id missing from the list offers nothing.
    for (size_t k = 0; k + 1 < casas.size(); ++k)
        if (casas[k].id == p->IdCasa) NovaCasa(static_cast<int>(k + 1));
}

void SistemaDeCasa::NovaCasa(int indice) {
    Interface* ui = Interface::Instance;
    const Save::DadosPlayer* p = Player();
    if (!ui || !p || indice < 0 || indice >= static_cast<int>(ui->casa.casas.size())) return;
    const Classes::Casas& casa = ui->casa.casas[static_cast<size_t>(indice)];
    if (p->Nivel < casa.nivelNecessario) {
        Say("Nivel insuficiente!", 1.5f);
        return;
    }
    // ReformarCasa buys whatever index is left here, so it is set only after the level check
    // passes.
    ui->casa.indiceCasaNova = indice;
    Show(ui->casa.panelReformar, true);
    if (ui->casa.txtReformaCasa)
        ui->casa.txtReformaCasa->text = engine::NumberFormat::Format(casa.valor, "N");
}

void SistemaDeCasa::ReformarCasa() {
    Interface* ui = Interface::Instance;
    Save::DadosPlayer* p = Player();
    CoinSystem_Save* wallet = CoinSystem_Save::Instance;
    if (!ui || !p || !wallet) return;
    const int indice = ui->casa.indiceCasaNova;
    // The stored index is checked again because it comes from shared Interface state, not from an
    // argument.
    if (indice < 0 || indice >= static_cast<int>(ui->casa.casas.size())) return;
    const Classes::Casas& casa = ui->casa.casas[static_cast<size_t>(indice)];
    // The panel stays up after paying: a second press must not sell the same grade again.
    if (p->IdCasa == casa.id) return;
    // The grade changes inside the payment callback, tying the new id to the purchase. The
    // interior on show is untouched; EntrarCasa picks up the new id on the next visit.
    const bool comprada = wallet->PayFor(casa.valor, [p, &casa] {
        p->IdCasa = casa.id;
        return true;
    });
    // A refused payment leaves without the success message or a save.
    if (!comprada) return;
    Say("Parabéns, da proxima vez que retornar a sua casa a reforma estara pronta!", 5.0f);
    SaveGame();
}
