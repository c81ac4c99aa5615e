/*
 * Checks how the local save and the cloud copy are merged when the cloud answers late, and how two
 * conflicting cloud versions are resolved. A Device signs in to a ScriptedCloud, which stores the
 * callbacks of Open and Read, and a test fires them once it has brought the world to the state it
 * wants. The outcome is read from the record in play, the local file and the committed bytes.
 * Start() has to run before Arrive(), since it leads the driver to call Open.
 */
#include <gtest/gtest.h>

#include "game/GameManager.h"
#include "game/LOAD.h"
#include "tests/cloud/CloudDevice.h"
#include "tests/platform/TempDir.h"

using cloudtest::Device;
using cloudtest::Record;
using namespace Save;

namespace {

// A signed-in cloud whose opens and reads complete only when the test says so.
struct ScriptedCloud : CloudSaveBackend {
    // The callback of the request now waiting, or empty when there is none. A second request would
    // replace the first, so a test answers one at a time.
    std::function<void(CloudStatus, const SavedGame&)> open;
    std::function<void(CloudStatus, const std::string&)> read;
    std::vector<std::string> commits;
    void Authenticate(std::function<void(bool)> done) override { done(true); }
    bool IsAuthenticated() const override { return true; }
    void Open(const std::string& name, ConflictStep,
              std::function<void(CloudStatus, const SavedGame&)> done) override {
        open = std::move(done);
    }
    void Read(const SavedGame&, std::function<void(CloudStatus, const std::string&)> done) override {
        read = std::move(done);
    }
    // Records the bytes and drops the callback, so an upload never completes in these tests.
    void Commit(const SavedGame&, const std::string& bytes,
                std::function<void(CloudStatus, const SavedGame&)>) override {
        commits.push_back(bytes);
    }
    void ReportScore(int64_t score, const std::string& board, std::function<void(bool)>) override {
        posted.emplace_back(board, score);
    }
    void LoadScores(const std::string&, std::function<void(const LeaderboardPage&)>) override {}
    std::string Describe() const override { return "scripted"; }
    std::vector<std::pair<std::string, int64_t>> posted;

    // The cloud copy arrives: the open and the read both succeed.
    void Arrive(const std::string& cloudText) {
        // The slot is emptied before the callback runs, because the callback may start a new
        // request that fills it again. The call to o has to lead to Read, or the next exchange
        // yields an empty function and calling it throws.
        auto o = std::exchange(open, nullptr);
        o(CloudStatus::Success, SavedGame{"Quirandel", 1, "pc-b"});
        auto r = std::exchange(read, nullptr);
        r(CloudStatus::Success, cloudText);
    }
};

class LateCloudTest : public ::testing::Test {
protected:
    LateCloudTest() {
        // The device takes ownership, so cloud is a plain pointer that is valid only as long as
        // that device.
        auto owned = std::make_unique<ScriptedCloud>();
        cloud = owned.get();
        device = std::make_unique<Device>(dir.path, std::move(owned));
    }
    // The game scene is up and has put the record in play; the start screen is gone.
    void EnterGameScene() {
        device->world().Destroy(&device->tela->gameObject());
        engine::Object* o = device->world().CreateObject("GameManager");
        o->AddComponent<GameManager>();
        device->world().Frame(0.02f);
    }

    TempDir dir;
    ScriptedCloud* cloud = nullptr;
    std::unique_ptr<Device> device;
};

}  // namespace

TEST_F(LateCloudTest, aWinningCloudCopyArrivingInTheGameIsKeptForTheNextStartNotApplied) {
    device->PlayedBefore(Record(2, 1, 0));
    device->Start();
    EXPECT_TRUE(device->driver->cloudStepPending());
    EnterGameScene();
    device->holder->dadosSaves.dadosPlayer.Nivel = 3;  // played on meanwhile

    // Day 4 beats the local day 1, so the cloud copy wins, but the game is already running and
    // level 3 has to stay in play.
    cloud->Arrive(SaveJson::Write(Record(7, 4, 0)));
    EXPECT_EQ(device->holder->dadosSaves.dadosPlayer.Nivel, 3);
    EXPECT_FALSE(device->driver->isCloudDataLoaded);
    EXPECT_FALSE(device->driver->cloudStepPending());
    device->holder->Save();
    EXPECT_FALSE(cloud->open);  // saves stay local, the cloud copy stays for the next start
    EXPECT_EQ(SaveJson::Read(device->LocalJson())->dadosPlayer.Nivel, 3);
}

TEST_F(LateCloudTest, anOlderCloudCopyArrivingInTheGameGetsTheRecordInPlay) {
    device->PlayedBefore(Record(2, 5, 0));
    device->Start();
    EnterGameScene();
    device->holder->dadosSaves.dadosPlayer.Nivel = 3;

    // The clock decides and not the level: the local day 5 beats the cloud's day 4 although the
    // cloud copy has level 7. The upload carries level 3 as played, not the 2 that was loaded.
    cloud->Arrive(SaveJson::Write(Record(7, 4, 0)));
    EXPECT_EQ(device->holder->dadosSaves.dadosPlayer.Nivel, 3);
    EXPECT_TRUE(device->driver->isCloudDataLoaded);
    ASSERT_TRUE(cloud->open);  // the upload of the record in play is on its way
    auto o = std::exchange(cloud->open, nullptr);
    o(CloudStatus::Success, SavedGame{"Quirandel", 1, "pc-b"});
    ASSERT_EQ(cloud->commits.size(), 1u);
    EXPECT_EQ(SaveJson::Read(cloud->commits[0])->dadosPlayer.Nivel, 3);
    EXPECT_EQ(cloud->commits[0], device->LocalJson());
}

