// The HUD as a player meets it in each state of the game: no press lands on another widget than the
// one drawn at that spot, no widget shows only in part from under a panel, every label fits its box
// as the HUD's fonts draw it, and nothing that shows runs off the 1280x720 canvas (the window scales
// that canvas uniformly, so every window size shows the same layout).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "../platform/TempDir.h"
#include "app/Cli.h"
#include "app/FrameLoop.h"
#include "app/GameSession.h"
#include "app/HudDrawer.h"
#include "app/UiLayout.h"
#include "app/automation/AutomationSession.h"
#include "content/ui/ScreenWidgets.h"
#include "engine/loop/World.h"
#include "engine/platform/StoragePaths.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/MensagemUniversal.h"
#include "jobs/PainelCelular.h"

using nlohmann::json;
using quirandel::app::UiLayout;
using quirandel::app::UiNode;

namespace {

// A game session started in the game scene on folders of its own, driven by automation commands.
class HudLayout {
public:
    explicit HudLayout(const quirandel::app::Options& o) : opts(o), game(opts) {
        game.Start(quirandel::app::GameSession::kStartInGame);
        Run(1.0f);
    }
    // Runs one command; a step runs its frames here. Returns the error of a refused command.
    std::string Do(const json& c) {
        if (c.value("cmd", "") == "step") {
            Run(c.value("seconds", 0.0f));
            return {};
        }
        auto a = session.Execute(c);
        return a.json.value("ok", false) ? std::string() : a.json.value("error", std::string("?"));
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i) {
            loop.Step(quirandel::app::FrameLoop::kFrameSeconds);
            session.AfterFrame();
        }
    }

    quirandel::app::Options opts;
    quirandel::app::GameSession game;
    quirandel::app::FrameLoop loop{game.world};
    quirandel::app::AutomationSession session{game.world, loop, opts};
};

std::string PathOf(const engine::Object& o) {
    std::string path = o.name;
    for (const engine::Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

std::string Describe(const engine::Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << "," << r.y << " " << r.width << "x" << r.height << "]";
    return s.str();
}

bool Within(const engine::Object& o, const engine::Object& holder) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &holder) return true;
    return false;
}

// What takes a press: an interactable widget or a colour chooser.
bool TakesPresses(const engine::Object& o) {
    if (auto* s = o.GetComponent<engine::Selectable>(); s && s->IsInteractable()) return true;
    auto* picker = o.GetComponent<engine::ColorPicker>();
    return picker && picker->isActiveAndEnabled();
}

// The widget a press on `o` goes to: the nearest one at or above it on its canvas.
const engine::Object* Owner(const engine::Object& o) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
        const engine::Object& g = t->gameObject();
        if (TakesPresses(g)) return &g;
        if (g.GetComponent<engine::Canvas>()) break;
    }
    return nullptr;
}

bool Catches(const engine::Object& o) {
    auto* graphic = o.GetComponent<engine::Graphic>();
    return (graphic && graphic->isActiveAndEnabled() && graphic->raycastTarget) || TakesPresses(o);
}

engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Contains(const UiNode& n, engine::Vector2 p) { return n.rect.Contains(p) && n.clip.Contains(p); }

bool Related(const engine::Object& a, const engine::Object& b) { return Within(a, b) || Within(b, a); }

// What a press at `p` meets, top down: the object it lands on, the widget that takes it, and, when
// another widget shows right under that one with nothing catching the pointer in between (a panel
// the top one sits on, a modal screen), that widget too.
struct Stack {
    const engine::Object* hit = nullptr;
    const engine::Object* top = nullptr;
    const engine::Object* under = nullptr;
};

Stack StackAt(const std::vector<UiNode>& nodes, engine::Vector2 p) {
    Stack st;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (!Contains(*it, p) || !Catches(*it->object)) continue;
        if (!st.hit) st.hit = it->object;
        const engine::Object* owner = Owner(*it->object);
        if (!owner) return st;  // a panel: what lies under it is out of reach
        if (!st.top) {
            st.top = owner;
            continue;
        }
        if (Related(*owner, *st.top)) continue;
        st.under = owner;
        return st;
    }
    return st;
}

struct Pressable {
    const engine::Object* widget;
    engine::Rect shown;  // the part of it inside its scroll view's clip
};

