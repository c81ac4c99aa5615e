/*
 * Reports the workshop's selection, the texts on its screen and the parts of the motorcycle. Take
 * requires a live OficinaBehaviour; the screen and the motorcycle are separate entries that can be
 * null on their own. Parts and Screen do the reading and change nothing in the scene.
 */
#include "app/automation/WorkshopSnapshot.h"

#include "bike/Modificacoes_Bike.h"
#include "economy/OficinaBehaviour.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "game/Interface.h"

namespace quirandel::app {

namespace {

using nlohmann::json;

json Color(const engine::Color& c) { return json::array({c.r, c.g, c.b, c.a}); }

json Parts(const Modificacoes_Bike& m) {
    // Starts as an object so that a motorcycle with no paintable parts gives {} and not null.
    json paint = json::object();
    for (const Pintura& p : m.pinturas) {
        // The part's name is the key, so of two entries with the same name the later one stays.
        // paid is the stored colour and shown is the mesh's current one, so a colour on the mesh
        // that isn't stored shows up as a difference.
        paint[p.nomedaPeca] = {
            {"paid", Color(p.color)},
            {"shown", p.meshRenderer ? Color(p.meshRenderer->material().color) : json(nullptr)}};
    }
    // The exhaust whose idle loop the engine is heard through.
    json voice = nullptr;
    // Requiring a clip keeps an exhaust with no idle loop from matching a silent source.
    if (const engine::AudioSource* idle = m.audiosSources.UniversalSound.get(); idle && idle->clip)
        for (const Canos& c : m.canos)
            if (c.IdleRPM == idle->clip) {
                // The first exhaust with this clip is named, so if two share a loop the voice may
                // differ from StrCano.
                voice = c.nomedoCano;
                break;
            }
    return {{"exhaust", m.StrCano},
            {"tail", m.StrRabeta},
            {"exhaust_voice", voice},
            {"tail_life", m.vidaRabeta},
            {"mirrors", {m.esquerdo_rotY, m.esquerdo_rotZ, m.direito_rotY, m.direito_rotZ}},
            {"paint", paint}};
}

json Text(const engine::Ref<engine::Text>& t) { return t ? json(t->text) : json(nullptr); }

// The screen's own texts, shown or not, and whether the buy button is up.
json Screen(const Classes::Oficina& r) {
    return {{"txtTitle", Text(r.txtTitle)},
            {"txtNomedaPeca", Text(r.txtNomedaPeca)},
            {"txtValordaPeca", Text(r.txtValordaPeca)},
            {"txtMensagem", Text(r.txtMensagem)},
            {"txtComprar", Text(r.txtComprar)},
            {"btnComprar", r.btnComprar ? json(r.btnComprar->activeInHierarchy()) : json(nullptr)},
            {"entrar", r.objButtondeEntrar ? json(r.objButtondeEntrar->activeInHierarchy()) : json(nullptr)}};
}

}  // namespace

json WorkshopSnapshot::Take() {
    const OficinaBehaviour* o = OficinaBehaviour::Instance;
    if (!o || o->destroyed()) return nullptr;
    json w{{"open", o->naOficina},
           {"tipo", o->tipo},
           {"nomePeca", o->nomePeca},
           {"categories", o->listaDeModificacoes}};
    w["screen"] = Interface::Instance ? Screen(Interface::Instance->oficina) : json(nullptr);
    const Modificacoes_Bike* m = Modificacoes_Bike::Instance;
    // Without live parts only this entry is null; the workshop is still reported.
    w["bike"] = m && !m->destroyed() ? Parts(*m) : json(nullptr);
    return w;
}

}  // namespace quirandel::app
