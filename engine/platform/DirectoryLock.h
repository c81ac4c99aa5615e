#pragma once
#include <filesystem>
#include <string>

namespace engine {

// An exclusive advisory lock (flock) on a directory, held while the object lives. Every process
// that writes a file there and sweeps the temporaries of that file takes it, so a temporary file
// found while holding it belongs to a writer that died.
class DirectoryLock {
public:
    // Waits until the lock is held; held() is false when the directory cannot be opened or locked.
    explicit DirectoryLock(const std::filesystem::path& dir);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    bool held() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

}  // namespace engine
