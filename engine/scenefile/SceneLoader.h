#pragma once

#include "engine/base/Create.h"
#include "engine/scenefile/LayerLoader.h"

namespace vesu {

// The loader of a scene owner class: makes the owner with Owner::create()
// for the node of the file that names the class. Engine thread only.
template <typename Owner>
class SceneLoader : public LayerLoader {
public:
    // Autoreleased; null only when out of memory.
    static SceneLoader* loader() { return createZeroed<SceneLoader>(); }
    Node* createNode(Node*, SceneReader*) override { return Owner::create(); }
};

}  // namespace vesu
