/*
 * Builds a node by having the current file's reader load the scene file that the description
 * names, and lists that name as an asset.
 */
#include "engine/scenefile/kinds/SubFileKind.h"

#include "engine/scene/Node.h"
#include "engine/scenefile/NodeDescription.h"
#include "engine/scenefile/SceneFileRead.h"

namespace vesu {

Node* SubFileKind::create(const NodeDescription& d) const {
    std::string file;
    // A missing name and an empty one end alike, with an error and null.
    if (!d.readString("file", file) || file.empty()) {
        d.error("a sub-file node needs \"file\", the scene file to load; node skipped");
        return nullptr;
    }
    return d.file().readSubFile(file, d.place());
}

bool SubFileKind::matches(const Node* node) const { return node != nullptr; }

void SubFileKind::listAssets(const Json::Value& json, std::vector<AssetReference>& out) const {
    addAsset(json, "file", AssetReference::Type::SubFile, out);
}

}  // namespace vesu
