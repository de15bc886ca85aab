#pragma once

#include <functional>
#include <string>

namespace vesu {

class Node;
class Ref;

// Owner role: turns the selector names of a scene file into callables. An
// empty function refuses the name; the reader logs every refused name.
// Engine thread only.
class SelectorResolver {
public:
    // A menu item's action; the sender is the item.
    using MenuHandler = std::function<void(Ref* sender)>;
    // A timeline callback keyframe; the node is the root of the file whose
    // timeline fired it.
    using TimelineHandler = std::function<void(Node* node)>;

    virtual ~SelectorResolver() = default;

    // "selector" of an image menu item.
    virtual MenuHandler resolveMenuSelector(const std::string& name) = 0;
    // "controlSelector" of an image menu item. The default answers nothing.
    virtual MenuHandler resolveControlSelector(const std::string& name);
    // "selector" of a timeline callback keyframe.
    virtual TimelineHandler resolveTimelineCallback(const std::string& name) = 0;
};

}  // namespace vesu