TEST_F(LateCloudTest, aLoadThatFailsInTheGameDoesNotReadTheLocalFileBack) {
    device->PlayedBefore(Record(2, 1, 0));
    device->Start();
    EnterGameScene();
    device->holder->dadosSaves.dadosPlayer.Nivel = 6;
    // Only the open is answered, with a failure. Level 6 was set in memory alone while the file
    // was written with 2, so reading the file back would lose progress.
    auto o = std::exchange(cloud->open, nullptr);
    o(CloudStatus::Failure, SavedGame{"Quirandel", 0, {}});
    EXPECT_EQ(device->holder->dadosSaves.dadosPlayer.Nivel, 6);
    EXPECT_FALSE(device->driver->isCloudDataLoaded);
}

TEST_F(LateCloudTest, theMergeRunsWhenTheStartScreenIsGone) {
    device->PlayedBefore(Record(2, 1, 0));
    device->Start();
    // No GameManager is made here, unlike in EnterGameScene: the game has not begun, so the
    // winning copy is applied at once.
    device->world().Destroy(&device->tela->gameObject());
    device->world().Frame(0.02f);
    ASSERT_EQ(TelaDeMensagem::Instance, nullptr);
    cloud->Arrive(SaveJson::Write(Record(7, 4, 0)));
    EXPECT_EQ(device->holder->dadosSaves.dadosPlayer.Nivel, 7);
    EXPECT_TRUE(device->driver->isCloudDataLoaded);
}

TEST(ConflictRuleTest, theLaterClockWinsATieKeepsTheOriginalAndAnUnreadableVersionLoses) {
    TempDir dir;
    Device device(dir.path, nullptr);
    // Both are on day 2, at minutes 10 and 11, so the minutes have to settle what the days leave
    // tied.
    const std::string early = SaveJson::Write(Record(1, 2, 10)), late = SaveJson::Write(Record(1, 2, 11));
    const std::string broken = "{\"dadosGame\":";
    struct Case {
        const char* name;
        std::optional<std::string> original, unmerged;
        bool chooseOriginal;
    };
    const Case cases[] = {
        {"equalClocks", early, early, true},
        {"unmergedOneMinuteLater", early, late, false},
        {"originalLater", late, early, true},
        {"originalEmpty", std::string(), late, false},
        {"originalAbsent", std::nullopt, early, false},
        {"unmergedEmpty", late, std::string(), true},
        {"originalUnreadable", broken, early, false},
        {"unmergedUnreadable", early, broken, true},
        {"neitherReadable", broken, broken, true},
    };
    // The version numbers tell the test which one was chosen. They don't decide the choice:
    // unmergedOneMinuteLater expects 3 over 4.
    const SavedGame original{"Quirandel", 4, "pc-a"}, unmerged{"Quirandel", 3, "pc-b"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<SavedGame> chosen;
        ConflictResolver resolver{[&](const SavedGame& g) { chosen = g; }};
        device.driver->ResolveConflict(resolver, original, c.original, unmerged, c.unmerged);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->version, c.chooseOriginal ? 4 : 3);
    }
}

TEST_F(LateCloudTest, theLoadingScreenWaitsForTheCloudStepAFewSecondsAtMost) {
    for (bool arrives : {true, false}) {
        SCOPED_TRACE(arrives ? "the cloud copy arrives" : "the cloud copy never arrives");
        // The old device has to go before the next is built, because the save driver is a single
        // instance. Assigning the new one directly would have both alive for a moment.
        device = nullptr;
        auto owned = std::make_unique<ScriptedCloud>();
        cloud = owned.get();
        device = std::make_unique<Device>(dir.path, std::move(owned));
        device->PlayedBefore(Record(2, 1, 0));
        engine::World& world = device->world();
        world.scenes.Register("Mapa", [](engine::Scene& s) { s.CreateObject("mapa"); });
        device->Start();
        LOAD* load = world.CreateObject("LOAD")->AddComponent<LOAD>();
        load->cenaACarregar = "Mapa";
        for (int i = 0; i < 100; ++i) world.Frame(0.02f);  // 2 s
        EXPECT_EQ(world.scenes.activeSceneName(), "start");
        if (arrives) cloud->Arrive(SaveJson::Write(Record(7, 4, 0)));
        // At most 150 frames of 0.02 s, or 3 s, on top of the 2 s above, so without an answer from
        // the cloud the map must still load within 5 s of game time.
        for (int i = 0; i < 150 && world.scenes.activeSceneName() == "start"; ++i) world.Frame(0.02f);
        EXPECT_EQ(world.scenes.activeSceneName(), "Mapa");
        if (arrives) {
            EXPECT_EQ(device->holder->dadosSaves.dadosPlayer.Nivel, 7);
        }
    }
}

TEST_F(LateCloudTest, theLevelAndDeliveriesArePostedToTheBoardsTheSettingsName) {
    // Only the deliveries board is named here, so the level has to go to its default board, level.
    device->settings().SetString("LeaderboardEntregas", "board-of-deliveries");
    device->Start();
    device->holder->dadosSaves.dadosPlayer.Nivel = 6;
    device->holder->dadosSaves.dadosPlayer.QuantidadeEntregas = 14;
    CloudSaveScript::PostarNivel();
    CloudSaveScript::PostarEntregas();
    using Post = std::pair<std::string, int64_t>;
    EXPECT_EQ(cloud->posted, (std::vector<Post>{{"level", 6}, {"board-of-deliveries", 14}}));
}