std::vector<Pressable> PressablesShown(const std::vector<UiNode>& nodes) {
    std::vector<Pressable> out;
    for (const UiNode& n : nodes) {
        if (!TakesPresses(*n.object) || !n.object->activeInHierarchy()) continue;
        engine::Rect shown = Intersect(n.rect, n.clip);
        if (shown.width > 0 && shown.height > 0) out.push_back({n.object, shown});
    }
    return out;
}

// Points over `r`: a grid inside, and rows and columns just inside its edges, so that a sliver of a
// widget peeking out from under a panel is found too.
std::vector<engine::Vector2> Grid(const engine::Rect& r) {
    constexpr float kInset = 1.5f;  // edges that merely touch share no spot
    std::vector<float> xs{r.x + std::min(kInset, r.width * 0.5f),
                          r.x + r.width - std::min(kInset, r.width * 0.5f)};
    std::vector<float> ys{r.y + std::min(kInset, r.height * 0.5f),
                          r.y + r.height - std::min(kInset, r.height * 0.5f)};
    for (float f : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        xs.push_back(r.x + r.width * f);
        ys.push_back(r.y + r.height * f);
    }
    std::vector<engine::Vector2> points;
    for (float x : xs)
        for (float y : ys) points.push_back({x, y});
    return points;
}

// Every place where two widgets that show at once share the spot a press lands on.
std::vector<std::string> Overlaps(const std::vector<UiNode>& nodes) {
    std::vector<std::string> found;
    const std::vector<Pressable> widgets = PressablesShown(nodes);
    for (size_t i = 0; i < widgets.size(); ++i)
        for (size_t j = i + 1; j < widgets.size(); ++j) {
            const engine::Object& a = *widgets[i].widget;
            const engine::Object& b = *widgets[j].widget;
            if (Related(a, b)) continue;
            const engine::Rect both = Intersect(widgets[i].shown, widgets[j].shown);
            if (both.width < 3.0f || both.height < 3.0f) continue;  // edges that touch
            // Somewhere in the shared area both must show for a press to go astray.
            bool astray = false;
            for (engine::Vector2 p : Grid(both)) {
                const Stack st = StackAt(nodes, p);
                astray = astray ||
                         (st.under && ((st.top == &a && st.under == &b) || (st.top == &b && st.under == &a)));
            }
            if (astray)
                found.push_back(PathOf(a) + " " + Describe(widgets[i].shown) + " and " + PathOf(b) + " " +
                                Describe(widgets[j].shown));
        }
    return found;
}

// Widgets that show in part only, the rest hidden under a panel that catches the pointer: a press
// on the part the player sees as the widget may land on the panel.
std::vector<std::string> PartlyCovered(const std::vector<UiNode>& nodes) {
    std::vector<std::string> found;
    for (const Pressable& w : PressablesShown(nodes)) {
        int reached = 0;
        const engine::Object* cover = nullptr;
        for (engine::Vector2 p : Grid(w.shown)) {
            const Stack st = StackAt(nodes, p);
            if (st.top && Related(*st.top, *w.widget)) ++reached;
            else if (st.hit && !st.top) cover = st.hit;  // under a panel (widgets are the overlap check's)
        }
        if (reached > 0 && cover)
            found.push_back(PathOf(*w.widget) + " " + Describe(w.shown) + " under " + PathOf(*cover));
    }
    return found;
}

// Every shown text and widget that lies partly off the canvas (lists in scroll views are clipped
// by their view, which is checked itself).
std::vector<std::string> OffScreen(const std::vector<UiNode>& nodes) {
    std::vector<std::string> found;
    const engine::Rect canvas = engine::RectTransform::CanvasRect();
    constexpr float kSlack = 0.5f;
    for (const UiNode& n : nodes) {
        const auto* text = n.object->GetComponent<engine::Text>();
        const bool shownText = text && text->isActiveAndEnabled() && !text->text.empty();
        const auto* s = n.object->GetComponent<engine::Selectable>();
        const bool widget = s && s->isActiveAndEnabled();
        if (!shownText && !widget) continue;
        const bool clippedByView = n.clip.width < canvas.width || n.clip.height < canvas.height;
        if (clippedByView) continue;
        const engine::Rect& r = n.rect;
        if (r.x < canvas.x - kSlack || r.y < canvas.y - kSlack || r.x + r.width > canvas.width + kSlack ||
            r.y + r.height > canvas.height + kSlack)
            found.push_back(PathOf(*n.object) + " " + Describe(r) +
                            (shownText ? " \"" + text->text + "\"" : std::string()));
    }
    return found;
}

