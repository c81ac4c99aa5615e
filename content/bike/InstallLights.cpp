/*
 * Fits a built motorcycle with lamps, a dial and, where the model has one, a digital panel on the
 * HUD. The overloads form a chain: the game scene's passes its objects on, the next reads the
 * model's data, and the last builds. That one adds Luzes and Painel to the root, and the helpers
 * create the shapes and store the materials, renderers and transforms in those two components.
 * Luzes has to come first, because BuildDial fills both: the indicator lamps go to Luzes, the
 * needles and backlight to Painel.
 */
#include "content/bike/InstallLights.h"

#include "content/GameSceneSetup.h"

#include <memory>

#include "bike/BikeController.h"
#include "bike/Luzes.h"
#include "bike/Painel.h"
#include "content/bike/MotoBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace quirandel::content {

namespace {

using engine::Color;
using engine::Material;
using engine::Object;
using engine::PrimitiveType;
using engine::Scene;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using MaterialPtr = std::shared_ptr<Material>;

// A lamp's material: its own colour when dark, `glow` when its emission is switched on.
MaterialPtr Lamp(const char* name, Color color, Color glow) {
    MaterialPtr m = Material::Create(name, color);
    // Only the glow colour is stored; emissionEnabled is not touched here, unlike for the needles,
    // which are lit from the start.
    m->emissionColor = glow;
    return m;
}

// A small shape under `parent` at a motorcycle-local point (so lamps under the handlebar turn with it).
engine::MeshRenderer* Shape(Scene& s, const char* name, Transform& parent, const Transform& moto,
                            Vector3 motoLocal, PrimitiveType shape, Vector3 scale, const MaterialPtr& m,
                            Vector3 euler = {}) {
    Object* o = s.CreateObject(name, &parent);
    // Set in world space after parenting, so the same motorcycle-local point works under any
    // parent. With an unturned motorcycle at (10, 0, 0), the point (0, 1, 0.5) lands at (10, 1,
    // 0.5), wherever the steering head has its origin.
    o->transform().SetPosition(moto.TransformPoint(motoLocal));
    o->transform().SetLocalEulerAngles(euler);
    o->transform().SetLocalScale(scale);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(shape);
    r->castShadows = false;
    r->SetSharedMaterial(m);
    return r;
}

// Swaps left and right across the motorcycle's middle plane: (0.2, 0.8, 0.6) becomes (-0.2, 0.8,
// 0.6).
Vector3 Mirrored(Vector3 v) { return {-v.x, v.y, v.z}; }

void BuildHeadlight(Scene& s, const MotoObjects& moto, const MotoLights& d, Luzes& l, LightObjects& out) {
    const Transform& root = moto.root->transform();
    // The steering head, as MotoBuilder hangs the headlight there; bulb and beam join it and turn
    // with the handlebar. InstallLights has already made sure that this parent exists.
    Transform& steer = *moto.headlight->parent();
    // The glass is the model's lamp; it draws with the shared glass material, white while dark.
    l.branco = Material::Create("branco", {0.92f, 0.92f, 0.9f, 1.0f});
    // Starts with the colour of `branco` but is a material of its own, so tinting the glass leaves
    // that one as it is.
    l.matVidros = Material::Create("vidroFarol", l.branco->color);
    moto.headlight->SetPosition(root.TransformPoint(d.headlight));
    auto* glass = moto.headlight->gameObject().GetComponent<engine::MeshRenderer>();
    // Without a renderer there is no glass to register, but the bulb and the beam are still built.
    if (glass) {
        glass->SetSharedMaterial(l.matVidros);
        l.vidrosFarois.push_back(engine::Ref<engine::MeshRenderer>(glass));
    }
    // The bulb sits inside the glass: its colour is the headlight's.
    auto* bulb = Shape(s, "lampadaFarol", steer, root, d.headlight, PrimitiveType::Sphere,
                       {0.05f, 0.05f, 0.05f}, Material::Create("lampada", d.bulbColor));
    l.lampadasFarois.push_back(engine::Ref<engine::MeshRenderer>(bulb));
    // The bulb, this current colour and the beam's light all start from bulbColor, so what the
    // rider sees in the lamp matches what falls on the road.
    l.corFarolAtual = d.bulbColor;

    Object* beam = s.CreateObject("LuzdoFarol", &steer);
    beam->transform().SetPosition(root.TransformPoint(d.headlight));
    beam->transform().SetLocalEulerAngles({d.beamPitch, 0.0f, 0.0f});
    auto* light = beam->AddComponent<engine::Light>();
    light->type = engine::Light::Type::Spot;
    light->color = d.bulbColor;
    light->range = d.beamRange;
    light->spotAngle = d.beamAngle;
    light->intensity = d.beamIntensity;
    light->useCookie = true;
    light->cookie = "farol";
    // The beam starts dark. Luzes and the returned LightObjects refer to this same object, so
    // switching it through either one shows in both.
    beam->SetActive(false);
    l.LuzdoFarol = engine::Ref<Object>(beam);
    out.beam = beam;
}

void BuildSignalLamps(Scene& s, const MotoObjects& moto, const MotoLights& d, Luzes& l) {
    const Transform& root = moto.root->transform();
    Transform& steer = *moto.headlight->parent();
    // The tail light's parent doesn't steer, so the rear blinkers stay with the body while the
    // front ones follow the handlebar.
    Transform& body = *moto.tailLight->parent();
    moto.tailLight->SetPosition(root.TransformPoint(d.tailLight));
    // Brake is set only when the tail light has a renderer that can show it.
    if (auto* tail = moto.tailLight->gameObject().GetComponent<engine::MeshRenderer>()) {
        l.Brake = Lamp("freio", d.tailColor, d.tailGlow);
        tail->SetSharedMaterial(l.Brake);
    }
    struct Blinker {
        const char* name;
        Transform* parent;
        Vector3 at;
        bool left;
    };
    // The data give the right-hand positions only; the left ones are their mirror images.
    const Blinker blinkers[] = {{"piscaDianteiroDireito", &steer, d.frontBlinker, false},
                                {"piscaDianteiroEsquerdo", &steer, Mirrored(d.frontBlinker), true},
                                {"piscaTraseiroDireito", &body, d.rearBlinker, false},
                                {"piscaTraseiroEsquerdo", &body, Mirrored(d.rearBlinker), true}};
    for (const Blinker& b : blinkers) {
        // One material per blinker, filed under its side, so one side can flash while the other
        // stays dark. A material shared by all four would light them together.
        MaterialPtr m = Lamp(b.name, d.blinkerColor, d.blinkerGlow);
        Shape(s, b.name, *b.parent, root, b.at, PrimitiveType::Box, {0.07f, 0.04f, 0.05f}, m);
        (b.left ? l.LuzPiscaEsq : l.LuzPiscaDir).push_back(m);
    }
}

// A needle turning about its pivot's z axis on the dial; at 0 degrees it points up the dial.
engine::Ref<Transform> Needle(Scene& s, const char* name, Transform& dial, Vector2 at, float length,
                              const MaterialPtr& m) {
    Object* pivot = s.CreateObject(name, &dial);
    // The face is 0.01 thick, so its front lies at 0.005; at 0.006 the needle shows just above it.
    pivot->transform().SetLocalPosition({at.x, at.y, 0.006f});
    Object* hand = s.CreateObject("agulha", &pivot->transform());
    // Raised by half its length so that its lower end sits on the pivot: a needle of 0.035 has its
    // centre at 0.0175 and swings about its end, not its middle. The scale is on the hand alone,
    // which leaves the pivot free to be turned.
    hand->transform().SetLocalPosition({0.0f, length * 0.5f, 0.0f});
    hand->transform().SetLocalScale({0.005f, length, 0.003f});
    auto* r = hand->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(PrimitiveType::Box);
    r->castShadows = false;
    r->SetSharedMaterial(m);
    return engine::Ref<Transform>(&pivot->transform());
}

// The dial on the handlebar facing the rider: the backlit face, the indicator lamps and needles.
void BuildDial(Scene& s, const MotoObjects& moto, const MotoLights& d, Luzes& l, Painel& p) {
    const Transform& root = moto.root->transform();
    Transform& steer = *moto.headlight->parent();
    const DashboardSettings& ds = d.dashboard;
    Object* dial = s.CreateObject("Painel", &steer);
    dial->transform().SetPosition(root.TransformPoint(ds.position));
    // Its z axis points back and up, at the rider's eyes.
    dial->transform().SetLocalEulerAngles({-40.0f, 180.0f, 0.0f});
    Transform& face = dial->transform();
    p.materialPainel = Lamp("painel", {0.08f, 0.08f, 0.1f, 1.0f}, {0.25f, 0.35f, 0.6f, 1.0f});
    // Takes positions local to the dial, unlike Shape, which takes motorcycle-local ones; the
    // parts therefore keep their layout when the dial is moved or tilted.
    auto put = [&](const char* name, Vector3 local, Vector3 scale, const MaterialPtr& m) {
        Object* o = s.CreateObject(name, &face);
        o->transform().SetLocalPosition(local);
        o->transform().SetLocalScale(scale);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Mesh::Primitive(PrimitiveType::Box);
        r->castShadows = false;
        r->SetSharedMaterial(m);
    };
    put("fundo", {}, {0.2f, 0.1f, 0.01f}, p.materialPainel);
    l.setaUniversalPainel = Lamp("setaPainel", {0.05f, 0.2f, 0.05f, 1.0f}, {0.1f, 1.0f, 0.2f, 1.0f});
    l.farolPainel = Lamp("farolPainel", {0.05f, 0.05f, 0.25f, 1.0f}, {0.2f, 0.4f, 1.0f, 1.0f});
    l.neutroPainel = Lamp("neutroPainel", {0.05f, 0.2f, 0.05f, 1.0f}, {0.2f, 1.0f, 0.3f, 1.0f});
    // The three indicators stand 0.03 apart along the top. Their upper edge is at 0.038 + 0.006 =
    // 0.044, inside the face's edge at 0.05.
    put("setaPainel", {-0.03f, 0.038f, 0.006f}, {0.015f, 0.012f, 0.004f}, l.setaUniversalPainel);
    put("farolPainel", {0.0f, 0.038f, 0.006f}, {0.015f, 0.012f, 0.004f}, l.farolPainel);
    put("neutroPainel", {0.03f, 0.038f, 0.006f}, {0.015f, 0.012f, 0.004f}, l.neutroPainel);
    MaterialPtr red = Material::Create("agulha", {0.9f, 0.15f, 0.05f, 1.0f});
    red->emissionColor = {0.9f, 0.2f, 0.05f, 1.0f};
    red->emissionEnabled = true;
    // Each flag is written even when false and decides whether its needle is built, so a set flag
    // always comes with a filled reference. Keep the pairs together when adding an instrument.
    p.boolPonteiroVelocidade = ds.speedNeedle;
    if (ds.speedNeedle)
        p.ponteiroVelocidade = Needle(s, "ponteiroVelocidade", face, {-0.05f, -0.01f}, 0.035f, red);
    p.boolContaGiro = ds.revNeedle;
    if (ds.revNeedle) p.ponteiroGiro = Needle(s, "ponteiroGiro", face, {0.05f, -0.01f}, 0.035f, red);
    // The reversed rev needle turns about the same point as the normal one, on the right of the
    // dial, and is a little shorter.
    p.boolContaGiroPositivo = ds.revNeedleReversed;
    if (ds.revNeedleReversed)
        p.ponteiroGiroPositivo = Needle(s, "ponteiroGiroPositivo", face, {0.05f, -0.01f}, 0.03f, red);
    p.boolPonteiroGasolina = ds.fuelNeedle;
    if (ds.fuelNeedle) p.GasolinaPonteiro = Needle(s, "GasolinaPonteiro", face, {0.0f, -0.035f}, 0.02f, red);
}

Object* Widget(Scene& s, const char* name, Transform& parent, Vector2 anchor, Vector2 offset, Vector2 size) {
    Object* o = s.CreateObject(name, &parent);
    auto* r = o->AddComponent<engine::RectTransform>();
    // Both anchors at one point keep the widget from stretching with its parent, so sizeDelta is
    // its whole size.
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = offset;
    r->sizeDelta = size;
    return o;
}

engine::Text* Label(Scene& s, const char* name, Transform& parent, Vector2 offset, Vector2 size, int fontSize,
                    const char* text) {
    Object* o = Widget(s, name, parent, {0.5f, 0.5f}, offset, size);
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = true;
    t->alignment = engine::TextAnchor::MiddleCenter;
    // The panel only displays, so its texts and images let touches pass to whatever lies beneath.
    t->raycastTarget = false;
    return t;
}

engine::Image* Bar(Scene& s, const char* name, Transform& parent, Vector2 offset, Color color) {
    Object* back = Widget(s, name, parent, {0.5f, 0.5f}, offset, {280.0f, 10.0f});
    auto* trough = back->AddComponent<engine::Image>();
    trough->color = {1.0f, 1.0f, 1.0f, 0.15f};
    trough->raycastTarget = false;
    Object* fill = Widget(s, "fill", back->transform(), {0.5f, 0.5f}, {}, {280.0f, 10.0f});
    // Replaces the fixed size given by Widget, so the fill follows the trough if that is resized.
    fill->GetComponent<engine::RectTransform>()->Stretch();
    auto* img = fill->AddComponent<engine::Image>();
    img->type = engine::Image::Type::Filled;
    img->fillMethod = engine::Image::FillMethod::Horizontal;
    img->color = color;
    img->raycastTarget = false;
    // Empty until a value is written, so no false reading shows first.
    img->SetFillAmount(0.0f);
    return img;
}

// The digital panel at the bottom centre of the HUD, between the clutch and the brakes.
Object* BuildDigitalPanel(Scene& s, Object& hud, const DashboardSettings& ds, Painel& p) {
    Object* panel =
        Widget(s, "PainelDigital", hud.transform(), {0.5f, 0.0f}, {0.0f, 115.0f}, {300.0f, 96.0f});
    auto* bg = panel->AddComponent<engine::Image>();
    bg->color = {0.02f, 0.03f, 0.06f, 0.7f};
    bg->raycastTarget = false;
    // The rows sit at 36, 0 and -36 in a panel 96 high. A bar 10 high at 36 reaches 41, within the
    // upper edge at 48.
    Transform& t = panel->transform();
    p.boolRPMDigital = ds.rpmBar;
    if (ds.rpmBar)
        p.rpmDigital =
            engine::Ref<engine::Image>(Bar(s, "rpmDigital", t, {0.0f, 36.0f}, {1.0f, 0.55f, 0.1f, 1.0f}));
    p.boolVelocidade = ds.speedDigits;
    if (ds.speedDigits) {
        p.textVelocidade = engine::Ref<engine::Text>(
            Label(s, "textVelocidade", t, {-40.0f, 0.0f}, {120.0f, 50.0f}, 40, "0"));
        // The unit never changes, so no reference to it is kept.
        Label(s, "kmh", t, {40.0f, -8.0f}, {60.0f, 24.0f}, 16, "km/h");
    }
    p.boolMarcha = ds.gearLetter;
    if (ds.gearLetter)
        p.textMarcha =
            engine::Ref<engine::Text>(Label(s, "textMarcha", t, {110.0f, 0.0f}, {50.0f, 50.0f}, 40, "N"));
    p.boolGasolinaDigital = ds.fuelBar;
    if (ds.fuelBar)
        p.GasolinaDigital = engine::Ref<engine::Image>(
            Bar(s, "GasolinaDigital", t, {0.0f, -36.0f}, {0.2f, 0.8f, 1.0f, 1.0f}));
    // Dark until the engine runs: the dashboard shows it with the engine.
    panel->SetActive(false);
    // Painel needs this reference to show the panel again, as it is left inactive.
    p.panel_UI = engine::Ref<Object>(panel);
    p.panelDigital = true;
    return panel;
}

}  // namespace

