#pragma once

#include "engine/scenefile/NodeKind.h"

namespace vesu {

// Kind "sprite": "picture" (asset name) and "rect" ([x, y, w, h] of the picture, origin top left).
class SpriteKind : public NodeKind {
public:
    [[nodiscard]] const char* name() const override { return "sprite"; }

    Node* create(const NodeDescription& d) const override;
    [[nodiscard]] bool matches(const Node* node) const override;
    void apply(Node* node, const NodeDescription& d) const override;
    void listAssets(const Json::Value& json, std::vector<AssetReference>& out) const override;
};

}  // namespace vesu
