/*
 * Puts the riding HUD on an existing motorcycle and then sets it to the saved choices.
 * BuildRidingHud has to run first, because it fills the Interface references to the control sets
 * and the key switch that the later steps use. The canvas is left in `setup.hud`, and the
 * frame-rate text becomes its child.
 */
#include "content/hud/InstallRidingHud.h"

#include <string>

#include "bike/ControlHub.h"
#include "bike/InputNames.h"
#include "content/GameSceneSetup.h"
#include "content/hud/RidingHud.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/FPSDisplay.h"
#include "game/Interface.h"
#include "save/CloudVariables.h"

namespace quirandel::content {

namespace {

// The saved steering mode decides which control set shows and which axis steers; an unknown mode
// falls back to the one of a new record.
void ApplyControlMode(Interface& ui, ControlHub& hub) {
    int mode = 0;
    if (Save::CloudVariables* cv = Save::CloudVariables::Instance)
        mode = cv->dadosSaves.dadosGame.ControlesMode;
    // Also keeps the table index below within 0..2: a saved 7 becomes 0, the same mode used when
    // there is no save instance.
    if (mode < 0 || mode > 2) mode = 0;
    hub.stringHorizontal = std::string(InputNames::kSteerAxisOfMode[mode]);
    Classes::Controles& c = ui.controles;
    if (c.controlesInclinacao) c.controlesInclinacao->SetActive(mode == 0);
    if (c.controlesGuidao) c.controlesGuidao->SetActive(mode == 1);
    if (c.controlesSetas) c.controlesSetas->SetActive(mode == 2);
}

void BuildFpsDisplay(engine::Scene& s, engine::Object* hud) {
    engine::Object* o = s.CreateObject("FPS", &hud->transform());
    auto* r = o->AddComponent<engine::RectTransform>();
    // Pinned to the top left corner: 170 wide and centred 90 in, its left edge sits 5 units from
    // the side.
    r->anchorMin = r->anchorMax = {0.0f, 1.0f};
    r->anchoredPosition = {90.0f, -16.0f};
    r->sizeDelta = {170.0f, 26.0f};
    auto* t = o->AddComponent<engine::Text>();
    t->fontSize = 14;
    o->AddComponent<FPSDisplay>()->txtFPS = engine::Ref<engine::Text>(t);
}

}  // namespace

void InstallRidingHud(GameSceneSetup& setup) {
    RidingRig& bike = setup.bike;
    if (!bike.ui || !bike.reader || !bike.switches) return;
    engine::Object* hud = BuildRidingHud(setup.scene, *bike.ui, *bike.reader, *bike.switches);
    setup.hud = hud;
    BuildFpsDisplay(setup.scene, hud);
    ApplyControlMode(*bike.ui, *bike.hub);
    // The switch is already wired to LigarMoto, so the silent setter shows the key on without
    // calling it.
    if (bike.ui->comandosDaMoto.toggleChave) bike.ui->comandosDaMoto.toggleChave->SetIsOnWithoutNotify(true);
}

}  // namespace quirandel::content
