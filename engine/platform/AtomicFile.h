#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/FileLayer.h"

namespace engine {

// Files that are replaced whole and must never be left half written: the new bytes go to a
// uniquely named file in the same directory, which is written, fsynced, closed and renamed over
// the target, and then the directory is fsynced. Any failure before that rename leaves the target
// and the kept previous file as they were: the previous file turns over only after the rename.
class AtomicFile {
public:
    struct Result {
        bool ok = false;
        std::string error;  // what failed and why, for the log and the player
        bool replaced =
            false;           // the target holds the new bytes (true even when only the directory sync failed)
        std::string notice;  // a lesser failure after the replace (the previous file could not be kept)
        explicit operator bool() const { return ok; }
    };

    struct ReadResult {
        // Refused: there is something at the path, but not a regular file of at most the size
        // asked for (a directory, a device, a FIFO, a socket, or too many bytes).
        enum class Status { Ok, Missing, Failed, Refused };
        bool tooLarge = false;  // Refused because of the size: a regular file all the same
        Status status = Status::Missing;
        std::string bytes;
        std::string error;
        bool ok() const { return status == Status::Ok; }
    };

    struct Options {
        bool sync = true;                      // fsync the file and the directory (off only in benchmarks)
        std::filesystem::path keepPreviousAs;  // when set, the replaced file is kept under this name
        mode_t mode = 0600;
    };

    static Result Replace(const std::filesystem::path& target, std::string_view bytes, const Options& options,
                          FileLayer& layer = FileLayer::System());
    static Result Replace(const std::filesystem::path& target, std::string_view bytes) {
        return Replace(target, bytes, Options{});
    }

    // A size no file the game reads comes near; readers pass their own, smaller one.
    static constexpr size_t kDefaultMaxBytes = size_t{256} << 20;

    // The whole content of a regular file of at most `maxBytes` bytes; Missing when there is
    // none. Never blocks on a FIFO or reads from a device: the type is checked before reading,
    // and the size before and while reading (a file may grow under us).
    static ReadResult Read(const std::filesystem::path& file, size_t maxBytes = kDefaultMaxBytes);

    // Removes the temporary files that a write of `target` killed before its rename left beside it
    // ("<target>.tmp-*"); returns how many. Only safe while every writer of `target` is shut out,
    // e.g. under a DirectoryLock all of them take.
    static int SweepTemporaries(const std::filesystem::path& target);

    // Moves `file` to a new name "<file>.<label>-<UTC time>" (never over an existing file) and
    // returns that name in `movedTo`. Used to keep a file that can't be read before replacing it.
    static Result KeepAside(const std::filesystem::path& file, std::string_view label,
                            std::filesystem::path* movedTo, FileLayer& layer = FileLayer::System());
};

}  // namespace engine
