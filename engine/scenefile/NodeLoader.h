#pragma once

#include "engine/base/Ref.h"

namespace vesu {

class Node;
class SceneReader;

// Makes the node of one custom class named in a scene file ("class": "Page1").
// Registered in a NodeLoaderLibrary under that name. The node it returns must
// be of the kind the file declares for it (a layer loader for a "layer").
// Engine thread only.
class NodeLoader : public Ref {
public:
    // Returns the new node (autoreleased, as create() gives it), or null when
    // it cannot be made; the reader then skips the node with a log line.
    // `parent` is null for the root of a file.
    virtual Node* createNode(Node* parent, SceneReader* reader) = 0;

protected:
    NodeLoader() = default;
};

}  // namespace vesu
