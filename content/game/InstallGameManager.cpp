#include "content/game/InstallGameManager.h"

#include "content/GameSceneSetup.h"

#include "bike/BikeController.h"
#include "bike/Modificacoes_Bike.h"
#include "content/audio/ExhaustVoiceCatalogue.h"
#include "content/bike/MotoSoundBuilder.h"
#include "content/bike/PartCatalogue.h"
#include "content/rider/RiderBodies.h"
#include "content/ui/ScreenWidgets.h"
#include "engine/animation/Animator.h"
#include "engine/loop/World.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/DATA.h"
#include "game/GameManager.h"
#include "game/InteracoesMoto.h"
#include "game/Interface.h"
#include "world/GPS.h"
#include "world/OtimizacaoZonas.h"

namespace quirandel::content {

namespace {

using engine::Object;
using engine::Scene;
namespace W = ScreenWidgets;

// Appends one line per problem to the text already there; a null `errors` drops them.
void Report(const ContentProblems& problems, std::string* errors) {
    if (!errors) return;
    for (const ContentProblem& p : problems) *errors += p.ToString() + "\n";
}

// The game scene entered without the start screen (the demo, tools, tests) still has bodies to place.
void EnsureRegistry(Scene& s, const std::string& contentDir, std::string* errors) {
    // A registry that already exists is kept as it is, and no bodies are loaded again.
    if (DATA::Instance) return;
    Object* o = s.CreateObject("DATA");
    o->tag = DATA::kTag;
    ContentProblems problems;
    std::vector<RiderBodyData> bodies = LoadRiderBodies(contentDir, problems);
    // The check's result does not stop the setup: whatever was loaded goes into the registry, and
    // the problems are reported beside it.
    CheckRiderBodies(bodies, problems);
    Report(problems, errors);
    o->AddComponent<DATA>()->personagems = RiderBodyRegistry(bodies);
}

// The walking rider, a few steps to the left of the motorcycle; hidden while he sits on it.
Object* BuildRider(Scene& s, const RidingRig& rig, engine::Transform*& helmets) {
    Object* player = s.CreateObject("Player");
    player->tag = "Player";
    engine::Transform& moto = rig.moto.root->transform();
    // The offset is in the motorcycle's own frame, so the rider stands on the same side whichever
    // way it faces. For an unrotated, unscaled motorcycle at (10, 0, 20) he stands at (7.5, 0,
    // 19.5).
    player->transform().SetPositionAndRotation(moto.TransformPoint({-2.5f, 0.0f, -0.5f}), moto.rotation());
    player->AddComponent<engine::Animator>();
    // Handed back through the reference parameter, because the manager that needs this node does
    // not exist yet.
    helmets = &s.CreateObject("capacetes", &player->transform())->transform();
    // Without a controller there is no riding state to read, so the rider stays visible.
    if (rig.moto.controller && rig.moto.controller->naMoto) player->SetActive(false);
    return player;
}

void BuildHud(Scene& s, Interface& ui, GameManager& manager) {
    Object* canvas = W::Canvas(s, "HUD_GameManager", 1);
    engine::Button* phone = W::ButtonWidget(s, "btnCelular", &canvas->transform(), {0.0f, 1.0f}, {70, -130},
                                            {110, 56}, "Celular");
    ui.controles.btnCelular = engine::Ref<Object>(&phone->gameObject());
    // Right of the phone, map and helmet switches, under the vitals, clear of the walking pad.
    Object* map = W::Widget(s, "miniMap", &canvas->transform(), {0.0f, 1.0f}, {237, -257}, {190, 190});
    W::Panel(map, {0.1f, 0.14f, 0.12f, 0.75f});
    W::Label(s, map, "Mapa", 18);
    map->SetActive(false);
    ui.componentes.miniMap = engine::Ref<Object>(map);
    engine::Toggle* mapSwitch =
        W::ToggleWidget(s, "btnMinimap", &canvas->transform(), {0.0f, 1.0f}, {70, -196}, {110, 48}, "Mapa");
    ui.controles.btnMinimap = engine::Ref<Object>(&mapSwitch->gameObject());
    mapSwitch->onValueChanged.AddListener(
        [&manager, mapSwitch](bool) { manager.AtivarDesativarMiniMap(*mapSwitch); });
    // The entry buttons of the four simple places, shown while the rider is at one; what each opens
    // belongs to its place.
    struct Entry {
        const char* name;
        const char* label;
        engine::Ref<Object>* field;
    } entries[] = {
        {"btnEntrarPosto", "Entrar no posto", &ui.postoDeGasolina.btnEntrar},
        {"panelEntrarCasa", "Entrar em casa", &ui.casa.panelEntrar},
        {"btn_entrarHospital", "Entrar no hospital", &ui.hospitalUI.btn_entrarHospital},
        {"btnEntrarBarraquinhaDeLanche", "Lanchar", &ui.barraquinhaDeLancheUI.btnEntrarBarraquinhaDeLanche}};
    for (const Entry& e : entries) {
        if (*e.field) continue;
        engine::Button* b =
            W::ButtonWidget(s, e.name, &canvas->transform(), {0.5f, 0.5f}, {0, 120}, {300, 64}, e.label);
        b->gameObject().SetActive(false);
        *e.field = engine::Ref<Object>(&b->gameObject());
    }
    // Under the riding switches, where no control lies (bottom right it sat on the throttle pad).
    Object* saving = W::Widget(s, "txtSave", &canvas->transform(), {0.5f, 1.0f}, {0, -92}, {200, 36});
    engine::Text* notice = W::Label(s, saving, "Salvando...", 22);
    notice->SetEnabled(false);
    ui.componentes.txtSave = engine::Ref<engine::Text>(notice);
}

// Fills the motorcycle's parts component from the catalogue, then adds the exhaust voices. Each
// stage depends on the one before: if the catalogue fails to load, neither parts nor voices are
// built, and if only the voices fail, the parts remain.
void BuildParts(Scene& s, const std::string& contentDir, RidingRig& rig, const MotoModel& model,
                std::string* errors) {
    auto* parts = rig.moto.root ? rig.moto.root->GetComponent<Modificacoes_Bike>() : nullptr;
    if (!parts) return;
    PartCatalogue catalogue;
    ContentProblems problems;
    if (LoadPartCatalogue(contentDir, model.moto, catalogue, problems)) {
        // Checks add to the problem list without blocking the build, so a catalogue that loads but
        // has faults is still used.
        CheckPartCatalogue(catalogue, problems);
        BuildPartCatalogue(s, rig.moto, model, catalogue, *parts);
        std::vector<ExhaustVoice> voices;
        if (ExhaustVoiceCatalogue::Load(contentDir, voices, problems)) {
            ExhaustVoiceCatalogue::Check(voices, problems);
            // Needs both lists, since it compares the catalogue's exhausts with the voices.
            ExhaustVoiceCatalogue::CheckExhaustsOf(catalogue, voices, problems);
            GiveExhaustVoices(*parts, catalogue, voices);
        }
    }
    // Placed outside the branches so that problems from a failed load are reported as well.
    Report(problems, errors);
}

}  // namespace

void InstallGameManager(Scene& s, const std::string& contentDir, RidingRig& rig, const MotoModel& model,
                        std::string* errors) {
    if (!rig.ui || !rig.moto.root) return;
    EnsureRegistry(s, contentDir, errors);
    engine::Transform* helmets = nullptr;
    Object* player = BuildRider(s, rig, helmets);
    rig.ui->componentes.player = engine::Ref<engine::Transform>(&player->transform());
    // The GPS and the zone culling were built before the rider and stood him in with the motorcycle:
    // they follow him, or on foot far from the parked motorcycle the route starts at it and the
    // city around him is not drawn.
    if (Object* o = s.Find("GPS"))
        if (auto* gps = o->GetComponent<GPS>()) gps->playerReal = rig.ui->componentes.player;
    if (Object* o = s.Find("OtimizacaoZonas"))
        if (auto* zonas = o->GetComponent<OtimizacaoZonas>()) zonas->_player = rig.ui->componentes.player;
    rig.moto.root->AddComponent<InteracoesMoto>();
    BuildParts(s, contentDir, rig, model, errors);
    auto* manager = s.CreateObject("GameManager")->AddComponent<GameManager>();
    manager->capacetes = engine::Ref<engine::Transform>(helmets);
    BuildHud(s, *rig.ui, *manager);
}

// Passes on the setup's own motorcycle and model; if `setup.bike` has not been filled by then, the
// call above returns without doing anything.
void InstallGameManager(GameSceneSetup& setup) {
    InstallGameManager(setup.scene, setup.contentDir, setup.bike, setup.model, setup.errors);
}

}  // namespace quirandel::content
