#pragma once

#include "engine/scene/Node.h"

namespace vesu {

// The root of what the director shows. Its size is the design size; its
// anchor is the bottom-left corner.
class Scene : public Node {
public:
    Scene() = default;
    static Scene* create();
    bool init() override;
    // Transitions answer true; the director treats them specially.
    [[nodiscard]] virtual bool isTransition() const { return false; }

};

}  // namespace vesu
