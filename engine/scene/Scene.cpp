/*
 * Builds a scene as an ordinary node, then sets its content size to the director's window size.
 */
#include "engine/scene/Scene.h"

#include "engine/base/Create.h"
#include "engine/director/Director.h"

namespace vesu {

Scene* Scene::create() { return createZeroed<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace vesu
