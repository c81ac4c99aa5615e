/*
 * Pins what the save driver does at start, on a save and when the cloud's record meets the local
 * one. Each test gets a temporary directory, its own settings, a captured log and a world holding
 * the driver, the live record and the status text. Files and settings are prepared first, then
 * either the first frame runs the start logic or a driver method is called directly. The outcome
 * is read from the live record, the file on disk, the messages and, where a cloud is set, its
 * upload count.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/StoragePaths.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/TelaDeMensagem.h"
#include "save/CloudSaveBackend.h"
#include "save/CloudSaveScript.h"
#include "save/CloudVariables.h"
#include "save/Encryption.h"
#include "save/SaveJson.h"
#include "tests/platform/TempDir.h"

using namespace Save;

namespace {

// A cloud side that is signed in and only counts what the driver asks of it: opens for a read
// and opens for an upload; nothing completes.
struct CountingCloud : CloudSaveBackend {
    // A signed-in cloud is the demanding default: when no upload is counted, the driver decided
    // against it and was not held back by a missing login.
    bool signedIn = true;
    int reads = 0;
    int uploads = 0;
    void Authenticate(std::function<void(bool)> done) override { done(signedIn); }
    bool IsAuthenticated() const override { return signedIn; }
    void Open(const std::string&, ConflictStep, std::function<void(CloudStatus, const SavedGame&)>) override {
        // Reads and uploads both begin with an open, and the driver's `isSaving` flag tells them
        // apart. The callback is dropped, so the driver gets no further than this and each request
        // counts once.
        ++(CloudSaveScript::Instance->isSaving ? uploads : reads);
    }
    void Read(const SavedGame&, std::function<void(CloudStatus, const std::string&)>) override {}
    void Commit(const SavedGame&, const std::string&,
                std::function<void(CloudStatus, const SavedGame&)>) override {}
    void ReportScore(int64_t, const std::string&, std::function<void(bool)>) override {}
    void LoadScores(const std::string&, std::function<void(const LeaderboardPage&)>) override {}
    std::string Describe() const override { return "counting"; }
};

// Everything but level and minutes keeps its default. Two records therefore differ in time only by
// their minutes, and the level shows whose record survived.
DadosSave Record(int nivel, float minutes) {
    DadosSave r;
    r.dadosPlayer.Nivel = nivel;
    r.dadosGame.MinutosAtual = minutes;
    return r;
}

// The driver starts without a cloud, and tests that need one set their own. Paths and log sink are
// global, so the destructor restores them.
class SaveDriverTest : public ::testing::Test {
protected:
    SaveDriverTest() {
        engine::StoragePaths::SetConfigDirOverride(dir / "config");
        engine::StoragePaths::SetDataDirOverride(dir / "data");
        previousSink = engine::Log::SetSink([this](std::string_view l) { log.emplace_back(l); });
        world.BuildScene("start", [this](engine::Scene& s) {
            engine::Object* o = s.CreateObject("save");
            holder = o->AddComponent<CloudVariables>();
            driver = o->AddComponent<CloudSaveScript>();
            tela = s.CreateObject("tela")->AddComponent<TelaDeMensagem>();
            tela->txtMsg = s.CreateObject("txtMsg")->AddComponent<engine::Text>();
        });
        // Set before the first frame, so the start logic already works on the temporary file and
        // settings. Leaving for the next scene is only counted.
        driver->settings = &settings;
        driver->saveFile = saveFile;
        driver->requestNextScene = [this] { ++nextSceneRequests; };
    }
    ~SaveDriverTest() override {
        engine::Log::SetSink(previousSink);
        engine::StoragePaths::SetConfigDirOverride({});
        engine::StoragePaths::SetDataDirOverride({});
    }

    // No record means no write, which leaves the file missing, not empty.
    void WriteLocal(const std::optional<DadosSave>& r) {
        if (r) {
            ASSERT_TRUE(LocalSaveFile(saveFile).Write(SaveJson::Write(*r)));
        }
    }
    // Gives nothing for a missing file, an empty one, and text that does not parse as a record. A
    // test that must tell these apart looks at the file itself.
    std::optional<DadosSave> ReadLocal() {
        LocalSaveFile::ReadOutcome read = LocalSaveFile(saveFile).Read();
        return read.hasText() ? SaveJson::Read(read.json) : std::nullopt;
    }
    std::string Status() const { return tela->txtMsg->text; }
    void Start() { world.Frame(0.02f); }

    // Declared first because the path and the settings below are built from it; members are
    // initialised in this order and destroyed in reverse, so the directory outlives them.
    TempDir dir;
    std::filesystem::path saveFile = dir / "Quirandel.json";
    engine::SettingsStore settings{dir / "settings.json"};
    std::vector<std::string> log;
    engine::Log::Sink previousSink;
    engine::World world;
    CloudVariables* holder = nullptr;
    CloudSaveScript* driver = nullptr;
    TelaDeMensagem* tela = nullptr;
    int nextSceneRequests = 0;
};

}  // namespace

// With no IsFirstTime stored, the device counts as new. The record of level 8 must be neither
// applied nor lost: the live record stays at its defaults, the save file is emptied, and the old
// one is kept under another name.
TEST_F(SaveDriverTest, aFreshDeviceStartsFromAnEmptyFileAndKeepsTheSaveItFoundAside) {
    WriteLocal(Record(8, 0));
    Start();
    // The flag stays 1 after the start; it is the merge with the cloud that sets it to 0.
    EXPECT_EQ(settings.GetInt("IsFirstTime", -1), 1);
    EXPECT_EQ(std::filesystem::file_size(saveFile), 0u);
    EXPECT_EQ(holder->dadosSaves, DadosSave{});
    int kept = 0;
    // Only the beginning of the name is compared, since the rest varies.
    for (auto& e : std::filesystem::directory_iterator(dir.path)) {
        if (e.path().filename().string().rfind("Quirandel.json.before-first-start-", 0) == 0) ++kept;
    }
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(Status().rfind("Piloto não Autenticado!\nUm save anterior foi guardado à parte como ", 0), 0u)
        << Status();
    EXPECT_EQ(nextSceneRequests, 1);
}

// Only the flag differs from the fresh device above, and it turns the same file from one to put
// aside into one to load.
TEST_F(SaveDriverTest, aDeviceThatHasPlayedAppliesItsLocalRecordAtStart) {
    settings.SetInt("IsFirstTime", 0);
    WriteLocal(Record(8, 0));
    Start();
    EXPECT_EQ(holder->dadosSaves.dadosPlayer.Nivel, 8);
    EXPECT_EQ(ReadLocal()->dadosPlayer.Nivel, 8);
    EXPECT_EQ(Status(), "Piloto não Autenticado!");
    EXPECT_FALSE(driver->isCloudDataLoaded);
}

TEST_F(SaveDriverTest, anUnreadableFileAtStartIsKeptAsideThePlayerToldAndTheBackupUsed) {
    settings.SetInt("IsFirstTime", 0);
    // Two writes on purpose: the second turns level 4 into the backup and level 5 into the main
    // file. Damaging the main file then leaves level 4 as the record to recover.
    WriteLocal(Record(4, 0));
    WriteLocal(Record(5, 0));
    WriteAll(saveFile, "damaged");
    std::vector<std::string> told;
    driver->tellPlayer = [&](const std::string& t) { told.push_back(t); };
    Start();
    EXPECT_EQ(holder->dadosSaves.dadosPlayer.Nivel, 4);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(
        told[0].rfind("O save não pôde ser lido e foi guardado à parte como Quirandel.json.unreadable-", 0),
        0u)
        << told[0];
    EXPECT_NE(told[0].find("O save anterior foi recuperado."), std::string::npos);
    bool logged = false;
    for (const std::string& line : log) logged |= line.find("was kept as") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(SaveDriverTest, aSaveThatCannotBeWrittenIsReportedAndKeepsTheOldFile) {
    settings.SetInt("IsFirstTime", 0);
    // A plain file stands where a directory is needed, so the write fails whatever the user's
    // permissions are.
    WriteAll(dir / "blocked", "a file where the save directory should be");
    driver->saveFile = dir / "blocked" / "Quirandel.json";
    std::vector<std::string> told;
    driver->tellPlayer = [&](const std::string& t) { told.push_back(t); };
    EXPECT_FALSE(driver->SaveLocal());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "Não foi possível salvar o jogo. O save anterior foi mantido.");
    EXPECT_FALSE(log.empty());
}

// The cloud is signed in, but no merge has run. An upload now could replace a cloud record that
// nobody has compared with the local one yet.
TEST_F(SaveDriverTest, savingBeforeTheCloudCopyIsMergedWritesOnlyTheLocalFile) {
    CountingCloud cloud;
    driver->cloud = &cloud;
    holder->dadosSaves = Record(3, 0);
    holder->Save();
    EXPECT_EQ(cloud.uploads, 0);
    EXPECT_EQ(ReadLocal()->dadosPlayer.Nivel, 3);
}

// On a device that has played, a strictly later local record wins and is uploaded; on equal clocks
// or a later cloud, the cloud's becomes live and the file is left alone. On a new device the
// cloud's wins whatever the clocks say, and replaces the file only when it is later. If one side
// is empty the other is used without an upload, and a missing local file is then filled from the
// cloud. With both empty nothing changes.
TEST_F(SaveDriverTest, theMergeFollowsTheRuleForEveryCase) {
    struct Case {
        const char* name;
        bool newDevice;
        std::optional<DadosSave> cloud;  // none: the cloud holds no data
        std::optional<DadosSave> local;  // none: no local file
        int liveNivel;                   // whose record is live afterwards (1: the one before)
        int uploads;
        std::optional<int> localNivelAfter;  // what the local file holds afterwards
        const char* status;
    };
    const Case cases[] = {
        {"playedBeforeEqualClocks", false, Record(20, 5), Record(10, 5), 20, 0, 10,
         "Aguarde, Dados do piloto atualizados..."},
        {"playedBeforeLocalOneMinuteLater", false, Record(20, 5), Record(10, 6), 10, 1, 10,
         "Aguarde, Piloto antigo..."},
        {"playedBeforeCloudOneMinuteLater", false, Record(20, 6), Record(10, 5), 20, 0, 10,
         "Aguarde, Dados do piloto atualizados..."},
        {"newDeviceLocalLater", true, Record(20, 5), Record(10, 6), 20, 0, 10,
         "Aguarde, Dados do piloto atualizados..."},
        {"newDeviceCloudLater", true, Record(20, 6), Record(10, 5), 20, 0, 20,
         "Aguarde, Dados do piloto atualizados..."},
        {"newDeviceEqualClocks", true, Record(20, 5), Record(10, 5), 20, 0, 10,
         "Aguarde, Dados do piloto atualizados..."},
        {"cloudEmpty", false, std::nullopt, Record(10, 5), 10, 0, 10, "Atribuindo dados locais..."},
        {"localMissing", false, Record(20, 5), std::nullopt, 20, 0, 20, "Atribuindo dados da nuvem..."},
        {"bothEmpty", false, std::nullopt, std::nullopt, 1, 0, std::nullopt, "Atribuindo dados locais..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(saveFile);
        // The backup goes too, so that no record of an earlier case is left for the cases without
        // a local file.
        std::filesystem::remove(LocalSaveFile(saveFile).backupPath());
        settings.SetInt("IsFirstTime", c.newDevice ? 1 : 0);
        WriteLocal(c.local);
        // A fresh record has level 1, so levels 10 and 20 can only come from the local or the
        // cloud side.
        holder->dadosSaves = DadosSave{};
        driver->isCloudDataLoaded = false;
        CountingCloud cloud;
        driver->cloud = &cloud;

        driver->StringToGameData(c.cloud ? SaveJson::Write(*c.cloud) : std::string(),
                                 driver->GameDataToString());

        EXPECT_EQ(holder->dadosSaves.dadosPlayer.Nivel, c.liveNivel);
        EXPECT_EQ(cloud.uploads, c.uploads);
        std::optional<DadosSave> local = ReadLocal();
        // Compared as optionals, so a missing file is a result of its own and not confused with a
        // level.
        EXPECT_EQ(local ? std::optional<int>(local->dadosPlayer.Nivel) : std::nullopt, c.localNivelAfter);
        EXPECT_EQ(Status(), c.status);
        EXPECT_TRUE(driver->isCloudDataLoaded);
        // Each case ends the first-time state, even the ones that found no data in the cloud.
        EXPECT_EQ(settings.GetInt("IsFirstTime"), 0);
    }
}

// The text breaks off after a key, so it is not empty but cannot be parsed. It must not be treated
// like an empty cloud: the live record stays, and with isCloudDataLoaded still false later saves
// do not upload.
TEST_F(SaveDriverTest, aCloudTextThatIsNoRecordStopsTheMergeAndSavesStayLocal) {
    settings.SetInt("IsFirstTime", 0);
    WriteLocal(Record(10, 5));
    holder->dadosSaves = Record(10, 5);
    driver->StringToGameData("{\"dadosGame\":", driver->GameDataToString());
    EXPECT_EQ(holder->dadosSaves.dadosPlayer.Nivel, 10);
    EXPECT_FALSE(driver->isCloudDataLoaded);
}

// In each of the first four pairs the later date has smaller values in the units below the one
// that decides, as in 1 January 2021 against 31 December 2020, so comparing in the wrong order
// fails. Equal clocks are not later, which is what lets the cloud win a tie in the merge.
TEST(SaveClock, laterComparesYearMonthDayHourAndMinutesInThatOrder) {
    auto clock = [](int y, int mo, int d, float h, float mi) {
        DadosSave r;
        r.dadosGame.AnoAtual = y, r.dadosGame.MesAtual = mo, r.dadosGame.DiaAtual = d;
        r.dadosGame.HoraAtual = h, r.dadosGame.MinutosAtual = mi;
        return r;
    };
    EXPECT_TRUE(CloudSaveScript::IsLater(clock(2021, 1, 1, 0, 0), clock(2020, 12, 31, 23, 59)));
    EXPECT_TRUE(CloudSaveScript::IsLater(clock(2020, 5, 1, 0, 0), clock(2020, 4, 30, 23, 59)));
    EXPECT_TRUE(CloudSaveScript::IsLater(clock(2020, 4, 22, 0, 0), clock(2020, 4, 21, 23, 59)));
    EXPECT_TRUE(CloudSaveScript::IsLater(clock(2020, 4, 21, 7, 0), clock(2020, 4, 21, 6, 59)));
    EXPECT_TRUE(CloudSaveScript::IsLater(clock(2020, 4, 21, 6, 1), clock(2020, 4, 21, 6, 0)));
    EXPECT_FALSE(CloudSaveScript::IsLater(clock(2020, 4, 21, 6, 0), clock(2020, 4, 21, 6, 0)));
    EXPECT_FALSE(CloudSaveScript::IsLater(clock(2019, 12, 31, 23, 59), clock(2020, 1, 1, 0, 0)));
}

// With the settings unreadable the flag is unknown, and taking that for a new device would empty
// the save. The driver has to settle on 0 and load the record of level 8 as usual.
TEST_F(SaveDriverTest, settingsThatWereLostToCorruptionDoNotMakeTheDeviceLookNewAndWipeItsSave) {
    WriteLocal(Record(8, 0));
    WriteAll(dir / "damaged-settings.json", "{\"IsFirstTime\":");
    engine::SettingsStore damaged(dir / "damaged-settings.json");
    driver->settings = &damaged;
    Start();
    // The fallback of -1 shows that 0 was really stored, and not just returned for a missing key.
    EXPECT_EQ(damaged.GetInt("IsFirstTime", -1), 0);
    EXPECT_EQ(holder->dadosSaves.dadosPlayer.Nivel, 8);
    EXPECT_EQ(ReadLocal()->dadosPlayer.Nivel, 8);
}

// An empty text is written as no bytes at all, and reading keeps Empty apart from Missing. The
// name alone is passed, and the file turns up in the overridden data directory.
TEST_F(SaveDriverTest, theNamedFileIsInTheDataDirectoryAndAnEmptyTextLeavesZeroBytes) {
    ASSERT_TRUE(Encryption::WriteToFile(CloudSaveScript::SAVE_NAME, ""));
    EXPECT_EQ(std::filesystem::file_size(dir / "data" / "Quirandel.json"), 0u);
    EXPECT_EQ(Encryption::ReadFromFile(CloudSaveScript::SAVE_NAME).status,
              LocalSaveFile::ReadOutcome::Status::Empty);
    std::filesystem::remove(dir / "data" / "Quirandel.json");
    EXPECT_EQ(Encryption::ReadFromFile(CloudSaveScript::SAVE_NAME).status,
              LocalSaveFile::ReadOutcome::Status::Missing);
}
