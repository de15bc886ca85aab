#pragma once

#include "engine/scenefile/NodeKind.h"

namespace vesu {

// Kind "node": a plain Node, the container of everything else.
class PlainNodeKind : public NodeKind {
public:
    [[nodiscard]] const char* name() const override { return "node"; }
    Node* create(const NodeDescription& d) const override;
    [[nodiscard]] bool matches(const Node* node) const override;

};

}  // namespace vesu