LightObjects InstallLights(Scene& s, const MotoObjects& moto, Object* hud, const MotoLights& d) {
    LightObjects out;
    // The helpers dereference these pointers without testing them. An incomplete motorcycle gets
    // an empty result, before any component is added.
    if (!moto.root || !moto.headlight || !moto.tailLight || !moto.headlight->parent() ||
        !moto.tailLight->parent())
        return out;
    auto* l = moto.root->AddComponent<Luzes>();
    l->Tempo = d.blinkPeriodSteps;
    BuildHeadlight(s, moto, d, *l, out);
    BuildSignalLamps(s, moto, d, *l);
    auto* p = moto.root->AddComponent<Painel>();
    BuildDial(s, moto, d, *l, *p);
    // Both are needed: a model without a digital dashboard ignores the HUD, and a bench without a
    // HUD still gets the dial.
    if (hud && d.dashboard.digital) out.digitalPanel = BuildDigitalPanel(s, *hud, d.dashboard, *p);
    out.lamps = l;
    out.dashboard = p;
    return out;
}

LightObjects InstallLights(Scene& s, const MotoObjects& moto, Object* hud, const std::string& contentDir,
                           std::string* errors) {
    MotoLights data;
    ContentProblems problems;
    // The controller tells which model it is; without one nothing is read and the defaults of
    // MotoLights are used.
    if (moto.controller) LoadMotoLights(contentDir, moto.controller->Moto, data, &problems);
    // A caller that passes no string still gets its lights, but the problems are dropped.
    if (errors) {
        for (const ContentProblem& p : problems) *errors += p.ToString() + "\n";
    }
    return InstallLights(s, moto, hud, data);
}

void InstallLights(GameSceneSetup& setup) {
    // InstallBike leaves the root null when the model can't be read, so this has to run after it
    // and then does nothing.
    if (!setup.bike.moto.root) return;
    InstallLights(setup.scene, setup.bike.moto, setup.hud, setup.contentDir, setup.errors);
}

}  // namespace quirandel::content
