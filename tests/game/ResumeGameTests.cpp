#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "../platform/TempDir.h"
#include "bike/BikeController.h"
#include "content/GameScene.h"
#include "content/scenes/StartScreens.h"
#include "economy/CoinSystem_Save.h"
#include "engine/loop/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/StoragePaths.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/EscolhaPersonagem.h"
#include "game/GameManager.h"
#include "game/Interface.h"
#include "rider/DriveVehicle.h"
#include "rider/PersonVitalidade.h"
#include "save/CloudSaveScript.h"
#include "save/CloudVariables.h"
#include "save/LocalSaveFile.h"
#include "save/SaveJson.h"

using namespace engine;
using namespace quirandel::content;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The game as a player starts it, in the shipped city, on data and settings folders of its own; a
// second launch on the same folders is the next time he plays.
class ResumeGameTest : public ::testing::Test {
protected:
    ResumeGameTest() {
        StoragePaths::SetDataDirOverride(dir / "data");
        StoragePaths::SetConfigDirOverride(dir / "config");
    }
    ~ResumeGameTest() override {
        StoragePaths::SetDataDirOverride({});
        StoragePaths::SetConfigDirOverride({});
    }
    std::unique_ptr<World> Launch() {
        auto w = std::make_unique<World>();
        RegisterScenes(*w, QUIRANDEL_CONTENT_DIR);
        RegisterStartScreens(*w, QUIRANDEL_CONTENT_DIR);
        w->BuildScene(kStartSceneName, [&](Scene& s) { BuildStartScene(s, QUIRANDEL_CONTENT_DIR, nullptr); });
        return w;
    }
    static bool RunTo(World& w, const std::string& name, int frames = 600) {
        for (int i = 0; i < frames && w.scenes.activeSceneName() != name; ++i) w.Frame(kFrame);
        w.Frame(kFrame);  // the scene's start steps
        return w.scenes.activeSceneName() == name;
    }
    // A first start up to the game with a new rider.
    std::unique_ptr<World> NewGame() {
        auto w = Launch();
        EXPECT_TRUE(RunTo(*w, kNewRiderSceneName));
        EscolhaPersonagem* screen = EscolhaPersonagem::Instance;
        screen->inputNomedoPersonagem->SetText("Ana");
        screen->btn->GetComponent<Button>()->Click();
        EXPECT_TRUE(RunTo(*w, kGameSceneName));
        return w;
    }
    static std::optional<Save::DadosSave> OnDisk() {
        auto read =
            Save::LocalSaveFile(Save::LocalSaveFile::PathFor(Save::CloudSaveScript::SAVE_NAME)).Peek();
        if (!read.hasText()) return std::nullopt;
        return Save::SaveJson::Read(read.json, nullptr);
    }

    // Where the city's root stands: world positions less this are the map's frame.
    static Vector3 MapAt() { return Interface::Instance->componentes.Mapa->position(); }

    // The record of the motorcycle in use.
    static Save::DadosMoto& Moto(Save::DadosSave& r) {
        return *Save::CloudVariables::MotoRecord(r, static_cast<Save::Motos>(r.dadosPlayer.IdDaMoto));
    }

    TempDir dir;
};

}  // namespace

