/*
 * Builds a layer on Node's set-up, then gives it the director's window size.
 */
#include "engine/scene/Layer.h"

#include "engine/base/Create.h"
#include "engine/director/Director.h"

namespace vesu {

Layer* Layer::create() { return createZeroed<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace vesu
