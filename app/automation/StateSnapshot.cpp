/*
 * Builds one JSON object describing the game at a given frame, and resolves dotted paths into such
 * an object. Take looks up the shared singletons, passes them to the helpers in the unnamed
 * namespace and adds the snapshots that other files provide. Positions go through Point, which
 * subtracts MapOffset, so a floating-origin shift doesn't move them. At works only on the finished
 * JSON and never touches the scene.
 */
#include "app/automation/StateSnapshot.h"

#include <set>

#include "app/automation/AdsSnapshot.h"
#include "app/automation/DealerSnapshot.h"
#include "app/automation/PlacesSnapshot.h"
#include "app/automation/RabetaSnapshot.h"
#include "app/automation/WidgetPaths.h"
#include "app/automation/WorkshopSnapshot.h"
#include "bike/BikeController.h"
#include "bike/ControlHub.h"
#include "bike/Luzes.h"
#include "bike/Painel.h"
#include "content/bike/MotoModel.h"
#include "economy/StoreSnapshot.h"
#include "engine/animation/Animator.h"
#include "engine/loop/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameManager.h"
#include "game/Interface.h"
#include "jobs/CelularBehaviour.h"
#include "jobs/PainelCelular.h"
#include "jobs/Trabalhos.h"
#include "rider/DriveVehicle.h"
#include "rider/PersonVitalidade.h"
#include "rider/RiderSnapshot.h"
#include "save/CloudVariables.h"
#include "world/DayNightController.h"
#include "world/FloatingOrigin.h"
#include "world/GPS.h"
#include "world/MiniMapa.h"
#include "world/OtimizacaoZonas.h"
#include "world/RouteDrawer.h"
#include "world/Zona.h"

