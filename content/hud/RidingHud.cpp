/*
 * Builds the riding HUD as a tree of widgets under one canvas and connects it to the motorcycle.
 * Held controls drive a named input axis through a component, while switches and action buttons
 * call methods of ReferenciaMoto and keyboardControls. BuildRidingHud makes the canvas and the two
 * control groups first, then the section builders hang their widgets below and record in the
 * Interface those that other code must show, hide or write to. The switches and buttons objects
 * are held by pointer, so they must outlive the HUD.
 */
#include "content/hud/RidingHud.h"

#include <string>
#include <string_view>

#include "bike/InputNames.h"
#include "bike/ReferenciaMoto.h"
#include "bike/RidingReadout.h"
#include "bike/keyboardControls.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/AxisControl.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SliderAxisControl.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Interface.h"

namespace quirandel::content {

namespace {

using engine::Color;
using engine::Object;
using engine::Scene;
using engine::Transform;
using engine::Vector2;

// A rectangle anchored at a point of its parent (0..1 on each axis), centred on it plus `offset`.
Object* Widget(Scene& s, const std::string& name, Transform* parent, Vector2 anchor, Vector2 offset,
               Vector2 size) {
    Object* o = s.CreateObject(name, parent);
    auto* r = o->AddComponent<engine::RectTransform>();
    // Equal anchors pin the widget to one point, so sizeDelta is its plain size whatever the
    // parent measures. Anchor {1, 0}, offset {-90, 110} and size {120, 160} cover 30 to 150 in
    // from the right edge and 30 to 190 up from the bottom.
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = offset;
    r->sizeDelta = size;
    return o;
}

engine::Text* Label(Scene& s, Object* owner, const std::string& text, int size = 20) {
    Object* o = s.CreateObject("Text", &owner->transform());
    // Stretched over its owner, so the centred text stays in the middle at whatever size the owner
    // has.
    o->AddComponent<engine::RectTransform>()->Stretch();
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = engine::TextAnchor::MiddleCenter;
    // The label covers its owner, so it must let presses through to the control below.
    t->raycastTarget = false;
    return t;
}

// The image is also what catches presses, so a widget that should let them pass has to clear
// raycastTarget afterwards, as the popup does.
void Background(Object* o, Color c) { o->AddComponent<engine::Image>()->color = c; }

const Color kPanel{0.0f, 0.0f, 0.0f, 0.55f};
const Color kKey{0.15f, 0.15f, 0.18f, 0.8f};

// A pedal or lever: held, it drives `axis` to `value`.
Object* AxisButton(Scene& s, const std::string& name, Transform* parent, Vector2 anchor, Vector2 offset,
                   Vector2 size, std::string_view axis, float value, const std::string& label) {
    Object* o = Widget(s, name, parent, anchor, offset, size);
    Background(o, kKey);
    o->AddComponent<engine::Button>();
    // The work is done by this component, and the button gets no listener. Two controls may share
    // an axis with opposite values, as the steering arrows do with -1 and 1.
    auto* a = o->AddComponent<engine::AxisControl>();
    a->axis = std::string(axis);
    a->pressedValue = value;
    Label(s, o, label);
    return o;
}

engine::Button* ActionButton(Scene& s, const std::string& name, Transform* parent, Vector2 anchor,
                             Vector2 offset, Vector2 size, const std::string& label) {
    Object* o = Widget(s, name, parent, anchor, offset, size);
    Background(o, kKey);
    Label(s, o, label);
    // Returned so that the caller can attach the action; until then a press does nothing.
    return o->AddComponent<engine::Button>();
}

engine::Toggle* Switch(Scene& s, const std::string& name, Transform* parent, float x,
                       const std::string& label) {
    Object* o = Widget(s, name, parent, {0.5f, 1.0f}, {x, -36.0f}, {96.0f, 48.0f});
    Background(o, kKey);
    Label(s, o, label, 16);
    return o->AddComponent<engine::Toggle>();
}

template <class Fn>
void OnChange(engine::Toggle* t, ReferenciaMoto& target, Fn method) {
    // The toggle's new value is dropped and the method is called without arguments, so only
    // methods that take none fit here.
    ReferenciaMoto* r = &target;
    t->onValueChanged.AddListener([r, method](bool) { (r->*method)(); });
}

void BuildSwitches(Scene& s, Transform* hud, Interface& ui, ReferenciaMoto& ref) {
    // A little right of the middle, clear of the vitals' panel.
    Object* bar = Widget(s, "ComandosDaMoto", hud, {0.5f, 1.0f}, {12.0f, -36.0f}, {540.0f, 60.0f});
    Transform* bt = &bar->transform();
    auto& c = ui.comandosDaMoto;
    // Switches 96 wide stand 104 apart, which leaves 8 between them; the five run from -256 to 256
    // inside a bar that reaches 270 each way. A sixth would need a wider bar.
    engine::Toggle* key = Switch(s, "toggleChave", bt, -208.0f, "Chave");
    engine::Toggle* lamp = Switch(s, "toggleFarol", bt, -104.0f, "Farol");
    engine::Toggle* left = Switch(s, "toggleSetaEsquerda", bt, 0.0f, "Seta E");
    engine::Toggle* hazard = Switch(s, "toggleAlerta", bt, 104.0f, "Alerta");
    engine::Toggle* right = Switch(s, "toggleSetaDireita", bt, 208.0f, "Seta D");
    c.toggleChave = engine::Ref<engine::Toggle>(key);
    c.toggleFarol = engine::Ref<engine::Toggle>(lamp);
    c.toggleSetaEsquerda = engine::Ref<engine::Toggle>(left);
    c.toggleAlerta = engine::Ref<engine::Toggle>(hazard);
    c.toggleSetaDireita = engine::Ref<engine::Toggle>(right);
    OnChange(key, ref, &ReferenciaMoto::LigarMoto);
    OnChange(lamp, ref, &ReferenciaMoto::Ligarfarol);
    OnChange(left, ref, &ReferenciaMoto::LigarSetaEsq);
    OnChange(hazard, ref, &ReferenciaMoto::LigarAlerta);
    OnChange(right, ref, &ReferenciaMoto::LigarSetaDir);
}

// The three steering control sets, bottom left; the settings show one of them.
void BuildSteeringSets(Scene& s, Transform* riding, Interface& ui) {
    // The three sets take the same rectangle, 20 to 320 from the left and 25 to 155 up, so one can
    // replace another without moving anything else. None is hidden here; that is left to the code
    // that uses the references stored below.
    Object* arrows = Widget(s, "controlesSetas", riding, {0.0f, 0.0f}, {170.0f, 90.0f}, {300.0f, 130.0f});
    AxisButton(s, "SetaEsquerda", &arrows->transform(), {0.25f, 0.5f}, {}, {130.0f, 110.0f},
               InputNames::kSteerArrows, -1.0f, "<");
    AxisButton(s, "SetaDireita", &arrows->transform(), {0.75f, 0.5f}, {}, {130.0f, 110.0f},
               InputNames::kSteerArrows, 1.0f, ">");

    // The handlebar: a slider across the panel, springing back to the centre.
    Object* bar = Widget(s, "controlesGuidao", riding, {0.0f, 0.0f}, {170.0f, 90.0f}, {300.0f, 130.0f});
    Background(bar, kPanel);
    Object* handlebar = Widget(s, "Guidao", &bar->transform(), {0.5f, 0.5f}, {}, {270.0f, 60.0f});
    handlebar->AddComponent<engine::Slider>();
    // Drives the same axis as the arrows, so the code that reads the steering need not know which
    // set is showing.
    handlebar->AddComponent<engine::SliderAxisControl>()->axis = std::string(InputNames::kSteerArrows);

    // Only a panel with a hint: it has no axis component, so touching it steers nothing.
    Object* tilt = Widget(s, "controlesInclinacao", riding, {0.0f, 0.0f}, {170.0f, 90.0f}, {300.0f, 130.0f});
    Background(tilt, kPanel);
    Label(s, tilt, "< inclinar >");

    ui.controles.controlesSetas = engine::Ref<Object>(arrows);
    ui.controles.controlesGuidao = engine::Ref<Object>(bar);
    ui.controles.controlesInclinacao = engine::Ref<Object>(tilt);
}

void BuildPedals(Scene& s, Transform* riding, keyboardControls& buttons, Interface& ui) {
    const Vector2 br{1.0f, 0.0f};
    AxisButton(s, "Acelerador", riding, br, {-90.0f, 110.0f}, {120.0f, 160.0f}, InputNames::kThrottle, 1.0f,
               "Acelerar");
    // The pressed value belongs to the axis: the front brake is driven to -1 and the rear one to
    // 1, so the two signs must not be evened out.
    AxisButton(s, "FreioDianteiro", riding, br, {-230.0f, 80.0f}, {120.0f, 100.0f}, InputNames::kFrontBrake,
               -1.0f, "Freio");
    // The rear brake and the clutch stand above the readout's line.
    AxisButton(s, "FreioTraseiro", riding, br, {-370.0f, 96.0f}, {120.0f, 80.0f}, InputNames::kRearBrake,
               1.0f, "Freio T.");
    // Between the lean pad and the pump's keypad.
    AxisButton(s, "Embreagem", riding, {0.0f, 0.0f}, {385.0f, 96.0f}, {120.0f, 80.0f}, InputNames::kClutch,
               1.0f, "Embreagem");
    // Both lean buttons work one axis, 1 for forward and -1 for back.
    AxisButton(s, "InclinarFrente", riding, br, {-90.0f, 260.0f}, {90.0f, 70.0f}, InputNames::kLeanForward,
               1.0f, "Frente");
    AxisButton(s, "InclinarTras", riding, br, {-190.0f, 260.0f}, {90.0f, 70.0f}, InputNames::kLeanForward,
               -1.0f, "Trás");

    // The handlers below copy this pointer, so they stay valid after this function returns.
    keyboardControls* kc = &buttons;
    ActionButton(s, "btnGrau", riding, br, {-310.0f, 200.0f}, {100.0f, 60.0f}, "Grau")
        ->onClick.AddListener([kc] { kc->grau(); });
    ActionButton(s, "btnRetrovisor", riding, {1.0f, 1.0f}, {-80.0f, -120.0f}, {120.0f, 50.0f}, "Retrovisor")
        ->onClick.AddListener([kc] { kc->Retrovisor(); });
    engine::Button* getOff =
        ActionButton(s, "btnSubirDescer", riding, {1.0f, 1.0f}, {-80.0f, -180.0f}, {120.0f, 50.0f}, "Descer");
    getOff->onClick.AddListener([kc] { kc->subirEdescer(); });
    (void)ui;
}

void BuildPopup(Scene& s, Transform* hud, Interface& ui) {
    Object* popup = Widget(s, "MensagemUniversal", hud, {0.5f, 0.5f}, {0.0f, 120.0f}, {640.0f, 110.0f});
    Background(popup, kPanel);
    engine::Text* text = Label(s, popup, "", 24);
    // A notice to read, above every screen: presses go through it to the buttons it lies over.
    popup->GetComponent<engine::Image>()->raycastTarget = false;
    text->raycastTarget = false;
    popup->SetActive(false);
    // The dealer's installer finds the popup through this reference and moves it to another
    // canvas, so code should reach it from here and not by its place under the HUD.
    ui.msgUniversalUI.ObjetoMensagem = engine::Ref<Object>(popup);
    ui.msgUniversalUI.TextoMensagem = engine::Ref<engine::Text>(text);
}

void BuildFuelNotice(Scene& s, Transform* hud, Interface& ui) {
    // Covers 82 to 138 below the top edge, just under the switch bar, which ends at 66.
    Object* notice = Widget(s, "AcabouGasolina", hud, {0.5f, 1.0f}, {0.0f, -110.0f}, {320.0f, 56.0f});
    Background(notice, {0.6f, 0.1f, 0.05f, 0.85f});
    Label(s, notice, "Acabou a gasolina", 22);
    notice->SetActive(false);
    ui.postoDeGasolina.objetoAcabouGasolina = engine::Ref<Object>(notice);
}

// The riding readout at the bottom centre: one line of white text on a dark panel, written by its
// RidingReadout every frame.
void BuildReadout(Scene& s, Transform* hud) {
    Object* o = Widget(s, "Leitura", hud, {0.5f, 0.0f}, {0.0f, 32.0f}, {440.0f, 38.0f});
    auto* panel = o->AddComponent<engine::Image>();
    panel->color = {0.0f, 0.0f, 0.0f, 150.0f / 255.0f};
    panel->raycastTarget = false;
    auto* readout = o->AddComponent<RidingReadout>();
    // The readout starts empty and holds both its text and its panel, so it can change the two
    // together.
    readout->texto = engine::Ref<engine::Text>(Label(s, o, "", 22));
    readout->fundo = engine::Ref<engine::Image>(panel);
}

}  // namespace

Object* BuildRidingHud(Scene& s, Interface& ui, keyboardControls& buttons, ReferenciaMoto& switches) {
    Object* canvas = s.CreateObject("HUD");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>()->Stretch();
    Transform* hud = &canvas->transform();

    Object* riding = Widget(s, "controlesMoto", hud, {0.5f, 0.5f}, {}, {1280.0f, 720.0f});
    riding->GetComponent<engine::RectTransform>()->Stretch();
    Object* walking = Widget(s, "controlePlayer", hud, {0.5f, 0.5f}, {}, {1280.0f, 720.0f});
    walking->GetComponent<engine::RectTransform>()->Stretch();
    // The HUD starts in the riding state. The two groups are separate objects, so a change between
    // riding and walking has to set both.
    walking->SetActive(false);
    ui.controles.controlesMoto = engine::Ref<Object>(riding);
    ui.controles.controlePlayer = engine::Ref<Object>(walking);

    BuildSwitches(s, &riding->transform(), ui, switches);
    BuildSteeringSets(s, &riding->transform(), ui);
    BuildPedals(s, &riding->transform(), buttons, ui);
    // These three hang on the canvas itself and not on the riding group, so hiding the
    // motorcycle's controls does not hide them.
    BuildReadout(s, hud);
    BuildFuelNotice(s, hud, ui);
    BuildPopup(s, hud, ui);
    return canvas;
}

}  // namespace quirandel::content
