#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "save/CloudSaveBackend.h"
#include "save/DadosSave.h"
#include "save/LocalSaveFile.h"

namespace engine {
class SettingsStore;
}

namespace Save {

class CloudSaveBackend;
class SaveWriter;

// The save driver: created with the start screen and kept across scene changes. At start it
// prepares the local file (emptied on a device that never started a game), applies the local
// record and signs in; later it merges the cloud copy with the local one and writes every save.
// Status texts go to the start screen's TelaDeMensagem.
class CloudSaveScript : public engine::SingleInstance<CloudSaveScript> {
public:
    static constexpr const char* SAVE_NAME = "Quirandel";
    static constexpr const char* kIsFirstTime = "IsFirstTime";

    bool isSaving = false;           // the cloud request under way is a save (else a load)
    bool isCloudDataLoaded = false;  // the cloud copy was merged in this run; until then saves stay local

    // Seams the scene builder fills:
    CloudSaveBackend* cloud = nullptr;          // the cloud side; none: not signed in
    std::function<void()> requestNextScene;     // DATA's choice of the next scene
    engine::SettingsStore* settings = nullptr;  // none: the world's settings store (SettingsService)
    std::filesystem::path saveFile;             // empty: "Quirandel.json" in the data directory
    // Tells the player about a save that failed or a file kept aside. None: the universal popup
    // when the game scene has one, else the start screen's status line.
    std::function<void(const std::string&)> tellPlayer;
    // Called whenever a loaded or merged record has become the live one.
    std::function<void()> recordReplaced;
    // Local saves go to the file on a writer thread (the game); off: written before SaveLocal
    // returns (tools, tests). Reading the file waits for the writes handed over.
    bool writeInBackground = false;

    CloudSaveScript();
    ~CloudSaveScript() override;

    // The start-up steps: mark a new device, empty its file, apply the local record, sign in.
    void Start() override;
    // Reports the background writes that finished and runs the cloud's completions that have
    // arrived, on the main thread.
    void Update() override;
    // Waits until every save handed to the writer is on disk (or failed) and reports them; true when
    // the last write reached the disk.
    bool FlushWrites();

    // Makes `backend` the cloud side and keeps it for the whole run (null: not signed in).
    void UseCloud(std::unique_ptr<CloudSaveBackend> backend);
    // The cloud read and merge started at sign-in is still under way.
    bool cloudStepPending() const { return cloudStepPending_; }

    // Local side.
    bool SaveLocal();
    void LoadLocal();
    std::optional<std::string> GameDataToString();
    void StringToGameData(const std::optional<std::string>& localData);
    // The merge of the cloud copy and the local copy, once the cloud copy has been read.
    void StringToGameData(const std::string& cloudData, const std::optional<std::string>& localData);

    // Cloud side, through `cloud`; without it the player counts as not signed in.
    void SignIn();
    void LoadData();
    // False when the local file could not be written (a cloud write counts once handed over).
    bool SaveData();

    // The steps of an open, a read and a commit, and the service's conflict step.
    void OnSavedGameOpened(CloudStatus status, const SavedGame& game);
    void LoadGame(const SavedGame& game);
    void OnSavedGameDataRead(CloudStatus status, const std::string& bytes);
    void SaveGame(const SavedGame& game);
    void OnSavedGameDataWritten(CloudStatus status, const SavedGame& game);
    void ResolveConflict(ConflictResolver& resolver, const SavedGame& original,
                         const std::optional<std::string>& originalData, const SavedGame& unmerged,
                         const std::optional<std::string>& unmergedData);

    // Leaderboards: a post whose result is ignored, and the board shown to the player.
    static void AddScoreToLeaderboard(const std::string& leaderboardId, int64_t score);
    static void ShowLeaderboardsUI(const std::string& leaderboardId);
    // Posts the live record's level or number of deliveries to its leaderboard (ids from the settings).
    static void PostarNivel();
    static void PostarEntregas();
    // The board as the player reads it: the top ten and his own rank.
    static std::string LeaderboardText(const LeaderboardPage& page);

    // Whether `a`'s clock (year, month, day, hour, minutes, first difference deciding) is later.
    static bool IsLater(const DadosSave& a, const DadosSave& b);

    LocalSaveFile File();

private:
    engine::SettingsStore& Settings();
    void ShowStatus(const std::string& text);
    void ReportProblem(const std::string& forPlayer, const std::string& forLog);
    void ReportNotices(const std::vector<std::string>& notices);
    void MakeLive(const DadosSave& record);
    void OpenSavedGame();
    void MergeInGame(const std::string& cloudData);
    static bool GameSceneRunning();
    void TellPlayerLocalOnly();

    std::unique_ptr<CloudSaveBackend> ownedCloud_;
    bool cloudStepPending_ = false;

    void ReportWrite(const LocalSaveFile::WriteOutcome& written);
    void ReportBackgroundWrites();

    std::string problem_;                 // shown under the status line until the start screen goes
    std::unique_ptr<SaveWriter> writer_;  // made on the first background save
};

}  // namespace Save
