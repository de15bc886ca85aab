#pragma once

#include <string>

#include "engine/platform/FileSystemCalls.h"

namespace vesu {

// The one way the app replaces a file of the reader's (settings, photo,
// greeting, covers, the cached catalogue, screenshots): so that a full disk,
// a failing device or a crash at any instant leaves either the old content or
// the new one, never a part.
//
// write() puts the bytes in "<path>.tmp", checks every write and the close,
// fsyncs it, renames it over the path and fsyncs the folder. Something that
// is not a regular file where the file or its temporary belongs (a folder, a
// FIFO) is set aside first, like damaged content, so it can neither block
// the save nor be lost.
//
// The calls go through a FileSystemCalls (the real ones unless a test hands
// in its own); it must outlive the writer. Any thread, as long as two
// threads do not write the same path at once.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(FileSystemCalls& calls = FileSystemCalls::real()) : calls_(&calls) {}

    // True when the path holds data afterwards. False, with a log line naming
    // the file, the failed step and the reason, when any step before the
    // rename fails: the old file is then untouched and the temporary removed.
    // A failed fsync of the folder after the rename is logged only (the new
    // file is in place; its durability across a power cut is in doubt).
    [[nodiscard]] bool write(const std::string& path, const std::string& data) const;

    // Moves whatever is at path to "<path>.damaged-<n>", n the first number
    // from 1 not taken, never replacing an earlier one. The new name; ""
    // (logged) when nothing could be moved.
    std::string setAside(const std::string& path) const;

private:
    // Sets aside a non-regular file at path; false when one stays in the way.
    bool clearOddFile(const std::string& path) const;
    int writeAll(int fd, const std::string& data) const;
    int syncFolderOf(const std::string& path) const;

    FileSystemCalls* calls_;
};

}  // namespace vesu
