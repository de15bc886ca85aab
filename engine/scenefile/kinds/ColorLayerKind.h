#pragma once

#include "engine/scenefile/NodeKind.h"

namespace vesu {

// Kind "colorLayer": a LayerColor, opaque white unless "color" and "opacity" say otherwise.
class ColorLayerKind : public NodeKind {
public:
    [[nodiscard]] const char* name() const override { return "colorLayer"; }
    [[nodiscard]] const char* baseName() const override { return "layer"; }
    Node* create(const NodeDescription& d) const override;
    [[nodiscard]] bool matches(const Node* node) const override;

};

}  // namespace vesu
