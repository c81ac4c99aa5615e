/*
 * Replaces, reads and sets aside whole files so that a reader of the target finds either the old
 * content or the new, not a mixture. Replace writes a temporary file, holds the previous file
 * under a second temporary name, renames the new one into place, and only then turns the backup
 * over and syncs the directory. That order is what lets a failure before the rename be undone by
 * deleting temporaries. Changes made by Replace and KeepAside go through the FileLayer, while
 * reading, existence checks and sweeping call POSIX directly.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <optional>
#include <random>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Reads errno, so it has to run before any cleanup call that could overwrite it; callers build the
// message first and close or unlink afterwards.
std::string Reason(const std::string& what, const fs::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

AtomicFile::Result Fail(std::string error) {
    AtomicFile::Result r;
    r.error = std::move(error);
    return r;
}

// A bare name such as "save.dat" has an empty parent path, which cannot be opened as a directory,
// so it becomes ".".
fs::path DirectoryOf(const fs::path& file) {
    fs::path dir = file.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

// A name no other writer uses at the same moment: process, a per-process counter and a random
// number drawn once.
std::string UniqueSuffix() {
    static const unsigned long salt = std::random_device{}();
    static std::atomic<unsigned long> counter{0};
    return std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(salt % 100000);
}

// Opens a new temporary file next to `target`; -1 and errno on failure.
int OpenTemporary(const fs::path& target, mode_t mode, FileLayer& layer, fs::path* tmp) {
    // O_EXCL makes a taken name fail instead of opening someone else's file. Only that case is
    // retried, with a fresh suffix each time; after 16 collisions errno is still EEXIST for the
    // caller's message.
    for (int attempt = 0; attempt < 16; ++attempt) {
        *tmp = target;
        *tmp += ".tmp-" + UniqueSuffix();
        int fd = layer.Open(tmp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// A write may accept only part of the data: if 4 of 10 bytes are taken, p moves on by 4 and the
// loop goes round again with 6 left. Empty input succeeds without a write.
bool WriteAll(int fd, std::string_view bytes, FileLayer& layer) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = layer.Write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A zero return sets no errno and would make the loop spin, so it is turned into an I/O
        // error that Reason can describe.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool SyncDirectory(const fs::path& dir, FileLayer& layer) {
    int fd = layer.Open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    bool synced = layer.Fsync(fd) == 0;
    // Close may change errno, and a failed sync is the error worth reporting, so its value is
    // saved here and put back below.
    int savedErrno = errno;
    bool closed = layer.Close(fd) == 0;
    if (!synced) errno = savedErrno;
    return synced && closed;
}

bool Exists(const fs::path& p) {
    // lstat does not follow links, so a symbolic link counts as present even when what it points
    // to is gone.
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// Writes `bytes` to a new temporary file beside `target`, synced and closed; its name in `tmp`.
// On failure nothing is left behind and the reason is returned.
std::optional<std::string> WriteTemporary(const fs::path& target, std::string_view bytes,
                                          const AtomicFile::Options& options, FileLayer& layer,
                                          fs::path* tmp) {
    int fd = OpenTemporary(target, options.mode, layer, tmp);
    if (fd < 0) return Reason("cannot create a temporary file for", target);
    std::optional<std::string> error;
    if (!WriteAll(fd, bytes, layer)) {
        error = Reason("cannot write", *tmp);
        layer.Close(fd);
    } else if (options.sync && layer.Fsync(fd) != 0) {
        error = Reason("cannot sync", *tmp);
        layer.Close(fd);
    } else if (layer.Close(fd) != 0) {
        // close() can report a deferred write error (NFS, full quota): the bytes may not be there.
        error = Reason("cannot close", *tmp);
    }
    // The path in `tmp` stays set after this removal, so callers must go by the returned error and
    // not by whether a name was filled in.
    if (error) layer.Unlink(tmp->c_str());
    return error;
}

// Holds the current `target` under a temporary name beside `keepAs`, without copying where it
// can (a hard link); where hard links are not supported the bytes are copied. Nothing is renamed
// over `keepAs` yet: the backup turns over only once the new file is in place. An empty `held`
// means there was no previous file.
std::optional<std::string> HoldPrevious(const fs::path& target, const fs::path& keepAs,
                                        const AtomicFile::Options& options, FileLayer& layer,
                                        fs::path* held) {
    held->clear();
    if (!Exists(target)) return std::nullopt;
    fs::path linkName = keepAs;
    linkName += ".tmp-" + UniqueSuffix();
    // Both names now lead to the same file. The later rename over `target` only changes which file
    // that name leads to, so the old bytes live on under the held name.
    if (layer.Link(target.c_str(), linkName.c_str()) == 0) {
        *held = linkName;
        return std::nullopt;
    }
    // These four mean that a link cannot be made here (not permitted, not supported, another
    // filesystem, too many links), and a copy can still work. Any other error stops the
    // replacement.
    if (errno != EPERM && errno != ENOTSUP && errno != EXDEV && errno != EMLINK) {
        return Reason("cannot keep the previous file as", keepAs);
    }
    AtomicFile::ReadResult previous = AtomicFile::Read(target);
    if (!previous.ok()) return previous.error;
    // A copy is created with options.mode, whereas a hard link keeps the old file's own
    // permissions. Writing it beside `keepAs` keeps the final rename within one directory.
    return WriteTemporary(keepAs, previous.bytes, options, layer, held);
}

// The stamp counts whole seconds, so two calls within one second give the same text; KeepAside
// adds a number to tell them apart.
std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

AtomicFile::Result AtomicFile::Replace(const fs::path& target, std::string_view bytes, const Options& options,
                                       FileLayer& layer) {
    fs::path tmp;
    if (std::optional<std::string> error = WriteTemporary(target, bytes, options, layer, &tmp))
        return Fail(*error);

    fs::path held;
    if (!options.keepPreviousAs.empty()) {
        if (std::optional<std::string> error =
                HoldPrevious(target, options.keepPreviousAs, options, layer, &held)) {
            // The target is still untouched here; without a held copy of the previous file the
            // replacement is given up and the new bytes are dropped.
            layer.Unlink(tmp.c_str());
            return Fail(*error);
        }
    }
    // This rename is the turning point: up to here a failure deletes the temporaries and changes
    // nothing, while later failures can only be reported, since the target already has its new
    // content.
    if (layer.Rename(tmp.c_str(), target.c_str()) != 0) {
        std::string error = Reason("cannot replace", target);
        layer.Unlink(tmp.c_str());
        if (!held.empty()) layer.Unlink(held.c_str());
        return Fail(error);
    }

    Result result{true, {}, true, {}};
    // Losing the backup does not undo a good replacement, so it sets `notice` and leaves `ok`
    // true.
    if (!held.empty() && layer.Rename(held.c_str(), options.keepPreviousAs.c_str()) != 0) {
        result.notice = Reason("the new file is in place, but the previous one could not be kept as",
                               options.keepPreviousAs);
        layer.Unlink(held.c_str());
    }
    if (options.sync && !SyncDirectory(DirectoryOf(target), layer)) {
        result.ok = false;
        result.error = Reason("replaced, but cannot sync the directory of", target);
    }
    return result;
}

int AtomicFile::SweepTemporaries(const fs::path& target) {
    // For "save.dat" the prefix is "save.dat.tmp-". A held backup is named after `keepPreviousAs`
    // instead, so leftovers such as "save.bak.tmp-..." need a sweep with that path as target.
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(DirectoryOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        struct stat st {};
        // Because lstat looks at the entry itself, links and directories that happen to match the
        // prefix are left alone.
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string TooLarge(const fs::path& file, size_t maxBytes) {
    return file.string() + " is larger than the " + std::to_string(maxBytes) + " bytes it may hold";
}

}  // namespace

AtomicFile::ReadResult AtomicFile::Read(const fs::path& file, size_t maxBytes) {
    ReadResult r;
    // Clears the bytes, so a read that fails midway does not hand out partial content.
    auto fail = [&](ReadResult::Status status, std::string error) {
        r.status = status;
        r.error = std::move(error);
        r.bytes.clear();
        return r;
    };
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // The result starts out as Missing with no error text, which is exactly the answer for an
        // absent file.
        if (errno == ENOENT) return r;
        return fail(ReadResult::Status::Failed, Reason("cannot open", file));
    }
    struct stat st {};
    // Inspects the open descriptor rather than the path, so the file checked is the file read even
    // if another one is renamed over the path in between.
    if (::fstat(fd, &st) != 0) {
        std::string error = Reason("cannot inspect", file);
        ::close(fd);
        return fail(ReadResult::Status::Failed, error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(ReadResult::Status::Refused,
                    "cannot read " + file.string() + ": it is " + KindOf(st.st_mode));
    }
    // Checked before the reserve below, so an oversized file costs no memory.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        r.tooLarge = true;
        return fail(ReadResult::Status::Refused, TooLarge(file, maxBytes));
    }
    r.bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string error = Reason("cannot read", file);
            ::close(fd);
            return fail(ReadResult::Status::Failed, error);
        }
        if (n == 0) break;
        // The size seen earlier may be out of date. With a limit of 100 and 90 bytes held, a read
        // of 20 is refused outright, not cut to fit.
        if (r.bytes.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            r.tooLarge = true;
            return fail(ReadResult::Status::Refused, TooLarge(file, maxBytes));
        }
        r.bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    r.status = ReadResult::Status::Ok;
    return r;
}

AtomicFile::Result AtomicFile::KeepAside(const fs::path& file, std::string_view label, fs::path* movedTo,
                                         FileLayer& layer) {
    const std::string base = file.string() + "." + std::string(label) + "-" + UtcStamp();
    // Tries the plain name first, then "-2" up to "-99", moving on whenever a name is taken.
    for (int n = 1; n < 100; ++n) {
        fs::path aside = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        // A hard link never replaces an existing file, so an earlier kept file is never lost.
        if (layer.Link(file.c_str(), aside.c_str()) == 0) {
            // Between the link and this unlink the file has both names, so stopping here loses
            // nothing. If the unlink fails, both names remain and the call reports failure.
            if (layer.Unlink(file.c_str()) != 0) return Fail(Reason("cannot remove", file));
        } else if (errno == EEXIST) {
            continue;
        } else if (errno == EPERM || errno == ENOTSUP || errno == EMLINK) {
            // Unlike a link, a rename replaces what is already there, so the name has to be
            // checked first on this path.
            if (Exists(aside)) continue;
            if (layer.Rename(file.c_str(), aside.c_str()) != 0) return Fail(Reason("cannot move", file));
        } else {
            return Fail(Reason("cannot keep aside", file));
        }
        if (movedTo) *movedTo = aside;
        // The move counts as done whatever this sync returns. `replaced` is false below because no
        // new bytes were put at the old name.
        SyncDirectory(DirectoryOf(file), layer);
        return {true, {}, false, {}};
    }
    return Fail("cannot find a free name to keep " + file.string() + " aside");
}

}  // namespace engine
