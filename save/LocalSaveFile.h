#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/WorldSystem.h"
#include "engine/platform/FileLayer.h"

namespace Save {

// The bytes last written or verified for each save file, under the passphrase then in use. A save
// checks the file it is about to replace; when the bytes are these, deciphering and parsing them
// again is skipped (that check was half the cost of a save). One per world.
class KnownGoodSaves : public engine::WorldSystem {
public:
    KnownGoodSaves() = default;
    explicit KnownGoodSaves(engine::World&) {}

    bool Holds(const std::filesystem::path& file, const std::string& bytes) const;
    void Remember(const std::filesystem::path& file, std::string bytes);

private:
    struct Known {
        std::string bytes;
        std::string passphrase;
    };
    std::map<std::filesystem::path, Known> known_;
};

// One enciphered save file and the files kept beside it:
//  - "<file>.bak" holds the previous good save, and is read when the file itself can't be;
//  - a file that can't be read is moved to "<file>.unreadable-<UTC time>" before anything
//    replaces it, so a wrong passphrase or a damaged disk never costs the old save;
//  - every write replaces the file atomically; a failed write leaves it exactly as it was.
class LocalSaveFile {
public:
    explicit LocalSaveFile(std::filesystem::path file,
                           engine::FileLayer& layer = engine::FileLayer::System());

    // "<name>.json" in the data directory.
    static std::filesystem::path PathFor(std::string_view name);

    struct ReadOutcome {
        enum class Status { Missing, Empty, Text, Unreadable };
        Status status = Status::Missing;
        std::string json;                  // the plain record text when status is Text
        bool fromBackup = false;           // the text came from "<file>.bak"
        std::filesystem::path keptAside;   // where an unreadable file was moved, if it was
        std::vector<std::string> notices;  // what went wrong and what was done, one line each
        bool hasText() const { return status == Status::Text; }
    };
    struct WriteOutcome {
        bool ok = false;
        bool replaced = false;  // the file holds the new save, even when a later step failed
        std::string error;
        std::vector<std::string> notices;
        std::filesystem::path keptAside;  // where the file that was there was moved, if it was
        explicit operator bool() const { return ok; }
    };

    // Reads and deciphers the file and checks that it holds a save record. An unreadable file is
    // kept aside and the backup tried in its place.
    ReadOutcome Read();
    // Reads and checks the file without moving anything or trying the backup (for tools).
    ReadOutcome Peek() const;
    // Enciphers `json` and replaces the file; an empty text leaves an empty file. The replaced
    // file becomes the backup when it held a good save; an unreadable one is kept aside first.
    // A directory, device or FIFO at the path, or a file that can't be read, refuses the write.
    // Takes a lock on the directory and sweeps the temporaries killed writers left there.
    WriteOutcome Write(std::string_view json);
    // Before a first start empties the file: a file that holds anything is kept aside under
    // "<file>.before-first-start-<UTC time>", then the file is left empty.
    WriteOutcome EmptyForFirstStart();

    void SetSync(bool sync) { sync_ = sync; }
    // Where the bytes this file last wrote or verified are remembered; none: always check them.
    void SetKnownGood(KnownGoodSaves* known) { known_ = known; }
    const std::filesystem::path& path() const { return file_; }
    std::filesystem::path backupPath() const;

private:
    // Blocked: something is there that is no regular file, or a file that can't be opened or read;
    // it is never moved or replaced. Unreadable: a regular file whose content is no save.
    enum class Content { Missing, Empty, Good, Unreadable, Blocked };
    Content Inspect(const std::filesystem::path& file, std::string* json, std::string* error) const;
    void RestoreBackup(std::vector<std::string>& notices);
    bool KeepAside(std::string_view label, std::vector<std::string>& notices, std::filesystem::path* aside,
                   std::string* error);

    std::filesystem::path file_;
    engine::FileLayer* layer_;
    bool sync_ = true;
    KnownGoodSaves* known_ = nullptr;
};

}  // namespace Save
