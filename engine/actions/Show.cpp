/*
 * Sets the target visible on update, whatever the progress value, and does nothing without a
 * target.
 */
#include "engine/actions/Show.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace vesu {

Show* Show::create() {
    return createZeroed<Show>();
}

Show* Show::clone() const {
    return create();
}

void Show::update(float) {
    if (Node* target = getTarget()) target->setVisible(true);
}

}  // namespace vesu