// The fonts the HUD draws with, for measuring its labels as they are drawn.
class Fonts {
public:
    Fonts() {
        ImGui::CreateContext();
        loaded = drawer.LoadFonts(error) && ImGui::GetIO().Fonts->Build();
    }
    ~Fonts() { ImGui::DestroyContext(); }
    quirandel::app::HudDrawer drawer;
    std::string error;
    bool loaded = false;
};

// Every shown label that doesn't fit its box: a word wider than it or more lines than it holds.
std::vector<std::string> Overflowing(const std::vector<UiNode>& nodes,
                                     const quirandel::app::HudDrawer& drawer) {
    std::vector<std::string> found;
    constexpr float kSlackX = 1.0f;
    constexpr float kSlackY = 1.25f;  // line spacing may reach a little past a box as tall as the letters
    for (const UiNode& n : nodes) {
        const auto* text = n.object->GetComponent<engine::Text>();
        if (!text || !text->isActiveAndEnabled() || text->text.empty() || !n.object->activeInHierarchy())
            continue;
        const engine::Vector2 size = drawer.TextExtent(*text, n.rect.width);
        if (size.x > n.rect.width + kSlackX || size.y > n.rect.height * kSlackY)
            found.push_back(PathOf(*n.object) + " \"" + text->text + "\" needs " +
                            Describe({0, 0, size.x, size.y}) + " in " + Describe(n.rect));
    }
    return found;
}

json Step(float seconds) { return {{"cmd", "step"}, {"seconds", seconds}}; }
json Invoke(const std::string& target, json args = json::array()) {
    return {{"cmd", "invoke"}, {"target", target}, {"args", std::move(args)}};
}
json Throttle(float value) { return {{"cmd", "axis"}, {"name", "FIXO"}, {"value", value}}; }
json PressLabel(const std::string& label) { return {{"cmd", "press"}, {"label", label}}; }
json PressWidget(const std::string& path) { return {{"cmd", "press"}, {"widget", path}}; }
json TeleportRider(const json& to) {
    return to.is_string() ? json{{"cmd", "teleport"}, {"what", "rider"}, {"place", to}}
                          : json{{"cmd", "teleport"}, {"what", "rider"}, {"to", to}};
}
json TeleportBike(const json& to) {
    return to.is_string() ? json{{"cmd", "teleport"}, {"what", "bike"}, {"place", to}}
                          : json{{"cmd", "teleport"}, {"what", "bike"}, {"to", to}};
}

const std::vector<json> kRiding = {Invoke("DriveVehicle.MountImmediately"), Step(0.2f),
                                   PressWidget("comandosDaMoto.toggleChave"), Step(0.5f)};
// The workshop's floor, where its enter button shows to a motorcycle standing still.
const json kWorkshop = json::array({131.5, 0.5, -437.5});
const std::vector<json> kMounted = {Invoke("DriveVehicle.MountImmediately"), Step(0.2f)};
const std::vector<json> kInHouse = {TeleportRider(json::array({274.5, 4.5, -565})), Step(0.5f),
                                    PressLabel("Entrar em casa"), Step(0.5f)};

// A check that the state was reached: a text on screen, or a value of the state snapshot.
json Shows(const std::string& text) {
    return {{"cmd", "expect"}, {"path", "texts"}, {"op", "contains"}, {"value", text}};
}
json Holds(const std::string& path, const json& value) {
    return {{"cmd", "expect"}, {"path", path}, {"op", "=="}, {"value", value}};
}

