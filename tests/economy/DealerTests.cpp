/*
 * Checks the motorcycle dealer end to end: catalogue order and ownership, purchases, the swap of
 * the motorcycle in use, the garage trigger and the paint list. Build assembles a small scene from
 * a table of models and a starting record, then runs one frame so that the components start. Tests
 * act through the dealer's calls, a list button or a trigger handler, and read the outcome from
 * the live record, the interface, the scene or the save file. Purchases and swaps finish over
 * later frames, so a test has to let game time pass before it checks the final state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../platform/TempDir.h"
#include "bike/BikeComponents.h"
#include "bike/BikeController.h"
#include "bike/Modificacoes_Bike.h"
#include "economy/AdicionarMoto.h"
#include "economy/CoinSystem_Save.h"
#include "economy/Componentes.h"
#include "economy/Entrar_Garagem.h"
#include "economy/Gerenciador_de_Motos.h"
#include "engine/loop/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/text/Culture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"
#include "save/CloudSaveScript.h"
#include "save/CloudVariables.h"
#include "save/LocalSaveFile.h"
#include "save/SaveJson.h"

using namespace engine;

namespace {

// Messages are compared as whole strings, so these have to match the game's text letter for
// letter, accents included.
constexpr const char* kBought = "Compra realizada com succeso, sua Moto foi entrega em sua garagem!";
constexpr const char* kNoLevel = "Você não possui nivel suficiente";

// One row of a test catalogue, filled by position: {1, 125, 2, 4500, false} is model 1 with 125
// cc, sold from level 2 at 4500 and not owned. Build copies the row into a Motos entry, so a
// change in field order would silently alter the tables, since most of the fields are numbers.
struct ModelSpec {
    int id;
    int cc;
    int nivel;
    float valor;
    bool owned;
};

// A motorcycle as small as the swap needs: tagged "Moto", its dynamics carrying the model number,
// the pillion point of its mounting parts.
Prefab TinyMoto(int id) {
    // The id is captured by value because the dealer runs this builder long after the loop that
    // made the prefab has ended. The parent argument is ignored, so the motorcycle appears at the
    // root of the scene.
    return {"Moto" + std::to_string(id), [id](Scene& s, Transform*) {
                Object* o = s.CreateObject("Moto" + std::to_string(id));
                o->tag = "Moto";
                // The model number is stored as the enum without a lookup. The tests rely on 0
                // being Mobilete, 1 Fan125 and 3 Pan160.
                o->AddComponent<BikeController>()->Moto = static_cast<Save::Motos>(id);
                auto* parts = o->AddComponent<BikeComponents>();
                parts->passageiro =
                    Ref<Transform>(&s.CreateObject("passageiro", &o->transform())->transform());
                return o;
            }};
}

// The label set here is what Names and ButtonNamed read to tell the buttons apart, so a button
// without it would break both helpers.
Prefab ListButton() {
    return {"botao", [](Scene& s, Transform* parent) {
                Object* o = s.CreateObject("botao", parent);
                o->AddComponent<RectTransform>()->sizeDelta = {200, 60};
                o->AddComponent<Button>();
                auto* c = o->AddComponent<Componentes>();
                c->txtNomeMoto = Ref<Text>(s.CreateObject("nome", &o->transform())->AddComponent<Text>());
                return o;
            }};
}

// The game scene's share of the dealer: the record and its save file, the registry with the
// popup, the insufficient-money notice and the pivot, the wallet, the game manager's save, the
// motorcycle of the record's model in use, and the manager with its lists and detail panel.
class DealerTest : public ::testing::Test {
protected:
    // The Brazilian culture makes prices come out as "30.000,00" whatever the machine's own locale
    // is.
    DealerTest() : settings(dir / "settings.json") {
        Culture::SetCurrent(Culture::FromLocaleName("pt_BR.UTF-8"));
    }
    // The culture is set through a static call and would otherwise stay in force for tests that
    // run later in the same process.
    ~DealerTest() override { Culture::ResetCurrent(); }

    // Can be called several times in one test, as the table-driven tests do. A call replaces the
    // world and points the raw pointers at the new objects, so pointers kept from an earlier world
    // are dangling afterwards. The temporary directory is not renewed, so a save file written by
    // one case is still there in the next.
    void Build(const std::vector<ModelSpec>& specs, Save::DadosPlayer start = {}) {
        world = std::make_unique<World>();
        world->BuildScene("game", [&](Scene& s) {
            Object* sys = s.CreateObject("Sistemas");
            cv = sys->AddComponent<Save::CloudVariables>();
            // The record is filled in while the scene is being built, so it is complete before the
            // first frame, when the dealer applies its ownership flags and creates the model in
            // use.
            cv->dadosSaves.dadosPlayer = start;
            auto* driver = sys->AddComponent<Save::CloudSaveScript>();
            driver->settings = &settings;
            // OnDisk reads this same path. The two names have to stay equal, or the tests would
            // look for a save that was written elsewhere.
            driver->saveFile = dir / "Quirandel.json";
            ui = sys->AddComponent<Interface>();
            sys->AddComponent<MensagemUniversal>();
            Object* popup = s.CreateObject("Mensagem");
            ui->msgUniversalUI.ObjetoMensagem = Ref<Object>(popup);
            ui->msgUniversalUI.TextoMensagem =
                Ref<Text>(s.CreateObject("txt", &popup->transform())->AddComponent<Text>());
            popup->SetActive(false);
            notice = s.CreateObject("Insuficiente");
            notice->SetActive(false);
            ui->vombroCoinUI.VombroCoinInsuficiente = Ref<Object>(notice);
            pivot = s.CreateObject("pivoMoto");
            // The swap tests compare positions with (10, 0, 20), so moving the pivot means
            // changing those checks too.
            pivot->transform().SetPositionAndRotation({10, 0, 20}, Quaternion::Euler(0, 90, 0));
            ui->componentes.pivoMoto = Ref<Transform>(&pivot->transform());
            wallet = sys->AddComponent<CoinSystem_Save>();
            // The wallet's save is replaced by a stub that reports success and writes nothing, so
            // a file found by OnDisk did not come from this hook.
            wallet->save = [] { return true; };
            auto* manager = s.CreateObject("GameManager")->AddComponent<GameManager>();
            manager->settings = &settings;

            Object* g = s.CreateObject("Gerenciador_de_Motos");
            dealer = g->AddComponent<Gerenciador_de_Motos>();
            dealer->botaoModelo = ListButton();
            // Entries go in as the table lists them. kShop starts with the 600 cc model on purpose
            // for the sort test, since a table already in order would prove nothing.
            for (const ModelSpec& m : specs) {
                Motos entry;
                entry.id = m.id;
                entry.nome = "Moto " + std::to_string(m.id);
                entry.cilindradas = m.cc;
                entry.nivel = m.nivel;
                entry.valor = m.valor;
                entry.comprada = m.owned;
                entry.modelo = TinyMoto(m.id);
                dealer->motos.push_back(entry);
            }
            auto list = [&](const char* name) {
                auto* r = s.CreateObject(name)->AddComponent<RectTransform>();
                // The width is fixed and the height starts at zero, so any height seen later was
                // set by the dealer.
                r->sizeDelta = {500, 0};
                return Ref<RectTransform>(r);
            };
            dealer->contentPanelTroca = list("troca");
            dealer->contentPanelCompra = list("compra");
            dealer->panel = Ref<Object>(s.CreateObject("panel"));
            dealer->panel->SetActive(false);
            auto text = [&](const char* name) {
                return Ref<Text>(s.CreateObject(name)->AddComponent<Text>());
            };
            dealer->nome = text("nome");
            dealer->cilindradas = text("cilindradas");
            dealer->nivel = text("nivel");
            dealer->valor = text("valor");
            dealer->mensagemPossuiTodasMotos = text("todas");
        });
        // A frame of zero length starts the components without game time passing. The lists and
        // the motorcycle exist when Build returns.
        world->Frame(0.0f);
    }

    // Steps of 0.02 s, so 0.3 s takes 15 frames. The small tolerance keeps rounding in the summed
    // clock from adding one frame more.
    void RunFor(float seconds) {
        const float end = world->time.time() + seconds;
        while (world->time.time() < end - 1e-4f) world->Frame(0.02f);
    }
    Save::DadosPlayer& player() { return cv->dadosSaves.dadosPlayer; }
    // Gives an empty string while the popup is hidden, even if its label still holds an old text.
    // An empty message in a case table therefore means that no popup is showing.
    std::string Message() const {
        return ui->msgUniversalUI.ObjetoMensagem->activeSelf() ? ui->msgUniversalUI.TextoMensagem->text : "";
    }
    // Lists the labels in child order, which is the order on screen that the tests check. A
    // destroyed button can still hang under its parent for a while, so it is skipped, and a list
    // that was just cleared reads as empty.
    std::vector<std::string> Names(RectTransform& content) const {
        std::vector<std::string> out;
        for (Transform* t : content.transform().children())
            if (!t->gameObject().destroyed())
                out.push_back(t->gameObject().GetComponent<Componentes>()->txtNomeMoto->text);
        return out;
    }
    // Returns null when no live button has that label. Callers click the result directly, so the
    // model has to be on the list they pass.
    Button* ButtonNamed(RectTransform& content, const std::string& name) const {
        for (Transform* t : content.transform().children())
            if (!t->gameObject().destroyed() &&
                t->gameObject().GetComponent<Componentes>()->txtNomeMoto->text == name)
                return t->gameObject().GetComponent<Button>();
        return nullptr;
    }
    // Goes by the tag alone, so any other object tagged "Moto" is counted as well. Destroyed ones
    // are left out, which lets a test expect exactly one motorcycle after a swap.
    std::vector<Object*> Motorcycles() const {
        std::vector<Object*> out;
        for (Object* o : world->scene().FindObjectsWithTag("Moto"))
            if (!o->destroyed()) out.push_back(o);
        return out;
    }
    // Reads the file afresh on each call and gives nullopt when there is no text to read, so a
    // test can tell "not saved yet" from a saved record with default values.
    std::optional<Save::DadosSave> OnDisk() const {
        auto read = Save::LocalSaveFile(dir / "Quirandel.json").Peek();
        if (!read.hasText()) return std::nullopt;
        return Save::SaveJson::Read(read.json, nullptr);
    }

    // The order of these members matters. The settings path is built from dir, so dir comes first,
    // and since members are destroyed in reverse, the world goes before the settings that its
    // components point to.
    TempDir dir;
    SettingsStore settings;
    std::unique_ptr<World> world;
    // These point into objects owned by the world and are valid until the next Build or the end of
    // the test.
    Save::CloudVariables* cv = nullptr;
    Interface* ui = nullptr;
    Object *notice = nullptr, *pivot = nullptr;
    CoinSystem_Save* wallet = nullptr;
    Gerenciador_de_Motos* dealer = nullptr;
};

// Three models for sale at 50, 125 and 600 cc, the commuter (id 0) owned and in use.
const std::vector<ModelSpec> kShop = {
    {8, 600, 10, 30000, false}, {0, 50, 0, 0, true}, {1, 125, 2, 4500, false}, {3, 160, 5, 9500, false}};

}  // namespace

// The saved list has no ids: flag n belongs to the n-th model by displacement. With kShop, {true,
// false, true, false} means the 50 cc and the 160 cc models, which are ids 0 and 3. Changing the
// sort would hand players other motorcycles than the ones they bought.
TEST_F(DealerTest, theCatalogueSortsByDisplacementAndOwnershipFollowsThatOrder) {
    struct Case {
        const char* what;
        std::vector<bool> saved;
        std::vector<bool> owned;  // by sorted position: 50, 125, 160, 600 cc
        // What the record holds after startup. An empty list is filled from the catalogue, while a
        // list that is too long keeps its extra flags: six saved flags stay six, though four are
        // used.
        std::vector<bool> record;
    } cases[] = {
        {"new game: the catalogue's own", {}, {true, false, false, false}, {true, false, false, false}},
        {"saved flags win",
         {true, false, true, false},
         {true, false, true, false},
         {true, false, true, false}},
        {"a longer saved list is cut to the catalogue",
         {true, true, false, false, true, true},
         {true, true, false, false},
         {true, true, false, false, true, true}},
    };
    for (const Case& c : cases) {
        Save::DadosPlayer start;
        start.MotosCompradas = c.saved;
        Build(kShop, start);
        std::vector<int> ccs, owned;
        std::vector<bool> flags;
        for (const Motos& m : dealer->motos) {
            ccs.push_back(m.cilindradas);
            flags.push_back(m.comprada);
        }
        EXPECT_EQ(ccs, (std::vector<int>{50, 125, 160, 600})) << c.what;
        EXPECT_EQ(flags, c.owned) << c.what;
        EXPECT_EQ(player().MotosCompradas, c.record) << c.what;
    }
}

TEST_F(DealerTest, theModelInUseIsCreatedAtThePivotOnceAndIsAlwaysInTheGarage) {
    Save::DadosPlayer start;
    start.IdDaMoto = 3;  // a record that rides a model it doesn't list as owned
    Build(kShop, start);
    std::vector<Object*> motos = Motorcycles();
    ASSERT_EQ(motos.size(), 1u);
    EXPECT_EQ(motos[0]->GetComponent<BikeController>()->Moto, Save::Motos::Pan160);
    EXPECT_LT(Vector3::Distance(motos[0]->transform().position(), {10, 0, 20}), 1e-4f);
    // The id is static and outlives a world, so it could still hold the model of an earlier test.
    // It has to follow the record at startup.
    EXPECT_EQ(Gerenciador_de_Motos::id, 3);
    // The interface must point at the motorcycle that was really created, since other parts of the
    // game reach it through this link.
    EXPECT_EQ(ui->componentes.moto.get(), &motos[0]->transform());
    EXPECT_EQ(Names(*dealer->contentPanelTroca), (std::vector<std::string>{"Moto 0", "Moto 3"}));
    // The saved list was empty, so the flags start from the catalogue as {true, false, false,
    // false}. Model 3 has 160 cc and sits at position 2, and that flag is switched on because the
    // record rides it.
    EXPECT_EQ(player().MotosCompradas, (std::vector<bool>{true, false, true, false}));
}

TEST_F(DealerTest, listsGetOneButtonPerModelAndTheirHeightFromRowsAndColumns) {
    Build(kShop);
    EXPECT_EQ(Names(*dealer->contentPanelCompra), (std::vector<std::string>{"Moto 1", "Moto 3", "Moto 8"}));
    // The division keeps its fraction: 70 * 3 / 2 is 105, plus 5 gives 110. With whole rows the
    // result would differ.
    EXPECT_FLOAT_EQ(dealer->contentPanelCompra->sizeDelta.y, 110.0f);  // 5 + 70 * 3 / 2
    EXPECT_FLOAT_EQ(dealer->contentPanelTroca->sizeDelta.y, 72.5f);    // 10 + 125 * 1 / 2
    EXPECT_FLOAT_EQ(dealer->contentPanelCompra->sizeDelta.x, 500.0f);
    // The third child is Moto 8, because the buttons follow the displacement order 125, 160, 600.
    Componentes* c =
        dealer->contentPanelCompra->transform().GetChild(2)->gameObject().GetComponent<Componentes>();
    EXPECT_EQ(c->cilindrada, 600.0f);
    EXPECT_EQ(c->nivel, 10.0f);
    EXPECT_EQ(c->valor, 30000.0f);
    EXPECT_FALSE(dealer->mensagemPossuiTodasMotos->gameObject().activeSelf());

    ButtonNamed(*dealer->contentPanelCompra, "Moto 8")->Click();
    EXPECT_TRUE(dealer->panel->activeSelf());
    EXPECT_EQ(dealer->nome->text, "Moto 8");
    EXPECT_EQ(dealer->cilindradas->text, "600");
    EXPECT_EQ(dealer->nivel->text, "10");
    EXPECT_EQ(dealer->valor->text, "30.000,00");
    // The index is the position in the sorted catalogue, not the id: model 8 is the last of four,
    // so it is 3.
    EXPECT_EQ(dealer->indice, 3);
}

// The order of the two checks shows in the third case, where both fall short and the player hears
// about the level alone. Missing money raises the separate notice and leaves the popup closed. In
// the refused cases the balance and the ownership flags must stay as they were.
TEST_F(DealerTest, aPurchaseNeedsTheLevelThenTheMoneyAndTakesThePriceOnlyWhenItDelivers) {
    struct Case {
        const char* what;
        float money;
        int level;
        std::string message;
        bool notice;
        float moneyAfter;
        bool owned;
    } cases[] = {
        {"exactly the price and the level", 4500, 2, kBought, false, 0, true},
        {"level short", 9000, 1, kNoLevel, false, 9000, false},
        {"level and money short: only the level", 10, 1, kNoLevel, false, 10, false},
        {"money short", 4499.99f, 5, "", true, 4499.99f, false},
    };
    for (const Case& c : cases) {
        Save::DadosPlayer start;
        start.VombroCoin = c.money;
        start.Nivel = c.level;
        Build(kShop, start);
        // Showing a model selects it, and comprarMoto buys the selection, so the two calls belong
        // together in this order. The argument is an id.
        dealer->exibirMoto(1);
        dealer->comprarMoto();
        EXPECT_EQ(Message(), c.message) << c.what;
        EXPECT_EQ(notice->activeSelf(), c.notice) << c.what;
        EXPECT_FLOAT_EQ(player().VombroCoin, c.moneyAfter) << c.what;
        EXPECT_EQ(dealer->Find(1)->comprada, c.owned) << c.what;
        // The record is indexed by sorted position. Model 1 happens to sit at position 1, which is
        // why the same number works here and in Find.
        EXPECT_EQ(player().MotosCompradas[1], c.owned) << c.what;
    }
}

TEST_F(DealerTest, aSecondTapOnAnOwnedModelChargesNothingAndTheListsRebuildLater) {
    Save::DadosPlayer start;
    start.VombroCoin = 20000;
    start.Nivel = 5;
    Build(kShop, start);
    dealer->exibirMoto(1);
    dealer->comprarMoto();
    dealer->comprarMoto();  // before the rebuild
    // 20000 less one price of 4500 leaves 15500. A second charge would leave 11000.
    EXPECT_FLOAT_EQ(player().VombroCoin, 15500.0f);
    EXPECT_TRUE(Names(*dealer->contentPanelCompra).empty()) << "the old buttons go at once";
    RunFor(0.3f);
    // The selection survives the rebuild and still names model 1, so ownership has to be checked
    // on every purchase and not just by removing the button.
    dealer->comprarMoto();  // after it
    EXPECT_FLOAT_EQ(player().VombroCoin, 15500.0f);
    EXPECT_EQ(Names(*dealer->contentPanelCompra), (std::vector<std::string>{"Moto 3", "Moto 8"}));
    EXPECT_EQ(Names(*dealer->contentPanelTroca), (std::vector<std::string>{"Moto 0", "Moto 1"}));
    EXPECT_EQ(Motorcycles().size(), 1u) << "bought, not ridden: it waits in the garage";
}

TEST_F(DealerTest, buyingTheLastModelForSaleLeavesTheNoticeThatAllAreOwned) {
    Save::DadosPlayer start;
    start.VombroCoin = 100;
    start.Nivel = 1;
    Build({{0, 50, 0, 0, true}, {1, 125, 1, 100, false}}, start);
    dealer->exibirMoto(1);
    dealer->comprarMoto();
    RunFor(0.3f);
    // With nothing left to sell the purchase list is rebuilt empty, and the notice takes its
    // place. The price equals the balance, so the wallet ends at zero.
    EXPECT_TRUE(Names(*dealer->contentPanelCompra).empty());
    EXPECT_TRUE(dealer->mensagemPossuiTodasMotos->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(player().VombroCoin, 0.0f);
}

TEST_F(DealerTest, theSwapParksAndReplacesTheMotorcycleAndSavesTheModelInUseOnceLinked) {
    Save::DadosPlayer start;
    start.MotosCompradas = {true, true, false, false};
    Build(kShop, start);
    Object* old = Motorcycles().at(0);
    // Moved away from the pivot first, otherwise the parking checked below could not be told from
    // the motorcycle never having moved.
    old->transform().SetPosition({50, 0, 50});
    ButtonNamed(*dealer->contentPanelTroca, "Moto 1")->Click();
    EXPECT_LT(Vector3::Distance(old->transform().position(), {10, 0, 20}), 1e-4f) << "parked before it goes";
    // The record and the static id change within the click itself, before the new motorcycle
    // exists.
    EXPECT_EQ(player().IdDaMoto, 1);
    EXPECT_EQ(Gerenciador_de_Motos::id, 1);
    world->Frame(0.02f);
    std::vector<Object*> motos = Motorcycles();
    ASSERT_EQ(motos.size(), 1u);
    EXPECT_EQ(motos[0]->GetComponent<BikeController>()->Moto, Save::Motos::Fan125);
    EXPECT_LT(Vector3::Distance(motos[0]->transform().position(), {10, 0, 20}), 1e-4f);
    std::optional<Save::DadosSave> disk = OnDisk();
    ASSERT_TRUE(disk) << "the old motorcycle's save";
    // The record in memory already says 1 at this point. The file says 0 because the save is taken
    // before the id changes, so it describes the old motorcycle under its own id.
    EXPECT_EQ(disk->dadosPlayer.IdDaMoto, 0) << "written before the new one was made";

    // Linking happens some frames after the creation. The second save, the one that stores id 1,
    // waits for it.
    RunFor(0.3f);
    EXPECT_EQ(ui->componentes.moto.get(), &motos[0]->transform());
    disk = OnDisk();
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->dadosPlayer.IdDaMoto, 1) << "saved again once linked";
}

// A seated rider gets a message, while a model that is not owned or not known is refused silently.
// In all three cases the record must keep id 0.
TEST_F(DealerTest, noSwapUnderASeatedRiderNorToAModelOutsideTheGarage) {
    struct Case {
        const char* what;
        int model;
        bool seated;
        std::string message;
    } cases[] = {
        {"seated", 1, true, "Desça da moto para trocar de moto."},
        {"not owned", 3, false, ""},
        {"not in the catalogue", 42, false, ""},
    };
    for (const Case& c : cases) {
        Save::DadosPlayer start;
        start.MotosCompradas = {true, true, false, false};
        Build(kShop, start);
        Object* old = Motorcycles().at(0);
        old->GetComponent<BikeController>()->naMoto = c.seated;
        dealer->instanciarMoto(c.model);
        // Waits as long as a real swap needs, so that a swap begun by mistake would have shown
        // itself by now.
        RunFor(0.3f);
        // Compares the object itself, not just the number of motorcycles, so removing the old one
        // and making an equal one would fail.
        EXPECT_EQ(Motorcycles(), std::vector<Object*>{old}) << c.what;
        EXPECT_EQ(player().IdDaMoto, 0) << c.what;
        EXPECT_EQ(Message(), c.message) << c.what;
    }
}

TEST_F(DealerTest, aPillionPassengerIsSetDownAndRidesOnTheNewMotorcycle) {
    Save::DadosPlayer start;
    start.MotosCompradas = {true, true, false, false};
    Build(kShop, start);
    Object* old = Motorcycles().at(0);
    Object* passenger = world->scene().CreateObject("Passageiro");
    // The passenger hangs under the old motorcycle, which the swap destroys. It has to be taken
    // off the pillion point beforehand, or it would go with its parent.
    passenger->transform().SetParent(old->GetComponent<BikeComponents>()->passageiro.get(), false);
    passenger->transform().SetLocalPosition({0, 0.2f, 0});
    dealer->instanciarMoto(1);
    RunFor(0.3f);
    ASSERT_FALSE(passenger->destroyed());
    Object* now = Motorcycles().at(0);
    EXPECT_EQ(passenger->transform().parent(), now->GetComponent<BikeComponents>()->passageiro.get());
    // The local offset of 0.2 above the seat is kept, so the passenger sits on the new motorcycle
    // as on the old one.
    EXPECT_LT(Vector3::Distance(passenger->transform().localPosition(), {0, 0.2f, 0}), 1e-4f);
}

// The handlers are called directly, without physics or further frames, so the checks cover the
// garage's own decisions and nothing else.
TEST_F(DealerTest, theGarageOpensForTheRiderOnFootOnlyAndClosesForAnythingLeaving) {
    Build(kShop);
    Object* panel = world->scene().CreateObject("panelTrocarMoto");
    panel->SetActive(false);
    ui->casa.panelTrocarMoto = Ref<Object>(panel);
    auto* garage = world->scene().CreateObject("Garagem")->AddComponent<Entrar_Garagem>();
    auto collider = [&](const char* tag) {
        Object* o = world->scene().CreateObject(tag);
        o->tag = tag;
        return o->AddComponent<BoxCollider>(Vector3{1, 1, 1}, Vector3{});
    };
    BoxCollider* rider = collider("Player");
    BoxCollider* moto = collider("Moto");
    // Two objects are tagged "Moto" by now. The dealer's motorcycle must be the first one found,
    // because the bare collider has no BikeController.
    BikeController* bike = Motorcycles().at(0)->GetComponent<BikeController>();

    garage->OnTriggerEnter(*moto);
    EXPECT_FALSE(panel->activeSelf()) << "the motorcycle";
    bike->naMoto = true;
    garage->OnTriggerEnter(*rider);
    EXPECT_FALSE(panel->activeSelf()) << "the seated rider's body";
    bike->naMoto = false;
    garage->OnTriggerEnter(*rider);
    EXPECT_TRUE(panel->activeSelf()) << "the rider on foot";
    // Leaving is not filtered as entering is: the motorcycle, which could not open the panel,
    // closes it.
    garage->OnTriggerExit(*moto);
    EXPECT_FALSE(panel->activeSelf()) << "anything leaving";
}

// The walk goes down into a part's children before its siblings, so the order is tanque, its child
// lateral, then paralama. The number of entries is fixed beforehand: five entries for three parts
// shrink to three, while two entries leave paralama out.
TEST(AdicionarMotoTest, thePaintListTakesThePaintedPartsInHierarchyOrderAndIsCutAtTheFirstLeftEmpty) {
    struct Case {
        const char* what;
        size_t entries;
        std::vector<std::string> names;
    } cases[] = {
        {"more entries than parts: the rest is cut", 5, {"tanque", "lateral", "paralama"}},
        {"fewer entries than parts: the parts beyond are left out", 2, {"tanque", "lateral"}},
    };
    for (const Case& c : cases) {
        World world;
        AdicionarMoto* prep = nullptr;
        Modificacoes_Bike* parts = nullptr;
        Object* hidden = nullptr;
        world.BuildScene("oficina", [&](Scene& s) {
            Object* moto = s.CreateObject("Moto");
            parts = moto->AddComponent<Modificacoes_Bike>();
            parts->pinturas.resize(c.entries);
            Object* body = s.CreateObject("corpo", &moto->transform());
            Object* tank = s.CreateObject("tanque", &body->transform());
            tank->tag = "Pintura";
            tank->AddComponent<MeshRenderer>();
            s.CreateObject("banco", &body->transform());  // not painted
            hidden = s.CreateObject("lateral", &tank->transform());
            hidden->tag = "Pintura";
            // Switched off on purpose, since a search limited to active objects would miss this
            // part and shift the ones after it.
            hidden->SetActive(false);
            // This part is tagged but has no MeshRenderer, and it still takes an entry: the tag
            // decides, not the renderer.
            s.CreateObject("paralama", &moto->transform())->tag = "Pintura";
            prep = s.CreateObject("AdicionarMoto")->AddComponent<AdicionarMoto>();
            prep->_moto = Ref<Object>(moto);
        });
        world.Frame(0.0f);
        prep->SetarPintura();
        std::vector<std::string> names;
        for (const Pintura& p : parts->pinturas) names.push_back(p.nomedaPeca);
        EXPECT_EQ(names, c.names) << c.what;
        // The inactive part is second in both cases, so the entry must refer to that very object.
        EXPECT_EQ(parts->pinturas.at(1).peca.get(), hidden) << c.what;
        EXPECT_NE(parts->pinturas.at(0).meshRenderer.get(), nullptr) << c.what;
    }
}

TEST_F(DealerTest, twoPurchasesWithinTheDelayListEveryModelOnce) {
    Save::DadosPlayer start;
    start.VombroCoin = 20000;
    start.Nivel = 5;
    Build(kShop, start);
    dealer->exibirMoto(1);
    dealer->comprarMoto();
    // Short enough that the first purchase's rebuild is still pending when the second purchase
    // comes. If both rebuilds filled the lists without clearing them, models would appear twice.
    RunFor(0.1f);
    dealer->exibirMoto(3);
    dealer->comprarMoto();
    RunFor(0.4f);
    // 20000 - 4500 - 9500 = 6000, so both purchases were charged once.
    EXPECT_FLOAT_EQ(player().VombroCoin, 6000.0f);
    EXPECT_EQ(Names(*dealer->contentPanelCompra), (std::vector<std::string>{"Moto 8"}));
    EXPECT_EQ(Names(*dealer->contentPanelTroca), (std::vector<std::string>{"Moto 0", "Moto 1", "Moto 3"}));
}

TEST_F(DealerTest, aSecondSwapWaitsForTheFirstToBeLinked) {
    Save::DadosPlayer start;
    start.MotosCompradas = {true, true, true, false};
    Build(kShop, start);
    dealer->instanciarMoto(1);
    world->Frame(0.02f);
    // This request is dropped, not queued: after the wait the model is still 1, and the call has
    // to be made again to get model 3.
    dealer->instanciarMoto(3);  // before the new motorcycle was linked
    RunFor(0.3f);
    std::vector<Object*> motos = Motorcycles();
    ASSERT_EQ(motos.size(), 1u);
    EXPECT_EQ(motos[0]->GetComponent<BikeController>()->Moto, Save::Motos::Fan125);
    EXPECT_EQ(player().IdDaMoto, 1);
    dealer->instanciarMoto(3);  // once linked, the next swap goes ahead
    RunFor(0.3f);
    EXPECT_EQ(Motorcycles().at(0)->GetComponent<BikeController>()->Moto, Save::Motos::Pan160);
    EXPECT_EQ(player().IdDaMoto, 3);
}

TEST_F(DealerTest, swappingToTheModelInUseRemakesItAfterASave) {
    Build(kShop);
    // A Ref turns false once its object is gone, so it can be tested after the swap. A raw pointer
    // would dangle.
    Ref<Object> old(Motorcycles().at(0));
    dealer->instanciarMoto(0);
    // No frame has run since the call, so the save has to be written inside instanciarMoto.
    ASSERT_TRUE(OnDisk()) << "saved before the old one went";
    RunFor(0.3f);
    EXPECT_FALSE(old) << "the old one is gone";
    std::vector<Object*> motos = Motorcycles();
    ASSERT_EQ(motos.size(), 1u);
    EXPECT_EQ(motos[0]->GetComponent<BikeController>()->Moto, Save::Motos::Mobilete);
    EXPECT_EQ(ui->componentes.moto.get(), &motos[0]->transform());
}
