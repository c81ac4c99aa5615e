/*
 * Puts the clothing store and the wardrobe into the game scene. The catalogue is loaded into the
 * store component first, then the helmet models are hung on the rider, and last come the screens,
 * buttons and entrances. The widgets are handed on as references kept in the store component and
 * in the interface, while clicks run back into the store component through handlers that hold it
 * by reference, so it must live as long as the buttons do. Most panels and buttons start hidden.
 */
#include "content/store/InstallStore.h"

#include <algorithm>

#include "content/GameSceneSetup.h"
#include "content/places/BackgroundCanvas.h"
#include "content/rider/RiderBodies.h"
#include "content/rider/RiderOutfit.h"
#include "content/store/ClothingCatalogue.h"
#include "content/ui/ScreenWidgets.h"
#include "economy/Entrar_na_LojaRoupa.h"
#include "economy/LojaDeRoupa.h"
#include "economy/SaveInformacoesPlayer.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Descricao.h"
#include "game/Interface.h"

namespace quirandel::content {

namespace {

using engine::Object;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
namespace W = ScreenWidgets;

constexpr float kRowWidth = 350.0f;
constexpr float kRowHeight = LojaDeRoupa::kAlturaDoBotao - 3.0f;  // a small gap between rows
const engine::Color kRow{0.18f, 0.16f, 0.22f, 0.92f};
const engine::Color kRack{0.06f, 0.05f, 0.08f, 0.94f};

// Joins the problems into one text, a line each. An empty list still reaches the setup's Report,
// as an empty string.
void Report(const ContentProblems& problems, const GameSceneSetup& setup) {
    std::string lines;
    for (const ContentProblem& p : problems) lines += p.ToString() + "\n";
    setup.Report(lines);
}

// One row of a list: the item's name on a button; its click is wired by the store.
engine::Prefab RowTemplate() {
    // The builder captures nothing from the install call, so the store can keep the prefab and
    // make rows from it long after that call has returned.
    return engine::Prefab{
        "BotaoRoupa", [](engine::Scene& s, Transform* parent) {
            Object* row = W::Widget(s, "BotaoRoupa", parent, {0.5f, 1.0f}, {}, {kRowWidth, kRowHeight});
            W::Panel(row, kRow);
            row->AddComponent<engine::Button>();
            engine::Text* name = W::Label(s, row, "", 18);
            row->AddComponent<Descricao>()->Nome = Ref<engine::Text>(name);
            return row;
        }};
}

// The union of the bodies' heads: a helmet made on it fits every body.
RiderOutfit::Head LargestHead(const std::vector<RiderBodyData>& bodies) {
    // Stays zero-sized when no body has a usable head.
    RiderOutfit::Head all{};
    bool any = false;
    Vector3 lo, hi;
    for (const RiderBodyData& b : bodies) {
        RiderOutfit::Head h = RiderOutfit::HeadOf(b);
        // A body without a measurable head is left out; its empty box would otherwise pull the
        // union towards its centre.
        if (h.size.x <= 0.0f) continue;
        const Vector3 l = h.centre - h.size * 0.5f, u = h.centre + h.size * 0.5f;
        // The first head sets the bounds outright, since merging it with the initial vectors would
        // stretch the box towards them. Along one axis, heads spanning -1..1 and 0..2 give -1..2,
        // which becomes centre 0.5 and size 3.
        lo = any ? Vector3::Min(lo, l) : l;
        hi = any ? Vector3::Max(hi, u) : u;
        any = true;
    }
    if (any) all = {(lo + hi) * 0.5f, hi - lo};
    return all;
}

// Each helmet as a hidden object on the helmet holder (which hangs on the worn body's head).
void BuildHelmets(engine::Scene& s, LojaDeRoupa& loja, const ClothingCatalogue& data, Transform* holder,
                  const RiderOutfit::Head& head, const SaveInformacoesPlayer& clothes) {
    // Without a holder no models are made and the records keep their helmet references unset.
    if (!holder) return;
    // Both lists come from the same data in the same order, so index i is the same helmet in each.
    // The double bound keeps the loop inside both if they ever differ in length.
    for (size_t i = 0; i < loja.capacetes.size() && i < data.capacetes.size(); ++i) {
        const ClothingCatalogue::Item& item = data.capacetes[i];
        Object* helmet = s.CreateObject("Capacete " + item.nome, holder);
        // A part with an empty slot is the visor and gets a material of its own colour. The other
        // parts use the one helmet material in `clothes`, so a change to that material shows on
        // every helmet's shell.
        for (const RiderBodyData::Shape& sh : RiderOutfit::Helmet(head, item.forma, item.cor, item.viseira)) {
            Object* o = s.CreateObject(sh.slot.empty() ? "viseira" : sh.slot, &helmet->transform());
            o->transform().SetLocalPosition(sh.at);
            o->transform().SetLocalRotation(engine::Quaternion::Euler(sh.euler));
            o->transform().SetLocalScale(sh.size);
            auto* r = o->AddComponent<engine::MeshRenderer>();
            r->mesh = engine::Mesh::Primitive(sh.shape);
            r->SetSharedMaterial(sh.slot.empty() ? engine::Material::Create("Viseira", sh.color)
                                                 : clothes.materialCapacete);
        }
        // Every helmet is built now and hidden; the reference in its record is how the store
        // reaches it later.
        helmet->SetActive(false);
        loja.capacetes[i].capaceteObjeto = Ref<Object>(helmet);
    }
}

// The wardrobe's volume grows to hold its turntable too: the turntable turns while the rider
// stands in the volume, and in the dressing room he stands on the turntable.
void TakeInTurntable(Transform& spot, const Transform& pivot) {
    auto* box = spot.gameObject().GetComponent<engine::BoxCollider>();
    if (!box) return;
    // The box is measured in the volume's own space, so the pivot is brought into that space
    // first. Example: a box centred at (0, 1, 0) with size (2, 2, 2) and a pivot at (2, 0, 0) give
    // corners (-1, 0, -1) and (2.5, 2, 1), so the centre becomes (0.75, 1, 0) and the size (3.5,
    // 2, 2).
    const Vector3 p = spot.InverseTransformPoint(pivot.position());
    const Vector3 lo = Vector3::Min(box->center - box->size * 0.5f, p - Vector3{0.5f, 0.0f, 0.5f});
    const Vector3 hi = Vector3::Max(box->center + box->size * 0.5f, p + Vector3{0.5f, 2.0f, 0.5f});
    box->center = (lo + hi) * 0.5f;
    box->size = hi - lo;
}

// Turns an existing place in the city into an entrance. A missing place is skipped, while a
// missing camera only leaves an empty reference. `wardrobe` tells a house's wardrobe from a store.
void AddEntrance(Transform* at, Transform* pivot, Transform* camera, bool wardrobe) {
    if (!at) return;
    auto* e = at->gameObject().AddComponent<Entrar_na_LojaRoupa>();
    e->guardaRoupa = wardrobe;
    e->pivo = Ref<Transform>(pivot);
    e->camera = camera ? Ref<Object>(&camera->gameObject()) : Ref<Object>();
}

void AddEntrances(GameSceneSetup& setup, Interface& ui) {
    for (const CityShowroom& room : setup.city.clothingStores)
        AddEntrance(room.entrance.get(), room.pivot.get(), room.camera.get(), false);
    for (const CityHouseGrade& g : setup.city.houses) {
        // Needs both the volume and its pivot; with either missing the box keeps its size.
        if (g.wardrobe && g.wardrobePivot) TakeInTurntable(*g.wardrobe, *g.wardrobePivot);
        AddEntrance(g.wardrobe.get(), g.wardrobePivot.get(), g.wardrobeCamera.get(), true);
    }
    // Until a volume is entered the dressing room is the first store's.
    if (!setup.city.clothingStores.empty()) {
        // The pivot is copied even if it is empty, but the camera is set only when the showroom
        // has one.
        const CityShowroom& first = setup.city.clothingStores.front();
        ui.lojaDeRoupa.pivotRoupa = first.pivot;
        if (first.camera) ui.lojaDeRoupa.cameraRoupa = Ref<Object>(&first.camera->gameObject());
    }
}

// The enter buttons of the store and the wardrobe and the helmet toggle, on the game HUD.
void BuildHudButtons(engine::Scene& s, Interface& ui, LojaDeRoupa& loja) {
    // Sorting order 1 is below the dressing room's 5, so the racks cover these buttons.
    Object* canvas = W::Canvas(s, "HUD_LojaDeRoupa", 1);
    engine::Button* enter = W::ButtonWidget(s, "buttonEntrarLojaRoupa", &canvas->transform(), {0.5f, 0.5f},
                                            {0, 120}, {340, 64}, "Entrar na loja de roupas");
    enter->onClick.AddListener([&loja] { loja.AbrirLoja(); });
    // Starts hidden; the interface gets the reference through which it can be shown.
    enter->gameObject().SetActive(false);
    ui.lojaDeRoupa.buttonEntrar = Ref<Object>(&enter->gameObject());

    // The house may have made the wardrobe's button already: it then only learns what to open.
    engine::Button* wardrobe = ui.casa.buttonEntrarGuardaRoupa
                                   ? ui.casa.buttonEntrarGuardaRoupa->GetComponent<engine::Button>()
                                   : nullptr;
    if (!ui.casa.buttonEntrarGuardaRoupa) {
        wardrobe = W::ButtonWidget(s, "buttonEntrarGuardaRoupa", &canvas->transform(), {0.5f, 0.5f}, {0, 120},
                                   {300, 64}, "Abrir guarda-roupa");
        wardrobe->gameObject().SetActive(false);
        ui.casa.buttonEntrarGuardaRoupa = Ref<Object>(&wardrobe->gameObject());
    }
    // Outside the branch above, because a button made by the house needs this click as much as one
    // made here. The test covers a house object that carries no Button.
    if (wardrobe) wardrobe->onClick.AddListener([&loja] { loja.AbrirGuardaRoupa(); });

    engine::Toggle* helmet = W::ToggleWidget(s, "toggleCapacete", &canvas->transform(), {0.0f, 1.0f},
                                             {70, -252}, {110, 48}, "Capacete");
    // Switches the toggle on without calling listeners, so building the HUD doesn't count as the
    // player changing it.
    helmet->SetIsOnWithoutNotify(true);
    // The listener ignores the new value it is given and passes the toggle itself, from which the
    // store can read the state.
    helmet->onValueChanged.AddListener([&loja, helmet](bool) { loja.setCapaceteAtual(*helmet); });
}

// The background of the dressing-room views, behind their racks; the workshop shares it.
void EnsureBackground(engine::Scene& s, Interface& ui) {
    ui.lojaDeRoupa.fundoLoja = "fundoLoja";
    EnsureBackgroundCanvas(s, ui);
}

// One category: `tipo` is the key handed to EscolherTipo and also ends the widget names, `label`
// is what the player reads, and the two member pointers say which store fields receive the list
// and its content.
struct Tab {
    const char* tipo;
    const char* label;
    Ref<engine::RectTransform> LojaDeRoupa::*content;
    Ref<Object> LojaDeRoupa::*list;
};
constexpr Tab kTabs[] = {
    {"Camisa", "Camisas", &LojaDeRoupa::contentPanelCamisa, &LojaDeRoupa::listaCamisa},
    {"Short", "Shorts", &LojaDeRoupa::contentPanelShort, &LojaDeRoupa::listaShort},
    {"Sapato", "Sapatos", &LojaDeRoupa::contentPanelSapato, &LojaDeRoupa::listaSapato},
    {"Capacete", "Capacetes", &LojaDeRoupa::contentPanelCapacete, &LojaDeRoupa::listaCapacete},
};

void BuildLists(engine::Scene& s, Object* rack, LojaDeRoupa& loja) {
    for (size_t i = 0; i < std::size(kTabs); ++i) {
        const Tab& t = kTabs[i];
        // Tabs sit 136 apart and are 128 wide, leaving gaps of 8. The four centres are -204, -68,
        // 68 and 204, symmetric about the middle of the rack.
        engine::Button* tab =
            W::ButtonWidget(s, std::string("tab") + t.tipo, &rack->transform(), {0.5f, 1.0f},
                            {-204.0f + 136.0f * static_cast<float>(i), -36.0f}, {128, 46}, t.label);
        const std::string tipo = t.tipo;
        tab->onClick.AddListener([&loja, tipo] { loja.EscolherTipo(tipo); });

        // All four lists take the same rectangle, so only one should be active at a time. It spans
        // -278 to 88 across the rack, which leaves the right side free for the buy button, whose
        // left edge is at 110.
        Object* list = W::Widget(s, std::string("lista") + t.tipo, &rack->transform(), {0.5f, 1.0f},
                                 {-95.0f, -336.0f}, {kRowWidth + 16.0f, 540.0f});
        W::Panel(list, {0.0f, 0.0f, 0.0f, 0.25f});
        Object* content = W::Widget(s, "content", &list->transform(), {0.5f, 1.0f}, {0, 0}, {kRowWidth, 0});
        auto* rect = content->GetComponent<engine::RectTransform>();
        // The content starts with no height. With the pivot on its top edge, any height it is
        // given later extends downwards and the first row stays at the top.
        rect->pivot = {0.5f, 1.0f};
        auto* scroll = list->AddComponent<engine::ScrollRect>();
        scroll->content = rect;
        // The first tab, the shirts, is the one showing at the start.
        list->SetActive(i == 0);
        loja.*t.content = Ref<engine::RectTransform>(rect);
        loja.*t.list = Ref<Object>(list);
    }
}

// Everything hangs below one screen object, so a single switch shows or hides the whole dressing
// room while its children keep their own active states.
void BuildRack(engine::Scene& s, Interface& ui, LojaDeRoupa& loja) {
    Object* canvas = W::Canvas(s, "LojaDeRoupa", 5);
    Object* screen = W::Widget(s, "telaLoja", &canvas->transform(), {0.5f, 0.5f}, {}, {1280, 720});
    Object* rack = W::Widget(s, "araras", &screen->transform(), {0.0f, 0.5f}, {300, 0}, {580, 680});
    W::Panel(rack, kRack);
    BuildLists(s, rack, loja);

    Object* empty = W::Widget(s, "objetoMensagem", &rack->transform(), {0.5f, 1.0f}, {-95, -140}, {340, 60});
    W::Label(s, empty, "Nenhum item nesta categoria.", 20);
    empty->SetActive(false);
    ui.lojaDeRoupa.objetoMensagem = Ref<Object>(empty);

    // The buy button beside the lists; it moves level with the row chosen.
    engine::Button* buy =
        W::ButtonWidget(s, "btnComprar", &rack->transform(), {0.5f, 1.0f}, {195, -120}, {170, 64}, "");
    // Moves the caption to the top of the button to leave the lower part for the price. This runs
    // before the price label is added below, so the search for a child text can't find the price
    // instead.
    if (auto* label = buy->gameObject().GetComponentInChildren<engine::Text>()) {
        label->text = "Comprar";
        label->fontSize = 18;
        label->alignment = engine::TextAnchor::UpperCenter;
    }
    Object* price = W::Widget(s, "txtBtnComprar", &buy->transform(), {0.5f, 0.0f}, {0, 18}, {160, 30});
    ui.lojaDeRoupa.txtBtnComprar = Ref<engine::Text>(W::Label(s, price, "", 20));
    buy->onClick.AddListener([&loja] { loja.comprar(); });
    buy->gameObject().SetActive(false);
    ui.lojaDeRoupa.btnComprar =
        Ref<engine::RectTransform>(buy->gameObject().GetComponent<engine::RectTransform>());

    engine::Button* leave =
        W::ButtonWidget(s, "btnSair", &rack->transform(), {0.5f, 0.0f}, {150, 42}, {200, 54}, "Sair");
    leave->onClick.AddListener([&loja] { loja.sair(); });

    // The money, in the store only (the wardrobe sells nothing).
    Object* money = W::Widget(s, "vombroCoin", &rack->transform(), {0.0f, 0.0f}, {140, 42}, {220, 44});
    W::Panel(money, W::kPanel);
    Object* coin = W::Widget(s, "Moeda", &money->transform(), {0.0f, 0.5f}, {24, 0}, {30, 30});
    W::Panel(coin, {0.95f, 0.75f, 0.15f, 1.0f});
    Object* amount = W::Widget(s, "VombroCoin_Text", &money->transform(), {0.5f, 0.5f}, {18, 0}, {170, 40});
    // Appended, not assigned: this label joins whatever money texts the interface already holds.
    ui.vombroCoinUI.VombroCoin_Text.push_back(Ref<engine::Text>(W::Label(s, amount, "", 22)));
    ui.lojaDeRoupa.vombroCoin = Ref<Object>(money);

    screen->SetActive(false);
    loja.screen = Ref<Object>(screen);
}

}  // namespace

// Does nothing without an interface. A store component already on the systems object is reused, so
// references to it stay valid.
void InstallStore(GameSceneSetup& setup) {
    if (!setup.ui) return;
    Interface& ui = *setup.ui;
    Object& systems = ui.gameObject();
    auto* loja = systems.GetComponent<LojaDeRoupa>();
    if (!loja) loja = systems.AddComponent<LojaDeRoupa>();
    auto* clothes = systems.AddComponent<SaveInformacoesPlayer>();

    ContentProblems problems;
    const ClothingCatalogue data = ClothingCatalogue::Load(setup.contentDir, problems);
    // Problems are collected for the report and don't stop the installation; the items go to the
    // store as they were loaded.
    ClothingCatalogue::Check(data, problems);
    // Must come before the helmets are built: that step loops over the store's records and writes
    // each model's reference into them. Filling again afterwards would clear the records and lose
    // those references.
    data.FillStore(*loja);
    loja->botaoModelo = RowTemplate();

    // The holder is looked up by name under the player; without a player or that child, the store
    // still works through the rest of the setup but has no helmet models.
    Transform* holder = ui.componentes.player ? ui.componentes.player->Find("capacetes") : nullptr;
    ContentProblems bodyProblems;  // the riders' own check reports these
    BuildHelmets(setup.scene, *loja, data, holder,
                 LargestHead(LoadRiderBodies(setup.contentDir, bodyProblems)), *clothes);
    Report(problems, setup);

    EnsureBackground(setup.scene, ui);
    BuildRack(setup.scene, ui, *loja);
    BuildHudButtons(setup.scene, ui, *loja);
    AddEntrances(setup, ui);
}

}  // namespace quirandel::content
