#pragma once
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "save/LocalSaveFile.h"

namespace Save {

// Writes saves to the local file on a thread of its own, so the game's frame pays only for
// gathering and serialising. Each save is handed over as its own text: nothing the game changes
// afterwards can reach it. A save handed over while an older one waits replaces it (each holds the
// whole record); every write replaces the file atomically, so a kill at any moment leaves the
// last whole save on disk.
class SaveWriter {
public:
    SaveWriter();
    // Writes what is still waiting, then stops.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    void Submit(std::filesystem::path file, std::string json);
    // Waits until every save handed over is on disk (or failed).
    void Flush();
    // The outcomes of the writes finished since the last call, oldest first.
    std::vector<LocalSaveFile::WriteOutcome> TakeOutcomes();
    // Whether the last finished write reached the disk (true before any).
    bool lastWriteOk() const;

private:
    struct Job {
        std::filesystem::path file;
        std::string json;
    };
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::optional<Job> pending_;
    bool busy_ = false;
    bool stopping_ = false;
    bool lastOk_ = true;
    std::vector<LocalSaveFile::WriteOutcome> outcomes_;
    std::thread thread_;  // last: started once the rest is ready
};

}  // namespace Save
