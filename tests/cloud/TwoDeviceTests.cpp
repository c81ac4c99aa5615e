/*
 * Runs full copies of the game against one shared cloud and checks which save record ends up live,
 * in the local file and in the cloud. The parameterised tests run once with a server and once with
 * a sync folder, while the plain ones set up their own. A test fills a Device's local file, calls
 * Start to send the sign-in, then Settle to run frames until nothing is pending. Devices within a
 * test follow one another, each destroyed before the next is made, because the save driver is a
 * single instance.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "save/CloudServiceBackend.h"
#include "save/ServerService.h"
#include "save/SyncFolderService.h"
#include "tests/cloud/CloudDevice.h"
#include "tests/cloud/CloudTestServer.h"

using cloudtest::Device;
using cloudtest::Record;
using Save::CloudService;
using Save::SaveJson;

namespace {

enum class Cloud { Server, Folder };

// Two copies of the game sharing one cloud: a server on a loopback port or one sync folder.
class TwoDevicesTest : public ::testing::TestWithParam<Cloud> {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use `server`
    // without checking it. The sync folder has to exist beforehand: a missing one counts as not
    // signed in, and nothing would reach the cloud.
    void SetUp() override {
        if (GetParam() == Cloud::Server) {
            std::string why;
            server = cloudtest::TestServer::Start(cloudtest::TestServer::Db::Sqlite, &why);
            ASSERT_TRUE(server) << why;
        } else {
            std::filesystem::create_directories(dir / "sync");
        }
    }

    // Signs a player up on first use and remembers the token, so Ana's second turn in the jobs
    // test goes on with the same account. Valid only in server mode, as `server` is null with a
    // sync folder.
    std::string Token(const std::string& player) {
        if (tokens.count(player)) return tokens[player];
        std::string error;
        auto http = server->Client();
        std::string token =
            Save::ServerService::SignUpOrLogIn(*http, true, player, "a good password", &error);
        EXPECT_FALSE(token.empty()) << error;
        return tokens[player] = token;
    }
    std::unique_ptr<CloudService> Service(const std::string& device, const std::string& player = "Piloto") {
        if (GetParam() == Cloud::Server)
            return std::make_unique<Save::ServerService>(server->Client(), server->url(), Token(player),
                                                         device);
        return std::make_unique<Save::SyncFolderService>(dir / "sync", device, player);
    }
    // Each device name has its own folder under `dir`, so making a device again with the same name
    // finds the files its earlier run left.
    std::unique_ptr<Device> MakeDevice(const std::string& device, const std::string& player = "Piloto") {
        return std::make_unique<Device>(dir / device,
                                        std::make_unique<Save::CloudServiceBackend>(Service(device, player)));
    }
    CloudService::Opened Cloudy() { return Service("observer")->Open("Quirandel"); }

    TempDir dir;
    std::unique_ptr<cloudtest::TestServer> server;
    std::map<std::string, std::string> tokens;
};

}  // namespace

// Clocks compare by day and then by minutes. The cloud ends the first block at day 3, minute 30,
// which beats pc-b's day 1 and loses to pc-c's day 5, minute 0.
TEST_P(TwoDevicesTest, theLaterGameClockWinsAndAfterASaveTheCloudHoldsTheLocalRecordsJson) {
    {
        auto a = MakeDevice("pc-a");
        Save::DadosSave first = Record(7, 3, 0);
        first.dadosPlayer.NomeJogador = "João Ninguém";
        a->PlayedBefore(first);
        a->Start();
        a->Settle();
        EXPECT_TRUE(a->driver->isCloudDataLoaded);
        EXPECT_EQ(a->Status(), "Atribuindo dados locais...");
        a->holder->dadosSaves.dadosGame.MinutosAtual = 30;
        a->holder->Save();
        a->Settle();
        EXPECT_EQ(Cloudy().head.data, a->LocalJson());
        EXPECT_EQ(SaveJson::Read(a->LocalJson())->dadosPlayer.NomeJogador, "João Ninguém");
    }
    {
        // The cloud's clock is later: it becomes live on the second machine.
        auto b = MakeDevice("pc-b");
        b->PlayedBefore(Record(2, 1, 0));
        b->Start();
        b->Settle();
        EXPECT_EQ(b->holder->dadosSaves.dadosPlayer.Nivel, 7);
        EXPECT_EQ(b->Status(), "Aguarde, Dados do piloto atualizados...");
        EXPECT_EQ(b->nextScene, 1);
    }
    {
        // This machine's clock is later: its record stays live and goes up to the cloud.
        auto c = MakeDevice("pc-c");
        c->PlayedBefore(Record(9, 5, 0));
        c->Start();
        c->Settle();
        EXPECT_EQ(c->holder->dadosSaves.dadosPlayer.Nivel, 9);
        // The test makes no save here: the merge at start-up sends the later local record up by
        // itself.
        EXPECT_EQ(SaveJson::Read(Cloudy().head.data)->dadosPlayer.Nivel, 9);
        EXPECT_EQ(Cloudy().head.data, c->LocalJson());
    }
}

// Each case lets this device read the cloud, has another device write on top of that same version,
// then saves. The save is thus based on an outdated version and has to be decided by comparing the
// records.
TEST_P(TwoDevicesTest, aStaleSaveIsSettledByTheGameClocksAndATieKeepsTheOriginal) {
    struct Case {
        const char* name;
        std::string otherText;  // what the other machine wrote meanwhile
        float myMinutes;        // this machine's clock when it saves
        bool mineWins;
    };
    // All readable records are on day 2, so the minutes decide: 10 against 10 keeps the stored
    // text, 11 against 10 replaces it, 11 against 20 does not. Text that can't be parsed has no
    // clock to compare and loses.
    const Case cases[] = {
        {"equalClocksKeepTheStoredVersion", SaveJson::Write(Record(4, 2, 10)), 10, false},
        {"myClockOneMinuteLaterWins", SaveJson::Write(Record(4, 2, 10)), 11, true},
        {"theOtherClockLaterWins", SaveJson::Write(Record(4, 2, 20)), 11, false},
        {"anUnreadableVersionLoses", "{\"dadosGame\": broken", 11, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string device = "pc-" + std::to_string(++n);
        auto a = MakeDevice(device);
        a->PlayedBefore(Record(3, 2, 0));
        a->Start();
        a->Settle();
        // Saves made before the merge stay local, so the conflict below can arise only once it is
        // done.
        ASSERT_TRUE(a->driver->isCloudDataLoaded);
        const CloudService::Opened before = Cloudy();
        // Another machine writes after this one read the cloud.
        ASSERT_EQ(Service("other")->Commit("Quirandel", before.head.version, c.otherText).status,
                  CloudService::Committed::Status::Written);
        a->holder->dadosSaves.dadosGame.MinutosAtual = c.myMinutes;
        a->holder->Save();
        a->Settle();
        EXPECT_EQ(Cloudy().head.data, c.mineWins ? a->LocalJson() : c.otherText);
        // In theOtherClockLaterWins the cloud keeps minute 20 while the local file still says 11.
        EXPECT_EQ(SaveJson::Read(a->LocalJson())->dadosGame.MinutosAtual,
                  c.myMinutes);  // the local save is whole
        a.reset();
        // Start the next case from this machine's record in the cloud.
        auto reset = Service("other");
        // Committing on the current version makes this an ordinary write and not a conflict. The
        // record equals the one PlayedBefore writes, so the next device starts level with the
        // cloud; after the third case it would otherwise take over minute 20.
        reset->Commit("Quirandel", Cloudy().head.version, SaveJson::Write(Record(3, 2, 0)));
    }
}

TEST_P(TwoDevicesTest, savesMadeBeforeTheMergeStayLocal) {
    auto a = MakeDevice("pc-a");
    a->PlayedBefore(Record(3, 1, 0));
    a->Start();  // sign-in sent, nothing completed yet
    a->holder->dadosSaves.dadosPlayer.Nivel = 5;
    a->holder->Save();
    EXPECT_EQ(SaveJson::Read(a->LocalJson())->dadosPlayer.Nivel, 5);
    a->Settle();
    EXPECT_EQ(Cloudy().head.version, 0);  // the merge found no cloud copy and uploaded nothing
    a->holder->Save();
    a->Settle();
    EXPECT_EQ(Cloudy().head.data, a->LocalJson());
}

TEST_P(TwoDevicesTest, leaderboardsGatherBothDevicesScores) {
    for (auto [device, player, level, deliveries] :
         {std::tuple{"pc-a", "Ana", 7, 3}, std::tuple{"pc-b", "Bruno", 9, 1}}) {
        auto d = MakeDevice(device, player);
        d->PlayedBefore(Record(level, 1, 0));
        d->Start();
        d->Settle();
        Save::CloudSaveScript::AddScoreToLeaderboard("level", level);
        Save::CloudSaveScript::AddScoreToLeaderboard("level", 1);  // a lower score keeps the best
        // Counts are posted as running totals, so Ana sends 1, 2 and 3. Her entry must be the best
        // of them, 3, and not the sum, 6.
        for (int i = 1; i <= deliveries; ++i) Save::CloudSaveScript::AddScoreToLeaderboard("entregas", i);
        d->Settle();
    }
    Save::LeaderboardPage level = Service("pc-a", "Ana")->Scores("level", 100);
    ASSERT_TRUE(level.ok) << level.error;
    ASSERT_EQ(level.entries.size(), 2u);
    EXPECT_EQ(level.entries[0].name, "Bruno");
    EXPECT_EQ(level.entries[0].score, 9);
    EXPECT_EQ(level.entries[1].name, "Ana");
    EXPECT_EQ(level.entries[1].score, 7);
    ASSERT_TRUE(level.own);
    EXPECT_EQ(level.own->rank, 2);
    Save::LeaderboardPage deliveries = Service("pc-b", "Bruno")->Scores("entregas", 100);
    ASSERT_EQ(deliveries.entries.size(), 2u);
    EXPECT_EQ(deliveries.entries[0].name, "Ana");
    EXPECT_EQ(deliveries.entries[0].score, 3);
    EXPECT_EQ(Save::CloudSaveScript::LeaderboardText(deliveries),
              "Ranking\n1. Ana  3\n2. Bruno  1\nVocê: 2º  1");
}

TEST_P(TwoDevicesTest, finishedJobsOnTwoDevicesPostTheirDeliveryCountsToOneLeaderboard) {
    // On the server each player has his own progress: Ana delivers twice on her machine, Bruno once
    // on his, Ana once more on hers. A sync folder is one player's, kept between his machines: the
    // progress made on one goes on on the other, and his scores from both count once.
    const bool server = GetParam() == Cloud::Server;
    struct Turn {
        const char* device;
        const char* player;
        int jobs;
        int count;  // the record's deliveries after them
    };
    // The expected count is the running total of the record in use. With the folder, pc-b starts
    // from the 2 made on pc-a and reaches 3, then pc-a continues to 4.
    const std::vector<Turn> turns =
        server ? std::vector<Turn>{{"pc-a", "Ana", 2, 2}, {"pc-b", "Bruno", 1, 1}, {"pc-a", "Ana", 1, 3}}
               : std::vector<Turn>{{"pc-a", "Ana", 2, 2}, {"pc-b", "Ana", 1, 3}, {"pc-a", "Ana", 1, 4}};
    for (const Turn& t : turns) {
        auto d = MakeDevice(t.device, t.player);
        // pc-a comes back in the third turn with its file in place; writing a fresh record over it
        // would wipe the deliveries already counted there.
        if (!std::filesystem::exists(d->saveFile())) d->PlayedBefore(Record(1, 1, 0));
        d->Start();
        d->Settle();
        d->FinishFoodJobs(t.jobs);
        EXPECT_EQ(d->holder->dadosSaves.dadosPlayer.QuantidadeEntregas, t.count) << t.device;
    }
    Save::LeaderboardPage deliveries = Service("pc-b", server ? "Bruno" : "Ana")->Scores("entregas", 100);
    ASSERT_TRUE(deliveries.ok) << deliveries.error;
    EXPECT_EQ(Save::CloudSaveScript::LeaderboardText(deliveries),
              server ? "Ranking\n1. Ana  3\n2. Bruno  1\nVocê: 2º  1" : "Ranking\n1. Ana  4\nVocê: 1º  4");
}

INSTANTIATE_TEST_SUITE_P(Clouds, TwoDevicesTest, ::testing::Values(Cloud::Server, Cloud::Folder),
                         [](const auto& info) {
                             return info.param == Cloud::Server ? "Server" : "SyncFolder";
                         });

TEST(ServerDeviceTest, theServerDyingDuringASaveLeavesTheLocalSaveWholeAndThePlayerTold) {
    TempDir dir;
    std::string why;
    auto server = cloudtest::TestServer::Start(cloudtest::TestServer::Db::Sqlite, &why);
    ASSERT_TRUE(server) << why;
    auto http = server->Client();
    const std::string token =
        Save::ServerService::SignUpOrLogIn(*http, true, "Piloto", "a good password", nullptr);
    Device a(dir.path, std::make_unique<Save::CloudServiceBackend>(std::make_unique<Save::ServerService>(
                           server->Client(), server->url(), token, "pc-a")));
    a.PlayedBefore(Record(3, 1, 0));
    a.Start();
    a.Settle();
    a.holder->Save();
    a.Settle();
    const std::string uploaded = a.LocalJson();

    a.holder->dadosSaves.dadosPlayer.Nivel = 12;
    a.holder->Save();  // the open is on its way
    server->Kill();
    a.Settle();
    EXPECT_EQ(SaveJson::Read(a.LocalJson())->dadosPlayer.Nivel, 12);
    ASSERT_FALSE(a.told.empty());
    EXPECT_EQ(a.told.back(), "Sem conexão: o jogo foi salvo só neste computador.");

    // The device keeps its token over the restart, so the account must survive it, and an ordinary
    // save is enough to bring the cloud up to date.
    ASSERT_TRUE(server->Restart(&why)) << why;
    a.holder->Save();
    a.Settle();
    auto check = std::make_unique<Save::ServerService>(server->Client(), server->url(), token, "check");
    EXPECT_EQ(check->Open("Quirandel").head.data, a.LocalJson());
    EXPECT_NE(uploaded, a.LocalJson());
}

TEST(SyncFolderDeviceTest, twoDevicesThatWroteSinceTheirLastReadAreAConflictSettledByTheClocks) {
    TempDir dir;
    Save::SyncFolderService a(dir / "sync", "pc-a", "Ana");
    ASSERT_EQ(a.Commit("Quirandel", 0, SaveJson::Write(Record(5, 1, 0))).status,
              CloudService::Committed::Status::Written);
    // The file-sync tool brings pc-b's write of the same base: neither saw the other.
    std::filesystem::create_directories(dir / "sync" / "Quirandel");
    // Claims version 1 on base 0, the base pc-a's commit also used, so neither write builds on the
    // other and Open reports a rival.
    nlohmann::json other = {
        {"version", 1}, {"base", 0}, {"device", "pc-b"}, {"data", SaveJson::Write(Record(8, 2, 0))}};
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Open reads it.
    std::ofstream(dir / "sync" / "Quirandel" / "pc-b.json") << other.dump();
    ASSERT_TRUE(a.Open("Quirandel").rival);

    Device c(dir / "pc-c", std::make_unique<Save::CloudServiceBackend>(
                               std::make_unique<Save::SyncFolderService>(dir / "sync", "pc-c", "Caio")));
    c.PlayedBefore(Record(1, 1, 0));
    // pc-c's own record is at day 1 and pc-b's is at day 2, so the start-up merge picks pc-b's
    // level 8, and its result ends the conflict for pc-a's next Open as well.
    c.Start();
    c.Settle();
    EXPECT_EQ(c.holder->dadosSaves.dadosPlayer.Nivel, 8);  // pc-b's clock is later
    CloudService::Opened after = a.Open("Quirandel");
    EXPECT_FALSE(after.rival);
    EXPECT_EQ(SaveJson::Read(after.head.data)->dadosPlayer.Nivel, 8);
}

TEST(SyncFolderDeviceTest, aMissingFolderMeansNotSignedInAndEverySaveStaysLocal) {
    TempDir dir;
    // `gone` is never created by the test, and the last check makes sure that saving does not
    // create it either.
    Device a(dir / "pc-a", std::make_unique<Save::CloudServiceBackend>(
                               std::make_unique<Save::SyncFolderService>(dir / "gone", "pc-a", "Ana")));
    a.PlayedBefore(Record(4, 1, 0));
    a.Start();
    a.Settle();
    EXPECT_EQ(a.Status(), "Piloto não Autenticado!");
    EXPECT_EQ(a.holder->dadosSaves.dadosPlayer.Nivel, 4);
    a.holder->Save();
    a.Settle();
    EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
}
