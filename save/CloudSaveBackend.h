#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Save {

// What the service says of one saved game: its name and the version that names its content.
struct SavedGame {
    std::string name;
    int64_t version = 0;  // 0: no content yet
    std::string device;   // the device that wrote this version
};

enum class CloudStatus { Success, Failure };

// Ends a conflict by choosing one of the two versions the conflict step was given.
struct ConflictResolver {
    std::function<void(const SavedGame& chosen)> ChooseMetadata;
};

// The conflict step: both versions' metadata and data (absent when the service has none).
using ConflictStep = std::function<void(
    ConflictResolver& resolver, const SavedGame& original, const std::optional<std::string>& originalData,
    const SavedGame& unmerged, const std::optional<std::string>& unmergedData)>;

struct LeaderboardEntry {
    int64_t rank = 0;
    std::string name;
    int64_t score = 0;
};

struct LeaderboardPage {
    bool ok = false;
    std::string error;
    std::vector<LeaderboardEntry> entries;  // best first
    std::optional<LeaderboardEntry> own;    // this player's rank, when he has a score
};

// The cloud saved-games and leaderboard services the save driver uses. Every completion and
// conflict step is delivered on the main thread, from Poll(), never from inside the call that
// started the request; a backend may do its work on another thread meanwhile.
class CloudSaveBackend {
public:
    virtual ~CloudSaveBackend() = default;

    // Authenticates the local user; the completion comes once with the outcome.
    virtual void Authenticate(std::function<void(bool)> done) = 0;
    virtual bool IsAuthenticated() const = 0;

    // Opens a saved game for reading or writing. On a conflict, `onConflict` comes first and must
    // choose a version; a conflict found by a later Commit is put to the same step.
    virtual void Open(const std::string& name, ConflictStep onConflict,
                      std::function<void(CloudStatus, const SavedGame&)> done) = 0;
    virtual void Read(const SavedGame& game,
                      std::function<void(CloudStatus, const std::string& bytes)> done) = 0;
    // Writes `bytes` as the version after `game`.
    virtual void Commit(const SavedGame& game, const std::string& bytes,
                        std::function<void(CloudStatus, const SavedGame&)> done) = 0;

    virtual void ReportScore(int64_t score, const std::string& leaderboardId,
                             std::function<void(bool)> done) = 0;
    virtual void LoadScores(const std::string& leaderboardId,
                            std::function<void(const LeaderboardPage&)> done) = 0;

    // Runs the completions that have arrived (main thread, once a frame).
    virtual void Poll() {}
    // Requests sent and not yet completed.
    virtual int Pending() const { return 0; }
    // One line for `cloud status` and the log, never holding a secret.
    virtual std::string Describe() const = 0;
};

}  // namespace Save
