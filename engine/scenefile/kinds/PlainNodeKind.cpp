/*
 * Creates a bare Node and takes any node that is not null as its own kind.
 */
#include "engine/scenefile/kinds/PlainNodeKind.h"

#include "engine/scene/Node.h"

namespace vesu {

Node* PlainNodeKind::create(const NodeDescription&) const { return Node::create(); }
bool PlainNodeKind::matches(const Node* node) const { return node != nullptr; }

}  // namespace vesu
