/*
 * Drives a motorcycle's lamps in fixed physics steps. The switch methods set flags, and
 * FixedUpdate turns them into material emission and a shown or hidden beam. While the engine runs,
 * SistPiscas works the blinkers and the brake light; otherwise blinkers, headlight and neutral
 * lamp go dark with their flags kept. The bulb's colour is read afterwards, so a new one reaches
 * the glass at the next ApplyHeadlight call.
 */
#include "bike/Luzes.h"

#include "bike/BikeController.h"
#include "bike/ControlHub.h"
#include "bike/Modificacoes_Bike.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"

namespace {

using engine::MeshRenderer;

void Glow(const Luzes::MaterialPtr& m, bool on) {
    if (m) m->emissionEnabled = on;
}

void GlowAll(const std::vector<Luzes::MaterialPtr>& lamps, bool on) {
    for (const auto& m : lamps) Glow(m, on);
}

// Shown and drawing with a material. Lamps change the material the renderer draws with (often
// shared by the lamps of one kind), never a private copy.
engine::Material* ShownMaterial(const engine::Ref<MeshRenderer>& r) {
    return r && r->isActiveAndEnabled() ? r->sharedMaterial().get() : nullptr;
}

// Having no motorcycle in play counts as an engine that is off.
bool EngineRunning() { return BikeController::Instance && BikeController::Instance->ligada; }

}  // namespace

void Luzes::LigarSetaEsq(bool acao) {
    Contagem = 0;
    boolsetaEsquerda = acao;
    boolsetaDireita = boolalerta = false;
}

void Luzes::LigarSetaDir(bool acao) {
    Contagem = 0;
    boolsetaDireita = acao;
    boolsetaEsquerda = boolalerta = false;
}

void Luzes::LigarAlerta(bool acao) {
    Contagem = 0;
    boolalerta = acao;
    // Switching the hazard off also lands here, so a blinker that was on before it does not come
    // back.
    boolsetaEsquerda = boolsetaDireita = false;
}

void Luzes::Ligarfarol(bool acao) {
    if (!EngineRunning()) return;
    boolFarol = acao;
    ApplyHeadlight(boolFarol);
}

void Luzes::ApplyHeadlight(bool on) {
    for (const auto& glass : vidrosFarois) {
        engine::Material* m = ShownMaterial(glass);
        if (!m) continue;
        m->emissionColor = corFarolAtual;
        if (LuzdoFarol) {
            if (auto* light = LuzdoFarol->GetComponent<engine::Light>()) light->color = corFarolAtual;
            if (auto* r = LuzdoFarol->GetComponent<MeshRenderer>(); r && r->sharedMaterial())
                r->sharedMaterial()->color = corFarolAtual;
        }
        SetBeamShown(on);
        m->emissionEnabled = on;
        Glow(farolPainel, on);
        if (matVidros)
            matVidros->color = on ? corFarolAtual : (branco ? branco->color : engine::Color::white());
    }
}

void Luzes::FixedUpdate() {
    if (EngineRunning()) {
        SistPiscas();
        Glow(neutroPainel, BikeController::Instance->bikeSpeed <= 1.0f);
    } else {
        Glow(neutroPainel, false);
        GlowAll(LuzPiscaEsq, false);
        GlowAll(LuzPiscaDir, false);
        ApplyHeadlight(false);  // the flag stays, so the headlight returns with the engine
    }
    FollowBulbColour();
    DropHeadlightOnBlindFront();
    if (!boolsetaEsquerda && !boolsetaDireita && !boolalerta) Glow(setaUniversalPainel, false);
}

void Luzes::FollowBulbColour() {
    // If several bulbs are shown, the last in the list decides the colour.
    for (const auto& bulb : lampadasFarois) {
        engine::Material* m = ShownMaterial(bulb);
        if (!m) continue;
        m->emissionEnabled = false;
        if (!(corFarolAtual == m->color)) corFarolAtual = m->color;
    }
}

void Luzes::DropHeadlightOnBlindFront() {
    const Modificacoes_Bike* parts = Modificacoes_Bike::Instance;
    if (!parts || parts->frentes.empty()) return;
    const engine::Object* blind = parts->frentes.back().pecas.get();
    if (blind && blind->activeInHierarchy() && boolFarol) {
        // Clearing the flag as well keeps SistPiscas from showing the beam again on the next step;
        // after a change of front the headlight has to be switched on anew.
        boolFarol = false;
        SetBeamShown(false);
    }
}

void Luzes::SistPiscas() {
    if (Contagem >= static_cast<float>(Tempo)) Contagem = 0;
    const ControlHub* hub = ControlHub::Instance;
    Glow(Brake, hub && (hub->rearBrakeOn || hub->Vertical < 0.0f));
    // The switches leave at most one of the three flags set, so Blink runs at most once per step.
    // Two calls would advance Contagem twice and shorten the cycle.
    if (boolsetaDireita && !boolalerta) PiscaDireito();
    else if (!boolsetaDireita && !boolalerta) GlowAll(LuzPiscaDir, false);
    if (!boolsetaEsquerda && !boolalerta) GlowAll(LuzPiscaEsq, false);
    else if (boolsetaEsquerda) PiscaEsquerdo();
    else PiscaAlerta();
    // A set flag with a hidden beam means the engine was off in between: FixedUpdate darkened the
    // headlight but kept boolFarol.
    if (boolFarol && !BeamShown()) {
        SetBeamShown(true);
        Glow(farolPainel, true);
        for (const auto& glass : vidrosFarois) {
            if (engine::Material* m = ShownMaterial(glass)) m->emissionEnabled = true;
        }
    }
}

void Luzes::PiscaDireito() { Blink(false, true); }
void Luzes::PiscaEsquerdo() { Blink(true, false); }
void Luzes::PiscaAlerta() { Blink(true, true); }

void Luzes::Blink(bool left, bool right) {
    Contagem += 1;
    auto set = [&](bool on) {
        if (left) GlowAll(LuzPiscaEsq, on);
        if (right) GlowAll(LuzPiscaDir, on);
        Glow(setaUniversalPainel, on);
    };
    // Whole-number half period: 41 steps glow from 21 to 40 like 40 do from 21 to 39.
    if (Contagem > static_cast<float>(Tempo / 2)) set(true);
    // At step 40 of 40 both conditions hold, so this one must come second to leave the lamps dark.
    // SistPiscas then wraps the count to 0 before the next step.
    if (Contagem >= static_cast<float>(Tempo)) set(false);
}

void Luzes::SetBeamShown(bool shown) {
    if (LuzdoFarol) LuzdoFarol->SetActive(shown);
}

bool Luzes::BeamShown() const { return LuzdoFarol && LuzdoFarol->activeInHierarchy(); }
