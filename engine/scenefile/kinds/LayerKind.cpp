/*
 * Makes a plain Layer, and accepts any Layer, derived classes included, by dynamic type.
 */
#include "engine/scenefile/kinds/LayerKind.h"

#include "engine/scene/Layer.h"

namespace vesu {

Node* LayerKind::create(const NodeDescription&) const { return Layer::create(); }
bool LayerKind::matches(const Node* node) const { return dynamic_cast<const Layer*>(node) != nullptr; }

}  // namespace vesu
