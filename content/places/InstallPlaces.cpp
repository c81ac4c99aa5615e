/*
 * Reads the counter catalogue, adds the pump and house components to the interface's own object,
 * then builds their panels and the two counters on one shared canvas. References to the pump and
 * house widgets go into the interface's records, through which other code can reach them. Clicks
 * on the pump and house go straight to those components, while each counter item carries its own
 * purchase component. Entry buttons have to be in the records before this runs, because an absent
 * one is passed over and gets no listener.
 */
#include "content/places/InstallPlaces.h"

#include <filesystem>
#include <functional>
#include <string>

#include "content/GameSceneSetup.h"
#include "content/places/CounterCatalogue.h"
#include "content/ui/ScreenWidgets.h"
#include "economy/CounterPanel.h"
#include "economy/Dormir.h"
#include "economy/Loja.h"
#include "economy/PostodeGasolina.h"
#include "economy/Reformar_casa.h"
#include "economy/Sair_da_Casa.h"
#include "economy/SistemaDeCasa.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Interface.h"

namespace quirandel::content {

namespace {

using engine::Object;
using engine::Ref;
using engine::Vector2;
namespace W = ScreenWidgets;

constexpr engine::Color kBoard{0.08f, 0.10f, 0.14f, 0.92f};
constexpr engine::Color kDisplay{0.02f, 0.12f, 0.06f, 1.0f};
constexpr engine::Color kGo{0.10f, 0.45f, 0.20f, 0.95f};
// The message popup's lower edge, above the canvas centre: the place panels stay below it.
constexpr float kBelowPopup = 55.0f;
constexpr float kRow = 46.0f;  // one counter item
constexpr float kCounterHead = 64.0f;

// Accepts null, and leaves an object alone when it is already in the wanted state.
void Show(Object* o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

// The position counts from the parent's centre. The button is returned so that the caller can
// recolour, hide or store it.
engine::Button* Key(engine::Scene& s, Object* parent, const std::string& name, Vector2 at, Vector2 size,
                    const std::string& label, std::function<void()> click) {
    engine::Button* b = W::ButtonWidget(s, name, &parent->transform(), {0.5f, 0.5f}, at, size, label);
    b->onClick.AddListener(std::move(click));
    return b;
}

// A text on a dark display strip.
engine::Text* Display(engine::Scene& s, Object* parent, const std::string& name, Vector2 at, Vector2 size,
                      const std::string& caption, const std::string& text) {
    // Caption and value hang from opposite ends of the strip. At a width of 380 the caption covers
    // 5 to 115 from the left and the value 5 to 175 from the right, so they stay apart. The
    // returned text is the value, which the caller keeps for updates.
    Object* strip = W::Widget(s, name + "Display", &parent->transform(), {0.5f, 0.5f}, at, size);
    W::Panel(strip, kDisplay);
    Object* cap =
        W::Widget(s, name + "Legenda", &strip->transform(), {0.0f, 0.5f}, {60.0f, 0.0f}, {110.0f, size.y});
    W::Label(s, cap, caption, 18);
    Object* value = W::Widget(s, name, &strip->transform(), {1.0f, 0.5f}, {-90.0f, 0.0f}, {170.0f, size.y});
    engine::Text* t = W::Label(s, value, text, 28);
    t->color = {0.35f, 1.0f, 0.45f, 1.0f};
    return t;
}

// The button the game manager shows at a place, or none.
engine::Button* EntryButton(const Ref<Object>& o) { return o ? o->GetComponent<engine::Button>() : nullptr; }

// The listeners hold the pump by reference, so it must live as long as these buttons. The displays
// and the pad are stored in the interface's record, and the entry button is wired last.
void BuildPump(engine::Scene& s, Interface& ui, Object* canvas, PostodeGasolina& pump) {
    Classes::Posto_Gasolina& r = ui.postoDeGasolina;
    // As wide as its displays, clear of the riding pads beside it.
    Object* pad = W::Widget(s, "teclado_de_valores", &canvas->transform(), {0.5f, 0.5f}, {0.0f, -38.0f},
                            {390.0f, 540.0f});
    W::Panel(pad, kBoard);
    Object* title = W::Widget(s, "Titulo", &pad->transform(), {0.5f, 1.0f}, {0.0f, -28.0f}, {380.0f, 40.0f});
    W::Label(s, title, "Posto de Gasolina", 26);
    Object* message =
        W::Widget(s, "mensagem", &pad->transform(), {0.5f, 1.0f}, {0.0f, -68.0f}, {380.0f, 40.0f});
    r.mensagem = Ref<engine::Text>(W::Label(s, message, "Quanto deseja Abastecer?", 18));
    r.valor_text =
        Ref<engine::Text>(Display(s, pad, "valor_text", {0.0f, 150.0f}, {380.0f, 50.0f}, "Valor", "0"));
    r.litros_text =
        Ref<engine::Text>(Display(s, pad, "litros_text", {0.0f, 96.0f}, {380.0f, 50.0f}, "Litros", "0"));
    const Vector2 key{110.0f, 58.0f};
    for (int d = 1; d <= 10; ++d) {
        const int digit = d % 10;  // 1..9 in three rows, 0 under the middle column
        // Key 5 gets column 1 and row 1, which puts it at (0, -30). The tenth key is digit 0 at
        // column 1 and row 3, so (0, -162), between Limpar and Sair, which use the same height at
        // 120 to either side.
        const int col = d == 10 ? 1 : (d - 1) % 3, row = d == 10 ? 3 : (d - 1) / 3;
        const Vector2 at{-120.0f + 120.0f * static_cast<float>(col), 36.0f - 66.0f * static_cast<float>(row)};
        // The digit is captured by value, so each key keeps its own number after the loop has
        // moved on.
        Key(s, pad, "Tecla" + std::to_string(digit), at, key, std::to_string(digit),
            [&pump, digit] { pump.InputNumber(digit); });
    }
    Key(s, pad, "btnLimpar", {-120.0f, -162.0f}, key, "Limpar", [&pump] { pump.Limpar(); });
    Key(s, pad, "btnSair", {120.0f, -162.0f}, key, "Sair", [&pump] { pump.Sair(); });
    engine::Button* go =
        Key(s, pad, "btnAbastecer", {0.0f, -236.0f}, {350.0f, 58.0f}, "Abastecer", [&pump] { pump.Bomba(); });
    go->gameObject().GetComponent<engine::Image>()->color = kGo;
    pad->SetActive(false);
    r.teclado_de_valores = Ref<Object>(pad);
    if (engine::Button* enter = EntryButton(r.btnEntrar))
        enter->onClick.AddListener([&pump] { pump.Entrar(); });
}

// A quantity of exactly one is left out of the label; any other follows the name after an "x". The
// price comes last, two spaces further on.
std::string ItemLabel(const CounterItem& item) {
    std::string label = item.nome;
    if (item.Quantidade != 1.0f) label += " x" + engine::NumberFormat::ToString(item.Quantidade);
    return label + "  " + engine::NumberFormat::Format(item.QuantoCobrar, "N");
}

// A counter: a panel of item buttons, each a counter item of its own, and a way out. The entry
// button opens it in its place.
void BuildCounter(engine::Scene& s, Object* canvas, const std::string& name, const std::string& title,
                  const std::vector<CounterItem>& items, const Ref<Object>& entry) {
    // Under the message popup, which must stay readable (and pressable through) above it.
    const float height = kCounterHead + kRow * static_cast<float>(items.size() + 1);
    // The height has one row more than there are items, for the exit button. Three items give 64 +
    // 4 * 46 = 248, and a centre at 55 - 124 = -69 puts the upper edge at 55. A longer list
    // therefore grows downwards only.
    Object* panel = W::Widget(s, name, &canvas->transform(), {0.5f, 0.5f}, {0.0f, kBelowPopup - height / 2},
                              {440.0f, height});
    W::Panel(panel, kBoard);
    Object* head = W::Widget(s, "Titulo", &panel->transform(), {0.5f, 1.0f}, {0.0f, -28.0f}, {420.0f, 40.0f});
    W::Label(s, head, title, 26);
    // The centre of the first row, measured from the panel's upper edge: -64 - 23 + 4 = -83.
    // Buttons are 40 high and rows 46 apart, which leaves a gap of 6.
    float y = -kCounterHead - kRow / 2 + 4.0f;
    for (const CounterItem& item : items) {
        engine::Button* b = W::ButtonWidget(s, "Item" + std::to_string(item.id), &panel->transform(),
                                            {0.5f, 1.0f}, {0.0f, y}, {400.0f, kRow - 6.0f}, ItemLabel(item));
        // Each button owns a purchase component loaded with its item's values, so a click needs no
        // lookup in the catalogue, which is gone once installation ends.
        auto* loja = b->gameObject().AddComponent<Loja>();
        loja->SetTipo(item.TipoDoItem);
        loja->SetQuantoRepor(item.QuantoRepor);
        loja->SetQuantoCobrar(item.QuantoCobrar);
        loja->SetQuantidade(item.Quantidade);
        loja->SetCobrar(true);
        // The reference is tested at each click, so a press does nothing once the component no
        // longer exists.
        b->onClick.AddListener([ref = Ref<Loja>(loja)] {
            if (ref) ref->ComprarComCoin();
        });
        y -= kRow;
    }
    auto* list = panel->AddComponent<CounterPanel>();
    list->panel = Ref<Object>(panel);
    list->entry = entry;
    // After the loop y stands on the next free row, so the exit falls under the last item, or into
    // the first row when the list is empty.
    engine::Button* out = W::ButtonWidget(s, "btnSair", &panel->transform(), {0.5f, 1.0f}, {0.0f, y},
                                          {400.0f, kRow - 6.0f}, "Sair");
    Ref<CounterPanel> ref(list);
    out->onClick.AddListener([ref] {
        if (ref) ref->Fechar();
    });
    panel->SetActive(false);
    // Without an entry button the panel is still built, but nothing here would open it.
    if (engine::Button* enter = EntryButton(entry))
        enter->onClick.AddListener([ref] {
            if (ref) ref->Abrir();
        });
}

// Fills the house record from the city's grades, marks the spots in the world and builds the three
// controls that act on the house. The listeners hold the house by reference, so it must outlive
// them.
void BuildHouse(engine::Scene& s, GameSceneSetup& setup, Object* canvas, SistemaDeCasa& house) {
    Classes::Casa& r = setup.ui->casa;
    // Grades are appended in the city's order to what the record already holds, so a second run
    // would list each one twice.
    for (const CityHouseGrade& g : setup.city.houses) {
        Classes::Casas c;
        c.id = g.id;
        c.nivelNecessario = g.nivelNecessario;
        c.valor = g.valor;
        c.pivotCasa = g.pivotCasa;
        c.casa = g.casa;
        r.casas.push_back(c);
        // The bed, exit and renovation spot are each optional; a grade without one just gets no
        // component for it.
        if (g.bed) g.bed->gameObject().AddComponent<Dormir>();
        if (g.exit) g.exit->gameObject().AddComponent<Sair_da_Casa>();
        if (g.renovation) g.renovation->gameObject().AddComponent<Reformar_casa>();
    }
    // The record's panelEntrar object also carries the button, so btnEntrar is taken from it and
    // stays unset when there is none.
    if (engine::Button* enter = EntryButton(r.panelEntrar)) {
        r.btnEntrar = Ref<engine::Button>(enter);
        enter->onClick.AddListener([&house] { house.EntrarCasa(); });
    }
    // The sleep button and the leave panel below are both centred 120 under the middle of the
    // canvas. They start hidden and would overlap if shown together.
    engine::Button* sleep =
        Key(s, canvas, "btnDormir", {0.0f, -120.0f}, {300.0f, 64.0f}, "Dormir", [&house] { house.Dormir(); });
    sleep->gameObject().SetActive(false);
    r.btnDormir = Ref<Object>(&sleep->gameObject());

    Object* leave =
        W::Widget(s, "panelSair", &canvas->transform(), {0.5f, 0.5f}, {0.0f, -120.0f}, {320.0f, 84.0f});
    W::Panel(leave, kBoard);
    Key(s, leave, "btnSairCasa", {0.0f, 0.0f}, {300.0f, 64.0f}, "Sair de casa",
        [&house] { house.SairCasa(); });
    leave->SetActive(false);
    r.panelSair = Ref<Object>(leave);

    // Half of the 250 height is taken off, so the upper edge lies exactly at kBelowPopup, as with
    // the counters.
    Object* renew = W::Widget(s, "panelReformar", &canvas->transform(), {0.5f, 0.5f},
                              {0.0f, kBelowPopup - 125.0f}, {440.0f, 250.0f});
    W::Panel(renew, kBoard);
    Object* head = W::Widget(s, "Titulo", &renew->transform(), {0.5f, 1.0f}, {0.0f, -32.0f}, {420.0f, 40.0f});
    W::Label(s, head, "Reformar a casa", 26);
    Object* price =
        W::Widget(s, "txtReformaCasa", &renew->transform(), {0.5f, 0.5f}, {0.0f, 20.0f}, {380.0f, 50.0f});
    W::Panel(price, kDisplay);
    // The price starts empty; the reference in the record is the way to fill it in.
    r.txtReformaCasa = Ref<engine::Text>(W::Label(s, price, "", 28));
    engine::Button* buy = Key(s, renew, "btnReformar", {-100.0f, -70.0f}, {180.0f, 58.0f}, "Reformar",
                              [&house] { house.ReformarCasa(); });
    buy->gameObject().GetComponent<engine::Image>()->color = kGo;
    Ref<Object> self(renew);
    // Closing only hides the panel and does not involve the house. Show takes the null case, so
    // the reference needs no test here.
    Key(s, renew, "btnFechar", {100.0f, -70.0f}, {180.0f, 58.0f}, "Fechar",
        [self] { Show(self.get(), false); });
    renew->SetActive(false);
    r.panelReformar = Ref<Object>(renew);
}

CounterCatalogue LoadCounters(GameSceneSetup& setup) {
    CounterCatalogue counters;
    // A content folder without the file (the test track) keeps the station's own settings.
    if (!std::filesystem::exists(setup.contentDir + "/" + CounterCatalogue::kFile)) return counters;
    // Problems are reported but stop nothing: the catalogue is returned with whatever was read.
    // Checking is skipped after a failed load, since it would only judge the defaults.
    ContentProblems problems;
    if (CounterCatalogue::Load(setup.contentDir, counters, problems))
        CounterCatalogue::Check(counters, problems);
    std::string lines;
    for (const ContentProblem& p : problems) lines += p.ToString() + "\n";
    setup.Report(lines);
    return counters;
}

}  // namespace

void InstallPlaces(GameSceneSetup& setup) {
    if (!setup.ui) return;
    engine::Scene& s = setup.scene;
    Interface& ui = *setup.ui;
    const CounterCatalogue counters = LoadCounters(setup);
    // The components sit on the interface's object and so share its lifetime, which the references
    // captured by the button listeners depend on.
    Object& systems = ui.gameObject();
    auto* pump = systems.AddComponent<PostodeGasolina>();
    pump->precoPorLitro = counters.precoPorLitro;
    pump->tanque = counters.tanque;
    auto* house = systems.AddComponent<SistemaDeCasa>();

    Object* canvas = W::Canvas(s, "HUD_Lugares", -1);
    BuildPump(s, ui, canvas, *pump);
    // With no counters file both item lists are empty, and each panel is 64 + 46 = 110 high with
    // just its exit button.
    BuildCounter(s, canvas, "BarraquinhaDeLanche", "Barraquinha de Lanche", counters.barraquinhaDeLanche,
                 ui.barraquinhaDeLancheUI.btnEntrarBarraquinhaDeLanche);
    BuildCounter(s, canvas, "Hospital", "Hospital", counters.hospital, ui.hospitalUI.btn_entrarHospital);
    BuildHouse(s, setup, canvas, *house);
}

}  // namespace quirandel::content
