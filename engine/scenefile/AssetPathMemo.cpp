/*
 * Answers lookups from a map that holds for one list of search roots.
 */
#include "engine/scenefile/AssetPathMemo.h"

#include "engine/platform/FileUtils.h"

namespace vesu {

AssetPathMemo& AssetPathMemo::shared() {
    static AssetPathMemo memo;
    return memo;
}

std::string AssetPathMemo::find(const std::string& name) {
    FileUtils& files = FileUtils::getInstance();
    if (files.getSearchRoots() != roots_) {
        paths_.clear();
        roots_ = files.getSearchRoots();
    }
    auto known = paths_.find(name);
    if (known != paths_.end()) return known->second;
    std::string path = files.fullPathForFilename(name);
    // A miss is not stored, so the name is looked up again on the next call.
    if (!files.isFileExist(path)) return "";
    paths_.emplace(name, path);
    return path;
}

}  // namespace vesu
