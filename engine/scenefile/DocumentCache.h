#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>

#include <json/value.h>

namespace vesu {

// The parsed trees of the scene files read last, so a page visited again (or
// a character sub-file used by many pages) is not parsed again. An entry is
// used only while its file on disk keeps the size and modification time it
// had when parsed. Holds at most kCapacity trees, dropping the least recently
// used. Engine thread only.
class DocumentCache {
public:
    // Room for a whole book: a page with its sub-files and the neighbours its
    // pictures are read ahead for come to some twenty files, and the book's
    // sixty scene files parse to a few megabytes.
    static constexpr std::size_t kCapacity = 64;

    static DocumentCache& shared();

    // The tree parsed from the file at `path`, or null when it is not cached or
    // the file changed since. The tree is shared: it stays valid for the caller.
    std::shared_ptr<const Json::Value> find(const std::string& path);
    void store(const std::string& path, std::shared_ptr<const Json::Value> document);
    void clear() { entries_.clear(); }

private:
    struct Entry {
        std::string path;
        long long size;
        long long mtimeNs;
        std::shared_ptr<const Json::Value> document;
    };
    // False when the file cannot be looked at (then nothing is cached for it).
    static bool stamp(const std::string& path, long long& size, long long& mtimeNs);

    std::list<Entry> entries_;  // most recently used first
};

}  // namespace vesu
