/*
 * Opens a directory and waits for an exclusive flock on it; on failure fd_ is -1 and error_ holds
 * the reason.
 */
#include "engine/platform/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DirectoryLock::DirectoryLock(const std::filesystem::path& dir) {
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = "cannot open the directory " + dir.string() + " to lock it: " + std::strerror(errno);
        return;
    }
    int rc;
    do {
        // The lock belongs to this open descriptor, so a second DirectoryLock on the same
        // directory waits even within one process.
        rc = ::flock(fd_, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        error_ = "cannot lock the directory " + dir.string() + ": " + std::strerror(errno);
        ::close(fd_);
        fd_ = -1;
    }
}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace engine
