#pragma once

#include "engine/scenefile/NodeKind.h"

namespace vesu {

// Kind "subFile": the root of another scene file ("file", a name without extension), with that file's own timeline player as its user object.
class SubFileKind : public NodeKind {
public:
    [[nodiscard]] const char* name() const override { return "subFile"; }

    Node* create(const NodeDescription& d) const override;
    [[nodiscard]] bool matches(const Node* node) const override;
    void listAssets(const Json::Value& json, std::vector<AssetReference>& out) const override;
};

}  // namespace vesu
