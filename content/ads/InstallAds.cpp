/*
 * Builds the advertising of the game scene and wires it together. The manager gets a provider
 * filled with the cards here, the view gets the clip's scenes and the widgets it rewrites each
 * frame, and the buttons call back into the manager. The button objects are also handed to the
 * manager, so the widgets have to exist before those fields are set.
 */
#include "content/ads/InstallAds.h"

#include <memory>

#include "ads/AdUnits.h"
#include "ads/AdsManager.h"
#include "ads/HouseAdProvider.h"
#include "content/GameSceneSetup.h"
#include "content/ads/HouseAdView.h"
#include "content/ui/ScreenWidgets.h"
#include "engine/loop/World.h"
#include "engine/platform/SettingsService.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Interface.h"
#include "rider/PersonVitalidade.h"

namespace quirandel::content {

namespace {

using engine::Object;
namespace W = ScreenWidgets;

// The cards of the interstitials, shown in turn: the city's places, tips and the game's pages.
const HouseAdCard kCards[] = {
    {"Posto de Gasolina", "Tanque na reserva? Abasteça no posto da cidade e siga viagem."},
    {"Hospital", "Vida baixa? O hospital da cidade cuida de você num instante."},
    {"Oficina", "Escapamentos, rodas, rabetas e pintura: deixe a sua moto do seu jeito."},
    {"Loja de Roupas", "Camisas, bermudas, tênis e capacetes novos esperam por você."},
    {"Concessionária", "Suba de nível e troque de moto na concessionária."},
    {"Dica", "Empinando bem para trás, a rabeta arrasta no asfalto e rende VombroCoin."},
    {"Dica", "Durma em casa antes que a energia acabe: quem desmaia na rua é roubado."},
    {"Quirandel", "Acompanhe o jogo nas nossas páginas: o celular abre todas elas."},
};

// The scenes of the rewarded clip, three seconds each.
const HouseAdCard kClipScenes[] = {
    {"Entregas", "Pegue entregas no celular e ganhe VombroCoin a cada corrida."},
    {"Cassino", "Gire a roleta do celular e tente a sorte com as suas fichas."},
    {"Oficina", "Rabetas novas rendem mais arrastadas no asfalto."},
    {"Posto de Gasolina", "Nunca fique sem gasolina no meio do caminho."},
    {"Casa", "Descanse em casa e acorde com energia total."},
};

// The provider comes configured for the given units; assign then replaces whatever cards it held
// with the list above. Ownership passes to the caller, which gives it to the manager.
std::unique_ptr<HouseAdProvider> MakeProvider(const AdUnits& units) {
    std::unique_ptr<HouseAdProvider> house = HouseAdProvider::ForUnits(units);
    house->cards.assign(std::begin(kCards), std::end(kCards));
    return house;
}

// The text starts empty because HouseAdView writes it while an advertisement shows. The offset is
// taken from the parent's centre.
engine::Text* TextAt(engine::Scene& s, const char* name, engine::Transform* parent, engine::Vector2 offset,
                     engine::Vector2 size, int fontSize) {
    Object* o = W::Widget(s, name, parent, {0.5f, 0.5f}, offset, size);
    return W::Label(s, o, "", fontSize);
}

// The HUD's offers of the money and fuel clips, in the right column under the camera buttons and
// above the riding pads (the left column holds the phone, map and helmet switches and the minimap).
void BuildOffers(engine::Scene& s, AdsManager& ads) {
    Object* canvas = W::Canvas(s, "HUD_Recompensas", 2);
    engine::Button* money = W::ButtonWidget(s, "btnVideoVombroCoin", &canvas->transform(), {1.0f, 1.0f},
                                            {-105.0f, -350.0f}, {180.0f, 44.0f}, "Vídeo: +500");
    // The handler captures nothing and looks the manager up at the click, so it holds no reference
    // to `ads` that could outlive it; without a manager the click does nothing.
    money->onClick.AddListener([] {
        if (AdsManager::Instance) AdsManager::Instance->ExtraCoinsShowRewards();
    });
    // 48 units below the money button; with a height of 44 that leaves a gap of 4 between the two.
    engine::Button* fuel = W::ButtonWidget(s, "btnVideoGasolina", &canvas->transform(), {1.0f, 1.0f},
                                           {-105.0f, -398.0f}, {180.0f, 44.0f}, "Vídeo: gasolina");
    fuel->onClick.AddListener([] {
        if (AdsManager::Instance) AdsManager::Instance->GasolinaShowRewards();
    });
    // The manager keeps the whole button objects, not just their Button components.
    ads.btnExtraCoins = &money->gameObject();
    ads.btnGasolina = &fuel->gameObject();
}

void BuildScreen(engine::Scene& s, HouseAdView& view) {
    // Over the HUD and the popups: an advertisement covers the game until it is closed.
    Object* canvas = W::Canvas(s, "HUD_Publicidade", 30);
    // Far larger than the card, so that the dark cover reaches past the edges of the canvas at
    // ordinary screen sizes.
    Object* cover = W::Widget(s, "publicidade", &canvas->transform(), {0.5f, 0.5f}, {}, {4000.0f, 4000.0f});
    W::Panel(cover, {0.02f, 0.03f, 0.06f, 0.96f});
    Object* card =
        W::Widget(s, "cartao", &canvas->transform(), {0.5f, 0.5f}, {0.0f, 10.0f}, {760.0f, 420.0f});
    W::Panel(card, {0.1f, 0.16f, 0.3f, 1.0f});
    engine::Transform* c = &card->transform();
    view.kind = TextAt(s, "tipo", c, {0.0f, 170.0f}, {700.0f, 40.0f}, 20);
    view.title = TextAt(s, "titulo", c, {0.0f, 90.0f}, {700.0f, 70.0f}, 44);
    view.body = TextAt(s, "texto", c, {0.0f, -10.0f}, {700.0f, 110.0f}, 26);
    view.countdown = TextAt(s, "contagem", c, {0.0f, -110.0f}, {700.0f, 36.0f}, 22);

    Object* track = W::Widget(s, "barraVideo", c, {0.5f, 0.5f}, {0.0f, -150.0f}, {640.0f, 10.0f});
    W::Panel(track, {0.0f, 0.0f, 0.0f, 0.6f});
    // The fill must stay a direct child of the track and match its size: HouseAdView hides the bar
    // by switching off the fill's parent, and a full bar covers the track exactly.
    Object* fill = W::Widget(s, "barraVideo_fill", &track->transform(), {0.5f, 0.5f}, {}, {640.0f, 10.0f});
    engine::Image* bar = W::Panel(fill, {0.95f, 0.75f, 0.15f, 1.0f});
    // Filled from the left, the image shows only the fraction the view sets: a fill amount of 0.25
    // shows 160 of the 640 units.
    bar->type = engine::Image::Type::Filled;
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    bar->fillOrigin = engine::Image::Left;
    bar->raycastTarget = false;
    view.progress = bar;

    engine::Button* close = W::ButtonWidget(s, "btnFecharPublicidade", c, {1.0f, 1.0f}, {-70.0f, -30.0f},
                                            {120.0f, 44.0f}, "Fechar");
    close->onClick.AddListener([] {
        if (AdsManager::Instance) AdsManager::Instance->CloseAd();
    });
    view.close = close;
    // Relies on ButtonWidget making its label the button's first child. The view changes this text
    // between "Fechar" and "Pular", so another first child would leave the label without updates.
    view.closeLabel = close->gameObject().transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
    view.root = canvas;
    // Starts hidden; the view activates the canvas when the manager reports an advertisement. This
    // works because the view sits on a different object, whose updates go on while the canvas is
    // inactive.
    canvas->SetActive(false);
}

void ShowInterstitial() {
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial();
}

}  // namespace

// Runs after the installers that create the registry and the vitals, since it looks for both and
// adds neither.
void InstallAds(GameSceneSetup& setup) {
    // Without a registry the manager gets an object of its own, so advertising still works in a
    // scene that has no Interface.
    engine::Object& systems = setup.ui ? setup.ui->gameObject() : *setup.scene.CreateObject("Publicidade");
    auto* ads = systems.AddComponent<AdsManager>();
    // The provider is built from the stored settings, so the world must already have its
    // SettingsService.
    ads->provider =
        MakeProvider(AdUnits::FromSettings(setup.scene.world().System<engine::SettingsService>().store()));
    Object* screen = setup.scene.CreateObject("PublicidadeTela");
    auto* view = screen->AddComponent<HouseAdView>();
    view->clipScenes.assign(std::begin(kClipScenes), std::end(kClipScenes));
    BuildScreen(setup.scene, *view);
    if (view->close) ads->btnFechar = &view->close->gameObject();
    BuildOffers(setup.scene, *ads);
    // The vitals are looked for on the same object as the manager. If they are absent, as on a
    // newly created object, no interstitial is hooked to them.
    if (auto* vitals = systems.GetComponent<PersonVitalidade>()) vitals->showInterstitial = ShowInterstitial;
}

}  // namespace quirandel::content
