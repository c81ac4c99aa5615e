/*
 * Builds the workshop's screens in code and connects them to a single OficinaBehaviour that serves
 * every workshop in the city. InstallWorkshop creates that behaviour first, because the button
 * listeners made in BuildView and BuildEnterButton hold a reference to it. The builders store the
 * widgets they make in `ui.oficina`, the shared registry entry through which other code can reach
 * them. The workshop view and the enter button both start hidden. What differs between workshops,
 * the pivot and the camera, goes into the entrance component put on each volume.
 */
#include "content/workshop/InstallWorkshop.h"

#include "content/GameSceneSetup.h"
#include "content/places/BackgroundCanvas.h"
#include "content/ui/ScreenWidgets.h"
#include "economy/ColorPickerTester.h"
#include "economy/Entrar_na_Oficina.h"
#include "economy/OficinaBehaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Descricao.h"
#include "game/Interface.h"

namespace quirandel::content {

namespace {

using engine::Object;
using engine::Scene;
using engine::Transform;
namespace W = ScreenWidgets;

// The paint and mirror panels sit left of the HUD's video offers and camera buttons, right of the
// buy button.
constexpr float kRightPanelX = -355.0f;

// Mirror angles the sliders offer, degrees either way.
constexpr float kMirrorRange = 90.0f;

// Returns a recipe, not an object: the lambda runs each time a row is wanted and captures nothing,
// so it stays usable after BuildView has returned. The caption starts empty and is linked through
// Descricao's `Nome`, which lets the code that fills a list set the text without searching the
// row.
engine::Prefab ListButton() {
    return engine::Prefab{"BtnTipo", [](Scene& s, Transform* parent) {
                              Object* o = W::Widget(s, "BtnTipo", parent, {0.5f, 1.0f}, {}, {280.0f, 32.0f});
                              W::Panel(o, W::kKey);
                              engine::Text* caption = W::Label(s, o, "", 20);
                              o->AddComponent<Descricao>()->Nome = engine::Ref<engine::Text>(caption);
                              o->AddComponent<engine::Button>();
                              return o;
                          }};
}

// A scrolling list inside `panel`, above the panel's own button; returns its content. The panels sit
// below the vitals and the phone button and clear of the camera buttons on the right.
engine::RectTransform* List(Scene& s, Object* panel, const std::string& name) {
    Object* view =
        W::Widget(s, name + "View", &panel->transform(), {0.5f, 1.0f}, {0.0f, -195.0f}, {290.0f, 360.0f});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    Object* content = s.CreateObject(name, &view->transform());
    auto* rect = content->AddComponent<engine::RectTransform>();
    // Anchored along the whole top edge with the pivot at the top, so the content takes the view's
    // width of 290, enough for the 280 wide rows, and grows downwards. Its height starts at zero
    // and is not set here.
    rect->anchorMin = {0.0f, 1.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    scroll->content = rect;
    return rect;
}

// The place is fixed, so the category panel and the item panel built with it cover the same spot.
// They are meant to be shown in turn, which is why BuildView hides the second one.
Object* SidePanel(Scene& s, Transform* parent, const std::string& name) {
    // Right of the HUD's phone, map and helmet buttons, above the riding readout.
    Object* panel = W::Widget(s, name, parent, {0.0f, 0.5f}, {295.0f, -75.0f}, {310.0f, 460.0f});
    W::Panel(panel, W::kPanel);
    return panel;
}

// Makes an empty line of text and hands its label back through `field`. The anchor is the parent's
// bottom edge, so a larger y offset puts the line higher.
Object* Text(Scene& s, Transform* parent, const std::string& name, engine::Vector2 offset, int size,
             engine::Ref<engine::Text>& field) {
    Object* o = W::Widget(s, name, parent, {0.5f, 0.0f}, offset, {560.0f, 40.0f});
    field = engine::Ref<engine::Text>(W::Label(s, o, "", size));
    return o;
}

// The caption is a separate widget at the panel's left edge, named after the slider with "Rotulo"
// added. Only the slider's limits are set here, to -90 and 90; no starting value is given.
engine::Slider* MirrorSlider(Scene& s, Transform* parent, const std::string& name, const std::string& label,
                             float y) {
    Object* caption = W::Widget(s, name + "Rotulo", parent, {0.0f, 0.5f}, {30.0f, y}, {50.0f, 40.0f});
    W::Label(s, caption, label, 22);
    Object* o = W::Widget(s, name, parent, {0.5f, 0.5f}, {20.0f, y}, {220.0f, 36.0f});
    W::Panel(o, W::kKey);
    auto* slider = o->AddComponent<engine::Slider>();
    slider->SetMinValue(-kMirrorRange);
    slider->SetMaxValue(kMirrorRange);
    return slider;
}

// Builds one mirror's panel and returns it hidden, writing its two sliders into `y` and `z`. Each
// slider's name carries the panel's name, as in "OBJRetrovisorEsquerdo_Y", so the sliders of the
// two mirrors stay distinct. Both mirror panels and the paint panel share one position, so showing
// two at once would make them overlap.
Object* MirrorPanel(Scene& s, Transform* parent, const std::string& name, const std::string& title,
                    Classes::Slider& y, Classes::Slider& z) {
    Object* panel = W::Widget(s, name, parent, {1.0f, 0.5f}, {kRightPanelX, -120.0f}, {310.0f, 200.0f});
    W::Panel(panel, W::kPanel);
    Object* head = W::Widget(s, "Titulo", &panel->transform(), {0.5f, 1.0f}, {0.0f, -24.0f}, {300.0f, 36.0f});
    W::Label(s, head, title, 22);
    y = Classes::Slider(MirrorSlider(s, &panel->transform(), name + "_Y", "Y", 10.0f));
    z = Classes::Slider(MirrorSlider(s, &panel->transform(), name + "_Z", "Z", -55.0f));
    panel->SetActive(false);
    return panel;
}

// Fills `ui.oficina` while creating the widgets. The click listeners keep `oficina` by reference,
// so the component must live as long as the buttons can be pressed.
void BuildView(Scene& s, Interface& ui, OficinaBehaviour& oficina, ColorPickerTester& tester) {
    Classes::Oficina& r = ui.oficina;
    r.modeloBtnTipo = ListButton();
    Object* view = W::Canvas(s, "panelOficina", 5);
    Transform* root = &view->transform();
    r.panelOficina = engine::Ref<Object>(view);

    // Between the vitals' panel and the money.
    Object* title = W::Widget(s, "txtTitle", root, {0.5f, 1.0f}, {0.0f, -40.0f}, {500.0f, 56.0f});
    W::Panel(title, W::kPanel);
    r.txtTitle = engine::Ref<engine::Text>(W::Label(s, title, "Oficina", 34));

    Object* categories = SidePanel(s, root, "panelModificacoes");
    r.panelModificacoes = engine::Ref<Object>(categories);
    r.contentTipo = engine::Ref<engine::RectTransform>(List(s, categories, "contentTipo"));
    engine::Button* leave = W::ButtonWidget(s, "btnSair", &categories->transform(), {0.5f, 0.0f},
                                            {0.0f, 40.0f}, {200.0f, 56.0f}, "Sair");
    leave->onClick.AddListener([&oficina] { oficina.Sair(); });
    r.btnSair = engine::Ref<Object>(&leave->gameObject());

    Object* items = SidePanel(s, root, "panelPecas");
    r.panelPecas = engine::Ref<Object>(items);
    r.contentPecas = engine::Ref<engine::RectTransform>(List(s, items, "contentPecas"));
    engine::Button* back = W::ButtonWidget(s, "btnVoltar", &items->transform(), {0.5f, 0.0f}, {0.0f, 40.0f},
                                           {200.0f, 56.0f}, "Voltar");
    back->onClick.AddListener([&oficina] { oficina.Voltar(); });
    r.btnVoltar = engine::Ref<Object>(&back->gameObject());
    // The back button is switched off on its own as well as through its panel. Showing
    // `panelPecas` alone therefore does not bring it up; both objects have to be activated.
    items->SetActive(false);
    back->gameObject().SetActive(false);

    Object* info = W::Widget(s, "Informacoes", root, {0.5f, 0.0f}, {0.0f, 170.0f}, {580.0f, 230.0f});
    // The offsets 200, 160 and 120 are 40 apart, the height of one line, so the three texts stack
    // without overlapping.
    Text(s, &info->transform(), "txtMensagem", {0.0f, 200.0f}, 24, r.txtMensagem);
    Text(s, &info->transform(), "txtNomedaPeca", {0.0f, 160.0f}, 28, r.txtNomedaPeca);
    Text(s, &info->transform(), "txtValordaPeca", {0.0f, 120.0f}, 26, r.txtValordaPeca);
    engine::Button* buy = W::ButtonWidget(s, "btnComprar", &info->transform(), {0.5f, 0.0f}, {0.0f, 55.0f},
                                          {240.0f, 64.0f}, "");
    buy->onClick.AddListener([&oficina] { oficina.Comprar(); });
    r.btnComprar = engine::Ref<Object>(&buy->gameObject());
    // The button is made with an empty caption, and its label is looked up among its children so
    // that the wording can be changed later through `txtComprar`.
    r.txtComprar = engine::Ref<engine::Text>(buy->gameObject().GetComponentInChildren<engine::Text>());
    buy->gameObject().SetActive(false);

    Object* paint =
        W::Widget(s, "panelColorPicker", root, {1.0f, 0.5f}, {kRightPanelX, -120.0f}, {300.0f, 300.0f});
    W::Panel(paint, W::kPanel);
    Object* wheel = W::Widget(s, "ColorPicker", &paint->transform(), {0.5f, 0.5f}, {}, {270.0f, 270.0f});
    tester.picker = engine::Ref<engine::ColorPicker>(wheel->AddComponent<engine::ColorPicker>());
    paint->SetActive(false);
    r.panelColorPicker = engine::Ref<Object>(paint);

    r.OBJRetrovisorEsquerdo = engine::Ref<Object>(
        MirrorPanel(s, root, "OBJRetrovisorEsquerdo", "Retrovisor esquerdo", r.E_rot_Y, r.E_rot_Z));
    r.OBJRetrovisorDireito = engine::Ref<Object>(
        MirrorPanel(s, root, "OBJRetrovisorDireito", "Retrovisor direito", r.D_rot_Y, r.D_rot_Z));
    // Hiding the root leaves the children's own flags alone. When the view is next shown, the
    // title and the categories appear with it, while the item list, the buy button, the colour
    // picker and the mirror panels wait to be activated separately.
    view->SetActive(false);
}

// The button has a canvas of its own because it must be able to appear while the workshop view is
// hidden. Only the button is switched off, not the canvas.
void BuildEnterButton(Scene& s, Interface& ui, OficinaBehaviour& oficina) {
    Object* canvas = W::Canvas(s, "HUD_Oficina", 1);
    engine::Button* enter = W::ButtonWidget(s, "objButtondeEntrar", &canvas->transform(), {0.5f, 0.5f},
                                            {0.0f, 120.0f}, {300.0f, 64.0f}, "Entrar na oficina");
    enter->onClick.AddListener([&oficina] { oficina.EntrarnaOficina(); });
    enter->gameObject().SetActive(false);
    ui.oficina.objButtondeEntrar = engine::Ref<Object>(&enter->gameObject());
}

}  // namespace

void InstallWorkshop(GameSceneSetup& setup) {
    if (!setup.ui) return;
    Scene& s = setup.scene;
    Object* o = s.CreateObject("Oficina");
    auto* oficina = o->AddComponent<OficinaBehaviour>();
    // The tester has to exist before BuildView runs, which stores the colour picker in it.
    auto* tester = o->AddComponent<ColorPickerTester>();
    BuildView(s, *setup.ui, *oficina, *tester);
    setup.ui->oficina.fundoLoja = "fundoOficina";
    EnsureBackgroundCanvas(s, *setup.ui);
    BuildEnterButton(s, *setup.ui, *oficina);
    for (const CityShowroom& w : setup.city.workshops) {
        // A workshop without an entrance volume gets no component, so three workshops of which one
        // lacks it yield two entrances. A missing camera only leaves the entrance's `camera` field
        // at its default.
        if (!w.entrance) continue;
        auto* entrance = w.entrance->gameObject().AddComponent<Entrar_na_Oficina>();
        entrance->pivo = w.pivot;
        if (w.camera) entrance->camera = engine::Ref<Object>(&w.camera->gameObject());
    }
}

}  // namespace quirandel::content
