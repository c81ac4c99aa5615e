/*
 * Reads the pump and the house from scene singletons and packs each into a JSON object for
 * StateSnapshot. A missing required component makes the whole answer null, while a missing
 * optional widget affects only its own entry.
 */
#include "app/automation/PlacesSnapshot.h"

#include "economy/PostodeGasolina.h"
#include "economy/SistemaDeCasa.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "game/Interface.h"
#include "save/CloudVariables.h"

namespace quirandel::app {

using nlohmann::json;

json PlacesSnapshot::Pump() {
    const PostodeGasolina* p = PostodeGasolina::Instance;
    // Instance can be non-null and still refer to a destroyed component, so both are tested before
    // a field is read.
    if (!p || p->destroyed()) return nullptr;
    const Interface* ui = Interface::Instance;
    const bool open = ui && ui->postoDeGasolina.teclado_de_valores &&
                      ui->postoDeGasolina.teclado_de_valores->activeInHierarchy();
    return {
        {"open", open}, {"running", p->abastecer}, {"typed", p->Digitado()}, {"charged", p->valorCobrado}};
}

json PlacesSnapshot::House() {
    const SistemaDeCasa* h = SistemaDeCasa::Instance;
    const Save::CloudVariables* cv = Save::CloudVariables::Instance;
    const Interface* ui = Interface::Instance;
    if (!h || h->destroyed() || !cv || !ui) return nullptr;
    json shown = json::array();
    // activeSelf is the interior's own switch, so an interior under an inactive parent is still
    // listed.
    for (const Classes::Casas& c : ui->casa.casas)
        if (c.casa && c.casa->activeSelf()) shown.push_back(c.id);
    // If both flags are set, closing wins.
    const char* sleep = h->fechandoOlhos ? "closing" : h->abrindoOlhos ? "opening" : "awake";
    const engine::Image* eyes = ui->vitalidade.eyes.get();
    return {{"grade", cv->dadosSaves.dadosPlayer.IdCasa},
            {"shown", shown},
            {"sleep", sleep},
            {"eyes", eyes && eyes->gameObject().activeInHierarchy()},
            {"eyes_alpha", eyes ? json(eyes->color.a) : json(nullptr)}};
}

}  // namespace quirandel::app
