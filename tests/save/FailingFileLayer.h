#pragma once
#include <cerrno>
#include <string>

#include "engine/platform/FileLayer.h"

// The system file layer with one call made to fail: the `failAt`-th call (counting from 1) of
// the chosen kind returns -1 with `error`, and a short write can be made to stop half way.
class FailingFileLayer : public engine::FileLayer {
public:
    enum class Call { None, Open, Write, Fsync, Close, Rename, Link, ShortWrite };

    Call failing = Call::None;
    int failAt = 1;
    int error = EIO;

    int Open(const char* path, int flags, mode_t mode) override {
        return Fails(Call::Open) ? -1 : FileLayer::Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        if (failing == Call::ShortWrite && size > 1 && Fails(Call::ShortWrite)) {
            // Half the bytes land, then the disk is full.
            FileLayer::Write(fd, data, size / 2);
            failing = Call::Write;
            failAt = 1;
            counts_[static_cast<int>(Call::Write)] = 0;
            return static_cast<ssize_t>(size / 2);
        }
        return Fails(Call::Write) ? -1 : FileLayer::Write(fd, data, size);
    }
    int Fsync(int fd) override { return Fails(Call::Fsync) ? -1 : FileLayer::Fsync(fd); }
    int Close(int fd) override {
        if (Fails(Call::Close)) {
            FileLayer::Close(fd);  // the descriptor is gone either way, as with a real close error
            return -1;
        }
        return FileLayer::Close(fd);
    }
    int Rename(const char* from, const char* to) override {
        return Fails(Call::Rename) ? -1 : FileLayer::Rename(from, to);
    }
    int Link(const char* existing, const char* created) override {
        return Fails(Call::Link) ? -1 : FileLayer::Link(existing, created);
    }

private:
    bool Fails(Call call) {
        if (call != failing) return false;
        if (++counts_[static_cast<int>(call)] != failAt) return false;
        errno = error;
        return true;
    }
    int counts_[8] = {};
};
