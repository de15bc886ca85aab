#pragma once

namespace vesu {

class Node;

// Owner role: told once when the scene file that created the owner has been
// read completely: every node exists, every member is bound, every selector
// resolved and the autoplay timeline started. Engine thread only.
class NodeLoadListener {
public:
    virtual ~NodeLoadListener() = default;
    // `root` is the root node of the file (the owner itself when it is the root).
    virtual void onNodeLoaded(Node* root) = 0;
};

}  // namespace vesu