TEST_F(ResumeGameTest, quittingAfterASaveWhileRidingResumesTheSameGameNextTime) {
    Save::DadosSave saved;
    {
        auto w = NewGame();
        BikeController* bike = BikeController::Instance;
        ASSERT_TRUE(bike && PersonVitalidade::Instance && CoinSystem_Save::Instance && GameManager::Instance);
        // The game starts with the rider on foot: he gets on first.
        ASSERT_TRUE(DriveVehicle::Instance);
        DriveVehicle::Instance->MountImmediately();
        ASSERT_TRUE(bike->naMoto);
        // In the map's frame: the floating origin moves the whole world under the camera.
        bike->transform().SetPositionAndRotation(MapAt() + Vector3{300, 5.2f, -560},
                                                 Quaternion::Euler(0, 30, 0));
        bike->gasolina = 9.5f;
        w->Frame(kFrame);
        PersonVitalidade& v = *PersonVitalidade::Instance;
        v.VidaAtual = 61.0f;
        v.EnergiaAtual = 42.5f;
        v.FomeAtual = 33.0f;
        v.SedeAtual = 12.0f;
        CoinSystem_Save::Instance->AdicionarVombroCoin(734.5f);
        for (int i = 0; i < 30; ++i) w->Frame(kFrame);  // the wallet's save, 0.3 s later
        saved = Save::CloudVariables::Instance->dadosSaves;
        // The money label shows the balance.
        ASSERT_FALSE(Interface::Instance->vombroCoinUI.VombroCoin_Text.empty());
        EXPECT_NE(Interface::Instance->vombroCoinUI.VombroCoin_Text[0]->text.find("234"), std::string::npos);
    }
    std::optional<Save::DadosSave> disk = OnDisk();
    ASSERT_TRUE(disk);
    EXPECT_FLOAT_EQ(disk->dadosPlayer.VombroCoin, 1234.5f);
    EXPECT_NEAR(disk->dadosPlayer.VidaPlayer, 61.0f, 0.01f);
    EXPECT_NEAR(disk->dadosPlayer.PlayerPosition.x, saved.dadosPlayer.PlayerPosition.x, 1e-3f);
    const Vector3 riderOnMap = disk->dadosPlayer.PlayerPosition - disk->dadosGame.MapaPosition;
    EXPECT_NEAR(riderOnMap.x, 301.0f, 0.2f) << "beside the motorcycle, whatever the shifts";

    auto w = Launch();
    ASSERT_TRUE(RunTo(*w, kGameSceneName));
    const Save::DadosPlayer& p = Save::CloudVariables::Instance->dadosSaves.dadosPlayer;
    EXPECT_EQ(p.NomeJogador, "Ana");
    EXPECT_FLOAT_EQ(p.VombroCoin, 1234.5f);
    const BikeController& bike = *BikeController::Instance;
    const Vector3 at = bike.transform().position() - MapAt();
    EXPECT_NEAR(at.x, 300.0f, 0.2f);
    EXPECT_NEAR(at.z, -560.0f, 0.2f);
    EXPECT_NEAR(bike.transform().eulerAngles().y, 30.0f, 1.0f);
    EXPECT_NEAR(bike.gasolina, Moto(*disk).gasolina, 1e-4f);
    EXPECT_LT(bike.gasolina, 9.51f);
    const Vector3 rider = Interface::Instance->componentes.player->position() - MapAt();
    EXPECT_NEAR(rider.x, riderOnMap.x, 0.05f) << "beside the motorcycle";
    EXPECT_NEAR(rider.z, riderOnMap.z, 0.05f);
    const PersonVitalidade& v = *PersonVitalidade::Instance;
    EXPECT_NEAR(v.VidaAtual, 61.0f, 0.01f);
    EXPECT_NEAR(v.EnergiaAtual, 42.5f, 0.2f);
    EXPECT_NEAR(v.FomeAtual, 33.0f, 0.05f);
    EXPECT_NEAR(v.SedeAtual, 12.0f, 0.05f);
}