namespace quirandel::app {

namespace {

using nlohmann::json;

// Folds "destroyed" into null, so callers need a single test before they read a component.
template <class T>
const T* Live(T* t) {
    return t && !t->destroyed() ? t : nullptr;
}

// A world position in the map's frame.
json Point(const engine::Vector3& world) {
    // With the map root at x = -1000, a world x of 200 is reported as 1200. The offset is read
    // again on each call, so it matches the root's place at that moment.
    const engine::Vector3 p = world - StateSnapshot::MapOffset();
    return json::array({p.x, p.y, p.z});
}

json Color(const engine::Color& c) { return json::array({c.r, c.g, c.b, c.a}); }

// One emitting material is enough. Null entries are skipped, and an empty list counts as dark.
bool Glowing(const std::vector<std::shared_ptr<engine::Material>>& lamps) {
    for (const auto& m : lamps)
        if (m && m->emissionEnabled) return true;
    return false;
}

// The motorcycle's lamps as its switches and the blinker cycle leave them.
json Lights() {
    const Luzes* l = Live(Luzes::Instance);
    if (!l) return nullptr;
    // left, right and brake are read from the lamp materials and not from the switch flags, so
    // left can differ from boolsetaEsquerda at a given frame. A null beam or brake means the
    // object isn't set, which is not the same as off.
    return {{"boolFarol", l->boolFarol},
            {"boolsetaEsquerda", l->boolsetaEsquerda},
            {"boolsetaDireita", l->boolsetaDireita},
            {"boolalerta", l->boolalerta},
            {"Contagem", l->Contagem},
            {"beam", l->LuzdoFarol ? json(l->LuzdoFarol->activeInHierarchy()) : json(nullptr)},
            {"left", Glowing(l->LuzPiscaEsq)},
            {"right", Glowing(l->LuzPiscaDir)},
            {"brake", l->Brake ? json(l->Brake->emissionEnabled) : json(nullptr)},
            {"corFarolAtual", Color(l->corFarolAtual)}};
}

// What the dashboard of the motorcycle in play shows.
json Dashboard(engine::World& world) {
    // The scene may hold several dashboards, so the first one that is alive and active in the
    // hierarchy is taken and the search ends there. Its unset texts stay null; they aren't looked
    // for on another dashboard.
    for (const Painel* p : world.ComponentsOfType<Painel>()) {
        if (p->destroyed() || !p->gameObject().activeInHierarchy()) continue;
        json d{{"textVelocidade", nullptr}, {"textMarcha", nullptr}, {"textMarchaColor", nullptr}};
        if (p->textVelocidade) d["textVelocidade"] = p->textVelocidade->text;
        if (p->textMarcha) {
            d["textMarcha"] = p->textMarcha->text;
            d["textMarchaColor"] = Color(p->textMarcha->color);
        }
        return d;
    }
    return nullptr;
}

json Origin() {
    const FloatingOrigin* o = Live(FloatingOrigin::Instance);
    if (!o) return nullptr;
    // lastShift is a displacement and not a place, so it is written as it stands and doesn't go
    // through Point.
    return {{"shifts", o->shifts},
            {"lastShift", json::array({o->lastShift.x, o->lastShift.y, o->lastShift.z})}};
}

// The zone nearest the rider, by its object's name.
json Zones(engine::World& world) {
    // The first component that isn't destroyed answers, whether or not its object is active.
    for (const OtimizacaoZonas* z : world.ComponentsOfType<OtimizacaoZonas>()) {
        if (z->destroyed()) continue;
        return {{"count", z->_zonas.size()},
                {"current", z->zonaAtual ? json(z->zonaAtual->gameObject().name) : json(nullptr)}};
    }
    return nullptr;
}

// Whether the helmet holder hangs on a bone tagged "Head"; null without a game manager or holder.
json HelmetsOnHead() {
    const GameManager* gm = Live(GameManager::Instance);
    if (!gm || !gm->capacetes) return nullptr;
    // This is whatever parent the holder has; only the tag test below tells whether it is a head.
    // A holder without a parent gives false, not null.
    const engine::Transform* head = gm->capacetes->parent();
    return head && !head->gameObject().destroyed() && head->gameObject().CompareTag("Head");
}

// Gathers the rider from four sources: the interface, the motorcycle, RiderSnapshot and the save
// record. The keys are set to null before the source that fills them is tested, so the object
// keeps the same keys in a scene that lacks some of them.
json Rider(const Interface* ui, const BikeController* bike, const Save::CloudVariables* cv) {
    const bool onBike = bike && bike->naMoto;
    json rider{{"on_bike", onBike}, {"status", nullptr}, {"position", nullptr}};
    // The player's transform comes first, then the motorcycle while he is on it; with neither,
    // position stays null. A live DriveVehicle replaces the result further down, so that block has
    // to stay after this one.
    if (ui && ui->componentes.player) rider["position"] = Point(ui->componentes.player->position());
    else if (onBike) rider["position"] = Point(bike->transform().position());
    rider["bike_status"] = rider["camera"] = rider["selfie"] = rider["walking_controls"] = nullptr;
    rider["ragdoll"] = rider["speed_ms"] = rider["life_lost"] = nullptr;
    // RiderSnapshot is read only while a DriveVehicle is live; otherwise the keys set to null
    // above keep that value.
    if (Live(DriveVehicle::Instance)) {
        const RiderSnapshot r = RiderSnapshot::Read();
        rider["position"] = Point(r.position);
        rider["status"] = r.status;
        rider["bike_status"] = r.bike_status;
        rider["camera"] = r.camera;
        rider["selfie"] = r.selfie;
        rider["walking_controls"] = r.walking_controls;
        rider["ragdoll"] = r.ragdoll;
        rider["speed_ms"] = r.speed_ms;
        rider["life_lost"] = r.life_lost;
    }
    rider["name"] = rider["body"] = rider["body_default"] = nullptr;
    if (cv) {
        const auto& p = cv->dadosSaves.dadosPlayer;
        rider["name"] = p.NomeJogador;
        rider["body"] = p.IdPersonagem;
        rider["body_default"] = p.IdDefault;
    }
    // The model's name comes from the mesh in the scene, while body is the id in the save record,
    // so the two can be compared to see whether the chosen body is the one in place.
    const engine::Transform* body = ui ? ui->componentes.malhaPersonagem.get() : nullptr;
    rider["body_model"] = body ? json(body->gameObject().name) : json(nullptr);
    rider["helmets_on_head"] = HelmetsOnHead();
    return rider;
}

json Shown(const engine::Ref<engine::Object>& o) { return o ? json(o->activeInHierarchy()) : json(nullptr); }
// Whether the object hangs on the motorcycle in play (null when it is gone).
json OnBike(const engine::Ref<engine::Object>& o) {
    // There are three answers: null without the object, false when it hangs elsewhere or no
    // motorcycle is live, and true when it is below the motorcycle at any depth.
    const BikeController* bike = BikeController::Instance;
    if (!o) return nullptr;
    return bike && !bike->destroyed() && o->transform().IsChildOf(bike->transform());
}

// Whether the passenger sits on the pillion (his animator's "subir").
json Seated(const Classes::Passageiro* p) {
    // A missing passenger, object or Animator gives null, so false always means that an animator
    // was found and its flag is off.
    const engine::Animator* a =
        p && p->passageiro ? p->passageiro->GetComponent<engine::Animator>() : nullptr;
    return a ? json(a->GetBool("subir")) : json(nullptr);
}

// The job under way (or the last one): its kind, price, points in the map's frame, the passenger,
// the collect and finish buttons and the pay-out panel with its texts.
json Job(const Interface* ui) {
    const Trabalhos* t = Live(Trabalhos::Instance);
    if (!t || !ui) return nullptr;
    const Classes::DestinosGPS& d = ui->targetGPS;
    const Classes::SistemaDeTrabalho& hud = ui->sistemaDeTrabalhoUI;
    auto at = [](const engine::Ref<engine::Transform>& p) {
        return p ? Point(p->position()) : json(nullptr);
    };
    auto text = [](const engine::Ref<engine::Text>& l) { return l ? json(l->text) : json(nullptr); };
    // The index is checked at both ends before the cast, since -1 as size_t would be a huge
    // number. With three passengers, 0 to 2 select one, while -1 or 3 leave the pointer null and
    // the passenger entries below null as well. The raw index is still reported under "passenger".
    const int i = t->indicePassageiro;
    const Classes::Passageiro* passageiro = i >= 0 && i < static_cast<int>(d.passageiros.size())
                                                ? &d.passageiros[static_cast<size_t>(i)]
                                                : nullptr;
    return {{"kind", Trabalhos::KindName(t->work)},
            {"price", t->pagamento},
            {"under_way", d.entregando},
            {"collected", t->coletado},
            {"pickup", at(d.pontoDeColeta)},
            {"pickup_name", d.pontoDeColeta ? json(d.pontoDeColeta->gameObject().name) : json(nullptr)},
            {"drop", at(d.pontoDeEntrega)},
            {"drop_name", d.pontoDeEntrega ? json(d.pontoDeEntrega->gameObject().name) : json(nullptr)},
            {"passenger", t->indicePassageiro},
            {"passenger_shown", Shown(passageiro ? passageiro->passageiro : engine::Ref<engine::Object>())},
            // Its own switch: the marker hangs on the passenger, hidden with him between rides.
            {"passenger_marker",
             passageiro && passageiro->marker ? json(passageiro->marker->activeSelf()) : json(nullptr)},
            {"passenger_seated", Seated(passageiro)},
            {"goods_shown", {{"comida", Shown(d.comida)}, {"pacote", Shown(d.pacote)}}},
            {"drop_marker", Shown(d.local_Entrega)},
            {"btn_coletar", Shown(hud.btn_Coletar)},
            {"btn_finalizar", Shown(hud.btn_Finalizar)},
            {"bags", {{"eats", Shown(hud.mochila_Eats)}, {"cedex", Shown(hud.mochila_Cedex)}}},
            {"bags_on_bike", {{"eats", OnBike(hud.mochila_Eats)}, {"cedex", OnBike(hud.mochila_Cedex)}}},
            {"payout",
             {{"shown", Shown(hud.panelPagamento)},
              {"valor", text(hud.valor_Pagamento)},
              {"exp", text(hud.valor_Exp)}}}};
}

json Gps() {
    const GPS* gps = Live(GPS::Instance);
    if (!gps) return nullptr;
    // What the player sees of the route: its points drawn in the street, its bars on the minimap.
    const RouteDrawer* drawer = gps->routeDrawer.get();
    // The line must exist and be both enabled and active; otherwise its leftover point count would
    // be reported as a visible route.
    const bool drawn = drawer && drawer->line && drawer->line->isActiveAndEnabled();
    const Interface* ui = Live(Interface::Instance);
    const MiniMapa* map =
        ui && ui->componentes.miniMap ? ui->componentes.miniMap->GetComponent<MiniMapa>() : nullptr;
    // The minimap's counts are used only while it is on screen, for the same reason.
    const bool shown = map && map->gameObject().activeInHierarchy();
    // route is the planned path and the three counts are what is visible, so a route with entries
    // next to zero counts means it is planned but not drawn.
    return {{"on", gps->gpsAtivado},
            {"target", gps->destinoNome},
            {"route", gps->RouteIndices()},
            {"street_points", drawn ? drawer->line->positionCount() : 0},
            {"map_segments", shown ? map->segmentosVisiveis() : 0},
            {"map_streets", shown ? map->ruasVisiveis() : 0}};
}

// The clock's values are the record's; its text is the clock component's last one.
json Clock(const Save::CloudVariables* cv) {
    if (!cv) return nullptr;
    const auto& g = cv->dadosSaves.dadosGame;
    // Only the text depends on this component. The numbers come from the record and are reported
    // without it.
    const DayNightController* dn = Live(DayNightController::Instance);
    return {{"hour", g.HoraAtual},
            {"day", g.DiaAtual},
            {"month", g.MesAtual},
            {"year", g.AnoAtual},
            {"text", dn ? json(dn->timeString) : json(nullptr)}};
}

json Switch(const engine::Ref<engine::Toggle>& t) { return t ? json(t->isOn()) : json(nullptr); }

json Bike(const Interface* ui, const BikeController* bike) {
    if (!bike) return nullptr;
    // CurrentGear counts from zero, so 0 is reported as gear 1. Reverse isn't encoded in the gear
    // but has its own key.
    json b{{"model", content::MotoName(bike->Moto)},
           {"position", Point(bike->transform().position())},
           {"speed_kmh", bike->bikeSpeed},
           {"gear", bike->CurrentGear + 1},
           {"rpm", bike->EngineRPM},
           {"fuel_l", bike->gasolina},
           {"engine_on", bike->ligada},
           {"crashed", bike->crashed},
           {"reverse", bike->isReverseOn}};
    // This is the hub's own flag and isn't worked out from fuel_l, so the two may disagree for a
    // moment. Null means there is no hub.
    b["out_of_fuel"] = ControlHub::Instance ? json(ControlHub::Instance->acabouGasolina) : json(nullptr);
    if (ui) {
        const auto& c = ui->comandosDaMoto;
        b["switches"] = {{"key", Switch(c.toggleChave)},
                         {"headlight", Switch(c.toggleFarol)},
                         {"left", Switch(c.toggleSetaEsquerda)},
                         {"hazard", Switch(c.toggleAlerta)},
                         {"right", Switch(c.toggleSetaDireita)}};
    }
    return b;
}

// The records with a widget on screen now.
json Screens(const Interface* ui) {
    // The set drops repeats and sorts the names, so the list doesn't depend on the order of the
    // entries. Two visible widgets under "controles" both cut down to "controles" and give one
    // element. A path without a dot is kept whole, because find then returns npos. The
    // RectTransform test leaves out registered objects that aren't interface widgets.
    std::set<std::string> shown;
    const WidgetPaths paths(ui);
    for (const auto& [path, obj] : paths.entries())
        if (obj && obj->activeInHierarchy() && obj->GetComponent<engine::RectTransform>())
            shown.insert(path.substr(0, path.find('.')));
    return json(std::vector<std::string>(shown.begin(), shown.end()));
}

json Message(const Interface* ui) {
    if (!ui || !ui->msgUniversalUI.ObjetoMensagem || !ui->msgUniversalUI.ObjetoMensagem->activeInHierarchy())
        return nullptr;
    // An empty string means the popup is up but has no text component, whereas null above means no
    // popup is showing.
    return ui->msgUniversalUI.TextoMensagem ? json(ui->msgUniversalUI.TextoMensagem->text) : json("");
}

// The phone: the panel, the prize wheel, the loan on offer and the ride offered (null without one).
json Phone() {
    const CelularBehaviour* c = Live(CelularBehaviour::Instance);
    if (!c) return nullptr;
    // The panel is optional: without it only open and screen are null, and the rest still comes
    // from the behaviour. The ride's price is given only while destinoUB is set, so a price left
    // without a destination isn't taken for an offer.
    const PainelCelular* p = Live(PainelCelular::Instance);
    return {{"open", p ? json(p->aberto()) : json(nullptr)},
            {"screen", p ? json(p->tela()) : json(nullptr)},
            {"credits", c->creditos},
            {"wheel", {{"spinning", c->rodando}, {"angle", c->AnguloRoleta()}}},
            {"loan_offer", c->emprestimo},
            {"ride_offer", c->destinoUB ? json(c->valorViagemUB) : json(nullptr)}};
}

json Store() {
    // Reads everything in one go and tests present before using any other field.
    const StoreSnapshot st = StoreSnapshot::Read();
    if (!st.present) return nullptr;
    return {{"open", st.open},
            {"wardrobe", st.wardrobe},
            {"tipo", st.tipo},
            {"chosen", st.chosen},
            {"id", st.id},
            {"buy", st.buy},
            {"helmet", st.helmet},
            {"enter", st.enter},
            {"wardrobe_enter", st.wardrobe_enter}};
}

}  // namespace

// Each singleton is looked up once, so the helpers given these pointers describe the same objects.
// Any of the three may be null; Rider, Bike, Job, Clock and Message test for that themselves. Gps,
// Phone, Lights and Origin do their own lookups.
json StateSnapshot::Take(engine::World& world, long frame) {
    const Interface* ui = Live(Interface::Instance);
    const BikeController* bike = Live(BikeController::Instance);
    const Save::CloudVariables* cv = Live(Save::CloudVariables::Instance);
    json s{{"scene", world.scene().name()}, {"frame", frame}, {"time", world.time.time()}};
    s["rider"] = Rider(ui, bike, cv);
    s["bike"] = Bike(ui, bike);
    // Money and level are the save record's, once the scene holds one; the vitals too without a live
    // vitals component.
    s["money"] = s["loan"] = s["level"] = s["exp"] = s["exp_needed"] = s["vitals"] = nullptr;
    if (cv) {
        const auto& p = cv->dadosSaves.dadosPlayer;
        s["money"] = p.VombroCoin;
        s["loan"] = p.Emprestimo;
        s["level"] = p.Nivel;
        s["exp"] = p.Exp;
        s["exp_needed"] = p.ExpNECESSARIO;
        // This has to run before the live read below, which replaces the whole vitals object. In
        // the opposite order the older saved figures would win.
        s["vitals"] = {{"life", p.VidaPlayer},
                       {"energy", p.EnergiaPlayer},
                       {"hunger", p.FomePlayer},
                       {"thirst", p.SedePlayer}};
    }
    // The live vitals run ahead of the record, which only a save brings up to date.
    if (const PersonVitalidade* v = Live(PersonVitalidade::Instance))
        s["vitals"] = {{"life", v->VidaAtual},
                       {"energy", v->EnergiaAtual},
                       {"hunger", v->FomeAtual},
                       {"thirst", v->SedeAtual}};
    s["phone_button"] = ui ? Shown(ui->controles.btnCelular) : json(nullptr);
    s["minimap"] = ui ? Shown(ui->componentes.miniMap) : json(nullptr);
    s["job"] = Job(ui);
    s["gps"] = Gps();
    s["phone"] = Phone();
    s["clock"] = Clock(cv);
    s["lights"] = Lights();
    // Dashboard and Zones need the world because they search it by component type and don't use an
    // Instance pointer.
    s["dashboard"] = Dashboard(world);
    s["origin"] = Origin();
    s["zones"] = Zones(world);
    s["pump"] = PlacesSnapshot::Pump();
    s["house"] = PlacesSnapshot::House();
    s["screens"] = Screens(ui);
    s["message"] = Message(ui);
    s["ads"] = AdsSnapshot();
    s["tail"] = RabetaSnapshot();
    s["dealer"] = DealerSnapshot::Take();
    s["workshop"] = WorkshopSnapshot::Take();
    s["store"] = Store();
    return s;
}

// Without an interface or a map root the offset is zero, and positions then come out in plain
// world coordinates.
engine::Vector3 StateSnapshot::MapOffset() {
    const Interface* ui = Live(Interface::Instance);
    return ui && ui->componentes.Mapa ? ui->componentes.Mapa->position() : engine::Vector3{};
}

// Takes one part of the path per round. "rider.position.1" looks up "rider", then "position", then
// element 1 of that array, which is y. The result points into state, so it is valid only while
// state lives and isn't changed. A key that holds JSON null gives a non-null pointer to that null
// value; a null pointer means the path doesn't exist.
const json* StateSnapshot::At(const json& state, const std::string& path) {
    const json* at = &state;
    size_t from = 0;
    // from may equal the size, as after a trailing dot, and find and substr accept that position.
    // That round then looks for an empty key. An empty path does the same and doesn't return the
    // root.
    while (at && from <= path.size()) {
        const size_t dot = path.find('.', from);
        const std::string part = path.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
        if (at->is_object()) {
            auto it = at->find(part);
            at = it == at->end() ? nullptr : &*it;
        } else if (at->is_array() && !part.empty() &&
                   part.find_first_not_of("0123456789") == std::string::npos && part.size() < 10 &&
                   std::stoul(part) < at->size()) {
            // The tests above leave one to nine digits, so stoul can't throw: 999999999 fits even
            // in 32 bits. They also keep the index below the array's size, and their order matters
            // because stoul must not see a part with other characters.
            at = &(*at)[std::stoul(part)];
        } else {
            // A string, number or null has no children, so "scene.x" ends here, as does a word
            // used as an array index.
            at = nullptr;
        }
        // The last part has been resolved, so at is the answer; from must not be advanced from
        // npos.
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    return at;
}

}  // namespace quirandel::app
