#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace vesu {

// Remembers where asset names were found, so reading a scene again does not
// look every picture up on disk again. Only names found as regular files are
// remembered; the memo forgets everything when the file utilities' search
// roots change. Engine thread only.
class AssetPathMemo {
public:
    static AssetPathMemo& shared();

    // The full path of an existing regular file for the asset name; "" when
    // there is none.
    std::string find(const std::string& name);
    void clear() { paths_.clear(); }

private:
    std::unordered_map<std::string, std::string> paths_;
    std::vector<std::string> roots_;
};

}  // namespace vesu
