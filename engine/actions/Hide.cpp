/*
 * Hides the target whenever the action updates, whatever the progress value; without a target it
 * does nothing.
 */
#include "engine/actions/Hide.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace vesu {

Hide* Hide::create() {
    return createZeroed<Hide>();
}

Hide* Hide::clone() const {
    return create();
}

void Hide::update(float) {
    if (Node* target = getTarget()) target->setVisible(false);
}

}  // namespace vesu
