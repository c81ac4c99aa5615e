#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "save/CloudSaveBackend.h"

namespace Save {

// One stored version of the saved game.
struct CloudVersion {
    int64_t version = 0;  // 0: none stored
    std::string device;
    std::string data;
};

// A place that keeps the saved game and the scores, as blocking calls (the backend runs them off
// the main thread). Each call reports failure in its result, never by throwing.
class CloudService {
public:
    struct Opened {
        bool ok = false;
        std::string error;
        CloudVersion head;                  // the newest version
        std::optional<CloudVersion> rival;  // a version written without seeing `head`
    };
    struct Committed {
        enum class Status { Written, Stale, Failed } status = Status::Failed;
        std::string error;
        int64_t version = 0;   // Written: the new version
        CloudVersion current;  // Stale: what is stored now
    };

    virtual ~CloudService() = default;
    virtual bool SignIn(std::string* error) = 0;
    virtual Opened Open(const std::string& name) = 0;
    // Writes when the stored version is `base`; Stale with the stored one otherwise.
    virtual Committed Commit(const std::string& name, int64_t base, const std::string& data) = 0;
    // Settles a conflict found by Open on `chosen`, so the next Open sees no conflict.
    virtual Committed Settle(const std::string& name, const CloudVersion& head,
                             const CloudVersion& chosen) = 0;
    virtual bool PostScore(const std::string& board, int64_t score, std::string* error) = 0;
    virtual LeaderboardPage Scores(const std::string& board, int limit) = 0;
    virtual std::string Describe() const = 0;
};

}  // namespace Save
