#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "save/CloudService.h"

namespace Save {

// The cloud kept in a folder that a file-sync tool mirrors between the player's machines. Each
// device writes only its own files, so the tool never has to merge one:
//   DIR/<saved game>/<device>.json   {"version", "base", "device", "data"}: this device's last write
//   DIR/scores/<device>.json         {"name", "scores": {board: best}}
// The saved game is the highest version among the devices' files. Two devices wrote since a
// common read when a file's version is above the base that the newest one replaced: that is a
// conflict. Every file is replaced atomically; a file that can't be read is left alone.
class SyncFolderService : public CloudService {
public:
    SyncFolderService(std::filesystem::path folder, std::string device, std::string playerName);

    bool SignIn(std::string* error) override;
    Opened Open(const std::string& name) override;
    Committed Commit(const std::string& name, int64_t base, const std::string& data) override;
    Committed Settle(const std::string& name, const CloudVersion& head, const CloudVersion& chosen) override;
    bool PostScore(const std::string& board, int64_t score, std::string* error) override;
    LeaderboardPage Scores(const std::string& board, int limit) override;
    std::string Describe() const override;

private:
    struct Written {
        CloudVersion v;
        int64_t base = 0;
    };
    std::vector<Written> Versions(const std::string& name, std::string* error) const;
    Committed WriteOwn(const std::string& name, int64_t version, int64_t base, const std::string& data);

    std::filesystem::path folder_;
    std::string device_;
    std::string playerName_;
};

}  // namespace Save