std::vector<json> Then(std::vector<json> a, const std::vector<json>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct LayoutCase {
    std::string state;
    std::vector<json> commands;  // how a player gets there from the start, on foot by the motorcycle
    json reached;                // a check that he got there
};

std::vector<LayoutCase> Cases() {
    std::vector<LayoutCase> cases = {
        {"on foot", {}, Shows("A pé: vá até o guidão da moto para subir")},
        {"riding", kRiding, Shows("Acelerar")},
        {"minimap on foot", {PressWidget("controles.btnMinimap"), Step(0.5f)}, Holds("minimap", true)},
        {"minimap riding", Then(kRiding, {PressWidget("controles.btnMinimap"), Step(0.5f)}),
         Holds("minimap", true)},
        {"pump keypad",
         Then(kRiding,
              {TeleportBike("PostoDeGasolina"), Step(1.0f), PressLabel("Entrar no posto"), Step(0.5f)}),
         Shows("Abastecer")},
        {"snack counter",
         {TeleportRider("BarraquinhaDeLanche"), Step(0.5f), PressLabel("Lanchar"), Step(0.2f)},
         Shows("Barraquinha de Lanche")},
        {"hospital counter",
         {TeleportRider("Hospital"), Step(0.5f), PressLabel("Entrar no hospital"), Step(0.2f)},
         Shows("Soro energetico")},
        {"house inside", kInHouse, Holds("house.sleep", "awake")},
        {"house renovation panel",
         Then(kInHouse,
              {Invoke("DATA.setExp", {100000}), Invoke("DATA.setExp", {100000}),
               Invoke("DATA.setExp", {100000}), Invoke("DATA.setExp", {100000}),
               Invoke("DATA.setExp", {100000}), Invoke("DATA.setExp", {100000}),
               Invoke("DATA.setExp", {100000}), Invoke("DATA.setExp", {100000}),
               Invoke("DATA.setExp", {100000}), Invoke("CoinSystem_Save.AdicionarVombroCoin", {20000}),
               TeleportRider(json::array({309.5, 80.2, -637.5})), Step(0.5f)}),
         Shows("Reformar")},
        {"house bed", Then(kInHouse, {TeleportRider(json::array({314.5, 80.2, -637.5})), Step(0.5f)}),
         Shows("Dormir")},
        {"wardrobe button", Then(kInHouse, {TeleportRider(json::array({309.5, 80.2, -642.5})), Step(0.5f)}),
         Shows("Abrir guarda-roupa")},
        {"wardrobe",
         Then(kInHouse, {TeleportRider(json::array({309.5, 80.2, -642.5})), Step(0.5f),
                         PressLabel("Abrir guarda-roupa"), Step(0.2f)}),
         Holds("store.wardrobe", true)},
        {"workshop category",
         Then(kMounted, {TeleportBike(kWorkshop), Step(1.0f), PressLabel("Entrar na oficina"), Step(0.2f),
                         PressLabel("Rabetas"), Step(0.2f), PressLabel("Rabeta Curta"), Step(0.2f)}),
         Shows("Rabeta Curta")},
        {"workshop paint",
         Then(kMounted, {TeleportBike(kWorkshop), Step(1.0f), PressLabel("Entrar na oficina"), Step(0.2f),
                         PressLabel("Pinturas"), Step(0.2f), PressLabel("Tanque"), Step(0.2f)}),
         Shows("Tanque")},
        {"workshop mirror",
         Then(kMounted, {TeleportBike(kWorkshop), Step(1.0f), PressLabel("Entrar na oficina"), Step(0.2f),
                         PressLabel(" Retrovisores Esquerdo"), Step(0.2f)}),
         Shows("Retrovisor esquerdo")},
        {"dealer showroom",
         {TeleportRider("Concessionaria"), Step(0.5f), PressLabel("Ver motos"), Step(0.2f),
          PressLabel("Fan 125"), Step(0.2f)},
         Shows("Concessionária")},
        {"garage panel",
         {TeleportRider(json::array({280, 5, -584})), Step(0.5f)},
         Shows("Garagem: escolha sua moto")},
        {"clothing store",
         {TeleportRider("Loja Moda Urbana"), Step(0.5f), PressWidget("lojaDeRoupa.buttonEntrar"), Step(0.2f),
          PressLabel("Camiseta Preta"), Step(0.2f)},
         Holds("store.open", true)},
        {"interstitial card", {Invoke("AdsManager.ShowInterstitial"), Step(0.5f)}, Shows("Publicidade")},
        {"rewarded card", Then(kRiding, {Invoke("AdsManager.GasolinaShowRewards"), Step(0.5f)}),
         Shows("Pular")},
        {"job under way", Then(kRiding, {Invoke("Trabalhos.getTrabalho", {"Eats"}), Step(0.5f)}),
         Holds("job.under_way", true)},
        {"food collect button",
         {Invoke("Trabalhos.getTrabalho", {"Eats"}), TeleportRider("Comida"), Step(0.5f)},
         Shows("Coletar")},
        {"passenger collect button riding",
         Then(kRiding,
              {Invoke("Trabalhos.getTrabalho", {"IMototaxi"}), TeleportBike("Passageiro"), Step(0.5f)}),
         Shows("Coletar")},
        {"pump entry riding", Then(kRiding, {TeleportBike("PostoDeGasolina"), Step(1.0f)}),
         Shows("Entrar no posto")},
        {"workshop entry", Then(kMounted, {TeleportBike(kWorkshop), Step(1.0f)}), Shows("Entrar na oficina")},
        {"loan offer",
         {Invoke("PainelCelular.Abrir"), Invoke("PainelCelular.MostrarTela", {"emprestimo"}),
          Invoke("CelularBehaviour.calcularEmprestimo"), Step(1.5f)},
         Shows("Aceitar")},
        {"out of fuel", Then(kRiding, {Invoke("BikeController.SetGasolina", {0}), Step(1.0f)}),
         Shows("Acabou a gasolina")},
        {"dying",
         {Invoke("PersonVitalidade.SetVidaAtual", {-10}), Step(0.1f)},
         Shows("Você morreu! Aguarde o resgate...")},
        {"broken tail",
         Then(kRiding, {TeleportBike("Passageiro"), Step(0.5f), Throttle(1), Step(1.0f),
                        Invoke("Modificacoes_Bike.SetVidaRabeta", {0}),
                        Invoke("RabetaColision.ScrapeSteps", {1}), Throttle(0), Step(0.5f)}),
         Holds("tail.panelQuebrou", true)},
        {"pay-out panel",
         {Invoke("Trabalhos.getTrabalho", {"Eats"}), TeleportRider("Comida"), Step(0.5f),
          PressWidget("sistemaDeTrabalhoUI.btn_Coletar"), Step(0.2f), TeleportRider("Local de Entrega"),
          Step(0.5f), PressWidget("sistemaDeTrabalhoUI.btn_Finalizar"), Step(0.2f)},
         Holds("job.payout.shown", true)},
    };
    return cases;
}

class HudLayoutTest : public testing::Test {
protected:
    // Each state starts from a new player's save, in folders of its own.
    quirandel::app::Options FreshPlayer() {
        const std::string sub = std::to_string(++games);
        quirandel::app::Options o;
        o.dataDir = (dir / sub / "data").string();
        o.configDir = (dir / sub / "config").string();
        return o;
    }
    ~HudLayoutTest() override {
        engine::StoragePaths::SetDataDirOverride({});
        engine::StoragePaths::SetConfigDirOverride({});
    }
    // Brings a fresh game to the state and checks what shows there.
    void Check(const std::string& state, const std::vector<json>& commands,
               const std::function<void(HudLayout&)>& more = {}) {
        SCOPED_TRACE(state);
        HudLayout hud(FreshPlayer());
        for (const json& c : commands) ASSERT_EQ(hud.Do(c), "") << c.dump();
        if (more) more(hud);
        std::vector<UiNode> nodes;
        UiLayout::Collect(hud.game.world, nodes);
        for (const std::string& o : Overlaps(nodes)) ADD_FAILURE() << state << ": overlap: " << o;
        for (const std::string& o : PartlyCovered(nodes)) ADD_FAILURE() << state << ": partly covered: " << o;
        ASSERT_TRUE(fonts.loaded) << fonts.error;
        for (const std::string& o : Overflowing(nodes, fonts.drawer))
            ADD_FAILURE() << state << ": text overflows: " << o;
        for (const std::string& o : OffScreen(nodes)) ADD_FAILURE() << state << ": off screen: " << o;
    }

    TempDir dir;
    int games = 0;
    Fonts fonts;
};

}  // namespace

