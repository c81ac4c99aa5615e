/*
 * Builds the dealer and the garage from the catalogue: a manager holding one entry and one
 * motorcycle template per model, a showroom canvas, a garage canvas, and the triggers at both
 * places. InstallDealer reads the catalogue before it creates anything, then makes the manager,
 * because the build functions write their widgets into it and the Comprar button calls it. Other
 * references go to the Interface and the DealerDoor, which is how code elsewhere reaches the
 * panels. The enter button, the sheet, the detail panel and the garage panel start hidden.
 */
#include "content/dealer/InstallDealer.h"

#include <vector>

#include "content/GameSceneSetup.h"
#include "content/dealer/DealerCatalogue.h"
#include "content/dealer/MotoTemplate.h"
#include "content/ui/ScreenWidgets.h"
#include "economy/Componentes.h"
#include "economy/DealerDoor.h"
#include "economy/Entrar_Garagem.h"
#include "economy/Gerenciador_de_Motos.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/Interface.h"

namespace quirandel::content {

namespace {

using engine::Object;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
namespace W = ScreenWidgets;

constexpr engine::Color kSheet{0.05f, 0.07f, 0.1f, 0.88f};
constexpr engine::Color kPicture{0.85f, 0.55f, 0.15f, 1.0f};
constexpr Vector2 kButtonSize{236.0f, 62.0f};

// A list button: the model's picture on the left, its name beside it.
engine::Prefab ButtonTemplate() {
    engine::Prefab p;
    p.name = "botaoModelo";
    // Runs once for each button made and captures nothing, so the buttons start out alike and
    // empty. Componentes keeps the picture and the label, so the code that makes a button can fill
    // them without a search by name.
    p.build = [](engine::Scene& s, Transform* parent) {
        Object* o = W::Widget(s, "botaoModelo", parent, {0.0f, 1.0f}, {}, kButtonSize);
        W::Panel(o, W::kKey);
        o->AddComponent<engine::Button>();
        auto* c = o->AddComponent<Componentes>();
        Object* picture =
            W::Widget(s, "imgMoto", &o->transform(), {0.0f, 0.5f}, {38.0f, 0.0f}, {64.0f, 46.0f});
        engine::Image* img = W::Panel(picture, kPicture);
        // The picture takes no presses of its own, so a tap on it still counts for the button.
        img->raycastTarget = false;
        c->imgMoto = Ref<engine::Image>(img);
        Object* name =
            W::Widget(s, "txtNomeMoto", &o->transform(), {0.0f, 0.5f}, {152.0f, 0.0f}, {156.0f, 56.0f});
        engine::Text* t = W::Label(s, name, "", 18);
        c->txtNomeMoto = Ref<engine::Text>(t);
        return o;
    };
    return p;
}

// A scrolling list of `size` under `parent`; returns its content, as wide as the list.
engine::RectTransform* List(engine::Scene& s, const char* name, Transform* parent, Vector2 anchor,
                            Vector2 offset, Vector2 size) {
    Object* view = W::Widget(s, name, parent, anchor, offset, size);
    W::Panel(view, {0.0f, 0.0f, 0.0f, 0.3f});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    Object* content = W::Widget(s, "Content", &view->transform(), {0.5f, 1.0f}, {}, {size.x, 0.0f});
    auto* rect = content->GetComponent<engine::RectTransform>();
    // With the pivot on the top edge, a change of height moves only the bottom one: a content
    // grown from 0 to 300 reaches 300 down from the top of the view.
    rect->pivot = {0.5f, 1.0f};
    scroll->content = rect;
    return rect;
}

engine::Text* Caption(engine::Scene& s, const char* name, Transform* parent, Vector2 offset, Vector2 size,
                      const std::string& text, int fontSize) {
    Object* o = W::Widget(s, name, parent, {0.5f, 0.5f}, offset, size);
    return W::Label(s, o, text, fontSize);
}

// The detail panel of a model for sale: picture, name, displacement, level, price and Comprar.
void BuildDetail(engine::Scene& s, Transform* sheet, Gerenciador_de_Motos& g) {
    Object* panel = W::Widget(s, "panel", sheet, {0.5f, 0.5f}, {260.0f, -25.0f}, {440.0f, 470.0f});
    W::Panel(panel, {0.1f, 0.12f, 0.16f, 0.95f});
    Transform* t = &panel->transform();
    Object* picture = W::Widget(s, "img", t, {0.5f, 0.5f}, {0.0f, 140.0f}, {300.0f, 140.0f});
    g.img = Ref<engine::Image>(W::Panel(picture, kPicture));
    g.nome = Ref<engine::Text>(Caption(s, "nome", t, {0.0f, 45.0f}, {400.0f, 40.0f}, "", 28));
    struct Row {
        const char* caption;
        const char* name;
        Ref<engine::Text>* field;
        float y;
    } rows[] = {{"Cilindradas:", "cilindradas", &g.cilindradas, -5.0f},
                {"Nível:", "nivel", &g.nivel, -45.0f},
                {"Valor:", "valor", &g.valor, -85.0f}};
    // Caption and value are 180 wide and centred at -90 and 90, so they meet at the panel's
    // middle; rows 40 apart leave 4 between labels 36 high. Only the value is kept in the manager,
    // through the row's field pointer, since the caption's text is fixed here.
    for (const Row& r : rows) {
        Caption(s, r.caption, t, {-90.0f, r.y}, {180.0f, 36.0f}, r.caption, 22);
        *r.field = Ref<engine::Text>(Caption(s, r.name, t, {90.0f, r.y}, {180.0f, 36.0f}, "", 22));
    }
    engine::Button* buy =
        W::ButtonWidget(s, "btnComprar", t, {0.5f, 0.5f}, {0.0f, -175.0f}, {220.0f, 64.0f}, "Comprar");
    // The listener holds the manager by reference, so the manager has to live as long as this
    // button can be pressed.
    buy->onClick.AddListener([&g] { g.comprarMoto(); });
    panel->SetActive(false);
    g.panel = Ref<Object>(panel);
}

// The showroom and the button at the dealer's door that opens it.
void BuildShowroom(engine::Scene& s, Gerenciador_de_Motos& g, DealerDoor* door) {
    Object* canvas = W::Canvas(s, "HUD_Concessionaria", 3);
    // A child of the canvas and not of the sheet: it has to show while the sheet is hidden.
    engine::Button* enter = W::ButtonWidget(s, "btnVerMotos", &canvas->transform(), {0.5f, 0.5f},
                                            {0.0f, 120.0f}, {300.0f, 64.0f}, "Ver motos");
    Object* sheet = W::Widget(s, "Concessionaria", &canvas->transform(), {0.5f, 0.5f}, {}, {1000.0f, 560.0f});
    W::Panel(sheet, kSheet);
    // The showroom holds the rider until he leaves it: a backdrop over the whole window keeps presses
    // off the HUD that shows around the sheet.
    W::Panel(W::Widget(s, "fundo", &sheet->transform(), {0.5f, 0.5f}, {}, {1280.0f, 720.0f}),
             {0.0f, 0.0f, 0.0f, 0.35f});
    Transform* t = &sheet->transform();
    Caption(s, "titulo", t, {0.0f, 245.0f}, {600.0f, 48.0f}, "Concessionária", 32);
    // The list spans -485 to 15 across the sheet and the detail panel 40 to 480, which leaves 25
    // between them; widening either one has to respect that gap and the sheet's half width of 500.
    g.contentPanelCompra = Ref<engine::RectTransform>(
        List(s, "ListaCompra", t, {0.5f, 0.5f}, {-235.0f, -25.0f}, {500.0f, 470.0f}));
    Object* all = W::Widget(s, "mensagemPossuiTodasMotos", t, {0.5f, 0.5f}, {-235.0f, 0.0f}, {480.0f, 60.0f});
    g.mensagemPossuiTodasMotos = Ref<engine::Text>(W::Label(s, all, "Você já possui todas as motos.", 22));
    all->SetActive(false);
    BuildDetail(s, t, g);
    engine::Button* leave =
        W::ButtonWidget(s, "btnSair", t, {1.0f, 1.0f}, {-70.0f, -36.0f}, {110.0f, 50.0f}, "Sair");
    Object* enterObject = &enter->gameObject();
    // The two handlers mirror each other, so after a press on either button just one of the sheet
    // and the enter button is active. A change to one handler needs the same change in the other.
    enter->onClick.AddListener([sheet, enterObject] {
        sheet->SetActive(true);
        enterObject->SetActive(false);
    });
    leave->onClick.AddListener([sheet, enterObject] {
        sheet->SetActive(false);
        enterObject->SetActive(true);
    });
    enterObject->SetActive(false);
    sheet->SetActive(false);
    // Without a door both objects stay hidden, as the only button that opens the sheet is itself
    // inactive.
    if (door) {
        door->botaoEntrar = Ref<Object>(enterObject);
        door->vitrine = Ref<Object>(sheet);
    }
}

// The garage's swap panel, low in the middle where the walking controls and the get-on button leave
// room: the owned models, a tap brings the one chosen out of the garage.
void BuildGarage(engine::Scene& s, Interface& ui, Gerenciador_de_Motos& g) {
    Object* canvas = W::Canvas(s, "HUD_Garagem", 3);
    Object* panel =
        W::Widget(s, "panelTrocarMoto", &canvas->transform(), {0.5f, 0.0f}, {0.0f, 190.0f}, {520.0f, 260.0f});
    W::Panel(panel, kSheet);
    Caption(s, "titulo", &panel->transform(), {0.0f, 104.0f}, {500.0f, 40.0f}, "Garagem: escolha sua moto",
            26);
    // The manager gets the list to fill, while the panel around it goes to the Interface, so
    // filling and showing are reached from different places.
    g.contentPanelTroca = Ref<engine::RectTransform>(
        List(s, "ListaTroca", &panel->transform(), {0.5f, 0.5f}, {0.0f, -20.0f}, {500.0f, 205.0f}));
    panel->SetActive(false);
    ui.casa.panelTrocarMoto = Ref<Object>(panel);
}

// The message popup sits on the riding HUD's canvas, under the place screens: it moves to a canvas
// of its own above them, where it shows in the same place, so the showroom's answers are seen.
void LiftMessagePopup(engine::Scene& s, Interface& ui) {
    Object* popup = ui.msgUniversalUI.ObjetoMensagem.get();
    // No popup means nothing to move, and a popup already on its own canvas is left there, so a
    // second call does not create a second canvas.
    if (!popup ||
        (popup->transform().parent() && popup->transform().parent()->gameObject().name == "HUD_Mensagem"))
        return;
    Object* canvas = W::Canvas(s, "HUD_Mensagem", 8);
    popup->transform().SetParent(&canvas->transform(), false);
}

}  // namespace

void InstallDealer(GameSceneSetup& setup) {
    if (!setup.ui) return;
    std::vector<DealerCatalogue::Model> models;
    ContentProblems problems;
    const bool read = DealerCatalogue::Load(setup.contentDir, models, problems);
    // Problems found by the check are reported but do not stop the installation; only a failed
    // read does.
    if (read) DealerCatalogue::Check(models, problems);
    for (const ContentProblem& p : problems) setup.Report(p.ToString() + "\n");
    if (!read) return;

    engine::Scene& s = setup.scene;
    auto* g = s.CreateObject("Gerenciador_de_Motos")->AddComponent<Gerenciador_de_Motos>();
    g->botaoModelo = ButtonTemplate();
    // The entries keep the catalogue's order, because the owned flags are saved by position.
    // Sorting or skipping here would give a flag to another model: with the second entry dropped,
    // the third would take its flag.
    for (const DealerCatalogue::Model& m : models) {
        Motos entry;
        entry.id = m.id;
        entry.nome = m.nome;
        entry.cilindradas = m.cilindradas;
        entry.nivel = m.nivel;
        entry.valor = m.valor;
        entry.comprada = m.comprada;
        // Only the recipe is stored here; the model's files are read when the template is built,
        // not once per entry in this loop.
        entry.modelo = MotoTemplate(setup.contentDir, m.moto, Ref<Object>(setup.hud));
        entry.spriteDaMoto = m.sprite;
        g->motos.push_back(std::move(entry));
    }
    DealerDoor* door = nullptr;
    // A city without a dealer leaves the door null, and BuildShowroom accepts that.
    if (setup.city.dealer) door = setup.city.dealer->gameObject().AddComponent<DealerDoor>();
    BuildShowroom(s, *g, door);
    BuildGarage(s, *setup.ui, *g);
    if (setup.city.garage) setup.city.garage->gameObject().AddComponent<Entrar_Garagem>();
    LiftMessagePopup(s, *setup.ui);
}

}  // namespace quirandel::content
