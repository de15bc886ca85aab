#pragma once

#include "engine/scenefile/NodeKind.h"

namespace vesu {

// Kind "label": "text", "font" (asset name), "fontSize", "dimensions" ([w, h], wraps when w > 0), "align" ("left", "center", "right").
class LabelKind : public NodeKind {
public:
    [[nodiscard]] const char* name() const override { return "label"; }

    Node* create(const NodeDescription& d) const override;
    [[nodiscard]] bool matches(const Node* node) const override;
    void apply(Node* node, const NodeDescription& d) const override;
    void listAssets(const Json::Value& json, std::vector<AssetReference>& out) const override;
};

}  // namespace vesu
