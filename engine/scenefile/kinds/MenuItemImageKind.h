#pragma once

#include "engine/scenefile/NodeKind.h"

namespace vesu {

// Kind "menuItemImage": pictures "normal", "selected", "disabled"; "enabled"; the owner's "selector" (or "controlSelector") that runs when it is pressed.
class MenuItemImageKind : public NodeKind {
public:
    [[nodiscard]] const char* name() const override { return "menuItemImage"; }

    Node* create(const NodeDescription& d) const override;
    [[nodiscard]] bool matches(const Node* node) const override;
    void apply(Node* node, const NodeDescription& d) const override;
    void listAssets(const Json::Value& json, std::vector<AssetReference>& out) const override;
};

}  // namespace vesu
