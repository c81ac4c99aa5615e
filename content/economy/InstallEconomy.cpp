/*
 * Adds the wallet and clothing store components to the object that carries the interface, then
 * builds the money display and stores references to its widgets in that interface. `setup.ui`
 * therefore has to be filled before this runs.
 */
#include "content/economy/InstallEconomy.h"

#include "content/GameSceneSetup.h"
#include "content/ui/ScreenWidgets.h"
#include "economy/CoinSystem_Save.h"
#include "economy/LojaDeRoupa.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Interface.h"

namespace quirandel::content {

namespace {

using engine::Object;
namespace W = ScreenWidgets;

void BuildMoneyHud(engine::Scene& s, Interface& ui) {
    Object* canvas = W::Canvas(s, "HUD_VombroCoin", 2);
    Object* hud =
        W::Widget(s, "vombroCoinHud", &canvas->transform(), {1.0f, 1.0f}, {-120.0f, -56.0f}, {220.0f, 44.0f});
    W::Panel(hud, W::kPanel);
    Object* coin = W::Widget(s, "Moeda", &hud->transform(), {0.0f, 0.5f}, {24.0f, 0.0f}, {30.0f, 30.0f});
    W::Panel(coin, {0.95f, 0.75f, 0.15f, 1.0f});
    Object* amount =
        W::Widget(s, "VombroCoin_Text", &hud->transform(), {0.5f, 0.5f}, {18.0f, 0.0f}, {170.0f, 40.0f});
    // The label is appended to the list, so labels already registered there are kept. It starts
    // with empty text and shows no amount until one is written to it.
    ui.vombroCoinUI.VombroCoin_Text.push_back(engine::Ref<engine::Text>(W::Label(s, amount, "", 22)));
    ui.vombroCoinUI.vombroCoinHud = engine::Ref<Object>(hud);

    Object* notice = W::Widget(s, "VombroCoinInsuficiente", &canvas->transform(), {0.5f, 0.5f},
                               {0.0f, -80.0f}, {380.0f, 56.0f});
    W::Panel(notice, {0.55f, 0.08f, 0.08f, 0.85f});
    W::Label(s, notice, "VombroCoin insuficiente!", 24);
    // The notice is built complete but switched off; the reference stored next is the handle for
    // showing it later.
    notice->SetActive(false);
    ui.vombroCoinUI.VombroCoinInsuficiente = engine::Ref<Object>(notice);
}

}  // namespace

void InstallEconomy(GameSceneSetup& setup) {
    // Without an interface there is neither an object to hold the components nor a place for the
    // references, so nothing is installed.
    if (!setup.ui) return;
    Object& systems = setup.ui->gameObject();
    systems.AddComponent<CoinSystem_Save>();
    systems.AddComponent<LojaDeRoupa>();
    BuildMoneyHud(setup.scene, *setup.ui);
}

}  // namespace quirandel::content
