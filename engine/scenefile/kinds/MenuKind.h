#pragma once

#include "engine/scenefile/NodeKind.h"

namespace vesu {

// Kind "menu": a Menu; its children are its items.
class MenuKind : public NodeKind {
public:
    [[nodiscard]] const char* name() const override { return "menu"; }
    [[nodiscard]] const char* baseName() const override { return "layer"; }
    Node* create(const NodeDescription& d) const override;
    [[nodiscard]] bool matches(const Node* node) const override;

};

}  // namespace vesu
