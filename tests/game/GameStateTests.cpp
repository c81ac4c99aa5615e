/*
 * Plays saves and loads through the whole chain: the scene's state is gathered into the record,
 * written to a file in a temporary folder and applied to a scene built afresh from that file. Each
 * call of Build ends the running game and starts another on the record it is given, while the
 * folder and the settings live on in the fixture. So a test can change the game, save it, read the
 * file back with OnDisk, and start the next game to see what was restored.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "../platform/TempDir.h"
#include "bike/BikeController.h"
#include "bike/Modificacoes_Bike.h"
#include "economy/LojaDeRoupa.h"
#include "engine/loop/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"
#include "rider/PersonVitalidade.h"
#include "save/CloudSaveScript.h"
#include "save/CloudVariables.h"
#include "save/LocalSaveFile.h"
#include "save/SaveJson.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool Near(Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-3f; }
float Heading(const Transform& t) { return t.eulerAngles().y; }

// A game scene with what a save gathers and a load applies: the record and its driver writing a
// file of the test's own, the registry with the map, the rider, the tutorial, the saving notice and
// the sensitivity slider, a motorcycle with its parts, the vitals and the clothing catalogues.
// `managerFirst` chooses whether the game manager or the vitals are created (and start) first.
class GameStateTest : public ::testing::Test {
protected:
    // The first-time flag is cleared before the first game starts, as the tutorial would otherwise
    // show in tests that aren't about it. settings can use dir here because dir is declared before
    // it.
    explicit GameStateTest(bool managerFirst = true) : settings(dir / "settings.json") {
        settings.SetInt(Save::CloudSaveScript::kIsFirstTime, 0);
        Build(managerFirst, Save::DadosSave());
    }

    // A game started on a file that holds `record`.
    void Build(bool managerFirst, const Save::DadosSave& record) {
        // The old game goes first, so its components, BikeController::Instance among them, don't
        // overlap with the new game's. The file has to be written before the new scene runs,
        // because the game loads its record from there when it starts. The fixture's pointers into
        // the scene are all set anew below.
        world.reset();
        ASSERT_TRUE(Save::LocalSaveFile(SaveFile()).Write(Save::SaveJson::Write(record)));
        world = std::make_unique<World>();
        world->BuildScene("game", [&](Scene& s) {
            Object* sys = s.CreateObject("Sistemas");
            cv = sys->AddComponent<Save::CloudVariables>();
            driver = sys->AddComponent<Save::CloudSaveScript>();
            driver->settings = &settings;
            driver->saveFile = SaveFile();
            ui = sys->AddComponent<Interface>();
            sys->AddComponent<MensagemUniversal>();
            loja = sys->AddComponent<LojaDeRoupa>();
            // Only the first item of each catalogue starts as owned, so a flag that was saved or
            // loaded can be told from the catalogue's own.
            for (auto [nome, owned] : {std::pair{"Regata", true}, {"Polo", false}, {"Xadrez", false}}) {
                loja->camisas.emplace_back();
                loja->camisas.back().nome = nome;
                loja->camisas.back().comprado = owned;
            }
            for (auto [nome, owned] : {std::pair{"Aberto", true}, {"Fechado", false}}) {
                loja->capacetes.emplace_back();
                loja->capacetes.back().nome = nome;
                loja->capacetes.back().comprado = owned;
            }
            map = s.CreateObject("Mapa");
            ui->componentes.Mapa = Ref<Transform>(&map->transform());
            turntable = s.CreateObject("Giratoria");
            turntable->transform().SetPositionAndRotation({20, 0, 0}, Quaternion::Euler(0, 90, 0));
            rider = s.CreateObject("Player");
            ui->componentes.player = Ref<Transform>(&rider->transform());
            tutorial = s.CreateObject("Tutorial");
            tutorial->SetActive(false);
            ui->componentes.tutorialObjeto = Ref<Object>(tutorial);
            Text* notice = s.CreateObject("txtSave")->AddComponent<Text>();
            notice->SetEnabled(false);
            ui->componentes.txtSave = Ref<Text>(notice);
            slider = s.CreateObject("Sensibilidade")->AddComponent<Slider>();
            slider->SetMaxValue(10.0f);
            ui->qualidades.sliderSensibilidade = Ref<Slider>(slider);
            Object* moto = s.CreateObject("Moto");
            bike = moto->AddComponent<BikeController>();
            bike->Moto = Save::Motos::Pan160;
            moto->AddComponent<Modificacoes_Bike>();
            auto addManager = [&] {
                manager = s.CreateObject("GameManager")->AddComponent<GameManager>();
                manager->settings = &settings;
                manager->applySensitivity = [this](float v) { turnSpeed = v; };
            };
            if (managerFirst) addManager();
            vitals = sys->AddComponent<PersonVitalidade>();
            if (!managerFirst) addManager();
        });
        // A frame of no length starts the components, and with them the load, without letting time
        // change the vitals.
        world->Frame(0.0f);
    }

    std::filesystem::path SaveFile() const { return dir / "Quirandel.json"; }
    // Reads the file itself and not the record in memory, so a save that reached only the record
    // would be noticed. Gives nullopt when there is no text to read.
    std::optional<Save::DadosSave> OnDisk() const {
        auto read = Save::LocalSaveFile(SaveFile()).Peek();
        if (!read.hasText()) return std::nullopt;
        return Save::SaveJson::Read(read.json, nullptr);
    }
    // Refers to the running game's record. Build replaces cv, so a reference taken before a Build
    // must not be used after it.
    Save::DadosPlayer& player() { return cv->dadosSaves.dadosPlayer; }

    // Declared first and so destroyed last: the world and the settings, which use files in this
    // folder, are gone before it is.
    TempDir dir;
    SettingsStore settings;
    std::unique_ptr<World> world;
    Save::CloudVariables* cv = nullptr;
    Save::CloudSaveScript* driver = nullptr;
    Interface* ui = nullptr;
    LojaDeRoupa* loja = nullptr;
    Object *map = nullptr, *turntable = nullptr, *rider = nullptr, *tutorial = nullptr;
    Slider* slider = nullptr;
    BikeController* bike = nullptr;
    GameManager* manager = nullptr;
    PersonVitalidade* vitals = nullptr;
    float turnSpeed = 0.0f;
};

}  // namespace

TEST_F(GameStateTest, aSaveWhileRidingPutsTheRiderBesideTheMotorcycleAndTheNextGameWhereItLeft) {
    bike->naMoto = true;
    bike->gasolina = 7.25f;
    // The rider is saved one unit along x from the motorcycle, at 101 for its 100, and with its
    // heading of 90. The four vitals below all differ, so two swapped fields would show.
    bike->transform().SetPositionAndRotation({100, 2, 50}, Quaternion::Euler(0, 90, 0));
    map->transform().SetPosition({-30, 0, 12});
    vitals->VidaAtual = 61.0f;
    vitals->EnergiaAtual = 42.5f;
    vitals->FomeAtual = 33.0f;
    vitals->SedeAtual = 12.0f;
    player().VombroCoin = 1234.5f;
    slider->SetValue(6.5f);
    ASSERT_TRUE(manager->Save());
    EXPECT_TRUE(ui->componentes.txtSave->enabled()) << "the saving notice";

    std::optional<Save::DadosSave> disk = OnDisk();
    ASSERT_TRUE(disk);
    EXPECT_EQ(*disk, cv->dadosSaves) << "the file holds the record as gathered";
    const Save::DadosPlayer& p = disk->dadosPlayer;
    EXPECT_TRUE(Near(p.PlayerPosition, {101, 2, 50}));
    EXPECT_NEAR(p.PlayerRotation.eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(p.VidaPlayer, 61.0f);
    EXPECT_FLOAT_EQ(p.EnergiaPlayer, 42.5f);
    EXPECT_FLOAT_EQ(p.FomePlayer, 33.0f);
    EXPECT_FLOAT_EQ(p.SedePlayer, 12.0f);
    EXPECT_FLOAT_EQ(p.VombroCoin, 1234.5f);
    EXPECT_EQ(p.IdDaMoto, static_cast<int>(Save::Motos::Pan160));
    EXPECT_FLOAT_EQ(disk->dadosPan160.gasolina, 7.25f);
    EXPECT_FALSE(disk->dadosPan160.primeiraVezDaMoto);
    EXPECT_TRUE(Near(disk->dadosGame.MapaPosition, {-30, 0, 12}));
    EXPECT_FLOAT_EQ(disk->dadosGame.sensibilidade, 6.5f);
    EXPECT_FLOAT_EQ(turnSpeed, 6.5f);

    // The next game starts from the file.
    Build(true, *disk);
    EXPECT_TRUE(Near(rider->transform().position(), {101, 2, 50}));
    EXPECT_NEAR(Heading(rider->transform()), 90.0f, 1e-3f);
    EXPECT_TRUE(Near(map->transform().position(), {-30, 0, 12}));
    EXPECT_TRUE(Near(bike->transform().position(), {100, 2, 50}));
    EXPECT_FLOAT_EQ(bike->gasolina, 7.25f);
    EXPECT_FLOAT_EQ(vitals->EnergiaAtual, 42.5f);
    EXPECT_FLOAT_EQ(slider->value(), 6.5f);
    EXPECT_FLOAT_EQ(turnSpeed, 6.5f);
}

TEST_F(GameStateTest, aRiderOnTheStoresTurntableIsSavedWhereHeStandsInTheWorld) {
    // Turned by 90, the local {0, 0, 2} points along x, so the rider stands at {22, 0, 0}. His
    // heading is the turntable's 90 plus his own 45, which makes 135. The check that the world
    // place differs from the local one keeps the test from passing on a save that took the local
    // one.
    rider->transform().SetParent(&turntable->transform(), false);
    rider->transform().SetLocalPosition({0, 0, 2});
    rider->transform().SetLocalRotation(Quaternion::Euler(0, 45, 0));
    const Vector3 world = rider->transform().position();
    ASSERT_FALSE(Near(world, {0, 0, 2}));
    ASSERT_TRUE(manager->Save());
    EXPECT_TRUE(Near(player().PlayerPosition, world));
    EXPECT_NEAR(player().PlayerRotation.eulerAngles().y, 135.0f, 1e-3f);
    // Without a parent the world pose is the local one.
    rider->transform().SetParent(nullptr, true);
    rider->transform().SetPositionAndRotation({3, 1, 4}, Quaternion::Euler(0, 10, 0));
    ASSERT_TRUE(manager->Save());
    EXPECT_TRUE(Near(player().PlayerPosition, {3, 1, 4}));
}

TEST_F(GameStateTest, loadingStandsTheRiderAndTheMapUprightWithTheirSavedHeading) {
    struct Case {
        Quaternion saved;
        float heading;
    } cases[] = {
        {{0, 0, 0, 0}, 0.0f},  // an old or fresh record
        {Quaternion::Euler(0, 200, 0), 200.0f},
        {Quaternion::Euler(30, 70, -20), 70.0f},  // pitch and roll are dropped
        {{0, 0.5f, 0, 0.5f}, 90.0f},              // not of unit length
        {Quaternion::Euler(90, 40, 0), 40.0f},    // looking straight down
    };
    // {0, 0.5, 0, 0.5} is a turn of 90 once it is brought to unit length. Looking straight down,
    // the forward direction has no horizontal part, so the heading of 40 can't be read from that
    // direction alone.
    for (const Case& c : cases) {
        Quaternion up = GameManager::Upright(c.saved);
        EXPECT_NEAR(up.eulerAngles().x, 0.0f, 1e-3f);
        EXPECT_NEAR(up.eulerAngles().z, 0.0f, 1e-3f);
        // Folds the difference into the range from -180 to 180, so headings on either side of zero
        // count as close: 359.99 against 0 gives 899.99, then 179.99, then -0.01.
        EXPECT_NEAR(std::fmod(up.eulerAngles().y - c.heading + 360.0f + 180.0f, 360.0f) - 180.0f, 0.0f,
                    0.01f);
    }
    Save::DadosSave r;
    r.dadosPlayer.PlayerPosition = {7, 3, -9};
    r.dadosPlayer.PlayerRotation = Quaternion::Euler(25, 120, 10);
    r.dadosGame.MapaRotation = {0, 0, 0, 0};
    Build(true, r);
    EXPECT_TRUE(Near(rider->transform().position(), {7, 3, -9}));
    EXPECT_NEAR(Heading(rider->transform()), 120.0f, 1e-3f);
    EXPECT_NEAR(rider->transform().eulerAngles().x, 0.0f, 1e-3f);
    EXPECT_EQ(map->transform().rotation(), Quaternion::identity());
}

TEST_F(GameStateTest, ownedClothesAreRebuiltOnEverySaveAndLoadedAsFarAsTheCatalogueGoes) {
    loja->camisas[2].comprado = true;
    ASSERT_TRUE(manager->Save());
    // After this second save the list would hold six shirts if it were added to.
    ASSERT_TRUE(manager->Save());
    EXPECT_EQ(player().SaveCamisas, (std::vector<bool>{true, false, true})) << "rebuilt, not appended";
    EXPECT_EQ(player().SaveCapacetes, (std::vector<bool>{true, false}));
    EXPECT_TRUE(player().SaveShorts.empty());

    Save::DadosSave r;
    // The two flags past the catalogue's three shirts are ignored. The single helmet flag takes
    // away the first helmet, which the catalogue has as owned, and the second helmet keeps its
    // catalogue value.
    r.dadosPlayer.SaveCamisas = {false, true, true, true, true};  // longer than the catalogue
    r.dadosPlayer.SaveCapacetes = {false};                        // shorter
    Build(true, r);
    EXPECT_FALSE(loja->camisas[0].comprado);
    EXPECT_TRUE(loja->camisas[1].comprado);
    EXPECT_TRUE(loja->camisas[2].comprado);
    EXPECT_FALSE(loja->capacetes[0].comprado);
    EXPECT_FALSE(loja->capacetes[1].comprado) << "as the catalogue has it";
}

TEST_F(GameStateTest, theTutorialShowsOnceOnTheFirstGame) {
    EXPECT_FALSE(tutorial->activeSelf());
    // The settings outlive each Build, so the 0 written by the game that showed the tutorial is
    // what the next game reads.
    settings.SetInt(Save::CloudSaveScript::kIsFirstTime, 1);
    Build(true, Save::DadosSave());
    EXPECT_TRUE(tutorial->activeSelf());
    EXPECT_EQ(settings.GetInt(Save::CloudSaveScript::kIsFirstTime), 0);
    Build(true, Save::DadosSave());
    EXPECT_FALSE(tutorial->activeSelf());
}

TEST_F(GameStateTest, aSaveWithoutAMotorcycleInPlayKeepsTheRidersOwnPlace) {
    bike->naMoto = true;
    player().IdDaMoto = 3;
    world->Destroy(&bike->gameObject());
    // The motorcycle goes at the end of this frame. Until then a save could still find it through
    // Instance, with a rider on it.
    world->Frame(kFrame);
    ASSERT_EQ(BikeController::Instance, nullptr);
    rider->transform().SetPosition({5, 0, 6});
    ASSERT_TRUE(manager->Save());
    EXPECT_TRUE(Near(player().PlayerPosition, {5, 0, 6}));
    EXPECT_EQ(player().IdDaMoto, 3);
}

TEST_F(GameStateTest, aSaveThatCannotReachTheDiskSaysSoAndKeepsTheLastGoodFile) {
    rider->transform().SetPosition({1, 0, 1});
    ASSERT_TRUE(manager->Save());
    const std::string before = ReadAll(SaveFile());
    // A plain file now stands where the path needs a folder, so the write fails. SaveFile() still
    // names the earlier file, since only the driver's path is changed.
    WriteAll(dir / "arquivo", "not a folder");
    driver->saveFile = dir / "arquivo" / "Quirandel.json";
    rider->transform().SetPosition({2, 0, 2});
    EXPECT_FALSE(manager->Save());
    EXPECT_TRUE(Near(player().PlayerPosition, {2, 0, 2})) << "the record keeps the state";
    EXPECT_EQ(ReadAll(SaveFile()), before);
}

namespace {

class SavedVitalsOrderTest : public GameStateTest, public ::testing::WithParamInterface<bool> {
protected:
    SavedVitalsOrderTest() : GameStateTest(GetParam()) {}
};

}  // namespace

// The vitals set themselves to full when they start, so loaded values must hold even if the
// manager started before them.
TEST_P(SavedVitalsOrderTest, theSavedVitalsWinOverTheFullOnesWhicheverStartsFirst) {
    Save::DadosSave r;
    r.dadosPlayer.VidaPlayer = 40.0f;
    r.dadosPlayer.EnergiaPlayer = 30.0f;
    r.dadosPlayer.FomePlayer = 20.0f;
    r.dadosPlayer.SedePlayer = 10.0f;
    Build(GetParam(), r);
    EXPECT_FLOAT_EQ(vitals->VidaAtual, 40.0f);
    EXPECT_FLOAT_EQ(vitals->EnergiaAtual, 30.0f);
    EXPECT_FLOAT_EQ(vitals->FomeAtual, 20.0f);
    EXPECT_FLOAT_EQ(vitals->SedeAtual, 10.0f);
}

// Runs the test for both orders and names each run after the component created first.
INSTANTIATE_TEST_SUITE_P(StartOrders, SavedVitalsOrderTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "managerFirst" : "vitalsFirst";
                         });
