#pragma once

#include "engine/scenefile/NodeKind.h"

namespace vesu {

// Kind "layer": a Layer (design size unless the file gives a size).
class LayerKind : public NodeKind {
public:
    [[nodiscard]] const char* name() const override { return "layer"; }

    Node* create(const NodeDescription& d) const override;
    [[nodiscard]] bool matches(const Node* node) const override;

};

}  // namespace vesu
