/*
 * Builds one JSON object from the dealer and interface singletons, read afresh on each call.
 */
#include "app/automation/DealerSnapshot.h"

#include <string>
#include <vector>

#include "economy/Gerenciador_de_Motos.h"
#include "engine/scene/Object.h"
#include "game/Interface.h"

namespace quirandel::app {

namespace {

std::vector<std::string> Names(const std::vector<Motos>& list) {
    std::vector<std::string> out;
    for (const Motos& m : list) out.push_back(m.nome);
    return out;
}

// An empty reference gives null, so a script can tell a missing panel from a hidden one, which
// gives false.
nlohmann::json Shown(const engine::Ref<engine::Object>& o) {
    return o ? nlohmann::json(o->activeInHierarchy()) : nlohmann::json(nullptr);
}

}  // namespace

nlohmann::json DealerSnapshot::Take() {
    const Gerenciador_de_Motos* g = Gerenciador_de_Motos::Instance;
    // A destroyed dealer counts as none: the whole result is null, not an object with null fields.
    if (!g || g->destroyed()) return nullptr;
    const Interface* ui = Interface::Instance;
    // "garage_panel" is null both without an interface and with an empty panel reference.
    return {{"in_use", Gerenciador_de_Motos::id},
            {"for_sale", Names(g->motosNaoCompradas)},
            {"owned", Names(g->motosCompradas)},
            {"detail", Shown(g->panel)},
            {"garage_panel", ui ? Shown(ui->casa.panelTrocarMoto) : nlohmann::json(nullptr)}};
}

}  // namespace quirandel::app
