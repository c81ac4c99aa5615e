/*
 * Keeps a one-slot mailbox between the submitting thread and a worker, with one mutex guarding the
 * shared state. Submit fills the slot and wakes Run, which empties it, writes with the lock
 * released and records the outcome. Flush waits for that cycle to end.
 */
#include "save/SaveWriter.h"

#include <utility>

namespace Save {

SaveWriter::SaveWriter() : thread_([this] { Run(); }) {}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SaveWriter::Submit(std::filesystem::path file, std::string json) {
    {
        std::lock_guard lock(mutex_);
        // If B and then C arrive while A is being written, C replaces B, leaving two outcomes: A
        // and C.
        pending_ = Job{std::move(file), std::move(json)};
    }
    wake_.notify_one();
}

void SaveWriter::Flush() {
    std::unique_lock lock(mutex_);
    // Run empties the slot before writing, so busy_ covers the save in progress.
    done_.wait(lock, [this] { return !pending_ && !busy_; });
}

std::vector<LocalSaveFile::WriteOutcome> SaveWriter::TakeOutcomes() {
    std::lock_guard lock(mutex_);
    return std::exchange(outcomes_, {});
}

bool SaveWriter::lastWriteOk() const {
    std::lock_guard lock(mutex_);
    return lastOk_;
}

void SaveWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_) return;  // stopping with nothing left
        Job job = std::move(*pending_);
        pending_.reset();
        busy_ = true;
        lock.unlock();
        LocalSaveFile::WriteOutcome outcome = LocalSaveFile(job.file).Write(job.json);
        lock.lock();
        busy_ = false;
        lastOk_ = outcome.ok;
        outcomes_.push_back(std::move(outcome));
        done_.notify_all();
    }
}

}  // namespace Save
