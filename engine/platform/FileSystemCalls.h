#pragma once

#include <cstddef>
#include <string>

namespace vesu {

// The few system calls a file is written with, behind one interface so a
// test can make any of them fail the way a full disk, a failing device or a
// read-only folder does, without touching the disk's real state. Each call
// returns 0 on success, else the errno value it failed with.
//
// real() is the plain POSIX implementation; a test subclass overrides the
// calls it wants to fail and forwards the rest to it. Any thread; the real
// calls keep no state.
class FileSystemCalls {
public:
    virtual ~FileSystemCalls() = default;

    // open(2); fd is set on success.
    virtual int open(const std::string& path, int flags, int mode, int& fd);
    // One write(2): written is what was taken (possibly less than size).
    virtual int write(int fd, const char* data, std::size_t size, std::size_t& written);
    virtual int sync(int fd);
    virtual int close(int fd);
    // Fails with EEXIST instead of replacing an existing `to` when noReplace.
    virtual int rename(const std::string& from, const std::string& to, bool noReplace);
    virtual int remove(const std::string& path);

    static FileSystemCalls& real();
};

}  // namespace vesu
