/*
 * Builds the in-game phone as one widget tree on its own canvas and connects it to the components
 * behind it. The canvas carries the phone, panel and cloud components; the body holds a status
 * bar, a screen area and two bottom buttons. App screens are stacked in that area and registered
 * under string names, which the home icons use to switch between them. Widgets whose content
 * changes later are handed over through the Interface or the cloud component. Screens are built
 * active and hidden together at the end; the scene-level entry point then gives the minimap the
 * city's streets.
 */
#include "content/phone/InstallPhone.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "content/GameSceneSetup.h"
#include "content/ui/ScreenWidgets.h"
#include "economy/CoinSystem_Save.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/Interface.h"
#include "jobs/AjustesNuvem.h"
#include "jobs/CelularBehaviour.h"
#include "jobs/PainelCelular.h"
#include "save/CloudVariables.h"
#include "world/DayNightController.h"
#include "world/MiniMapa.h"

namespace quirandel::content {

namespace {

using engine::Object;
using engine::Scene;
using engine::Vector2;
namespace W = ScreenWidgets;

constexpr Vector2 kPhoneSize{360.0f, 640.0f};
// Sized to leave room on the body: centred and raised by 8, the screen spans 52 to 572 of the
// body's 640 units, counted from the top. The status bar (9 to 43) fits above it and the Voltar
// and Fechar buttons (586 to 630) below it, so a change of either size means moving those too.
constexpr Vector2 kScreenSize{340.0f, 520.0f};
// Open, between the clutch and the rear brake and under the riding switches, clear of the vitals, the
// minimap and the money.
constexpr Vector2 kOpen{655.0f, 330.0f};
constexpr Vector2 kClosed{655.0f, -340.0f};  // just under the window's bottom edge
constexpr engine::Color kBody{0.06f, 0.06f, 0.08f, 0.96f};
constexpr engine::Color kScreen{0.13f, 0.16f, 0.22f, 1.0f};
constexpr engine::Color kIcon{0.22f, 0.36f, 0.62f, 1.0f};
constexpr engine::Color kCard{0.2f, 0.24f, 0.32f, 1.0f};

// What the screens are built from: the scene, the phone's controllers and the registry.
struct PhoneBuild {
    // The struct is a local of InstallPhone and is gone when the buttons are clicked. Callbacks
    // therefore never capture the PhoneBuild itself: they bind the phone, the panel or the
    // Interface out of it, which outlive the build.
    Scene& s;
    Interface& ui;
    CelularBehaviour& phone;
    PainelCelular& painel;
    // Null until InstallPhone creates the area; Screen dereferences it without a check, so it has
    // to be set before the first screen is built.
    Object* area = nullptr;  // the screen area the app screens fill
};

// The anchor is the parent's top centre, so y offsets run negative downwards and x is counted from
// the middle. The button is returned so that a caller can recolour it, resize its label or hand it
// over.
engine::Button* Btn(Scene& s, Object* parent, const std::string& name, Vector2 offset, Vector2 size,
                    const std::string& label, std::function<void()> action) {
    engine::Button* b = W::ButtonWidget(s, name, &parent->transform(), {0.5f, 1.0f}, offset, size, label);
    b->onClick.AddListener(std::move(action));
    return b;
}

// Uses the same top-centre anchor as Btn. The returned text is what callers store when the content
// is filled in later; such lines start with an empty string.
engine::Text* Line(Scene& s, Object* parent, const std::string& name, Vector2 offset, Vector2 size,
                   const std::string& text, int fontSize) {
    Object* o = W::Widget(s, name, &parent->transform(), {0.5f, 1.0f}, offset, size);
    return W::Label(s, o, text, fontSize);
}

// Deduces T from the pointer, so a call site need not repeat the widget's type.
template <class T>
engine::Ref<T> RefOf(T* t) {
    return engine::Ref<T>(t);
}

// Creates a child that fills the screen area and registers it in painel.telas. The name is the key
// that MostrarTela is called with, so it has to match the string used by the icon or button that
// opens the screen. An empty title adds no heading, as on the home screen. The new screen stays
// active until the loop at the end of InstallPhone, which hides what is in telas.
Object* Screen(PhoneBuild& b, const std::string& name, const std::string& title) {
    Object* o = b.s.CreateObject(name, &b.area->transform());
    o->AddComponent<engine::RectTransform>()->Stretch();
    if (!title.empty()) Line(b.s, o, "titulo", {0, -22}, {320, 40}, title, 28)->bold = true;
    b.painel.telas.emplace_back(name, engine::Ref<Object>(o));
    return o;
}

void HomeScreen(PhoneBuild& b) {
    Object* home = Screen(b, PainelCelular::kInicio, "");
    // The first string is the name of a screen registered further down, not just a label. A new
    // icon needs a Screen call with exactly the same name.
    struct App {
        const char* screen;
        const char* label;
    } apps[] = {{"eats", "Eats"},       {"cedex", "Cedex"},           {"mototaxi", "iMototaxi"},
                {"gps", "GPS"},         {"viagem", "Viagem"},         {"reboque", "Reboque"},
                {"cassino", "Cassino"}, {"emprestimo", "Empréstimo"}, {"ranking", "Ranking"},
                {"ajustes", "Ajustes"}, {"personagem", "Personagem"}, {"redes", "Redes"}};
    int i = 0;
    for (const App& app : apps) {
        // Three columns, filled row by row. Empréstimo has i = 7: column 1 gives x = -110 + 110 =
        // 0, row 2 gives y = -70 - 230 = -300. Twelve icons fill four rows, the last centred at y
        // = -415.
        const Vector2 at{-110.0f + 110.0f * static_cast<float>(i % 3),
                         -70.0f - 115.0f * static_cast<float>(i / 3)};
        // The screen name is copied into a std::string, so the test for the loan app compares text
        // and not pointers. The three loan cards are read from ui.celular at click time, which is
        // why this screen can be built before LoanScreen has filled those fields.
        engine::Button* icon = Btn(b.s, home, std::string("app_") + app.screen, at, {100, 96}, app.label,
                                   [&painel = b.painel, screen = std::string(app.screen), &ui = b.ui] {
                                       // The loan app works out what to show each time it opens.
                                       if (screen == "emprestimo")
                                           for (auto* t : {&ui.celular.primeiraTela, &ui.celular.segundaTela,
                                                           &ui.celular.terceiraTela})
                                               if (*t) (*t)->SetActive(false);
                                       painel.MostrarTela(screen);
                                   });
        icon->gameObject().GetComponent<engine::Image>()->color = kIcon;
        icon->gameObject().GetComponentInChildren<engine::Text>()->fontSize = 18;  // "Personagem" fits
        ++i;
    }
}

// Shared by the three job apps. valor and mensagem are references to the Interface's own fields,
// so assigning them here registers the new texts for that job. app is the phone method that the
// Iniciar button runs.
void JobScreen(PhoneBuild& b, const char* name, const char* title, engine::Ref<engine::Text>& valor,
               engine::Ref<engine::Text>& mensagem, void (CelularBehaviour::*app)()) {
    Object* o = Screen(b, name, title);
    Object* card = W::Widget(b.s, "oferta", &o->transform(), {0.5f, 1.0f}, {0, -190}, {320, 240});
    W::Panel(card, kCard);
    Line(b.s, card, "rotuloValor", {0, -30}, {300, 30}, "Valor da corrida", 20);
    valor = RefOf(Line(b.s, card, "valor", {0, -80}, {300, 50}, "", 38));
    valor->bold = true;
    mensagem = RefOf(
        Line(b.s, card, "mensagem", {0, -175}, {300, 110}, "Clique em Iniciar para começar a trabalhar", 21));
    // The member pointer is captured by value, because the parameter ends with this call while the
    // button keeps the action.
    Btn(b.s, o, "iniciar", {0, -370}, {220, 60}, "Iniciar", [&phone = b.phone, app] { (phone.*app)(); });
}

void GpsScreen(PhoneBuild& b) {
    Object* o = Screen(b, "gps", "GPS");
    struct Place {
        const char* label;
        void (CelularBehaviour::*go)();
    } places[] = {{"Casa", &CelularBehaviour::setDestinoCasa},
                  {"Hospital", &CelularBehaviour::setDestinoHospital},
                  {"Lanchonete", &CelularBehaviour::setDestinoBarraquinha},
                  {"Garagem", &CelularBehaviour::setDestinoGaragem},
                  {"Posto", &CelularBehaviour::setDestinoPosto},
                  {"Oficina", &CelularBehaviour::setDestinoOficina},
                  {"Loja de roupas", &CelularBehaviour::setDestinoLojaDeRoupa},
                  {"Rua do grau", &CelularBehaviour::setDestinoRuaDoGrau},
                  {"Minha moto", &CelularBehaviour::setDestinoMoto}};
    int i = 0;
    for (const Place& p : places) {
        // Two columns: even indexes go left, odd ones right, and each pair moves down by 66.
        // Posto, with i = 4, lands at (-82, -212).
        const Vector2 at{i % 2 == 0 ? -82.0f : 82.0f, -80.0f - 66.0f * static_cast<float>(i / 2)};
        Btn(b.s, o, std::string("gps_") + p.label, at, {156, 56}, p.label,
            [&phone = b.phone, go = p.go] { (phone.*go)(); })
            ->gameObject()
            .GetComponentInChildren<engine::Text>()
            ->fontSize = 19;
        ++i;
    }
    // Takes the free right-hand cell of the fifth row, beside Minha moto (i = 8, y = -344). The
    // row is written as a fixed 4, so a tenth place in the list would land on this button.
    Btn(b.s, o, "desligarGps", {82, -80.0f - 66.0f * 4}, {156, 56}, "Desligar",
        [&phone = b.phone] { phone.finalizarGPS(); })
        ->gameObject()
        .GetComponentInChildren<engine::Text>()
        ->fontSize = 19;
}

void RideScreen(PhoneBuild& b) {
    Object* o = Screen(b, "viagem", "Viagem");
    Btn(b.s, o, "irCasa", {0, -85}, {280, 58}, "Ir para casa", [&phone = b.phone] { phone.IrCasa(); });
    Btn(b.s, o, "irGaragem", {0, -155}, {280, 58}, "Ir para a garagem",
        [&phone = b.phone] { phone.IrGaragem(); });
    // The fare offer starts hidden and is handed over as ui.celular.panelCobrancaUB, along with
    // the text for its amount. The buttons inside it capture the raw panel pointer, which holds
    // because they are children of that panel.
    Object* offer = W::Widget(b.s, "panelCobrancaUB", &o->transform(), {0.5f, 1.0f}, {0, -330}, {320, 230});
    W::Panel(offer, kCard);
    Line(b.s, offer, "rotulo", {0, -30}, {300, 30}, "Valor da viagem", 22);
    b.ui.celular.txtValorUB = RefOf(Line(b.s, offer, "txtValorUB", {0, -80}, {300, 50}, "", 38));
    b.ui.celular.txtValorUB->bold = true;
    Object* panel = offer;
    // Confirmar runs first and its outcome is read from destinoUB: if that is empty afterwards,
    // the trip was taken and the panel closes. If it is still set, the offer stays open for
    // another try or for Cancelar.
    Btn(b.s, offer, "confirmar", {-75, -170}, {140, 56}, "Confirmar", [&phone = b.phone, panel] {
        phone.Confirmar();
        if (!phone.destinoUB) panel->SetActive(false);  // taken: the offer closes
    });
    // Unlike Confirmar, cancelling closes the offer whatever state the phone is left in.
    Btn(b.s, offer, "cancelar", {75, -170}, {140, 56}, "Cancelar", [&phone = b.phone, panel] {
        phone.Cancelar();
        panel->SetActive(false);
    });
    offer->SetActive(false);
    b.ui.celular.panelCobrancaUB = engine::Ref<Object>(offer);
}

void TowScreen(PhoneBuild& b) {
    Object* o = Screen(b, "reboque", "Reboque");
    // The price is part of a fixed string and is not read from the phone, so it does not follow a
    // change in what reboque() does.
    Line(b.s, o, "info", {0, -130}, {300, 120},
         "O reboque leva a sua moto até o pátio da cidade.\nValor: 50,00", 22);
    Btn(b.s, o, "chamarReboque", {0, -260}, {260, 60}, "Chamar reboque",
        [&phone = b.phone] { phone.reboque(); });
}

// A short looping tick for the turning wheel.
std::shared_ptr<engine::AudioClip> WheelTicks() {
    constexpr int kRate = 22050;
    // A tenth of a second, 2205 samples, which start as silence. Looped, the clip gives ten ticks
    // a second; the vector's length sets that pace.
    std::vector<float> samples(kRate / 10, 0.0f);
    // The first 300 samples, about 14 ms, carry a 2200 Hz tone that starts from zero and fades by
    // a factor of e every 60 samples. By sample 300 it is below one percent, so it ends without a
    // click. The count has to stay within the 2205 samples allocated above.
    for (size_t i = 0; i < 300; ++i)
        samples[i] = 0.6f * std::exp(-static_cast<float>(i) / 60.0f) *
                     std::sin(2.0f * std::numbers::pi_v<float> * 2200.0f * static_cast<float>(i) / kRate);
    return engine::AudioClip::Create("roleta", std::move(samples), kRate);
}

void CasinoScreen(PhoneBuild& b) {
    Object* o = Screen(b, "cassino", "Cassino");
    Classes::Celular& c = b.ui.celular;
    Object* wheel = W::Widget(b.s, "roleta", &o->transform(), {0.5f, 1.0f}, {0, -190}, {250, 250});
    auto* face = W::Panel(wheel, {1, 1, 1, 1});
    // The 12 wedges have to agree with the 12 labels and the 30-degree step in the loop below.
    face->sprite = "wedges:12";
    // Wedge k holds the prize of a wheel turned k * 30 degrees: it sits k * 30 degrees clockwise
    // from the top, so that turn brings it under the pointer.
    for (int k = 0; k < 12; ++k) {
        // Sine gives x and cosine gives y, so the angle runs clockwise from the top. For k = 3 the
        // label sits at (86, 0), on the right, and a quarter turn anticlockwise lifts it to the
        // top. The labels are children of the wheel and so turn with it.
        const float rad = static_cast<float>(k) * 30.0f * std::numbers::pi_v<float> / 180.0f;
        Object* label = W::Widget(b.s, "premio", &wheel->transform(), {0.5f, 0.5f},
                                  {86.0f * std::sin(rad), 86.0f * std::cos(rad)}, {60, 26});
        // The prize is asked of PremioDoAngulo instead of being typed here, so the face keeps
        // matching that function if its prizes change.
        engine::Text* t = W::Label(
            b.s, label, engine::NumberFormat::ToString(CelularBehaviour::PremioDoAngulo(30.0f * k)), 17);
        t->bold = true;
        t->color = {0.05f, 0.05f, 0.05f, 1};
    }
    // A sibling of the wheel and not a child, so it stays still while the wheel turns. It spans y
    // = -45 to -75 and the wheel's top edge is at -65, so the tip overlaps the rim by 10 units.
    Object* pointer = W::Widget(b.s, "ponteiro", &o->transform(), {0.5f, 1.0f}, {0, -60}, {16, 30});
    W::Panel(pointer, {1, 1, 1, 1});
    c.roleta = engine::Ref<engine::RectTransform>(wheel->GetComponent<engine::RectTransform>());
    // The source is set to loop but is not started here; it is handed over as somRoleta together
    // with the wheel's rectangle.
    auto* sound = wheel->AddComponent<engine::AudioSource>();
    sound->clip = WheelTicks();
    sound->loop = true;
    c.somRoleta = engine::Ref<engine::AudioSource>(sound);

    c.txtLucro = RefOf(Line(b.s, o, "txtLucro", {0, -335}, {300, 40}, "", 30));
    c.txtLucro->color = {0.4f, 1.0f, 0.5f, 1};
    Line(b.s, o, "rotuloCreditos", {-70, -385}, {150, 40}, "Créditos:", 22);
    c._creditostxt = RefOf(Line(b.s, o, "_creditostxt", {10, -385}, {40, 40}, "0", 24));
    // The ads manager is looked up at click time, so it may appear after the phone is built. If it
    // is missing or destroyed, the click does nothing.
    engine::Button* plus = Btn(b.s, o, "buttonAssistirVideo", {80, -385}, {60, 44}, "+", [] {
        if (AdsManager* ads = AdsManager::Instance; ads && !ads->destroyed()) ads->CasinoShowRewards();
    });
    c.buttonAssistirVideo = engine::Ref<Object>(&plus->gameObject());
    Btn(b.s, o, "girar", {-75, -450}, {140, 56}, "Girar", [&phone = b.phone] { phone.Rodar(); });
    Btn(b.s, o, "sairCasino", {75, -450}, {140, 56}, "Sair", [&phone = b.phone, &painel = b.painel] {
        phone.sairCasino();
        painel.Voltar();
    });
}

void LoanScreen(PhoneBuild& b) {
    Object* o = Screen(b, "emprestimo", "Empréstimo");
    Classes::Celular& c = b.ui.celular;
    // The whole screen is registered as the loan panel, while the three cards inside it are
    // registered one by one at the end of this function.
    c.panelEmprestimo = engine::Ref<Object>(o);
    // Gives the three cards the same place and size, since they take turns: offer, approval, debt.
    // Each starts hidden, and the home icon hides them again before opening the screen, so no card
    // from an earlier visit stays on top.
    auto card = [&](const char* name) {
        Object* t = W::Widget(b.s, name, &o->transform(), {0.5f, 1.0f}, {0, -230}, {320, 330});
        W::Panel(t, kCard);
        t->SetActive(false);
        return t;
    };
    Object* first = card("primeiraTela");
    Line(b.s, first, "rotulo", {0, -40}, {300, 60}, "Empréstimo disponível para o seu nível", 22);
    c.valorDoEmprestimo = RefOf(Line(b.s, first, "valorDoEmprestimo", {0, -110}, {300, 50}, "", 38));
    c.valorDoEmprestimo->bold = true;
    Line(b.s, first, "regra", {0, -180}, {300, 60}, "Metade de cada ganho paga a dívida.", 19);
    // The second and third cards are created before the buttons, because the button actions
    // capture their pointers.
    Object* second = card("segundaTela");
    Object* third = card("terceiraTela");
    engine::Button* accept =
        Btn(b.s, first, "buttonAceitar", {0, -270}, {200, 56}, "Aceitar", [&phone = b.phone, second, first] {
            // Whether the loan was granted is judged by the debt and not by a return value. With a
            // debt of 0 before and 500 after, the approval card replaces the offer; with no rise,
            // the offer stays. Without a CoinSystem_Save instance the second test fails and the
            // offer stays as well.
            const float before =
                CoinSystem_Save::Instance ? CoinSystem_Save::Instance->GetEmprestimo() : 0.0f;
            phone.aceitarEmprestimo();
            if (CoinSystem_Save::Instance && CoinSystem_Save::Instance->GetEmprestimo() > before) {
                first->SetActive(false);
                second->SetActive(true);
            }
        });
    c.buttonAceitar = engine::Ref<Object>(&accept->gameObject());
    Line(b.s, second, "feito", {0, -90}, {300, 100}, "Empréstimo aprovado!\nO valor já está na sua conta.",
         24);
    // Leads from the approval to the debt card within the same visit, without going through the
    // home icon again.
    Btn(b.s, second, "ok", {0, -240}, {160, 56}, "OK", [second, third] {
        second->SetActive(false);
        third->SetActive(true);
    });
    Line(b.s, third, "rotulo", {0, -50}, {300, 40}, "Você está devendo", 24);
    c.devendoEmprestimo = RefOf(Line(b.s, third, "devendoEmprestimo", {0, -120}, {300, 50}, "", 38));
    c.devendoEmprestimo->bold = true;
    Line(b.s, third, "regra", {0, -210}, {300, 80}, "Metade de cada ganho paga a dívida.", 19);
    c.primeiraTela = engine::Ref<Object>(first);
    c.segundaTela = engine::Ref<Object>(second);
    c.terceiraTela = engine::Ref<Object>(third);
}

void RankingScreen(PhoneBuild& b) {
    Object* o = Screen(b, "ranking", "Ranking");
    Btn(b.s, o, "rankNivel", {0, -100}, {280, 60}, "Ranking de nível",
        [&phone = b.phone] { phone.ShowRankLevel(); });
    Btn(b.s, o, "rankEntregas", {0, -180}, {280, 60}, "Ranking de entregas",
        [&phone = b.phone] { phone.ShowRankEntregas(); });
}

// Adds one option to a group of toggles. Picking an option also switches the previous one off, and
// that raises onValueChanged too; the test of `on` keeps the option being left from applying its
// own setting. The listener is added after SetGroup, so nothing that joining the group changes can
// reach `chosen`.
engine::Toggle* Choice(PhoneBuild& b, Object* parent, engine::ToggleGroup* group, const char* name,
                       Vector2 at, const char* label, std::function<void()> chosen) {
    engine::Toggle* t = W::ToggleWidget(b.s, name, &parent->transform(), {0.5f, 1.0f}, at, {100, 50}, label);
    t->gameObject().GetComponentInChildren<engine::Text>()->fontSize = 18;
    t->SetGroup(group);
    t->onValueChanged.AddListener([chosen = std::move(chosen)](bool on) {
        if (on) chosen();
    });
    return t;
}

void SettingsScreen(PhoneBuild& b) {
    Object* o = Screen(b, "ajustes", "Ajustes");
    // Capturing this reference in the actions below binds them to the component itself, not to
    // `b`, so they stay valid after the function returns.
    CelularBehaviour& phone = b.phone;
    Line(b.s, o, "rotuloControles", {0, -62}, {300, 30}, "Controles da moto", 20);
    // Steering and quality each get their own group, so that choosing in one leaves the other
    // alone. No toggle is selected here; they are handed over through the Interface's fields.
    auto* steering = o->AddComponent<engine::ToggleGroup>();
    Classes::Controles& k = b.ui.controles;
    k.toggleInclinacao = RefOf(Choice(b, o, steering, "toggleInclinacao", {-110, -105}, "Inclinar",
                                      [&phone] { phone.BikeInclinacao(); }));
    k.toggleGuidao =
        RefOf(Choice(b, o, steering, "toggleGuidao", {0, -105}, "Guidão", [&phone] { phone.BikeSeta(); }));
    k.toggleSetas = RefOf(
        Choice(b, o, steering, "toggleSetas", {110, -105}, "Setas", [&phone] { phone.BikeSetaAntiga(); }));

    // The row exists to carry the second toggle group. It is stretched over the whole screen, so
    // its toggles keep offsets measured from the screen's top, like the lines and buttons around
    // them.
    Object* qualityRow = b.s.CreateObject("qualidade", &o->transform());
    qualityRow->AddComponent<engine::RectTransform>()->Stretch();
    Line(b.s, o, "rotuloQualidade", {0, -152}, {300, 30}, "Qualidade gráfica", 20);
    auto* quality = qualityRow->AddComponent<engine::ToggleGroup>();
    Classes::Qualidades& q = b.ui.qualidades;
    q.toggleBaixa = RefOf(Choice(b, qualityRow, quality, "toggleBaixa", {-110, -195}, "Baixa",
                                 [&phone] { phone.Qualidades(0); }));
    q.toggleMedia = RefOf(
        Choice(b, qualityRow, quality, "toggleMedia", {0, -195}, "Média", [&phone] { phone.Qualidades(1); }));
    q.toggleAlta = RefOf(
        Choice(b, qualityRow, quality, "toggleAlta", {110, -195}, "Alta", [&phone] { phone.Qualidades(2); }));

    Line(b.s, o, "rotuloSensibilidade", {0, -245}, {300, 30}, "Sensibilidade da câmera", 20);
    // A slider that is already registered is kept and no second one is built.
    if (!q.sliderSensibilidade) {
        Object* so =
            W::Widget(b.s, "sliderSensibilidade", &o->transform(), {0.5f, 1.0f}, {0, -285}, {280, 40});
        auto* slider = so->AddComponent<engine::Slider>();
        // The range goes in before the value, so the value is applied against 1 to 10 and not
        // against the slider's initial range. It is set without notification because showing the
        // stored sensitivity is not a change by the player. With no CloudVariables instance the
        // slider starts at 4.
        slider->SetMinValue(1.0f);
        slider->SetMaxValue(10.0f);
        const Save::CloudVariables* cv = Save::CloudVariables::Instance;
        slider->SetValueWithoutNotify(cv ? cv->dadosSaves.dadosGame.sensibilidade : 4.0f);
        q.sliderSensibilidade = RefOf(slider);
    }
    Btn(b.s, o, "irZero", {0, -350}, {280, 56}, "Voltar ao ponto zero", [&phone] { phone.IrZero(); });
    Btn(b.s, o, "nuvem", {0, -420}, {280, 56}, "Nuvem",
        [&painel = b.painel] { painel.MostrarTela("nuvem"); });
}

// Opened from the Nuvem button in the settings, not from a home icon. The actions capture `cloud`
// by reference, so the component has to live as long as the buttons; it sits on the canvas above
// them.
void CloudScreen(PhoneBuild& b, AjustesNuvem& cloud) {
    Object* o = Screen(b, "nuvem", "Nuvem");
    Object* state = W::Widget(b.s, "estadoNuvem", &o->transform(), {0.5f, 1.0f}, {0, -78}, {310, 60});
    cloud.estado = RefOf(W::Label(b.s, state, "", 16));
    // Builds one entry field at the given height below the top and caps it at 200 characters. The
    // references are stored on `cloud`, whose methods the buttons below call without arguments.
    auto field = [&](const char* name, float y, const char* placeholder) {
        engine::InputField* f =
            W::InputFieldWidget(b.s, name, &o->transform(), {0.5f, 1.0f}, {0, y}, {300, 44}, placeholder);
        f->characterLimit = 200;
        return engine::Ref<engine::InputField>(f);
    };
    cloud.servidor = field("servidorNuvem", -132, "Servidor (https://...)");
    cloud.nome = field("nomeNuvem", -182, "Nome");
    cloud.senha = field("senhaNuvem", -232, "Senha");
    // Set after the shared helper, which builds plain fields; the password is the one entry whose
    // text is masked.
    cloud.senha->masked = true;
    Btn(b.s, o, "criarConta", {-76, -286}, {144, 48}, "Criar conta", [&cloud] { cloud.CriarConta(); });
    Btn(b.s, o, "entrarNuvem", {76, -286}, {144, 48}, "Entrar", [&cloud] { cloud.Entrar(); });
    cloud.pasta = field("pastaNuvem", -350, "Pasta sincronizada");
    Btn(b.s, o, "usarPasta", {0, -404}, {220, 48}, "Usar pasta", [&cloud] { cloud.UsarPasta(); });
    Btn(b.s, o, "desligarNuvem", {0, -462}, {220, 48}, "Desligar nuvem", [&cloud] { cloud.DesligarNuvem(); });
}

void CharacterScreen(PhoneBuild& b) {
    Object* o = Screen(b, "personagem", "Personagem");
    // The save promised in this text is not done by the button's action here, which just calls
    // SeletorPersonagem().
    Line(b.s, o, "info", {0, -110}, {300, 90}, "Troque o seu personagem. O jogo é salvo antes.", 21);
    Btn(b.s, o, "seletorPersonagem", {0, -220}, {280, 60}, "Trocar personagem",
        [&phone = b.phone] { phone.SeletorPersonagem(); });
}

void PagesScreen(PhoneBuild& b) {
    Object* o = Screen(b, "redes", "Redes");
    struct Page {
        const char* label;
        void (CelularBehaviour::*open)();
    } pages[] = {{"Vídeos", &CelularBehaviour::youtube},
                 {"Fotos", &CelularBehaviour::instagram},
                 {"Rede social", &CelularBehaviour::facebook},
                 {"Mais jogos", &CelularBehaviour::maisApps}};
    int i = 0;
    for (const Page& p : pages) {
        // The method pointer is copied into the action, since `p` is gone once the loop ends.
        // Steps of 72 leave 12 units between buttons 60 high; the fourth sits at y = -306.
        Btn(b.s, o, std::string("pagina_") + p.label, {0, -90.0f - 72.0f * static_cast<float>(i)}, {280, 60},
            p.label, [&phone = b.phone, open = p.open] { (phone.*open)(); });
        ++i;
    }
}

// Parented to the body and not to the screen area, so switching app screens leaves it visible.
// Name and battery are handed over through ui.celular.
void StatusBar(PhoneBuild& b, Object* body) {
    Object* bar = W::Widget(b.s, "barraDeStatus", &body->transform(), {0.5f, 1.0f}, {0, -26}, {340, 34});
    Classes::Celular& c = b.ui.celular;
    Object* name = W::Widget(b.s, "nome", &bar->transform(), {0.0f, 0.5f}, {60, 0}, {120, 30});
    c.nome = RefOf(W::Label(b.s, name, "", 17));
    c.nome->alignment = engine::TextAnchor::MiddleLeft;
    Object* clock = W::Widget(b.s, "hora", &bar->transform(), {0.5f, 0.5f}, {0, 0}, {90, 30});
    engine::Text* time = W::Label(b.s, clock, "", 18);
    Object* gauge = W::Widget(b.s, "img_bateria", &bar->transform(), {1.0f, 0.5f}, {-20, 0}, {30, 16});
    auto* fill = W::Panel(gauge, {0.45f, 0.9f, 0.45f, 1});
    fill->type = engine::Image::Type::Filled;
    c.img_bateria = RefOf(fill);
    Object* percent =
        W::Widget(b.s, "txt_porcentagemBateria", &bar->transform(), {1.0f, 0.5f}, {-75, 0}, {70, 30});
    c.txt_porcentagemBateria = RefOf(W::Label(b.s, percent, "", 17));
    c.txt_porcentagemBateria->alignment = engine::TextAnchor::MiddleRight;
    // The clock is built by the world's installer, before this one.
    Object* skyObject = b.s.Find("Ceu");
    // The sky's controller receives both the phone body and the clock text. If there is no Ceu
    // object, or it lacks the controller, the phone is still built and the clock text stays empty.
    if (auto* sky = skyObject ? skyObject->GetComponent<DayNightController>() : nullptr) {
        sky->celular = engine::Ref<Object>(body);
        sky->timeTextCelular = RefOf(time);
    }
}

}  // namespace

// Builds the phone for a given scene and Interface. The order matters: the area comes before the
// screens, and the screens before the loop that hides them.
void InstallPhone(Scene& s, Interface& ui) {
    Object* canvas = W::Canvas(s, "Celular", 5);
    // The components sit on the canvas, above the widgets whose actions keep references to them,
    // and not on a screen that gets switched off.
    auto* phone = canvas->AddComponent<CelularBehaviour>();
    auto* painel = canvas->AddComponent<PainelCelular>();
    // Starts in the closed position, anchored to the canvas's bottom-left corner; the panel
    // receives this rectangle and both positions to move it between.
    Object* body = W::Widget(s, "corpoCelular", &canvas->transform(), {0.0f, 0.0f}, kClosed, kPhoneSize);
    W::Panel(body, kBody);
    painel->corpo = engine::Ref<engine::RectTransform>(body->GetComponent<engine::RectTransform>());
    painel->posicaoAberto = kOpen;
    painel->posicaoFechado = kClosed;

    PhoneBuild b{s, ui, *phone, *painel};
    b.area = W::Widget(s, "tela", &body->transform(), {0.5f, 0.5f}, {0, 8}, kScreenSize);
    W::Panel(b.area, kScreen);
    StatusBar(b, body);
    HomeScreen(b);
    JobScreen(b, "eats", "Eats", ui.celular.valorEats, ui.celular.mensagemEats,
              &CelularBehaviour::trabalharEats);
    JobScreen(b, "cedex", "Cedex", ui.celular.valorCedex, ui.celular.mensagemCedex,
              &CelularBehaviour::trabalharCedex);
    JobScreen(b, "mototaxi", "iMototaxi", ui.celular.valorIMotoTaxi, ui.celular.mensagemIMotoTaxi,
              &CelularBehaviour::trbalharIMototaxi);
    GpsScreen(b);
    RideScreen(b);
    TowScreen(b);
    CasinoScreen(b);
    LoanScreen(b);
    RankingScreen(b);
    SettingsScreen(b);
    CloudScreen(b, *canvas->AddComponent<AjustesNuvem>());
    CharacterScreen(b);
    PagesScreen(b);
    // Leaves the home screen as the one active screen. It has to follow the last builder: a screen
    // registered later would stay visible over the home screen.
    for (const auto& [name, screen] : painel->telas) screen->SetActive(name == PainelCelular::kInicio);

    // These two belong to the body, below the screen area, so they stay in reach on each app
    // screen.
    Btn(s, body, "voltar", {-85, -608}, {160, 44}, "Voltar", [painel] { painel->Voltar(); });
    Btn(s, body, "fechar", {85, -608}, {160, 44}, "Fechar", [painel] { painel->Fechar(); });
    // The minimap's route line and icons (the GPS the phone's places switch on).
    if (ui.componentes.miniMap && !ui.componentes.miniMap->GetComponent<MiniMapa>()) {
        ui.componentes.miniMap->AddComponent<MiniMapa>();
        // Its title goes to the top edge, clear of the rider's icon in the middle.
        if (auto* title = ui.componentes.miniMap->GetComponentInChildren<engine::Text>(true)) {
            title->alignment = engine::TextAnchor::UpperCenter;
            title->fontSize = 14;
        }
    }
    // The panel gets the reference even when it is empty. The click that opens and closes the
    // phone is attached just where the object exists and has a Button.
    painel->botao = ui.controles.btnCelular;
    if (ui.controles.btnCelular)
        if (auto* open = ui.controles.btnCelular->GetComponent<engine::Button>())
            open->onClick.AddListener([painel] { painel->Alternar(); });
}

// Entry point for the scene setup; without an Interface it does nothing.
void InstallPhone(GameSceneSetup& setup) {
    if (!setup.ui) return;
    // Has to run before the streets are added, because it may be what puts the MiniMapa on the
    // minimap. Street ends are flat x, y pairs, and their y becomes the map's z: (10, 20) turns
    // into (10, 0, 20). Streets are appended to ruas, so a second call would list them twice.
    InstallPhone(setup.scene, *setup.ui);
    // The minimap's streets: the city's, laid flat in its root's frame.
    if (setup.ui->componentes.miniMap)
        if (auto* map = setup.ui->componentes.miniMap->GetComponent<MiniMapa>())
            for (const StreetData& rua : setup.city.streets)
                map->ruas.push_back({{rua.from.x, 0.0f, rua.from.y}, {rua.to.x, 0.0f, rua.to.y}, rua.width});
}

}  // namespace quirandel::content
