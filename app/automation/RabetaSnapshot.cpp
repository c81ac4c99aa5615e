/*
 * Joins the tail's state on the motorcycle with the scrape's state in the interface, the second
 * being optional.
 */
#include "app/automation/RabetaSnapshot.h"

#include "bike/Modificacoes_Bike.h"
#include "engine/scene/Object.h"
#include "game/Interface.h"

namespace quirandel::app {

nlohmann::json RabetaSnapshot() {
    const Modificacoes_Bike* parts = Modificacoes_Bike::Instance;
    if (!parts || parts->destroyed()) return nullptr;
    // The last entry of rabetas stands for the broken tail, so reordering that list changes this
    // result. The empty test must come first because back() on an empty vector is undefined.
    const bool broken = !parts->rabetas.empty() && parts->StrRabeta == parts->rabetas.back().nomedaPeca;
    nlohmann::json t{{"vidaRabeta", parts->vidaRabeta},
                     {"StrRabeta", parts->StrRabeta},
                     {"broken", broken},
                     {"vombroCoin", nullptr},
                     {"panel", nullptr},
                     {"panelQuebrou", nullptr}};
    // The three interface keys already exist as null, so they stay present when this block is
    // skipped.
    if (const Interface* ui = Interface::Instance) {
        const Classes::SistemaArrastarRabeta& r = ui->sistemaArrastarRabeta;
        t["vombroCoin"] = r.vombroCoin;
        if (r.panel) t["panel"] = r.panel->activeInHierarchy();
        if (r.panelQuebrou) t["panelQuebrou"] = r.panelQuebrou->activeInHierarchy();
    }
    return t;
}

}  // namespace quirandel::app
