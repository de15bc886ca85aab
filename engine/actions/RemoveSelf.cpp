/*
 * Takes the target out of its parent on update; that call can stop this very action, so update()
 * does nothing after it.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace vesu {

RemoveSelf* RemoveSelf::create() {
    return createZeroed<RemoveSelf>();
}

RemoveSelf* RemoveSelf::clone() const {
    return create();
}

void RemoveSelf::update(float) {
    if (Node* target = getTarget()) target->removeFromParentAndCleanup(true);
}

}  // namespace vesu
