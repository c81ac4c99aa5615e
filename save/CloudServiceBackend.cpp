/*
 * Runs blocking cloud calls off the main thread and turns them into callbacks. A request goes
 * through Work() to the worker's queue, the job calls the service there, and its result returns
 * through Deliver() to be run by Poll(). The mutex guards just the two queues and the stop flag;
 * the remembered data and conflict step need no lock because completions alone and main-thread
 * calls touch them. A load is Open then Read, and the version Read records is the base that the
 * next Commit names.
 */
#include "save/CloudServiceBackend.h"

#include "engine/platform/Log.h"

namespace Save {

// The description is fetched before the thread starts, so Describe() never calls the service while
// a job is using it. The worker must come last: Loop() uses the mutex, queues and flag at once.
CloudServiceBackend::CloudServiceBackend(std::unique_ptr<CloudService> service)
    : service_(std::move(service)), describe_(service_->Describe()), worker_([this] { Loop(); }) {}

// Waits for the job in progress, but queued jobs and undelivered completions are dropped. An owner
// that needs a commit finished has to Poll() until Pending() is 0 first.
CloudServiceBackend::~CloudServiceBackend() {
    {
        // Set under the lock so the worker can't miss the wake-up between testing the condition
        // and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

std::string CloudServiceBackend::Describe() const { return describe_; }

void CloudServiceBackend::Loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs unlocked, so the main thread can queue work and poll during a slow call, and the
        // job itself can take the mutex in Deliver().
        job();
    }
}

// Each job must deliver exactly one completion, since Poll() takes one off the count for each it
// runs.
void CloudServiceBackend::Work(std::function<void()> job) {
    ++pending_;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void CloudServiceBackend::Deliver(std::function<void()> completion) {
    std::lock_guard lock(mutex_);
    completions_.push_back(std::move(completion));
}

void CloudServiceBackend::Poll() {
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        // Completions run outside the lock because they may call Work() or Deliver(), which take
        // it. Anything delivered meanwhile waits for the next Poll().
        ready.swap(completions_);
    }
    for (auto& completion : ready) {
        completion();
        // Lowered after the completion, so a follow-up it queues is already counted and Pending()
        // doesn't touch 0 between the steps of a chain.
        --pending_;
    }
}

void CloudServiceBackend::Authenticate(std::function<void(bool)> done) {
    Work([this, done] {
        std::string error;
        const bool ok = service_->SignIn(&error);
        Deliver([this, done, ok, error] {
            authenticated_ = ok;
            if (!ok) engine::Log::Line("cloud: not signed in: " + error);
            done(ok);
        });
    });
}

void CloudServiceBackend::Open(const std::string& name, ConflictStep onConflict,
                               std::function<void(CloudStatus, const SavedGame&)> done) {
    // Kept past this open: a later stale Commit puts its conflict to the same step.
    conflictStep_ = onConflict;
    Work([this, name, done] {
        CloudService::Opened opened = service_->Open(name);
        Deliver([this, name, done, opened] {
            if (!opened.ok) {
                engine::Log::Line("cloud: the saved game can't be opened: " + opened.error);
                return done(CloudStatus::Failure, SavedGame{name, 0, {}});
            }
            const SavedGame head{name, opened.head.version, opened.head.device};
            if (!opened.rival || !conflictStep_) {
                lastData_ = opened.head.data;
                return done(CloudStatus::Success, head);
            }
            // Both versions go to the conflict step; the open completes with the chosen one.
            const CloudVersion rival = *opened.rival;
            const SavedGame other{name, rival.version, rival.device};
            auto finished = std::make_shared<bool>(false);
            // The first choice wins. The flag is shared because the resolver may be copied, and a
            // choice made after the fallback below is ignored.
            ConflictResolver resolver{[this, name, done, opened, rival, finished](const SavedGame& chosen) {
                if (*finished) return;
                *finished = true;
                // Version and device must both match to pick the rival; any other choice means the
                // head.
                const CloudVersion picked =
                    chosen.version == rival.version && chosen.device == rival.device ? rival : opened.head;
                Work([this, name, done, opened, picked] {
                    CloudService::Committed settled = service_->Settle(name, opened.head, picked);
                    Deliver([this, name, done, picked, settled] {
                        if (settled.status != CloudService::Committed::Status::Written)
                            return done(CloudStatus::Failure, SavedGame{name, 0, {}});
                        lastData_ = picked.data;
                        // Carries the version the settlement wrote, not the picked one's: with
                        // head 7 and rival 6, settling as 8 makes Read record 8 as the next base.
                        done(CloudStatus::Success, SavedGame{name, settled.version, picked.device});
                    });
                });
            }};
            const auto data = [](const CloudVersion& v) {
                // Version 0 becomes no value, which keeps "nothing stored" distinct from a stored
                // empty text.
                return v.version == 0 ? std::optional<std::string>() : std::optional<std::string>(v.data);
            };
            conflictStep_(resolver, head, data(opened.head), other, data(rival));
            // The step has to choose before it returns; otherwise the head is taken, so the open
            // still completes.
            if (!*finished) resolver.ChooseMetadata(head);
        });
    });
}

void CloudServiceBackend::Read(const SavedGame& game,
                               std::function<void(CloudStatus, const std::string&)> done) {
    // The open fetched the chosen version's data already; the read completes on the next poll.
    ++pending_;
    Deliver([this, game, done] {
        known_ = game.version;
        done(CloudStatus::Success, lastData_);
    });
}

void CloudServiceBackend::Commit(const SavedGame& game, const std::string& bytes,
                                 std::function<void(CloudStatus, const SavedGame&)> done) {
    // The base is fixed now, not when the job runs. Two commits asked at version 4 before a Poll()
    // both name 4, so once the first writes 5 the second is Stale.
    CommitFrom(game.name, known_, bytes, std::move(done));
}

void CloudServiceBackend::CommitFrom(const std::string& name, int64_t base, const std::string& bytes,
                                     std::function<void(CloudStatus, const SavedGame&)> done) {
    Work([this, name, base, bytes, done] {
        CloudService::Committed c = service_->Commit(name, base, bytes);
        Deliver([this, name, bytes, done, c] {
            switch (c.status) {
                case CloudService::Committed::Status::Written:
                    known_ = c.version;
                    return done(CloudStatus::Success, SavedGame{name, c.version, {}});
                case CloudService::Committed::Status::Stale: return Conflicted(name, c.current, bytes, done);
                case CloudService::Committed::Status::Failed:
                    engine::Log::Line("cloud: the save was not written to the cloud: " + c.error);
                    return done(CloudStatus::Failure, SavedGame{name, 0, {}});
            }
        });
    });
}

// A write that was stale: the stored version is `original`, this device's text `unmerged`.
void CloudServiceBackend::Conflicted(const std::string& name, const CloudVersion& current,
                                     const std::string& bytes,
                                     std::function<void(CloudStatus, const SavedGame&)> done) {
    const SavedGame original{name, current.version, current.device};
    const SavedGame unmerged{name, known_, "this device"};
    bool chosenOurs = false;
    bool chosen = false;
    // Captures locals by reference, so the resolver must not be used after the step returns.
    ConflictResolver resolver{[&](const SavedGame& pick) {
        chosen = true;
        chosenOurs = pick.version == unmerged.version && pick.device == unmerged.device;
    }};
    if (conflictStep_)
        conflictStep_(
            resolver, original,
            current.version == 0 ? std::optional<std::string>() : std::optional<std::string>(current.data),
            unmerged, bytes);
    if (chosen && chosenOurs) {
        // Retries on top of the version just seen: base 3 against a stored 5 is sent again with
        // base 5. If another write lands first, that is Stale too and the step is asked again.
        CommitFrom(name, current.version, bytes, done);
        return;
    }
    engine::Log::Line("cloud: the stored saved game (version " + std::to_string(current.version) +
                      ") was kept over this device's");
    // Success here means the conflict was settled, not that these bytes were stored; the returned
    // version and device are the stored copy's.
    done(CloudStatus::Success, original);
}

void CloudServiceBackend::ReportScore(int64_t score, const std::string& leaderboardId,
                                      std::function<void(bool)> done) {
    Work([this, score, leaderboardId, done] {
        std::string error;
        const bool ok = service_->PostScore(leaderboardId, score, &error);
        Deliver([done, ok, error, leaderboardId] {
            if (!ok) engine::Log::Line("cloud: the score for " + leaderboardId + " was not posted: " + error);
            // Unlike the other requests, a score post may come with an empty callback.
            if (done) done(ok);
        });
    });
}

void CloudServiceBackend::LoadScores(const std::string& leaderboardId,
                                     std::function<void(const LeaderboardPage&)> done) {
    Work([this, leaderboardId, done] {
        LeaderboardPage page = service_->Scores(leaderboardId, 100);
        Deliver([done, page] { done(page); });
    });
}

}  // namespace Save
