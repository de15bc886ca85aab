/*
 * Makes an opaque white LayerColor, and recognises one, or a class derived from it, by dynamic
 * type.
 */
#include "engine/scenefile/kinds/ColorLayerKind.h"

#include "engine/scene/LayerColor.h"

namespace vesu {

Node* ColorLayerKind::create(const NodeDescription&) const { return LayerColor::create(Color4B(255, 255, 255, 255)); }
bool ColorLayerKind::matches(const Node* node) const { return dynamic_cast<const LayerColor*>(node) != nullptr; }

}  // namespace vesu
