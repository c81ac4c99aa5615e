#include <gtest/gtest.h>

#include <optional>

#include "../platform/TempDir.h"
#include "app/Cli.h"
#include "app/GameSession.h"
#include "bike/BikeController.h"
#include "economy/PostodeGasolina.h"
#include "engine/platform/StoragePaths.h"
#include "engine/scene/Transform.h"
#include "rider/PersonVitalidade.h"
#include "save/CloudSaveScript.h"
#include "save/CloudVariables.h"
#include "save/LocalSaveFile.h"
#include "save/SaveJson.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A session on data and settings folders of its own, as the window runs it.
class QuitSaveTest : public ::testing::Test {
protected:
    QuitSaveTest() {
        opts.dataDir = (dir / "data").string();
        opts.configDir = (dir / "config").string();
    }
    ~QuitSaveTest() override {
        engine::StoragePaths::SetDataDirOverride({});
        engine::StoragePaths::SetConfigDirOverride({});
    }
    // The save file as it stands on disk now, without waiting for anything.
    static std::optional<Save::DadosSave> OnDisk() {
        auto read =
            Save::LocalSaveFile(Save::LocalSaveFile::PathFor(Save::CloudSaveScript::SAVE_NAME)).Peek();
        if (!read.hasText()) return std::nullopt;
        return Save::SaveJson::Read(read.json, nullptr);
    }

    TempDir dir;
    quirandel::app::Options opts;
};

}  // namespace

// What changed since the last save (vitals, the record's money, the motorcycle's fuel) is in the
// file the moment the quit's save returns, while the world still stands.
TEST_F(QuitSaveTest, quittingTheGameSavesWhatChangedAndWaitsForTheFile) {
    quirandel::app::GameSession session(opts);
    session.Start(quirandel::app::GameSession::kStartInGame);
    for (int i = 0; i < 30; ++i) session.world.Frame(kFrame);
    ASSERT_TRUE(PersonVitalidade::Instance && BikeController::Instance && Save::CloudVariables::Instance);
    PersonVitalidade::Instance->VidaAtual = 37.0f;
    PersonVitalidade::Instance->SedeAtual = 8.0f;
    BikeController::Instance->gasolina = 1.25f;
    // Straight into the record: no delayed save of the wallet stands in for the quit's.
    Save::CloudVariables::Instance->dadosSaves.dadosPlayer.VombroCoin = 4321.0f;
    session.world.Frame(kFrame);

    ASSERT_TRUE(session.SaveOnQuit());
    std::optional<Save::DadosSave> disk = OnDisk();
    ASSERT_TRUE(disk);
    EXPECT_FLOAT_EQ(disk->dadosPlayer.VombroCoin, 4321.0f);
    EXPECT_NEAR(disk->dadosPlayer.VidaPlayer, 37.0f, 0.01f);
    EXPECT_NEAR(disk->dadosPlayer.SedePlayer, 8.0f, 0.05f);
    const Save::DadosMoto* moto =
        Save::CloudVariables::MotoRecord(*disk, static_cast<Save::Motos>(disk->dadosPlayer.IdDaMoto));
    ASSERT_TRUE(moto);
    EXPECT_NEAR(moto->gasolina, 1.25f, 0.01f);
}

// Quitting while the pump runs: the fuel that went in is paid for in the same save, so a restart
// finds neither free fuel nor money taken for fuel that never arrived.
TEST_F(QuitSaveTest, quittingMidPumpSavesTheFuelWithItsPrice) {
    quirandel::app::GameSession session(opts);
    session.Start(quirandel::app::GameSession::kStartInGame);
    for (int i = 0; i < 30; ++i) session.world.Frame(kFrame);
    PostodeGasolina* pump = PostodeGasolina::Instance;
    ASSERT_TRUE(pump && BikeController::Instance && Save::CloudVariables::Instance);
    BikeController::Instance->gasolina = 2.0f;
    Save::CloudVariables::Instance->dadosSaves.dadosPlayer.VombroCoin = 100.0f;
    pump->Limpar();
    for (int d : {3, 0}) pump->InputNumber(d);
    pump->Bomba();
    for (int i = 0; i < 20; ++i) session.world.Frame(kFrame);
    ASSERT_TRUE(pump->abastecer);
    const float litres = BikeController::Instance->gasolina - 2.0f;
    ASSERT_GT(litres, 0.1f);

    ASSERT_TRUE(session.SaveOnQuit());
    std::optional<Save::DadosSave> disk = OnDisk();
    ASSERT_TRUE(disk);
    const Save::DadosMoto* moto =
        Save::CloudVariables::MotoRecord(*disk, static_cast<Save::Motos>(disk->dadosPlayer.IdDaMoto));
    ASSERT_TRUE(moto);
    EXPECT_NEAR(moto->gasolina, 2.0f + litres, 0.01f);
    EXPECT_NEAR(disk->dadosPlayer.VombroCoin, 100.0f - litres * pump->precoPorLitro, 0.01f);
}

// Closing the window on the start screen has no game to save and leaves the player's file alone.
TEST_F(QuitSaveTest, quittingBeforeTheGameSceneSavesNothing) {
    quirandel::app::GameSession session(opts);
    session.LoadStartScreen(false);
    session.world.Frame(kFrame);
    EXPECT_FALSE(session.SaveOnQuit());
    EXPECT_FALSE(OnDisk()) << "no record was written";
}
