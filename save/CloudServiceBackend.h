#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "save/CloudSaveBackend.h"
#include "save/CloudService.h"

namespace Save {

// The cloud side over a CloudService: every call of the service runs on one worker thread in
// the order asked, and its completion is queued for Poll() on the main thread, so no frame waits
// on a disk or the network. Writes name the version this device last read or wrote; a stale one
// is put to the conflict step with both versions.
class CloudServiceBackend : public CloudSaveBackend {
public:
    explicit CloudServiceBackend(std::unique_ptr<CloudService> service);
    ~CloudServiceBackend() override;

    void Authenticate(std::function<void(bool)> done) override;
    bool IsAuthenticated() const override { return authenticated_; }
    void Open(const std::string& name, ConflictStep onConflict,
              std::function<void(CloudStatus, const SavedGame&)> done) override;
    void Read(const SavedGame& game, std::function<void(CloudStatus, const std::string&)> done) override;
    void Commit(const SavedGame& game, const std::string& bytes,
                std::function<void(CloudStatus, const SavedGame&)> done) override;
    void ReportScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> done) override;
    void LoadScores(const std::string& leaderboardId,
                    std::function<void(const LeaderboardPage&)> done) override;
    void Poll() override;
    int Pending() const override { return pending_; }
    std::string Describe() const override;

    // The version this device last read or wrote (what its next write replaces).
    int64_t knownVersion() const { return known_; }

private:
    void Work(std::function<void()> job);
    void Deliver(std::function<void()> completion);
    void Loop();
    void CommitFrom(const std::string& name, int64_t base, const std::string& bytes,
                    std::function<void(CloudStatus, const SavedGame&)> done);
    void Conflicted(const std::string& name, const CloudVersion& current, const std::string& bytes,
                    std::function<void(CloudStatus, const SavedGame&)> done);

    std::unique_ptr<CloudService> service_;
    std::atomic<bool> authenticated_{false};
    std::atomic<int> pending_{0};
    std::atomic<int64_t> known_{0};
    ConflictStep conflictStep_;  // main thread only
    std::string lastData_;       // main thread only: the data of the version last read
    std::string describe_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::deque<std::function<void()>> completions_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace Save
