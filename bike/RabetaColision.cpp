/*
 * Turns contact between the tail's trigger volume and asphalt into wear on the tail and money for
 * the rider. The physics step reaches Arrastar through OnTriggerStay, which checks the surface,
 * the tail, the rider and the speed before it touches the life or the earnings held in Registro().
 * Lifting the tail, getting off, or disabling or destroying the component in mid-scrape leads to
 * Sair, which stops the sound and pays. A tail with no life left goes through AcabouRabeta
 * instead, and its earnings stay in the record until Sair.
 */
#include "bike/RabetaColision.h"

#include <cmath>
#include <string>

#include "economy/CoinSystem_Save.h"
#include "engine/loop/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "game/Interface.h"

engine::Collider* RabetaColision::Volume() { return gameObject().GetComponent<engine::Collider>(); }

void RabetaColision::FixedUpdate() {
    const BikeController* bike = scriptBike.get();
    const bool ridden = bike && bike->naMoto;
    engine::Collider* volume = Volume();
    if (!volume || volume->enabled() == ridden) return;
    // Sair runs before the volume is switched off, so the payment does not depend on an exit event
    // from a disabled collider.
    if (!ridden && arrastando_) Sair();
    volume->SetEnabled(ridden);
}

void RabetaColision::OnTriggerStay(engine::Collider& other) { Arrastar(other.gameObject()); }

void RabetaColision::OnTriggerExit(engine::Collider&) { Sair(); }

void RabetaColision::OnDisable() {
    // Sair clears arrastando_, so if OnDestroy follows, it does not run the exit step a second
    // time.
    if (arrastando_) Sair();
}

void RabetaColision::OnDestroy() {
    if (arrastando_) Sair();
}

Classes::SistemaArrastarRabeta& RabetaColision::Registro() {
    return Interface::Instance ? Interface::Instance->sistemaArrastarRabeta : own_;
}

bool RabetaColision::TailBroken() const {
    const Modificacoes_Bike* parts = modificacoes_Bike.get();
    if (!parts || parts->rabetas.empty()) return true;  // no tails: never scrapes
    return parts->StrRabeta == parts->rabetas.back().nomedaPeca;
}

bool RabetaColision::PanelShown() {
    const engine::Object* panel = Registro().panel.get();
    return panel ? panel->activeSelf() : ownPanelShown_;
}

void RabetaColision::ShowPanel(bool shown) {
    ownPanelShown_ = shown;
    if (engine::Object* panel = Registro().panel.get()) panel->SetActive(shown);
}

void RabetaColision::ResumeScrapeSound() {
    engine::AudioSource* sound = SomArrastandoRabeta.get();
    if (!sound || sound->isPlaying()) return;
    if (sound->isPaused()) sound->UnPause();
    else sound->Play();
}

void RabetaColision::Arrastar(const engine::Object& body) {
    if (!body.CompareTag("Asfalto")) return;
    if (TailBroken()) return;
    BikeController* bike = scriptBike.get();
    if (!bike || !bike->naMoto) return;
    // TailBroken has already returned true for a null parts component, so this dereference relies
    // on that check coming first.
    Modificacoes_Bike& parts = *modificacoes_Bike.get();
    // Set before the speed check, so a tail resting on asphalt at 5 km/h or less still gets its
    // exit step when the rider comes off.
    arrastando_ = true;
    if (bike->bikeSpeed <= kMinSpeed) {
        if (SomArrastandoRabeta && SomArrastandoRabeta->isPlaying()) SomArrastandoRabeta->Pause();
        return;
    }
    // Life is tested before it is reduced: the step that brings it to zero or below still counts,
    // and the next one above kMinSpeed breaks the tail.
    if (parts.vidaRabeta <= 0.0f) {
        AcabouRabeta();
        parts.vidaRabeta = 0.0f;
        return;
    }
    parts.vidaRabeta -= world().time.fixedDeltaTime();
    Classes::SistemaArrastarRabeta& r = Registro();
    // The step that finds the panel hidden only opens it and pays nothing. Ten steps from a hidden
    // panel earn 9 x 0.15 = 1.35, shown as "+1" because the text drops the fraction.
    if (PanelShown()) {
        r.vombroCoin += kPayPerStep;
        if (r.vombroCoinGanho)
            r.vombroCoinGanho->text = "+" + std::to_string(static_cast<long long>(std::trunc(r.vombroCoin)));
    } else {
        ShowPanel(true);
    }
    ResumeScrapeSound();
}

void RabetaColision::Sair() {
    arrastando_ = false;
    if (SomArrastandoRabeta && SomArrastandoRabeta->isPlaying()) SomArrastandoRabeta->Pause();
    if (Registro().vombroCoin > 0.0f) PagarVombroCoinRabeta();
    // A successful payment has already hidden the panel; this covers a scrape that earned nothing
    // and one kept back for want of a wallet.
    if (PanelShown()) ShowPanel(false);
}

void RabetaColision::PagarVombroCoinRabeta() {
    Classes::SistemaArrastarRabeta& r = Registro();
    // Without a wallet the earnings wait for the next exit rather than vanish.
    if (!CoinSystem_Save::Instance) return;
    CoinSystem_Save::Instance->AdicionarVombroCoin(r.vombroCoin);
    ShowPanel(false);
    r.vombroCoin = 0.0f;
}

void RabetaColision::AcabouRabeta() {
    Modificacoes_Bike* parts = modificacoes_Bike.get();
    if (!parts || parts->rabetas.empty()) return;
    // The broken tail is in this same list, so it must be shown after the loop, which hides
    // whatever tail is on the model.
    for (Troca& t : parts->rabetas) {
        engine::Object* o = t.pecas.get();
        if (!o || !o->activeSelf()) continue;
        t.comprado = false;
        o->SetActive(false);
    }
    Troca& broken = parts->rabetas.back();
    if (engine::Object* o = broken.pecas.get()) o->SetActive(true);
    parts->StrRabeta = broken.nomedaPeca;
    QuebrouRabeta();
    if (SomRabetaQuebrando) SomRabetaQuebrando->Play();
}

void RabetaColision::QuebrouRabeta() {
    engine::Object* panel = Registro().panelQuebrou.get();
    if (!panel) return;
    panel->SetActive(true);
    // Timed on the registry, which outlives any one motorcycle: the panel goes even if this one does.
    engine::Ref<engine::Object> shown(panel);
    Component* timer = Interface::Instance ? static_cast<Component*>(Interface::Instance) : this;
    timer->Invoke(
        [shown] {
            if (engine::Object* p = shown.get()) p->SetActive(false);
        },
        kBrokenPanelSeconds);
}
