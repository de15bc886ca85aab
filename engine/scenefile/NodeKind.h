#pragma once

#include <string>
#include <vector>

#include <json/value.h>

#include "engine/scenefile/AssetReference.h"

namespace vesu {

class Node;
class NodeDescription;

// One kind of node a scene file can hold ("sprite", "label" ...): how to make
// a plain node of the kind, how to tell whether a node (perhaps made by a
// custom-class loader) is of the kind, and how to set the kind's own fields.
// The common fields (position, size, colour ...) are the reader's. Each kind
// is one entry of NodeKindTable. Engine thread only.
class NodeKind {
public:
    virtual ~NodeKind() = default;

    // The name files use in "kind".
    [[nodiscard]] virtual const char* name() const = 0;
    // The kind this one is a special case of ("layer" for "colorLayer");
    // every kind but "node" is at least a "node".
    [[nodiscard]] virtual const char* baseName() const { return "node"; }

    // A new node of the kind (autoreleased), or null (logged through `d`).
    virtual Node* create(const NodeDescription& d) const = 0;
    [[nodiscard]] virtual bool matches(const Node* node) const = 0;
    // Sets the kind's own fields on `node`, which matches().
    virtual void apply(Node* node, const NodeDescription& d) const {}
    // The pictures, fonts and scene files the entry names (for the checker).
    virtual void listAssets(const Json::Value& json, std::vector<AssetReference>& out) const {}

protected:
    // Adds the string field `key` of `json`, when there is one, as an asset.
    static void addAsset(const Json::Value& json, const char* key, AssetReference::Type type,
                         std::vector<AssetReference>& out);
};

}  // namespace vesu
