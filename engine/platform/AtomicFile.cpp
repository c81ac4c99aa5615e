#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <random>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Reason(const std::string& what, const fs::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

AtomicFile::Result Fail(std::string error) { return AtomicFile::Result{false, std::move(error)}; }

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
    for (int attempt = 0; attempt < 16; ++attempt) {
        *tmp = target;
        *tmp += ".tmp-" + UniqueSuffix();
        int fd = layer.Open(tmp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view bytes, FileLayer& layer) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = layer.Write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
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
    int savedErrno = errno;
    bool closed = layer.Close(fd) == 0;
    if (!synced) errno = savedErrno;
    return synced && closed;
}

bool Exists(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// Keeps the current `target` under `keepAs` without copying: a hard link under a temporary name,
// renamed over `keepAs`. Where hard links are not supported the bytes are copied atomically.
AtomicFile::Result KeepPrevious(const fs::path& target, const fs::path& keepAs, const AtomicFile::Options& options,
                                FileLayer& layer) {
    if (!Exists(target)) return {true, {}};
    fs::path linkName = keepAs;
    linkName += ".tmp-" + UniqueSuffix();
    if (layer.Link(target.c_str(), linkName.c_str()) == 0) {
        if (layer.Rename(linkName.c_str(), keepAs.c_str()) == 0) return {true, {}};
        std::string error = Reason("cannot rename the backup to", keepAs);
        layer.Unlink(linkName.c_str());
        return Fail(error);
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EXDEV && errno != EMLINK) {
        return Fail(Reason("cannot keep the previous file as", keepAs));
    }
    AtomicFile::ReadResult previous = AtomicFile::Read(target);
    if (!previous.ok()) return Fail(previous.error);
    AtomicFile::Options copyOptions = options;
    copyOptions.keepPreviousAs.clear();
    return AtomicFile::Replace(keepAs, previous.bytes, copyOptions, layer);
}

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
    int fd = OpenTemporary(target, options.mode, layer, &tmp);
    if (fd < 0) return Fail(Reason("cannot create a temporary file for", target));

    auto abandon = [&](std::string error) {
        layer.Unlink(tmp.c_str());
        return Fail(std::move(error));
    };
    if (!WriteAll(fd, bytes, layer)) {
        std::string error = Reason("cannot write", tmp);
        layer.Close(fd);
        return abandon(error);
    }
    if (options.sync && layer.Fsync(fd) != 0) {
        std::string error = Reason("cannot sync", tmp);
        layer.Close(fd);
        return abandon(error);
    }
    // close() can report a deferred write error (NFS, full quota): the bytes may not be there.
    if (layer.Close(fd) != 0) return abandon(Reason("cannot close", tmp));

    if (!options.keepPreviousAs.empty()) {
        Result kept = KeepPrevious(target, options.keepPreviousAs, options, layer);
        if (!kept) return abandon(kept.error);
    }
    if (layer.Rename(tmp.c_str(), target.c_str()) != 0) return abandon(Reason("cannot replace", target));

    Result result{true, {}, true};
    if (options.sync && !SyncDirectory(DirectoryOf(target), layer)) {
        result.ok = false;
        result.error = Reason("replaced, but cannot sync the directory of", target);
    }
    return result;
}

AtomicFile::ReadResult AtomicFile::Read(const fs::path& file) {
    ReadResult r;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.status = errno == ENOENT ? ReadResult::Status::Missing : ReadResult::Status::Failed;
        if (r.status == ReadResult::Status::Failed) r.error = Reason("cannot open", file);
        return r;
    }
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.status = ReadResult::Status::Failed;
            r.error = Reason("cannot read", file);
            r.bytes.clear();
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        r.bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    r.status = ReadResult::Status::Ok;
    return r;
}

AtomicFile::Result AtomicFile::KeepAside(const fs::path& file, std::string_view label, fs::path* movedTo,
                                         FileLayer& layer) {
    const std::string base = file.string() + "." + std::string(label) + "-" + UtcStamp();
    for (int n = 1; n < 100; ++n) {
        fs::path aside = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        // A hard link never replaces an existing file, so an earlier kept file is never lost.
        if (layer.Link(file.c_str(), aside.c_str()) == 0) {
            if (layer.Unlink(file.c_str()) != 0) return Fail(Reason("cannot remove", file));
        } else if (errno == EEXIST) {
            continue;
        } else if (errno == EPERM || errno == ENOTSUP || errno == EMLINK) {
            if (Exists(aside)) continue;
            if (layer.Rename(file.c_str(), aside.c_str()) != 0) return Fail(Reason("cannot move", file));
        } else {
            return Fail(Reason("cannot keep aside", file));
        }
        if (movedTo) *movedTo = aside;
        SyncDirectory(DirectoryOf(file), layer);
        return {true, {}};
    }
    return Fail("cannot find a free name to keep " + file.string() + " aside");
}

}  // namespace engine
