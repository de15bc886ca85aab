/*
 * Forwards each file operation to its POSIX call and turns the errno convention into a returned
 * error value, with 0 for success. Opening and writing are repeated while a signal interrupts
 * them; the other calls run once.
 */
#include "engine/platform/FileSystemCalls.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace vesu {

namespace {

// errno is read right after the call, before anything else can change it.
int resultOf(int returned) { return returned == 0 ? 0 : errno; }

int renameNoReplace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
    // Without renameat2: a link fails on an existing target; then drop the old name.
    if (::link(from, to) != 0) return -1;
    return ::unlink(from);
#endif
}

}  // namespace

int FileSystemCalls::open(const std::string& path, int flags, int mode, int& fd) {
    do fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd < 0 ? errno : 0;
}

int FileSystemCalls::write(int fd, const char* data, std::size_t size, std::size_t& written) {
    written = 0;
    ssize_t n;
    do n = ::write(fd, data, size);
    while (n < 0 && errno == EINTR);
    if (n < 0) return errno;
    written = static_cast<std::size_t>(n);
    return 0;
}

int FileSystemCalls::sync(int fd) { return resultOf(::fsync(fd)); }

// Not repeated on EINTR: Linux frees the descriptor even then, and another thread may already have
// been given the same number.
int FileSystemCalls::close(int fd) { return resultOf(::close(fd)); }

int FileSystemCalls::rename(const std::string& from, const std::string& to, bool noReplace) {
    return resultOf(noReplace ? renameNoReplace(from.c_str(), to.c_str()) : ::rename(from.c_str(), to.c_str()));
}

int FileSystemCalls::remove(const std::string& path) { return resultOf(::unlink(path.c_str())); }

FileSystemCalls& FileSystemCalls::real() {
    static FileSystemCalls calls;
    return calls;
}

}  // namespace vesu
