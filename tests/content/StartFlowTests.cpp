/*
 * Plays the start of the game through whole frames and checks which scenes come up, what the
 * player record holds and what reaches the disk. Each launch builds its own world, and the tests
 * step it until a named scene is active, then work the screen through static instance pointers.
 * Storage is redirected to a directory owned by the fixture, so two launches in one test find the
 * same files. The first run's world is destroyed before its save is read back and the second run
 * begins.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../platform/TempDir.h"
#include "bike/BikeController.h"
#include "content/GameScene.h"
#include "content/scenes/StartScreens.h"
#include "engine/loop/World.h"
#include "engine/platform/SettingsService.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/StoragePaths.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/DATA.h"
#include "game/EscolhaPersonagem.h"
#include "game/GameManager.h"
#include "game/Interface.h"
#include "game/TelaDeMensagem.h"
#include "save/CloudSaveScript.h"
#include "save/CloudVariables.h"
#include "save/LocalSaveFile.h"
#include "save/SaveJson.h"

using namespace engine;
using namespace quirandel::content;

namespace {

// A game started as a player starts it, on data and settings directories of its own; a second
// start on the same directories is a later run of the game.
class StartFlowTest : public ::testing::Test {
protected:
    // Set before a test body can launch a world, so every launch in the test resolves these two
    // directories.
    StartFlowTest() {
        StoragePaths::SetDataDirOverride(dir / "data");
        StoragePaths::SetConfigDirOverride(dir / "config");
    }
    // The overrides are static and would otherwise outlast the test. The member `dir` is still
    // alive while this body runs.
    ~StartFlowTest() override {
        StoragePaths::SetDataDirOverride({});
        StoragePaths::SetConfigDirOverride({});
    }
    std::unique_ptr<World> Launch() {
        auto w = std::make_unique<World>();
        // Both registrations come before the start scene is built, so that the scenes it leads to
        // can be found by name.
        RegisterScenes(*w, QUIRANDEL_CONTENT_DIR);
        RegisterStartScreens(*w, QUIRANDEL_CONTENT_DIR);
        std::string errors;
        w->BuildScene(kStartSceneName, [&](Scene& s) { BuildStartScene(s, QUIRANDEL_CONTENT_DIR, &errors); });
        // A non-fatal check: the world is returned even when the content had errors, and the test
        // goes on to show what follows from them.
        EXPECT_EQ(errors, "");
        return w;
    }
    // Runs frames of 1/60 s until the scene is `name` (at most `frames`); every scene passed through
    // is kept in `seen`.
    bool RunTo(World& w, const std::string& name, int frames = 600) {
        // The scene is looked at before the frame runs, so a scene that is already active costs no
        // frame. The default of 600 frames is 10 s of game time.
        for (int i = 0; i < frames; ++i) {
            seen.insert(w.scenes.activeSceneName());
            if (w.scenes.activeSceneName() == name) return true;
            w.Frame(1.0f / 60.0f);
        }
        // The last frame of the loop has not been looked at yet. A scene reached by it counts as a
        // success but is not added to `seen`.
        return w.scenes.activeSceneName() == name;
    }
    // Reads the file through an object of its own rather than from a live record. Gives nullopt
    // when there is no text to read; otherwise the result is whatever the parser makes of it, with
    // its error text discarded.
    std::optional<Save::DadosSave> SavedOnDisk() {
        Save::LocalSaveFile file(Save::LocalSaveFile::PathFor(Save::CloudSaveScript::SAVE_NAME));
        auto read = file.Peek();
        if (!read.hasText()) return std::nullopt;
        return Save::SaveJson::Read(read.json, nullptr);
    }

    TempDir dir;
    // Grows across calls of RunTo; a test that tells two runs apart has to clear it between them.
    std::set<std::string> seen;
};

}  // namespace

TEST_F(StartFlowTest, aNewPlayerCreatesHisRiderAndALaterStartGoesStraightToTheGame) {
    {
        // The inner block ends the first run: the world dies at its closing brace, before the file
        // is read.
        auto w = Launch();
        ASSERT_TRUE(RunTo(*w, kNewRiderSceneName));
        EXPECT_EQ(w->System<engine::SettingsService>().store().GetInt("IsFirstTime"), 1);
        EscolhaPersonagem* screen = EscolhaPersonagem::Instance;
        ASSERT_NE(screen, nullptr);
        // A name of blanks only is refused with a message, and the button stays active for the
        // second try below.
        screen->inputNomedoPersonagem->SetText("   ");
        screen->btn->GetComponent<Button>()->Click();
        EXPECT_EQ(screen->txtMensagem->text, "Nome em branco.");
        EXPECT_TRUE(screen->btn->activeSelf());

        // The outer blanks are expected to be trimmed and the inner ones kept. The toggle chosen
        // here shows up later as character 1 and as the body named "Masculino".
        screen->inputNomedoPersonagem->SetText("  Zé da Moto ");
        screen->toggleMasculino->SetIsOn(true);
        screen->btn->GetComponent<Button>()->Click();
        EXPECT_EQ(screen->txtMensagem->text, "Aguarde...");
        ASSERT_TRUE(RunTo(*w, kGameSceneName));
        EXPECT_TRUE(seen.count(kLoadingSceneName));
        w->Frame(1.0f / 60.0f);  // the game scene's start steps
        const Save::DadosPlayer& p = Save::CloudVariables::Instance->dadosSaves.dadosPlayer;
        EXPECT_EQ(p.NomeJogador, "Zé da Moto");
        EXPECT_EQ(p.IdPersonagem, 1);
        EXPECT_EQ(w->System<engine::SettingsService>().store().GetInt("IsFirstTime"), 0);
        // The game scene has the body worn, the bike and the manager.
        ASSERT_NE(GameManager::Instance, nullptr);
        ASSERT_NE(Interface::Instance, nullptr);
        ASSERT_TRUE(Interface::Instance->componentes.malhaPersonagem);
        EXPECT_EQ(Interface::Instance->componentes.malhaPersonagem->gameObject().name, "Masculino");
        EXPECT_NE(BikeController::Instance, nullptr);
    }
    // The first run put the new-rider scene in the set, which would fail the check that the second
    // run skips it.
    seen.clear();
    auto saved = SavedOnDisk();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->dadosPlayer.NomeJogador, "Zé da Moto");
    EXPECT_EQ(saved->dadosPlayer.IdPersonagem, 1);

    auto w = Launch();
    ASSERT_TRUE(RunTo(*w, kGameSceneName));
    EXPECT_FALSE(seen.count(kNewRiderSceneName));
    EXPECT_TRUE(seen.count(kLoadingSceneName));
    EXPECT_EQ(Save::CloudVariables::Instance->dadosSaves.dadosPlayer.NomeJogador, "Zé da Moto");
}

TEST_F(StartFlowTest, theRegistryTheRecordAndTheDriverSurviveEverySceneChange) {
    auto w = Launch();
    DATA* data = DATA::Instance;
    // Taken before any frame has run, so these three must exist as soon as the start scene is
    // built.
    Save::CloudVariables* cv = Save::CloudVariables::Instance;
    Save::CloudSaveScript* driver = Save::CloudSaveScript::Instance;
    ASSERT_TRUE(data && cv && driver);
    EXPECT_EQ(data->personagems.size(), 2u);
    // The start screen stays up a moment with the save driver's status line.
    w->Frame(1.0f / 60.0f);
    ASSERT_NE(TelaDeMensagem::Instance, nullptr);
    EXPECT_EQ(TelaDeMensagem::Instance->txtMsg->text, "Piloto não Autenticado!");
    EXPECT_EQ(w->scenes.activeSceneName(), kStartSceneName);
    ASSERT_TRUE(RunTo(*w, kNewRiderSceneName));
    // Addresses are compared, not contents: an equal copy built by the new scene would not do.
    EXPECT_EQ(DATA::Instance, data);
    EXPECT_EQ(Save::CloudVariables::Instance, cv);
    EXPECT_EQ(Save::CloudSaveScript::Instance, driver);
    // Entering the start screen again keeps them, and offers the play button instead of a new start-up.
    w->scenes.LoadScene(kStartSceneName);
    // Two frames let the requested change take effect and the new scene start.
    w->Frame(1.0f / 60.0f);
    w->Frame(1.0f / 60.0f);
    EXPECT_EQ(DATA::Instance, data);
    EXPECT_EQ(Save::CloudVariables::Instance, cv);
    // Building the start scene a second time must not leave a second registry object beside the
    // kept one.
    EXPECT_EQ(w->scene().FindObjectsWithTag("DATA").size(), 1u);
    Object* play = w->scene().Find("btnJogar");
    ASSERT_NE(play, nullptr);
    play->GetComponent<Button>()->Click();
    // No rider was created in this run, so play leads to the new-rider screen and not to the game.
    EXPECT_TRUE(RunTo(*w, kNewRiderSceneName));
}

TEST_F(StartFlowTest, aMergedCloudRecordBringsItsGraphicsQuality) {
    auto w = Launch();
    w->Frame(1.0f / 60.0f);
    // The level is known to be 1 here, so the 2 at the end comes from the merge.
    EXPECT_EQ(w->System<QualitySettings>().level(), 1);
    Save::DadosSave cloud;
    cloud.dadosGame.Qualidade = 2;
    Save::CloudSaveScript::Instance->StringToGameData(Save::SaveJson::Write(cloud), std::string());
    EXPECT_EQ(Save::CloudVariables::Instance->dadosSaves.dadosGame.Qualidade, 2);
    // No frame runs after the merge, so the quality has to be applied within the call itself.
    EXPECT_EQ(w->System<QualitySettings>().level(), 2);
}
