/*
 * Keeps parsed trees in a list ordered by last use, together with the size and modification time
 * that stamp() read for the file; find() takes a fresh stamp and drops the entry if either
 * differs.
 */
#include "engine/scenefile/DocumentCache.h"

#include <sys/stat.h>

namespace vesu {

DocumentCache& DocumentCache::shared() {
    static DocumentCache cache;
    return cache;
}

bool DocumentCache::stamp(const std::string& path, long long& size, long long& mtimeNs) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    size = info.st_size;
    // Whole nanoseconds: 2 s and 5 ns give 2000000005.
    mtimeNs = (long long)info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
    return true;
}

std::shared_ptr<const Json::Value> DocumentCache::find(const std::string& path) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->path != path) continue;
        long long size = 0, mtime = 0;
        if (!stamp(path, size, mtime) || size != it->size || mtime != it->mtimeNs) {
            entries_.erase(it);
            return nullptr;
        }
        // Splicing relinks the entry at the front without copying it.
        entries_.splice(entries_.begin(), entries_, it);
        return entries_.front().document;
    }
    return nullptr;
}

void DocumentCache::store(const std::string& path, std::shared_ptr<const Json::Value> document) {
    long long size = 0, mtime = 0;
    if (!document || !stamp(path, size, mtime)) return;
    // Removing the old entry first keeps a path unique, so find() can stop at its first match.
    entries_.remove_if([&](const Entry& e) { return e.path == path; });
    entries_.push_front({path, size, mtime, std::move(document)});
    if (entries_.size() > kCapacity) entries_.pop_back();
}

}  // namespace vesu