// A game saving over and over is killed at a random moment, many times: the file always holds
// one whole save, the last one written or the one before, never a broken or a fresh record.
TEST_F(ResumeGameTest, aKillAtAnyMomentLeavesTheLastSavedGame) {
    { auto w = NewGame(); }
    std::mt19937 random(20261224);
    float lastSeen = -1.0f;
    for (int round = 0; round < 12; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            auto w = Launch();
            if (!RunTo(*w, kGameSceneName)) _exit(3);
            // Each save holds a balance one higher than the last, and the motorcycle stands at
            // x = that balance, so a record mixed from two saves shows.
            for (bool told = false;; told = true) {
                Save::DadosPlayer& p = Save::CloudVariables::Instance->dadosSaves.dadosPlayer;
                p.VombroCoin += 1.0f;
                BikeController::Instance->transform().SetPosition({p.VombroCoin, 5, -560});
                GameManager::Instance->Save();
                w->Frame(kFrame);
                if (told) continue;
                Save::CloudSaveScript::Instance->GameDataToString();  // the first one is on disk
                if (write(ready[1], "s", 1) != 1) _exit(4);
            }
        }
        close(ready[1]);
        char byte = 0;
        const bool saving = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        // Somewhere in the middle of the saves that follow.
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 400));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(saving && WIFSIGNALED(status)) << "the game stopped by itself with " << status;
        std::optional<Save::DadosSave> disk = OnDisk();
        ASSERT_TRUE(disk) << "round " << round << ": the file holds no whole save";
        const Save::DadosPlayer& p = disk->dadosPlayer;
        EXPECT_EQ(p.NomeJogador, "Ana");
        EXPECT_GE(p.VombroCoin, lastSeen) << "round " << round << ": an older game came back";
        // The record is one save, not a mix of two: the motorcycle stands where that save put it.
        EXPECT_NEAR(Moto(*disk).position.x, p.VombroCoin, 1e-3f) << "round " << round;
        lastSeen = p.VombroCoin;
    }
    EXPECT_GT(lastSeen, 500.0f) << "the games did save";
}

TEST_F(ResumeGameTest, aDeathInTheCityWakesTheRiderOnFootAtTheNearestRespawnPointAndBillsHim) {
    auto w = NewGame();
    Interface& ui = *Interface::Instance;
    ASSERT_FALSE(ui.componentes.pontosDoPlayerAposMorte.empty());
    ASSERT_TRUE(ui.componentes.pontoDoReboque);
    const Vector3 near = ui.componentes.pontosDoPlayerAposMorte.back()->position() + Vector3{3, 0, 3};
    BikeController::Instance->transform().SetPosition(near);
    ui.componentes.player->SetPosition(near);
    CoinSystem_Save::Instance->AdicionarVombroCoin(199500.0f);
    PersonVitalidade::Instance->VidaAtual = -1.0f;
    w->Frame(kFrame);
    EXPECT_TRUE(ui.componentes.mensagemMorte->activeSelf());
    for (int i = 0; i < 5 * 60 + 10; ++i) w->Frame(kFrame);
    EXPECT_FALSE(ui.componentes.mensagemMorte->activeSelf());
    EXPECT_FALSE(BikeController::Instance->naMoto);
    EXPECT_TRUE(ui.componentes.player->gameObject().activeInHierarchy());
    const Vector3 at = ui.componentes.player->position();
    const Vector3 point = ui.componentes.pontosDoPlayerAposMorte.back()->position();
    EXPECT_NEAR(at.x, point.x, 0.3f);
    EXPECT_NEAR(at.z, point.z, 0.3f);
    const Vector3 bike = BikeController::Instance->transform().position();
    EXPECT_NEAR(bike.x, ui.componentes.pontoDoReboque->position().x, 0.5f);
    EXPECT_NEAR(bike.z, ui.componentes.pontoDoReboque->position().z, 0.5f);
    EXPECT_FLOAT_EQ(CoinSystem_Save::Instance->GetVombroCoin(), 195000.0f);
    ASSERT_TRUE(ui.msgUniversalUI.TextoMensagem);
    EXPECT_EQ(ui.msgUniversalUI.TextoMensagem->text, "Voce teve um gasto de 5.000 Coin de custo hospitalar.");
    EXPECT_TRUE(ui.msgUniversalUI.ObjetoMensagem->activeSelf());
    EXPECT_NEAR(PersonVitalidade::Instance->VidaAtual, 100.0f, 1e-3f);
}
