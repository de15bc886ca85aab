/*
 * Collects the assets a node names: a non-empty string field is appended with its type, anything
 * else is skipped silently, and duplicates are kept.
 */
#include "engine/scenefile/NodeKind.h"

#include <cstring>

namespace vesu {

void NodeKind::addAsset(const Json::Value& json, const char* key, AssetReference::Type type,
                        std::vector<AssetReference>& out) {
    if (!json.isObject()) return;
    const Json::Value* value = json.find(key, key + std::strlen(key));
    if (value && value->isString() && !value->asString().empty()) out.push_back({type, value->asString()});
}

}  // namespace vesu
