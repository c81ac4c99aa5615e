/*
 * Builds the rider's vitals display and adds the component that runs the vitals. The widgets are
 * created once, with starting texts, and their references are stored in the interface's vitality
 * and component groups, through which other code can update them. Nothing here changes a value
 * after setup. The warnings, the death message and the eye overlay start inactive.
 */
#include "content/vitals/InstallVitals.h"

#include "content/GameSceneSetup.h"
#include "content/ui/ScreenWidgets.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Interface.h"
#include "rider/DriveVehicleBody.h"
#include "rider/PersonVitalidade.h"

namespace quirandel::content {

namespace {

using engine::Color;
using engine::Object;
using engine::Vector2;
namespace W = ScreenWidgets;

constexpr float kRowHeight = 22.0f;

// Describes one vital. The member pointers say where its widgets are stored: the bar is appended
// to a list, while the number and the warning replace the single reference.
struct Row {
    const char* name;
    const char* label;
    Color color;
    std::vector<engine::Ref<engine::Image>> Classes::Vitalidade::*bar;
    engine::Ref<engine::Text> Classes::Vitalidade::*number;
    engine::Ref<engine::Image> Classes::Vitalidade::*warning;
};

// A bar: a dark track with a coloured fill, filled from the left.
engine::Image* Bar(engine::Scene& s, const std::string& name, engine::Transform* parent, Vector2 offset,
                   Vector2 size, Color c) {
    Object* track = W::Widget(s, name, parent, {0.0f, 1.0f}, offset, size);
    W::Panel(track, {0.08f, 0.08f, 0.08f, 0.8f});
    // Same size as the track and centred on it, so a full bar covers it exactly.
    Object* fill = W::Widget(s, name + "_fill", &track->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    engine::Image* img = W::Panel(fill, c);
    // As a filled image, the bar shortens through its fill amount while its rectangle keeps its
    // size.
    img->type = engine::Image::Type::Filled;
    img->fillMethod = engine::Image::FillMethod::Horizontal;
    img->fillOrigin = engine::Image::Left;
    img->raycastTarget = false;
    return img;
}

void BuildVitalsHud(engine::Scene& s, Classes::Vitalidade& v, Classes::Componentes& c) {
    Object* canvas = W::Canvas(s, "HUD_Vitalidade", 2);
    // The offset places the centre, so the panel spans 137 to 387 across and 8 to 148 down from
    // the top left corner.
    Object* panel =
        W::Widget(s, "Vitalidade", &canvas->transform(), {0.0f, 1.0f}, {262.0f, -78.0f}, {250.0f, 140.0f});
    W::Panel(panel, W::kPanel);
    engine::Transform* p = &panel->transform();

    Object* level = W::Widget(s, "nivel", p, {0.0f, 1.0f}, {30.0f, -14.0f}, {50.0f, 22.0f});
    v.nivel = engine::Ref<engine::Text>(W::Label(s, level, "1", 18));
    v.BarraExp.push_back(engine::Ref<engine::Image>(
        Bar(s, "BarraExp", p, {140.0f, -14.0f}, {150.0f, 12.0f}, {0.55f, 0.35f, 0.95f, 1.0f})));
    Object* exp = W::Widget(s, "exp", p, {0.0f, 1.0f}, {200.0f, -14.0f}, {90.0f, 22.0f});
    // The text sits on a child of the "exp" widget, and it is this child's text that `v.exp`
    // refers to.
    Object* expText = W::Widget(s, "expTexto", &exp->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {90.0f, 22.0f});
    v.exp = engine::Ref<engine::Text>(W::Label(s, expText, "0/25", 14));

    const Row rows[] = {
        {"Vida",
         "Vida",
         {0.85f, 0.15f, 0.15f, 1.0f},
         &Classes::Vitalidade::BarraVida,
         &Classes::Vitalidade::textVida,
         &Classes::Vitalidade::InfoVida},
        {"Energia",
         "Energia",
         {0.95f, 0.8f, 0.2f, 1.0f},
         &Classes::Vitalidade::BarraEnergia,
         &Classes::Vitalidade::textEnergia,
         &Classes::Vitalidade::InfoEnergia},
        {"Fome",
         "Fome",
         {0.9f, 0.5f, 0.15f, 1.0f},
         &Classes::Vitalidade::BarraFome,
         &Classes::Vitalidade::textFome,
         &Classes::Vitalidade::InfoFome},
        {"Sede",
         "Sede",
         {0.2f, 0.55f, 0.95f, 1.0f},
         &Classes::Vitalidade::BarraSede,
         &Classes::Vitalidade::textSede,
         &Classes::Vitalidade::InfoSede},
    };
    // Each row moves down by 22 + 2 = 24, giving -40, -64, -88 and -112. The last row ends at
    // -123, inside the panel's height of 140; a fifth would end at -147 and stick out.
    float y = -40.0f;
    for (const Row& r : rows) {
        Object* name =
            W::Widget(s, std::string("Nome") + r.name, p, {0.0f, 1.0f}, {38.0f, y}, {64.0f, kRowHeight});
        W::Label(s, name, r.label, 14);
        (v.*r.bar).push_back(engine::Ref<engine::Image>(
            Bar(s, std::string("Barra") + r.name, p, {128.0f, y}, {110.0f, 12.0f}, r.color)));
        Object* number =
            W::Widget(s, std::string("text") + r.name, p, {0.0f, 1.0f}, {208.0f, y}, {46.0f, kRowHeight});
        v.*r.number = engine::Ref<engine::Text>(W::Label(s, number, "100%", 14));
        Object* warning =
            W::Widget(s, std::string("Info") + r.name, p, {0.0f, 1.0f}, {240.0f, y}, {16.0f, 16.0f});
        v.*r.warning = engine::Ref<engine::Image>(W::Panel(warning, {0.95f, 0.1f, 0.1f, 1.0f}));
        W::Label(s, warning, "!", 14);
        // Hides the red square and its "!" together, as the label belongs to the square. Code that
        // shows the warning must activate the object, not just the image.
        warning->SetActive(false);
        y -= kRowHeight + 2.0f;
    }

    // Hangs on the canvas, not on the vitals panel, so it is centred on the screen and doesn't
    // depend on the panel being shown.
    Object* death =
        W::Widget(s, "mensagemMorte", &canvas->transform(), {0.5f, 0.5f}, {0.0f, 60.0f}, {460.0f, 70.0f});
    W::Panel(death, {0.25f, 0.0f, 0.0f, 0.85f});
    W::Label(s, death, "Você morreu! Aguarde o resgate...", 26);
    death->SetActive(false);
    c.mensagemMorte = engine::Ref<Object>(death);

    // Over everything, passing the pointer through; its alpha closes and opens the eyes.
    Object* overlay = W::Canvas(s, "HUD_Olhos", 9);
    // Far larger than the 1280x720 reference canvas, so no edge shows when the window has another
    // shape.
    Object* eyes =
        W::Widget(s, "eyes", &overlay->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {4000.0f, 4000.0f});
    // Starts fully transparent and, below, inactive: darkening the view takes both activating the
    // object and raising the alpha.
    engine::Image* lid = W::Panel(eyes, {0.0f, 0.0f, 0.0f, 0.0f});
    lid->raycastTarget = false;
    eyes->SetActive(false);
    v.eyes = engine::Ref<engine::Image>(lid);
}

}  // namespace

// Without an interface nothing is added. The component is attached before the HUD references are
// set, but both are in place when this returns.
void InstallVitals(GameSceneSetup& setup) {
    if (!setup.ui) return;
    Interface& ui = *setup.ui;
    // On the game systems, not the rider's body: the body is hidden while he rides, and the vitals
    // run all the same. They reach the body through the registry.
    ui.gameObject().AddComponent<PersonVitalidade>()->body = &DriveVehicleBody::Shared();
    BuildVitalsHud(setup.scene, ui.vitalidade, ui.componentes);
}

}  // namespace quirandel::content
