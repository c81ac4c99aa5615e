#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/FileLayer.h"

namespace engine {

// Files that are replaced whole and must never be left half written: the new bytes go to a
// uniquely named file in the same directory, which is written, fsynced, closed and renamed over
// the target, and then the directory is fsynced. Any failure leaves the target as it was.
class AtomicFile {
public:
    struct Result {
        bool ok = false;
        std::string error;  // what failed and why, for the log and the player
        bool replaced = false;  // the target holds the new bytes (true even when only the directory sync failed)
        explicit operator bool() const { return ok; }
    };

    struct ReadResult {
        enum class Status { Ok, Missing, Failed };
        Status status = Status::Missing;
        std::string bytes;
        std::string error;
        bool ok() const { return status == Status::Ok; }
    };

    struct Options {
        bool sync = true;                     // fsync the file and the directory (off only in benchmarks)
        std::filesystem::path keepPreviousAs;  // when set, the replaced file is kept under this name
        mode_t mode = 0600;
    };

    static Result Replace(const std::filesystem::path& target, std::string_view bytes,
                          const Options& options, FileLayer& layer = FileLayer::System());
    static Result Replace(const std::filesystem::path& target, std::string_view bytes) {
        return Replace(target, bytes, Options{});
    }

    // The whole content of a file; Missing when there is none.
    static ReadResult Read(const std::filesystem::path& file);

    // Moves `file` to a new name "<file>.<label>-<UTC time>" (never over an existing file) and
    // returns that name in `movedTo`. Used to keep a file that can't be read before replacing it.
    static Result KeepAside(const std::filesystem::path& file, std::string_view label,
                            std::filesystem::path* movedTo, FileLayer& layer = FileLayer::System());
};

}  // namespace engine
