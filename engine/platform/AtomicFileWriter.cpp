/*
 * Replaces a file through a temporary beside it and moves unwanted content to a numbered name. A
 * write first has clearOddFile look at both paths, which relies on setAside, then opens, writes,
 * syncs, closes and renames in that order; a failure after the open drops the temporary. The steps
 * hand back 0 or an errno value, and write turns the first failure into one log line.
 */
#include "engine/platform/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

namespace vesu {

namespace {

// Far beyond any real count of damaged copies; only bounds a loop on a disk gone strange.
constexpr int kMaxAsideNumber = 1000000;

// "a/b.txt" gives "a", "/b.txt" gives "/" and a bare "b.txt" gives "."; cutting at a slash in
// position 0 would leave an empty name.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool AtomicFileWriter::write(const std::string& path, const std::string& data) const {
    if (path.empty()) {
        Log::error("FILE: cannot write a file with an empty path");
        return false;
    }
    const std::string temp = path + ".tmp";
    if (!clearOddFile(temp) || !clearOddFile(path)) {
        Log::error("FILE: cannot replace %s: something that is not a file is in the way", path.c_str());
        return false;
    }
    int fd = -1;
    if (int error = calls_->open(temp, O_WRONLY | O_CREAT | O_TRUNC, 0644, fd)) {
        Log::error("FILE: cannot create %s: %s", temp.c_str(), std::strerror(error));
        return false;
    }
    const char* failedStep = nullptr;
    int error = writeAll(fd, data);
    if (error) failedStep = "write";
    else if ((error = calls_->sync(fd))) failedStep = "fsync";
    // Runs even after a failed write or sync, so the descriptor is not leaked; its error counts
    // only when no earlier step failed, which keeps the log on the first cause.
    int closeError = calls_->close(fd);
    if (!failedStep && closeError) failedStep = "close", error = closeError;
    if (!failedStep && (error = calls_->rename(temp, path, false))) failedStep = "rename";
    if (failedStep) {
        Log::error("FILE: cannot replace %s (%s failed: %s); the old file is kept", path.c_str(), failedStep,
                   std::strerror(error));
        calls_->remove(temp);
        return false;
    }
    if (int folderError = syncFolderOf(path))
        Log::error("FILE: replaced %s but could not fsync its folder: %s", path.c_str(), std::strerror(folderError));
    return true;
}

std::string AtomicFileWriter::setAside(const std::string& path) const {
    for (int n = 1; n <= kMaxAsideNumber; ++n) {
        std::string aside = path + ".damaged-" + std::to_string(n);
        // The rename itself tests whether the number is free, leaving no gap between a check and
        // the move. EEXIST leads on to the next number; another error ends the search.
        int error = calls_->rename(path, aside, true);
        if (error == 0) return aside;
        if (error != EEXIST) {
            Log::error("FILE: cannot move %s aside to %s: %s", path.c_str(), aside.c_str(), std::strerror(error));
            return std::string();
        }
    }
    Log::error("FILE: cannot move %s aside: every number is taken", path.c_str());
    return std::string();
}

bool AtomicFileWriter::clearOddFile(const std::string& path) const {
    struct stat info {};
    // lstat looks at a link itself rather than at what it points to. A path that cannot be
    // examined, such as one not there yet, counts as clear.
    if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) return true;
    std::string aside = setAside(path);
    if (aside.empty()) return false;
    Log::error("FILE: %s was not a regular file; moved it to %s", path.c_str(), aside.c_str());
    return true;
}

int AtomicFileWriter::writeAll(int fd, const std::string& data) const {
    size_t done = 0;
    // A call may take fewer bytes than asked: of 10, a first call taking 4 leaves done at 4 and
    // the next asks for the other 6. Empty data skips the loop.
    while (done < data.size()) {
        size_t written = 0;
        if (int error = calls_->write(fd, data.data() + done, data.size() - done, written)) return error;
        // Without this exit, done would stand still and the loop would not end.
        if (written == 0) return ENOSPC;  // a write that takes nothing and reports no error
        done += written;
    }
    return 0;
}

int AtomicFileWriter::syncFolderOf(const std::string& path) const {
    int fd = -1;
    if (int error = calls_->open(folderOf(path), O_RDONLY | O_DIRECTORY, 0, fd)) return error;
    int error = calls_->sync(fd);
    calls_->close(fd);
    return error;
}

}  // namespace vesu
