#pragma once

#include <fcntl.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>

#include "engine/platform/FileSystemCalls.h"

namespace vesu::testkit {

// File system calls that fail like a device in trouble, for the files opened
// for writing whose path begins with a prefix (a folder and its "/", or the
// start of one file's name); everything else goes to the real calls.
// A full disk takes the bytes up to the fault's point and then refuses the
// rest with ENOSPC, so the temporary really holds a cut-off file. Any thread.
class FaultyFileSystem : public FileSystemCalls {
public:
    enum class Fault { NoSpaceAtFirstByte, NoSpaceMidway, NoSpaceAtLastByte, IoErrorAtSync, IoErrorAtClose, ReadOnlyFolder };

    FaultyFileSystem(Fault fault, std::string prefix) : fault_(fault), prefix_(std::move(prefix)) {}

    static const char* nameOf(Fault fault) {
        switch (fault) {
            case Fault::NoSpaceAtFirstByte: return "no space at the first byte";
            case Fault::NoSpaceMidway: return "no space midway";
            case Fault::NoSpaceAtLastByte: return "no space at the last byte";
            case Fault::IoErrorAtSync: return "an I/O error at fsync";
            case Fault::IoErrorAtClose: return "an I/O error at close";
            case Fault::ReadOnlyFolder: return "a read-only folder";
        }
        return "?";
    }

    int open(const std::string& path, int flags, int mode, int& fd) override {
        bool writing = (flags & O_ACCMODE) != O_RDONLY && path.compare(0, prefix_.size(), prefix_) == 0;
        if (writing && fault_ == Fault::ReadOnlyFolder) return EROFS;
        int error = real().open(path, flags, mode, fd);
        if (!error && writing) {
            std::lock_guard<std::mutex> lock(mutex_);
            files_[fd] = File{};
        }
        return error;
    }

    int write(int fd, const char* data, std::size_t size, std::size_t& written) override {
        std::unique_lock<std::mutex> lock(mutex_);
        auto file = files_.find(fd);
        if (file == files_.end() || !isFullDisk()) {
            lock.unlock();
            return real().write(fd, data, size, written);
        }
        File& f = file->second;
        if (f.limit < 0) f.limit = limitFor(f.done + size);
        std::size_t room = f.done < std::size_t(f.limit) ? std::size_t(f.limit) - f.done : 0;
        written = 0;
        if (room == 0) return ENOSPC;
        int error = real().write(fd, data, size < room ? size : room, written);
        f.done += written;
        return error;
    }

    int sync(int fd) override {
        if (fault_ == Fault::IoErrorAtSync && isTracked(fd)) return EIO;
        return real().sync(fd);
    }

    int close(int fd) override {
        bool tracked;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            tracked = files_.erase(fd) > 0;
        }
        bool faulty = tracked && fault_ == Fault::IoErrorAtClose;
        int error = real().close(fd);
        return faulty ? EIO : error;
    }

    int rename(const std::string& from, const std::string& to, bool noReplace) override {
        return real().rename(from, to, noReplace);
    }
    int remove(const std::string& path) override { return real().remove(path); }

private:
    struct File {
        std::size_t done = 0;
        long long limit = -1;  // bytes the disk takes, fixed at the first write
    };

    bool isTracked(int fd) {
        std::lock_guard<std::mutex> lock(mutex_);
        return files_.count(fd) > 0;
    }
    bool isFullDisk() const {
        return fault_ == Fault::NoSpaceAtFirstByte || fault_ == Fault::NoSpaceMidway ||
               fault_ == Fault::NoSpaceAtLastByte;
    }
    long long limitFor(std::size_t total) const {
        if (fault_ == Fault::NoSpaceAtFirstByte || total == 0) return 0;
        return fault_ == Fault::NoSpaceMidway ? (long long)(total / 2) : (long long)(total - 1);
    }

    Fault fault_;
    std::string prefix_;
    std::mutex mutex_;  // the screenshot writer's thread writes beside the engine thread
    std::map<int, File> files_;
};

constexpr FaultyFileSystem::Fault kEveryWriteFault[] = {
    FaultyFileSystem::Fault::NoSpaceAtFirstByte, FaultyFileSystem::Fault::NoSpaceMidway,
    FaultyFileSystem::Fault::NoSpaceAtLastByte,  FaultyFileSystem::Fault::IoErrorAtSync,
    FaultyFileSystem::Fault::IoErrorAtClose,     FaultyFileSystem::Fault::ReadOnlyFolder};

}  // namespace vesu::testkit
