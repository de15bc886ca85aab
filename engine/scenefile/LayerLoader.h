#pragma once

#include "engine/scenefile/NodeLoader.h"

namespace vesu {

// The loader the book's scene loaders derive from: by default it makes a
// plain Layer; an owner's loader overrides createNode to return the owner's
// create(). Engine thread only.
class LayerLoader : public NodeLoader {
public:
    // Autoreleased; null only when out of memory.
    static LayerLoader* loader();
    bool init() { return true; }

    Node* createNode(Node* parent, SceneReader* reader) override;
};

}  // namespace vesu
