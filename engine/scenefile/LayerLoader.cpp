/*
 * Makes a plain Layer for a node, using neither the parent nor the reader.
 */
#include "engine/scenefile/LayerLoader.h"

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace vesu {

LayerLoader* LayerLoader::loader() { return createZeroed<LayerLoader>(); }

Node* LayerLoader::createNode(Node*, SceneReader*) { return Layer::create(); }

}  // namespace vesu