TEST_F(HudLayoutTest, noTwoWidgetsShareASpotAndNothingRunsOffScreenInAnyState) {
    for (const LayoutCase& c : Cases()) Check(c.state, Then(c.commands, {c.reached}));
}

// Each of the phone's screens, open on foot and on the motorcycle (its HUD is the busiest).
TEST_F(HudLayoutTest, thePhoneOnEachScreenCoversTheHudCleanly) {
    std::vector<std::string> screens;
    {
        HudLayout hud(FreshPlayer());
        ASSERT_TRUE(PainelCelular::Instance);
        for (const auto& [name, screen] : PainelCelular::Instance->telas) screens.push_back(name);
    }
    ASSERT_FALSE(screens.empty());
    for (const std::string& name : screens)
        for (const bool riding : {false, true})
            Check("phone " + name + (riding ? " riding" : " on foot"),
                  Then(riding ? kRiding : std::vector<json>{},
                       {Invoke("PainelCelular.Abrir"), Invoke("PainelCelular.MostrarTela", {name}),
                        Step(1.5f), Shows("Fechar")}));
}

// The universal message pops up over whatever shows, on foot and on the motorcycle; the longest
// notices the game gives fit its box.
TEST_F(HudLayoutTest, theMessagePopupTakesItsOwnSpot) {
    const std::string messages[] = {
        "Não é possivel entrar na loja de roupa com o veiculo. \n Desça do veiuclo para entrar na loja de "
        "roupa.",
        "Dormiu por falta de energia, e foi roubado enquanto dormia, va para casa descansar da proxima vez. "
        " ",
        "Creditos insuficiente! assista um video clicando '+' e receba 3 creditos",
    };
    for (const std::string& message : messages)
        for (const bool riding : {false, true})
            Check((riding ? "riding, message " : "on foot, message ") + message.substr(0, 20),
                  riding ? kRiding : std::vector<json>{}, [&message](HudLayout& hud) {
                      ASSERT_TRUE(MensagemUniversal::Instance);
                      MensagemUniversal::Instance->Mensagem(message, 5.0f);
                      hud.Run(0.2f);
                  });
}

