#pragma once

#include <functional>
#include <string>

namespace vesu {

// How the picture and font decoders get the bytes of the file a path names.
// From disk, unless the engine installs a reader of its own: the director
// installs the file utilities', which also read the entries of a phone's
// package ("assets/...") that have no file on disk.
// Any thread (the texture cache decodes on workers); the reader installed
// must be safe to call from any thread too.
class FileBytes {
public:
    // Fills bytes, or returns false with `why` set (bytes then empty).
    using Reader = std::function<bool(const std::string& path, std::string& bytes, std::string& why)>;

    // Through the installed reader, else from disk.
    static bool read(const std::string& path, std::string& bytes, std::string& why);
    // The file at a disk path; false for anything but a regular file.
    static bool readFromDisk(const std::string& path, std::string& bytes, std::string& why);
    // Replaces the reader; null goes back to reading from disk.
    static void setReader(Reader reader);
};

}  // namespace vesu
