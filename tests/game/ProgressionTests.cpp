/*
 * Checks how a rider's record changes: experience and levels, the choice of body, the quality
 * setting, the choice of the first scene and the creation of a new rider. ProgressionTest puts
 * CloudVariables, which holds the record, and DATA, which changes it, on one object, and the tests
 * set the record through player(), call DATA and read the record back. NewRiderTest adds the name
 * and body screen on top, whose confirmation ends in the same record, in the settings and, with a
 * save driver present, in the save file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/TempDir.h"
#include "engine/loop/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/DATA.h"
#include "game/EscolhaPersonagem.h"
#include "save/CloudSaveScript.h"
#include "save/CloudVariables.h"

using namespace engine;

namespace {

// A start-like scene holding the record holder and the registry, with a settings file of its own
// and the two scenes the registry may choose registered as empty ones.
class ProgressionTest : public ::testing::Test {
protected:
    ProgressionTest() : settings(dir / "settings.json") {
        world.scenes.Register("Escolha_Personagem", [](Scene&) {});
        world.scenes.Register("CarregamentoGame", [](Scene&) {});
        world.BuildScene("start", [this](Scene& s) {
            Object* o = s.CreateObject("DATA");
            o->tag = DATA::kTag;
            cv = o->AddComponent<Save::CloudVariables>();
            data = o->AddComponent<DATA>();
            // The settings and the level callback are in place before the first frame, so the
            // registry's first update already works on this test's own file.
            data->settings = &settings;
            data->postarNivel = [this](int n) { posted.push_back(n); };
        });
        world.Frame(0.0f);
    }
    // Returns a reference into the live record, so tests can write through it as well as read.
    Save::DadosPlayer& player() { return cv->dadosSaves.dadosPlayer; }

    // dir must stay declared before settings, whose path is built from it, because members are
    // initialised in declaration order. They are destroyed in reverse, so the world goes before
    // the settings its components point to, and the folder goes last.
    TempDir dir;
    SettingsStore settings;
    World world;
    Save::CloudVariables* cv = nullptr;
    DATA* data = nullptr;
    std::vector<int> posted;
};

// The first line is the record before the call and the amount added, the second the record
// expected after it.
struct ExpCase {
    int nivel, exp, necessario, add;
    int wantNivel, wantExp, wantNecessario;
};

}  // namespace

// A call adds the amount, and if the sum reaches the stored requirement it takes that off and
// raises the level once. With 20 of 25 and 10 added, 30 - 25 leaves 5 at level 2. The requirement
// then follows from the level reached: 25, 40 and 55 for levels 1, 2 and 3.
TEST_F(ProgressionTest, setExpGainsAtMostOneLevelAndRecomputesTheRequirementInBothBranches) {
    const ExpCase cases[] = {
        {1, 20, 25, 10, 2, 5, 40},   // over the line: the remainder carries
        {1, 20, 25, 5, 2, 0, 40},    // exactly the missing amount
        {1, 0, 25, 100, 2, 75, 40},  // one level only; the surplus waits
        {2, 75, 40, 0, 3, 35, 55},   // ... and the next call, even adding nothing, levels up
        {1, 3, 7, 2, 1, 5, 25},      // below the line: requirement recomputed all the same
        {3, 2, 55, -5, 3, -3, 55},   // a penalty may go below zero and never lowers the level
    };
    for (const ExpCase& c : cases) {
        player().Nivel = c.nivel;
        player().Exp = c.exp;
        player().ExpNECESSARIO = c.necessario;
        posted.clear();
        data->setExp(c.add);
        SCOPED_TRACE(std::to_string(c.nivel) + "/" + std::to_string(c.exp) + "+" + std::to_string(c.add));
        EXPECT_EQ(player().Nivel, c.wantNivel);
        EXPECT_EQ(player().Exp, c.wantExp);
        EXPECT_EQ(player().ExpNECESSARIO, c.wantNecessario);
        // The callback must receive the new level exactly once on a gain, and must not be called
        // at all otherwise.
        EXPECT_EQ(posted, c.wantNivel > c.nivel ? std::vector<int>{c.wantNivel} : std::vector<int>{});
    }
}

// The sum, 4,000,000,000, does not fit in a 32-bit int, though the remainder after the
// requirement, 1,900,000,000, does. A wrapped sum would be negative and miss the level.
TEST_F(ProgressionTest, setExpDoesNotOverflowOnHugeAmounts) {
    player().Exp = 2000000000;
    player().ExpNECESSARIO = 2100000000;
    data->setExp(2000000000);
    EXPECT_EQ(player().Nivel, 2);
    EXPECT_GE(player().Exp, 0);
}

// Body 5 is worn without touching the default, while body 0 becomes both. Going the other way,
// setIdDefault also changes the body worn.
TEST_F(ProgressionTest, onlyTheBaseBodiesBecomeTheDefault) {
    player().IdPersonagem = 1;
    player().IdDefault = 1;
    data->setPersonagemId(5);
    EXPECT_EQ(player().IdPersonagem, 5);
    EXPECT_EQ(player().IdDefault, 1);
    data->setPersonagemId(0);
    EXPECT_EQ(player().IdPersonagem, 0);
    EXPECT_EQ(player().IdDefault, 0);
    data->setIdDefault(1);
    EXPECT_EQ(player().IdPersonagem, 1);
}

TEST_F(ProgressionTest, anUnknownBodyFallsBackToTheDefaultThenToBodyZero) {
    data->personagems = {Personagem{0, {}, {}, "F"}, Personagem{1, {}, {}, "M"}, Personagem{7, {}, {}, "M"}};
    player().IdDefault = 1;
    EXPECT_EQ(data->IdDoCorpo(7), 7);
    EXPECT_EQ(data->IdDoCorpo(42), 1);
    // Neither 42 nor the default 9 is in the list now, which leaves body 0 as the last resort.
    player().IdDefault = 9;
    EXPECT_EQ(data->IdDoCorpo(42), 0);
    data->personagems.clear();
    EXPECT_EQ(data->Corpo(0), nullptr);
}

TEST_F(ProgressionTest, capsTheFrameRateAndAppliesTheQualityAgainOnceTheRecordIsLoaded) {
    auto& q = world.System<QualitySettings>();
    EXPECT_EQ(q.targetFrameRate(), 60);
    EXPECT_EQ(q.level(), 1);  // the empty record's
    // Changing the record does not reach the quality system by itself; VerificarQualCenaCarregar
    // applies it again.
    cv->dadosSaves.dadosGame.Qualidade = 0;
    settings.SetInt("IsFirstTime", 0);
    data->VerificarQualCenaCarregar();
    EXPECT_EQ(q.level(), 0);
}

TEST_F(ProgressionTest, theNextSceneDependsOnIsFirstTime) {
    // The registry outlives the first scene change, since the second pass calls it again from the
    // scene that the first one opened.
    for (int first : {1, 0}) {
        settings.SetInt("IsFirstTime", first);
        data->VerificarQualCenaCarregar();
        world.Frame(0.02f);
        world.Frame(0.02f);
        EXPECT_EQ(world.scenes.activeSceneName(), first == 1 ? "Escolha_Personagem" : "CarregamentoGame");
    }
}

TEST_F(ProgressionTest, aSecondRegistryNeverReplacesTheFirst) {
    // Registering "start" with a DATA of its own makes a return to that scene bring in a second
    // registry beside the surviving one.
    world.scenes.Register("start", [](Scene& s) {
        Object* o = s.CreateObject("DATA");
        o->tag = DATA::kTag;
        o->AddComponent<DATA>();
    });
    world.scenes.LoadScene("start");
    world.Frame(0.02f);
    EXPECT_EQ(DATA::Instance, data);
    world.Frame(0.02f);
    EXPECT_EQ(DATA::Instance, data);
    EXPECT_FALSE(data->destroyed());
    // Searching by tag shows that the newcomer's whole object is gone and not just its component.
    EXPECT_EQ(world.scene().FindObjectsWithTag(DATA::kTag).size(), 1u);
}

namespace {

// The new-rider screen on top of the registry.
class NewRiderTest : public ProgressionTest {
protected:
    NewRiderTest() {
        Object* o = world.CreateObject("EscolhaPersonagem");
        screen = o->AddComponent<EscolhaPersonagem>();
        screen->settings = &settings;
        name = world.CreateObject("inputNomedoPersonagem")->AddComponent<InputField>();
        male = world.CreateObject("toggleMasculino")->AddComponent<Toggle>();
        female = world.CreateObject("toggleFeminino")->AddComponent<Toggle>();
        message = world.CreateObject("txtMensagem")->AddComponent<Text>();
        btn = world.CreateObject("btn");
        screen->inputNomedoPersonagem = Ref<InputField>(name);
        screen->toggleMasculino = Ref<Toggle>(male);
        screen->toggleFeminino = Ref<Toggle>(female);
        screen->txtMensagem = Ref<Text>(message);
        screen->btn = Ref<Object>(btn);
        // Starts as a first run, so a confirmation shows as a change from 1 to 0 and a refusal as
        // a value left at 1.
        settings.SetInt("IsFirstTime", 1);
        world.Frame(0.0f);
    }
    EscolhaPersonagem* screen = nullptr;
    InputField* name = nullptr;
    Toggle* male = nullptr;
    Toggle* female = nullptr;
    Text* message = nullptr;
    Object* btn = nullptr;
};

}  // namespace

TEST_F(NewRiderTest, aBlankNameIsRefusedAndTheButtonStays) {
    for (const char* blank : {"", "   ", " \t "}) {
        name->SetText(blank);
        // The button is switched off first, so finding it active afterwards proves that the
        // refusal switched it back on.
        btn->SetActive(false);
        screen->setPrimeiraVez(0);
        EXPECT_EQ(message->text, "Nome em branco.");
        EXPECT_TRUE(btn->activeSelf());
        EXPECT_EQ(settings.GetInt("IsFirstTime"), 1);
    }
}

// Only the outer spaces are trimmed; the inner space and the typed markup stay part of the name.
// Bodies 1 and 0 are both base bodies, so the default follows the choice.
TEST_F(NewRiderTest, confirmingStoresTheTrimmedNameAndBodyAndLeavesForTheLoadingScreen) {
    struct Case {
        bool maleOn;
        int body;
    } cases[] = {{true, 1}, {false, 0}};
    for (const Case& c : cases) {
        // Reset on each pass, or the 0 left by the previous confirmation would satisfy the check
        // below.
        settings.SetInt("IsFirstTime", 1);
        name->SetText("  <b>Zé</b> Piloto ");
        male->SetIsOn(c.maleOn);
        female->SetIsOn(!c.maleOn);
        screen->setPrimeiraVez(0);
        EXPECT_EQ(message->text, "Aguarde...");
        EXPECT_FALSE(message->richText);
        EXPECT_FALSE(btn->activeSelf());
        EXPECT_EQ(player().NomeJogador, "<b>Zé</b> Piloto");
        EXPECT_EQ(player().IdPersonagem, c.body);
        EXPECT_EQ(player().IdDefault, c.body);
        EXPECT_EQ(settings.GetInt("IsFirstTime"), 0);
    }
    // No frame ran inside the loop, so the screen was still there for the second confirmation; the
    // scene change happens only in these frames.
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_EQ(world.scenes.activeSceneName(), "CarregamentoGame");
}

TEST_F(NewRiderTest, confirmingWritesTheNewRiderToTheSaveFile) {
    Object* o = world.CreateObject("CloudSaveScript");
    auto* driver = o->AddComponent<Save::CloudSaveScript>();
    driver->settings = &settings;
    driver->saveFile = dir / "Quirandel.json";
    // An empty function here means that the driver's request for the next scene changes nothing
    // and the new-rider screen stays.
    driver->requestNextScene = [] {};
    world.Frame(0.0f);
    name->SetText("Ana");
    screen->setPrimeiraVez(0);
    // Wiping the record in memory means that the name can only come back from the file. No frame
    // runs between confirming and loading, so the save must not wait for one.
    Save::CloudVariables::Instance->dadosSaves = {};
    driver->LoadLocal();
    EXPECT_EQ(player().NomeJogador, "Ana");
}
