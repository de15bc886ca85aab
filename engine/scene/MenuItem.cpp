#include "engine/scene/MenuItem.h"

#include "engine/base/Create.h"

namespace vesu {

MenuItem* MenuItem::create(Callback callback) { return createZeroed<MenuItem>(std::move(callback)); }

bool MenuItem::init() { return init(nullptr); }

bool MenuItem::init(Callback callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item (or its whole scene); keep it alive until it returns.
    retain();
    Callback callback = callback_;
    callback(this);
    release();
}

bool MenuItem::containsWorldPoint(const Point& world) const {
    const Point local = getParent() ? getParent()->convertToNodeSpace(world) : world;
    return rect().containsPoint(local);
}

}  // namespace vesu
