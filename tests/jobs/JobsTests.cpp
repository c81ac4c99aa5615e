/*
 * Checks how a job is priced, rewarded, offered, collected, finished and lost. The first three
 * tests feed tables of values to static functions of Trabalhos; the rest share a fixture that
 * builds one small scene. There a job goes from getTrabalho to Coletar to Finalizar, and Morte can
 * end it before or after collection. These calls meet in shared state: targetGPS.entregando marks
 * a running job, and the player's record holds money, experience and the delivery count. The
 * results are read from the HUD objects, the phone texts, the record and the list of posted
 * counts.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../platform/TempDir.h"
#include "ads/AdsManager.h"
#include "bike/BikeComponents.h"
#include "bike/Modificacoes_Bike.h"
#include "economy/CoinSystem_Save.h"
#include "engine/animation/Animator.h"
#include "engine/loop/World.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Ref.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/DATA.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"
#include "jobs/Coletar_Passageiro.h"
#include "jobs/Finalizar.h"
#include "jobs/Trabalhos.h"
#include "jobs/coletar.h"
#include "save/CloudVariables.h"

using namespace engine;

// The raw price is (d1 + d2) / 6 + 10 * nivel. Below 30 it is replaced by nivel + 30, above 400 by
// nivel + 400, and the limits themselves are left alone: 60 and 60 at level 1 give 20 + 10 = 30,
// which stays 30 and does not become 31. The level is part of the replacement, so very short jobs
// still pay more at a higher level. From level 100 the distances no longer count.
TEST(JobPrice, isTheDistancesOverSixPlusTenPerLevelClampedFromBelowThenFromAbove) {
    struct Case {
        float d1, d2;
        int nivel;
        float want;
    } cases[] = {
        {30, 60, 0, 30},        // 15, below 30: level + 30
        {0, 0, 2, 32},          // 20, below 30
        {60, 60, 1, 30},        // exactly 30 stays
        {300, 300, 5, 150},     // inside the range: unchanged
        {1200, 1200, 10, 410},  // 500, above 400: level + 400
        {2400, 0, 0, 400},      // exactly 400 stays
        {2406, 0, 0, 400},      // 401: level + 400
        {0, 0, 99, 499},        // 990 at level 99: level + 400
        {0, 0, 100, 500},       // from level 100 every job pays 500
        {5000, 5000, 250, 500}, {10, 0, 100, 500},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Trabalhos::Preco(c.d1, c.d2, c.nivel), c.want)
            << "d1 " << c.d1 << " d2 " << c.d2 << " level " << c.nivel;
}

// The upper end of a band belongs to it: 100 draws 1 or 2, while 100.01 draws 2 or 3. The bands
// are (0, 100], (100, 200], (200, 300] and (300, 400]. A price outside them, zero and negative
// ones included, draws 7, 8 or 9.
TEST(JobExperience, eachPriceBandDrawsEveryValueOfItsRangeAndNothingElse) {
    struct Case {
        float price;
        std::set<int> want;
    } cases[] = {
        {0.01f, {1, 2}},     {100.0f, {1, 2}},    {100.01f, {2, 3}}, {200.0f, {2, 3}},
        {200.5f, {3, 4}},    {300.0f, {3, 4}},    {300.5f, {5, 6}},  {400.0f, {5, 6}},
        {410.0f, {7, 8, 9}}, {500.0f, {7, 8, 9}}, {0.0f, {7, 8, 9}}, {-205.0f, {7, 8, 9}},
    };
    // The fixed seed makes the draws repeat from run to run. With at most three values to a band,
    // 300 draws leave practically no chance of one not turning up, and comparing whole sets
    // catches a value too many as well as one too few.
    Random random;
    random.Seed(7);
    for (const Case& c : cases) {
        std::set<int> drawn;
        for (int i = 0; i < 300; ++i) drawn.insert(Trabalhos::SortearExperiencia(c.price, random));
        EXPECT_EQ(drawn, c.want) << "price " << c.price;
    }
}

// Names must match letter for letter, so "eats" and "Mototaxi" are refused. A number is taken as
// the enum value, and 3 is already outside the range. The result for none is -1, so callers have
// to test for it before using the value as a kind.
TEST(JobKind, isReadByNameOrNumberAndAnythingElseIsNone) {
    EXPECT_EQ(Trabalhos::KindOf("Eats"), Trabalhos::Eats);
    EXPECT_EQ(Trabalhos::KindOf("1"), Trabalhos::Cedex);
    EXPECT_EQ(Trabalhos::KindOf("IMototaxi"), Trabalhos::IMototaxi);
    for (const char* bad : {"", "3", "-1", "eats", "Mototaxi"}) EXPECT_EQ(Trabalhos::KindOf(bad), -1) << bad;
}

namespace {

// A small town on a line: the rider at the origin, three restaurants (the second nearest), three
// delivery points, one passenger, the carried objects, the job HUD and the phone's job texts; the
// record holder, the registry, the wallet, the ads counter, the motorcycle's parts with one top box.
class JobTest : public ::testing::Test {
protected:
    JobTest() : settings(dir / "settings.json") {
        // The current culture is shared by the whole process and decides how amounts are written:
        // 205 becomes 205,00 here. The texts compared in the tests depend on it.
        Culture::SetCurrent(Culture::FromLocaleName("pt_BR.UTF-8"));
        world.BuildScene("game", [this](Scene& s) {
            Object* sys = s.CreateObject("Sistemas");
            cv = sys->AddComponent<Save::CloudVariables>();
            data = sys->AddComponent<DATA>();
            data->settings = &settings;
            ui = sys->AddComponent<Interface>();
            sys->AddComponent<MensagemUniversal>();
            wallet = sys->AddComponent<CoinSystem_Save>();
            // The save step is replaced by one that reports success, so the tests see the wallet's
            // effect on the record without a real save.
            wallet->save = [] { return true; };
            ads = sys->AddComponent<AdsManager>();
            jobs = sys->AddComponent<Trabalhos>();
            // Keeps the delivery count as it stands when the hook runs. A first entry of 1
            // therefore also shows that the count is raised before it is posted.
            jobs->postarEntregas = [this] { posted.push_back(player().QuantidadeEntregas); };
            Object* bike = s.CreateObject("Moto");
            parts = bike->AddComponent<Modificacoes_Bike>();
            Object* pillion = s.CreateObject("garupa", &bike->transform());
            // The pillion is offset from the motorcycle, so a passenger placed at local zero on it
            // is not simply at the motorcycle's own origin.
            pillion->transform().SetLocalPosition({0, 0.8f, -0.4f});
            bike->AddComponent<BikeComponents>()->passageiro = Ref<Transform>(&pillion->transform());
            // Build writes through ui, so it has to come after the Interface component has been
            // created.
            Build(s);
        });
        world.Frame(0.0f);
        // The entry refers to the object made in Build. Whether that object is shown decides if a
        // delivery bag may appear on it.
        parts->baus.push_back(Troca{"Bau de Entregas", Ref<Object>(topBox), true});
    }
    // Without this the Brazilian formats would carry over into later tests of the same process.
    ~JobTest() override { Culture::ResetCurrent(); }

    // The object starts switched off, so a later Shown check proves that the code under test
    // turned it on.
    static Object* Hidden(Scene& s, const std::string& name) {
        Object* o = s.CreateObject(name);
        o->SetActive(false);
        return o;
    }
    // The places lie on the x axis, so a distance is the plain difference of two x values: from
    // Perto at -120 to Entrega A at 600 it is 720.
    Ref<Transform> Point(Scene& s, const std::string& name, float x) {
        Object* o = s.CreateObject(name);
        o->transform().SetPosition({x, 0, 0});
        return Ref<Transform>(&o->transform());
    }
    Ref<Text> Label(Scene& s, const std::string& name) {
        return Ref<Text>(s.CreateObject(name)->AddComponent<Text>());
    }

    void Build(Scene& s) {
        ui->componentes.player = Ref<Transform>(&s.CreateObject("Player")->transform());
        Classes::DestinosGPS& d = ui->targetGPS;
        // "Empate" is as near as "Perto" but later in the list: the earlier one wins.
        d.restaurantes = {Point(s, "Longe", 300), Point(s, "Perto", -120), Point(s, "Empate", 120)};
        d.transportadoras = {Point(s, "Deposito", 60)};
        // Entrega C stands last, the place the draw leaves out. Were it drawn, a food job at level
        // 1 would pay (120 + 150) / 6 + 10 = 55, a price neither of the other two gives.
        d.pontosDeEntregas = {Point(s, "Entrega A", 600), Point(s, "Entrega B", 900),
                              Point(s, "Entrega C", 30)};
        d.comida = Ref<Object>(Hidden(s, "Comida"));
        d.pacote = Ref<Object>(Hidden(s, "Pacote"));
        d.local_Entrega = Ref<Object>(Hidden(s, "Local de Entrega"));
        Object* passenger = Hidden(s, "Passageiro");
        passenger->transform().SetLocalPosition({0, 0, 1.5f});  // in front of his pick-up point
        passenger->AddComponent<Animator>();
        // The marker is a child of the hidden passenger but is itself switched on, so Shown
        // reports it as shown even while he is off.
        Object* marker = s.CreateObject("Marcador", &passenger->transform());
        d.passageiros.push_back({Ref<Object>(passenger), Ref<Object>(marker)});
        Classes::SistemaDeTrabalho& h = ui->sistemaDeTrabalhoUI;
        h.panelPagamento = Ref<Object>(Hidden(s, "panelPagamento"));
        h.valor_Pagamento = Label(s, "valor_Pagamento");
        h.valor_Exp = Label(s, "valor_Exp");
        h.btn_Coletar = Ref<Object>(Hidden(s, "btn_Coletar"));
        h.btn_Finalizar = Ref<Object>(Hidden(s, "btn_Finalizar"));
        topBox = s.CreateObject("Bau de Entregas");
        h.mochila_Eats = Ref<Object>(Hidden(s, "mochila_Eats"));
        h.mochila_Cedex = Ref<Object>(Hidden(s, "mochila_Cedex"));
        Classes::Celular& c = ui->celular;
        c.valorEats = Label(s, "valorEats");
        c.mensagemEats = Label(s, "mensagemEats");
        c.valorIMotoTaxi = Label(s, "valorIMotoTaxi");
        c.mensagemIMotoTaxi = Label(s, "mensagemIMotoTaxi");
        ui->msgUniversalUI.ObjetoMensagem = Ref<Object>(Hidden(s, "ObjetoMensagem"));
        ui->msgUniversalUI.TextoMensagem = Label(s, "TextoMensagem");
        // The two that come into the volumes.
        rider = s.CreateObject("rider");
        rider->tag = "Player";
        rider->AddComponent<BoxCollider>(Vector3{0.5f, 1.8f, 0.5f}, Vector3{});
        moto = s.CreateObject("moto");
        moto->tag = "Moto";
        moto->AddComponent<BoxCollider>(Vector3{0.8f, 1.0f, 2.0f}, Vector3{});
        // Its tag is neither that of the rider nor that of the motorcycle, which makes it the
        // visitor the volumes have to ignore.
        stranger = s.CreateObject("stranger");
        stranger->tag = "Asfalto";
        stranger->AddComponent<BoxCollider>(Vector3{1, 1, 1}, Vector3{});
    }

    Save::DadosPlayer& player() { return cv->dadosSaves.dadosPlayer; }
    Classes::DestinosGPS& d() { return ui->targetGPS; }
    Classes::SistemaDeTrabalho& hud() { return ui->sistemaDeTrabalhoUI; }
    // Reads the object's own switch and not that of its parents. An empty reference counts as not
    // shown.
    static bool Shown(const Ref<Object>& o) { return o && o->activeSelf(); }
    Collider& Of(Object* o) { return *o->GetComponent<BoxCollider>(); }
    // Takes a food job for the tests that need one running; entregando must be false beforehand or
    // the offer is refused. A fatal assertion leaves just this helper, so the calling test carries
    // on even when it fails.
    void FoodJob() {
        ASSERT_GT(jobs->getTrabalho(Trabalhos::Eats), 0.0f);
        ASSERT_TRUE(d().entregando);
    }

    // The order of these members matters. settings takes its path from dir, so dir must be
    // constructed first, and since destruction runs backwards, world goes before the settings that
    // its DATA component points to.
    TempDir dir;
    SettingsStore settings;
    World world;
    // The pointers below refer to components and objects living in the world's scene. They are set
    // while the scene is built and are not deleted here.
    Save::CloudVariables* cv = nullptr;
    DATA* data = nullptr;
    Interface* ui = nullptr;
    CoinSystem_Save* wallet = nullptr;
    AdsManager* ads = nullptr;
    Trabalhos* jobs = nullptr;
    Modificacoes_Bike* parts = nullptr;
    Object* topBox = nullptr;
    Object* rider = nullptr;
    Object* moto = nullptr;
    Object* stranger = nullptr;
    std::vector<int> posted;
};

}  // namespace

// The pick-up is Perto, 120 from the rider, so at level 1 a drop at Entrega A pays (120 + 720) / 6
// + 10 = 150 and one at Entrega B pays (120 + 1020) / 6 + 10 = 200. Sixty rounds are ample for
// both to turn up.
TEST_F(JobTest, theNearestPickUpIsChosenAndTheLastDeliveryPointNeverIsTheDestination) {
    player().Nivel = 1;
    std::set<std::string> destinations;
    for (int i = 0; i < 60; ++i) {
        // getTrabalho refuses while a job runs, so the flag is cleared by hand instead of
        // collecting and finishing in each round.
        d().entregando = false;
        jobs->getTrabalho(Trabalhos::Eats);
        EXPECT_EQ(d().pontoDeColeta->gameObject().name, "Perto");
        const std::string drop = d().pontoDeEntrega->gameObject().name;
        destinations.insert(drop);
        // d1 = 120, d2 from -120 to the drop, over 6, plus 10.
        const float d2 = drop == "Entrega A" ? 720.0f : 1020.0f;
        EXPECT_FLOAT_EQ(jobs->pagamento, (120.0f + d2) / 6.0f + 10.0f) << drop;
    }
    EXPECT_EQ(destinations, (std::set<std::string>{"Entrega A", "Entrega B"}));
    // The food stands at the pick-up, attached with its own placement.
    EXPECT_TRUE(Shown(d().comida));
    EXPECT_EQ(d().comida->transform().parent(), d().pontoDeColeta.get());
    EXPECT_EQ(ui->celular.mensagemEats->text, "Procurando entrega");
}

// FixarDestino sets the destination of the next job only, and destinoFixo reads it back, empty
// when none is set. A refused name must leave nothing behind, and a used one must be gone after
// its job.
TEST_F(JobTest, aFixedDestinationTakesTheNextJobThereOnceAndLeavesTheDrawsAsTheyWere) {
    player().Nivel = 1;
    // Only points the draw can give: not the last, not an unknown name.
    EXPECT_FALSE(jobs->FixarDestino("Entrega C"));
    EXPECT_FALSE(jobs->FixarDestino("Nenhuma"));
    EXPECT_EQ(jobs->destinoFixo(), "");
    // The same seed twice: once as drawn, once with the first job fixed.
    auto run = [&](const char* fixed) {
        // Seeding the world's generator again gives both runs the same stream of numbers, so any
        // difference between the lists comes from the fixed destination.
        world.random.Seed(11);
        std::vector<std::string> drops;
        if (fixed) {
            EXPECT_TRUE(jobs->FixarDestino(fixed));
        }
        for (int i = 0; i < 8; ++i) {
            d().entregando = false;
            jobs->getTrabalho(Trabalhos::Eats);
            drops.push_back(d().pontoDeEntrega->gameObject().name);
        }
        return drops;
    };
    const std::vector<std::string> drawn = run(nullptr);
    // The point that the first draw did not give is the one to fix. Fixing the drawn one would
    // pass even if the request were ignored.
    const std::string other = drawn[0] == "Entrega A" ? "Entrega B" : "Entrega A";
    std::vector<std::string> fixed = run(other.c_str());
    EXPECT_EQ(fixed[0], other);
    // pagamento now belongs to the last job of the second run, whose drop has to be the last one
    // drawn: 150 for Entrega A, 200 for Entrega B. The price thus follows the drop after a fixed
    // job as before.
    EXPECT_FLOAT_EQ(jobs->pagamento, drawn.back() == "Entrega A" ? (120.0f + 720.0f) / 6.0f + 10.0f
                                                                 : (120.0f + 1020.0f) / 6.0f + 10.0f);
    // Putting the first entry back lets the whole lists be compared. They match only if the fixed
    // job uses up its random numbers like an ordinary one; had it skipped them, the later jobs
    // would read the stream from another place.
    fixed[0] = drawn[0];
    EXPECT_EQ(fixed, drawn) << "the later jobs draw as they would have";
    EXPECT_EQ(jobs->destinoFixo(), "");
}

// With a single point both ends fall on it and the second leg is 0, so the price is (600 + 0) / 6
// + 10 = 110. The point is used although it is also the last of its list.
TEST_F(JobTest, aRideFromAndToTheSameListMayEndWhereItStartsAndIsPricedOnTheWayToThePickUpAlone) {
    player().Nivel = 1;
    d().pontosDeEntregas.resize(1);  // one point: pick-up and destination both
    EXPECT_FLOAT_EQ(jobs->getTrabalho(Trabalhos::IMototaxi), 600.0f / 6.0f + 10.0f);
    EXPECT_EQ(d().pontoDeColeta.get(), d().pontoDeEntrega.get());
    EXPECT_EQ(jobs->indicePassageiro, 0);
    EXPECT_TRUE(Shown(d().passageiros[0].passageiro));
    EXPECT_TRUE(Shown(d().passageiros[0].marker));
    EXPECT_EQ(ui->celular.mensagemIMotoTaxi->text, "Procurando viagem");
}

// A refused offer returns 0 and leaves the kind, price, pick-up and goods of the running job as
// they were. The empty list is tried with the flag cleared, so that a running job cannot be the
// reason for the second refusal.
TEST_F(JobTest, noJobIsOfferedWhileOneRunsOrWithoutPlaces) {
    FoodJob();
    const float price = jobs->pagamento;
    Transform* pickup = d().pontoDeColeta.get();
    EXPECT_EQ(jobs->getTrabalho(Trabalhos::Cedex), 0.0f);
    EXPECT_EQ(jobs->work, Trabalhos::Eats);
    EXPECT_EQ(jobs->pagamento, price);
    EXPECT_EQ(d().pontoDeColeta.get(), pickup);
    EXPECT_FALSE(Shown(d().pacote));

    d().entregando = false;
    d().transportadoras.clear();
    EXPECT_EQ(jobs->getTrabalho(Trabalhos::Cedex), 0.0f);
    // A failed offer must not set the flag, or every later request would be refused as if a job
    // were running.
    EXPECT_FALSE(d().entregando);
    EXPECT_FALSE(Shown(d().pacote));
}

TEST_F(JobTest, finishingPaysTheJobOnceAndEachButtonWorksOnlyInItsTurn) {
    player().VombroCoin = 500;
    FoodJob();
    const float price = jobs->pagamento;
    // Before collecting, the finish button pays nothing.
    hud().btn_Finalizar->SetActive(true);
    // The job is running but not collected, so the press hides the button, pays nothing and leaves
    // the job open.
    jobs->Finalizar();
    EXPECT_FALSE(Shown(hud().btn_Finalizar));
    EXPECT_TRUE(d().entregando);
    EXPECT_FLOAT_EQ(player().VombroCoin, 500.0f);

    hud().btn_Coletar->SetActive(true);
    jobs->Coletar();
    EXPECT_FALSE(Shown(hud().btn_Coletar)) << "a pressed button hides itself";
    EXPECT_FALSE(Shown(d().comida));
    EXPECT_TRUE(Shown(d().local_Entrega));
    // The drop marker is hung under the drawn delivery point, which is how it comes to stand at
    // the right place.
    EXPECT_EQ(d().local_Entrega->transform().parent(), d().pontoDeEntrega.get());
    EXPECT_TRUE(Shown(hud().mochila_Eats));
    EXPECT_EQ(ui->celular.mensagemEats->text, "Leve a encomenda no local indicado no Minimap.");

    hud().btn_Finalizar->SetActive(true);
    jobs->Finalizar();
    EXPECT_FALSE(d().entregando);
    EXPECT_FALSE(Shown(hud().btn_Finalizar));
    EXPECT_FALSE(Shown(d().local_Entrega));
    EXPECT_FALSE(Shown(hud().mochila_Eats));
    EXPECT_FLOAT_EQ(player().VombroCoin, 500.0f + price);
    EXPECT_EQ(player().QuantidadeEntregas, 1);
    EXPECT_EQ(posted, std::vector<int>{1});
    EXPECT_TRUE(Shown(hud().panelPagamento));
    // The amount depends on the drawn destination, so the label is compared with the formatted
    // price and not with a fixed text.
    EXPECT_EQ(hud().valor_Pagamento->text, NumberFormat::Format(price, "N"));
    EXPECT_EQ(ui->celular.mensagemEats->text, "Clique em Iniciar para começar a trabalhar");
    EXPECT_EQ(ui->celular.valorEats->text, "");

    // Pressed again, and collecting after the end: nothing moves.
    jobs->Finalizar();
    jobs->Coletar();
    EXPECT_FLOAT_EQ(player().VombroCoin, 500.0f + price);
    EXPECT_EQ(player().QuantidadeEntregas, 1);
    EXPECT_FALSE(d().entregando);
    EXPECT_FALSE(Shown(d().local_Entrega));
}

// Two counts run side by side. The one in AdsManager goes 1, 0, 1, 0, because the second finish
// sets it back to zero; the one in the player's record goes on to 4 and is the one posted.
TEST_F(JobTest, everySecondFinishedJobShowsAnInterstitialAndTheCountStartsOver) {
    std::vector<int> counts;
    for (int i = 0; i < 4; ++i) {
        FoodJob();
        jobs->Coletar();
        jobs->Finalizar();
        counts.push_back(ads->QuantidadeDeEntregas);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(player().QuantidadeEntregas, 4);
    EXPECT_EQ(posted, (std::vector<int>{1, 2, 3, 4}));
}

// At level 1 a food job pays 150 or 200, and both prices lie in the band that draws 2 or 3. The
// range is half open: its first value can be drawn, its second cannot.
TEST_F(JobTest, experienceOfAFinishedJobFollowsItsPriceBand) {
    player().Nivel = 1;
    player().Exp = 0;
    player().ExpNECESSARIO = 1000;  // no level up in the way
    FoodJob();
    const auto [from, to] = Trabalhos::FaixaDeExperiencia(jobs->pagamento);
    jobs->Coletar();
    jobs->Finalizar();
    EXPECT_GE(player().Exp, from);
    EXPECT_LT(player().Exp, to);
    // Exp began at 0, so its new value is the gain itself and must be what the label shows.
    EXPECT_EQ(hud().valor_Exp->text, "+" + std::to_string(player().Exp));
}

// Half of 410 is 205, so 500 coins become 295 and the label reads -205,00. One point of experience
// goes as well: 5 becomes 4, but 0 stays 0 while the label still says -1.
TEST_F(JobTest, aDeathBeforeCollectingCostsHalfThePriceHidesTheGoodsAndKeepsNoExperienceItHasNot) {
    struct Case {
        int exp, wantExp;
    } cases[] = {{5, 4}, {0, 0}};
    for (const Case& c : cases) {
        player().VombroCoin = 500;
        player().Exp = c.exp;
        player().ExpNECESSARIO = 1000;
        FoodJob();
        // Replaces the drawn price, so that the expected amounts do not depend on which
        // destination came up.
        jobs->pagamento = 410;
        hud().btn_Coletar->SetActive(true);
        jobs->Morte();
        EXPECT_FALSE(d().entregando);
        EXPECT_FLOAT_EQ(player().VombroCoin, 295.0f);
        EXPECT_EQ(player().Exp, c.wantExp);
        EXPECT_TRUE(Shown(hud().panelPagamento));
        EXPECT_EQ(hud().valor_Pagamento->text, "-205,00");
        EXPECT_EQ(hud().valor_Exp->text, "-1");
        EXPECT_FALSE(Shown(d().comida)) << "goods never collected stay at the pick-up";
        EXPECT_FALSE(Shown(hud().btn_Coletar));
        EXPECT_EQ(player().QuantidadeEntregas, 0);
        // A death with no job under way costs nothing.
        jobs->Morte();
        EXPECT_FLOAT_EQ(player().VombroCoin, 295.0f);
    }
}

// Whether the bag appears is settled in Coletar, from the top box being shown at that moment. The
// end of the job hides the bag whatever has become of the box since.
TEST_F(JobTest, theBagGoesOnlyOnAShownTopBoxAndIsAlwaysTakenOffAtTheEnd) {
    // The top box hidden: no bag.
    topBox->SetActive(false);
    FoodJob();
    jobs->Coletar();
    EXPECT_FALSE(Shown(hud().mochila_Eats));
    jobs->Finalizar();

    // Shown at collection, then the top box swapped off mid-job: the bag still comes off.
    topBox->SetActive(true);
    FoodJob();
    jobs->Coletar();
    EXPECT_TRUE(Shown(hud().mochila_Eats));
    // If the removal looked for a shown top box as the collection does, the bag would stay on the
    // motorcycle from here on.
    topBox->SetActive(false);
    jobs->Finalizar();
    EXPECT_FALSE(Shown(hud().mochila_Eats));

    // A motorcycle without any top box.
    parts->baus.clear();
    FoodJob();
    jobs->Coletar();
    EXPECT_FALSE(Shown(hud().mochila_Eats));
    jobs->Morte();
    EXPECT_FALSE(Shown(hud().mochila_Eats));
}

// One passenger object moves between parents during the ride: from the pick-up point to the
// pillion and back to the same pick-up point. His own visibility, his marker and the animator flag
// "subir" have to change along with it.
TEST_F(JobTest, aPassengerRidesOnThePillionAndIsLeftAtHisPickUpPlacementHiddenForTheNext) {
    ASSERT_GT(jobs->getTrabalho(Trabalhos::IMototaxi), 0.0f);
    // This refers to an element of the passageiros vector, so it holds only while nothing is added
    // to or removed from that list.
    const Classes::Passageiro& p = d().passageiros[0];
    Transform& body = p.passageiro->transform();
    Transform* pickup = d().pontoDeColeta.get();
    EXPECT_EQ(body.parent(), pickup);
    // The local offset given in Build, 1.5 along z, is kept when he is hung under the pick-up, so
    // he stands in front of the point and not on it.
    EXPECT_EQ(body.position(), pickup->position() + Vector3(0, 0, 1.5f));
    jobs->Coletar();
    EXPECT_FALSE(Shown(p.marker));
    EXPECT_TRUE(p.passageiro->GetComponent<Animator>()->GetBool("subir"));
    EXPECT_EQ(body.parent(), BikeComponents::Instance->passageiro.get());
    // On the pillion the offset must be gone, or he would ride 1.5 units away from his seat.
    EXPECT_EQ(body.localPosition(), Vector3());
    EXPECT_EQ(ui->celular.mensagemIMotoTaxi->text, "Leve o passageiro no local indicado no Minimap.");
    jobs->Finalizar();
    EXPECT_FALSE(Shown(p.passageiro));
    // The marker is on again although the passenger himself is off, so it appears together with
    // him.
    EXPECT_TRUE(Shown(p.marker));
    EXPECT_FALSE(p.passageiro->GetComponent<Animator>()->GetBool("subir"));
    // Off the motorcycle: a motorcycle taken out of play does not take him along.
    EXPECT_EQ(body.parent(), pickup);
    EXPECT_EQ(body.localPosition(), (Vector3{0, 0, 1.5f}));
    EXPECT_EQ(ui->celular.mensagemIMotoTaxi->text, "Clique em Iniciar para começar a trabalhar");
    EXPECT_EQ(ui->celular.valorIMotoTaxi->text, "");
}

// The trigger methods are called directly, so no physics step is needed, and the three visitors
// carry different tags. No job is running here: the buttons and messages follow from who enters or
// leaves.
TEST_F(JobTest, theVolumesAnswerTheRiderOnFootAndTheMotorcycleEachInTheirOwnWay) {
    Object* goods = world.scene().CreateObject("goods");
    auto* food = goods->AddComponent<coletar>();
    auto* passenger = goods->AddComponent<Coletar_Passageiro>();
    auto* drop = goods->AddComponent<Finalizar>();
    Ref<Object>& popup = ui->msgUniversalUI.ObjetoMensagem;
    // A reference to the live text, so it shows each later message without being fetched again.
    const std::string& said = ui->msgUniversalUI.TextoMensagem->text;

    // Food and parcels: on foot only.
    food->OnTriggerEnter(Of(moto));
    EXPECT_EQ(said, "Desça do veiculo para realizar a coleta.");
    EXPECT_FALSE(Shown(hud().btn_Coletar));
    food->OnTriggerEnter(Of(stranger));
    EXPECT_FALSE(Shown(hud().btn_Coletar));
    food->OnTriggerEnter(Of(rider));
    EXPECT_TRUE(Shown(hud().btn_Coletar));
    // The motorcycle leaving must not take the button away while the rider still stands in the
    // volume.
    food->OnTriggerExit(Of(moto));
    EXPECT_TRUE(Shown(hud().btn_Coletar));
    food->OnTriggerExit(Of(rider));
    EXPECT_FALSE(Shown(hud().btn_Coletar));

    // Passengers: from the motorcycle; on foot a lasting request until he leaves.
    popup->SetActive(false);
    passenger->OnTriggerEnter(Of(rider));
    // The popup was switched off just above, so it is this volume that opened it, whatever the
    // food volume left behind.
    EXPECT_TRUE(Shown(popup));
    EXPECT_EQ(said, "Suba no veiculo para o embarque do passageiro.");
    EXPECT_FALSE(Shown(hud().btn_Coletar));
    passenger->OnTriggerExit(Of(rider));
    // No frame has run since the message opened, so it is the rider's leaving that closes it and
    // not a timer.
    EXPECT_FALSE(Shown(popup));
    passenger->OnTriggerEnter(Of(moto));
    EXPECT_TRUE(Shown(hud().btn_Coletar));
    passenger->OnTriggerExit(Of(moto));
    EXPECT_FALSE(Shown(hud().btn_Coletar));

    // The drop: either way.
    for (Object* who : {rider, moto}) {
        drop->OnTriggerEnter(Of(who));
        EXPECT_TRUE(Shown(hud().btn_Finalizar)) << who->name;
        drop->OnTriggerExit(Of(who));
        EXPECT_FALSE(Shown(hud().btn_Finalizar)) << who->name;
    }
    drop->OnTriggerEnter(Of(stranger));
    EXPECT_FALSE(Shown(hud().btn_Finalizar));
}

// After Coletar the passenger hangs under the pillion, so his volume travels with the motorcycle.
// Neither the collect button nor the request to mount may come up again during the ride.
TEST_F(JobTest, aPassengerAboardNoLongerAsksForAPickUp) {
    ASSERT_GT(jobs->getTrabalho(Trabalhos::IMototaxi), 0.0f);
    jobs->Coletar();
    // The volume is added after boarding and cannot have seen him get on, so it has to tell from
    // the present state that he is aboard.
    auto* passenger = d().passageiros[0].passageiro->AddComponent<Coletar_Passageiro>();
    passenger->OnTriggerEnter(Of(moto));
    EXPECT_FALSE(Shown(hud().btn_Coletar));
    passenger->OnTriggerEnter(Of(rider));
    EXPECT_FALSE(Shown(ui->msgUniversalUI.ObjetoMensagem));
}

// The same passenger serves both rounds, so the second one also shows that the first death left
// him fit for a new ride.
TEST_F(JobTest, aDeathOnARideLeavesNoPassengerOnThePillionNorAtThePickUp) {
    const Classes::Passageiro& p = d().passageiros[0];
    // Before boarding, and after.
    for (bool boarded : {false, true}) {
        ASSERT_GT(jobs->getTrabalho(Trabalhos::IMototaxi), 0.0f);
        // Read before Coletar moves him, and again in each round because the pick-up belongs to
        // the offer. After the death he has to hang under this point and no longer under the
        // pillion.
        Transform* pickup = d().pontoDeColeta.get();
        if (boarded) jobs->Coletar();
        jobs->Morte();
        EXPECT_FALSE(d().entregando) << boarded;
        EXPECT_FALSE(Shown(p.passageiro)) << boarded;
        EXPECT_TRUE(Shown(p.marker)) << boarded;
        EXPECT_FALSE(p.passageiro->GetComponent<Animator>()->GetBool("subir")) << boarded;
        EXPECT_EQ(p.passageiro->transform().parent(), pickup) << boarded;
        EXPECT_FALSE(Shown(d().local_Entrega)) << boarded;
    }
}
