#pragma once
#include <sys/types.h>

#include <cstddef>

namespace engine {

// The system calls that writing a file goes through. The defaults are the POSIX calls; a test
// overrides one of them to make it fail and checks that nothing was lost. Each returns what the
// POSIX call returns and leaves errno set on failure.
class FileLayer {
public:
    virtual ~FileLayer() = default;

    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Link(const char* existing, const char* created);
    virtual int Unlink(const char* path);

    // The plain POSIX layer every caller uses unless told otherwise.
    static FileLayer& System();
};

}  // namespace engine