// The checks themselves on small screens: what a player would trip over is found, what he wouldn't
// is let be.
TEST_F(HudLayoutTest, theChecksFindWhatAPlayerWouldTripOverAndNothingElse) {
    namespace W = quirandel::content::ScreenWidgets;
    using Build = std::function<void(engine::Scene&, engine::Transform*)>;
    const auto button = [](engine::Scene& s, engine::Transform* at, const char* name, engine::Vector2 offset,
                           engine::Vector2 size = {200, 60}) {
        W::ButtonWidget(s, name, at, {0.5f, 0.5f}, offset, size, "Ok");
    };
    struct Case {
        const char* layout;
        Build build;
        std::string finds;
    } cases[] = {
        {"two buttons side by side",
         [&](engine::Scene& s, engine::Transform* c) {
             button(s, c, "a", {-110, 0});
             button(s, c, "b", {110, 0});
         },
         ""},
        {"two buttons sharing a corner",
         [&](engine::Scene& s, engine::Transform* c) {
             button(s, c, "a", {0, 0});
             button(s, c, "b", {150, 40});
         },
         "overlap;"},
        {"a button on its own panel",
         [&](engine::Scene& s, engine::Transform* c) {
             engine::Object* panel = W::Widget(s, "panel", c, {0.5f, 0.5f}, {}, {400, 300});
             W::Panel(panel, W::kPanel);
             button(s, &panel->transform(), "a", {0, 0});
         },
         ""},
        {"a panel drawn over half a button",
         [&](engine::Scene& s, engine::Transform* c) {
             button(s, c, "a", {0, 0});
             W::Panel(W::Widget(s, "panel", c, {0.5f, 0.5f}, {150, 0}, {200, 200}), W::kPanel);
         },
         "covered;"},
        {"a modal backdrop over the whole button",
         [&](engine::Scene& s, engine::Transform* c) {
             button(s, c, "a", {0, 0});
             W::Panel(W::Widget(s, "backdrop", c, {0.5f, 0.5f}, {}, {1280, 720}), W::kPanel);
         },
         ""},
        {"a button past the right edge",
         [&](engine::Scene& s, engine::Transform* c) {
             button(s, c, "a", {600, 0});
         },
         "off screen;"},
        {"a label longer than its button holds",
         [&](engine::Scene& s, engine::Transform* c) {
             W::ButtonWidget(s, "a", c, {0.5f, 0.5f}, {}, {120, 40}, "Um rótulo comprido demais");
         },
         "overflow;"},
    };
    ASSERT_TRUE(fonts.loaded) << fonts.error;
    for (const Case& c : cases) {
        engine::World world;
        world.BuildScene("hud", [&](engine::Scene& s) { c.build(s, &W::Canvas(s, "canvas")->transform()); });
        std::vector<UiNode> nodes;
        UiLayout::Collect(world, nodes);
        std::string found;
        if (!Overlaps(nodes).empty()) found += "overlap;";
        if (!PartlyCovered(nodes).empty()) found += "covered;";
        if (!OffScreen(nodes).empty()) found += "off screen;";
        if (!Overflowing(nodes, fonts.drawer).empty()) found += "overflow;";
        EXPECT_EQ(found, c.finds) << c.layout;
    }
}
