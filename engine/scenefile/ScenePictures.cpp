/*
 * Walks a scene's JSON depth first, gathers the picture names its nodes refer to, and passes them
 * to the texture cache under the scene's name. A fresh Walk per scene holds the names found, the
 * files now open and the node budget. Its file() and node() call each other, so a sub-file's
 * pictures land in the list at the point where the sub-file is named.
 */
#include "engine/scenefile/ScenePictures.h"

#include <algorithm>
#include <memory>

#include "engine/gfx/TextureCache.h"
#include "engine/scenefile/AssetPathMemo.h"
#include "engine/scenefile/NodeKind.h"
#include "engine/scenefile/NodeKindTable.h"
#include "engine/scenefile/SceneDocument.h"
#include "engine/scenefile/SceneReader.h"

namespace vesu {

namespace {

struct Walk {
    std::vector<std::string> pictures;
    std::vector<std::string> fileStack;  // guards against sub-files that include each other
    int nodesLeft = SceneReader::kMaxNodes;

    void file(const std::string& sceneName) {
        // Tested before the push, so with a limit of 8 the top file and eight nested sub-files are
        // read and a tenth level is not. Only open files count: a sub-file used twice side by side
        // is walked twice.
        if (std::find(fileStack.begin(), fileStack.end(), sceneName) != fileStack.end() ||
            int(fileStack.size()) > SceneReader::kMaxSubFileDepth)
            return;
        std::string error;
        std::shared_ptr<const Json::Value> document = SceneDocument::load(SceneDocument::fileNameFor(sceneName), error);
        if (!document) return;
        fileStack.push_back(sceneName);
        node((*document)["root"], 0);
        fileStack.pop_back();
    }

    void node(const Json::Value& json, int depth) {
        // The object test comes first because jsoncpp's lookup by key fails on arrays and scalars,
        // and so that non-objects use up no budget. The budget spans all sub-files, while the
        // depth restarts at 0 in each.
        if (!json.isObject() || depth > SceneReader::kMaxTreeDepth || --nodesLeft < 0) return;
        const Json::Value& kindName = json["kind"];
        const NodeKind* kind = kindName.isString() ? NodeKindTable::shared().find(kindName.asString()) : nullptr;
        if (kind) {
            std::vector<AssetReference> assets;
            kind->listAssets(json, assets);
            for (const AssetReference& asset : assets) {
                if (asset.type == AssetReference::Type::SubFile) file(asset.name);
                else if (asset.type == AssetReference::Type::Picture &&
                         std::find(pictures.begin(), pictures.end(), asset.name) == pictures.end())
                    pictures.push_back(asset.name);
            }
        }
        // Children are walked even when the node's own kind is unknown.
        const Json::Value& children = json["children"];
        if (!children.isArray()) return;
        for (const Json::Value& child : children) node(child, depth + 1);
    }
};

}  // namespace

std::vector<std::string> ScenePictures::list(const std::string& sceneName) {
    Walk walk;
    walk.file(sceneName);
    return walk.pictures;
}

void ScenePictures::readAhead(TextureCache& cache, const std::vector<std::string>& sceneNames) {
    cache.keepPrefetchedGroups(sceneNames);
    for (const std::string& scene : sceneNames) {
        // Where the reader finds the pictures, remembered: no disk lookup per picture at every switch.
        std::vector<std::string> pictures = list(scene);
        // A picture the memo cannot find keeps its plain name.
        for (std::string& picture : pictures)
            if (std::string path = AssetPathMemo::shared().find(picture); !path.empty()) picture = std::move(path);
        cache.prefetch(pictures, scene);
    }
}

}  // namespace vesu
