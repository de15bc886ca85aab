/*
 * Keeps observers in one list in the order they were added. Removal only marks an entry, and the
 * outermost postNotification erases the marked ones, so positions hold while handlers run. Targets
 * are compared by address and not owned.
 */
#include "engine/director/NotificationCenter.h"

#include <algorithm>

namespace vesu {

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* target, const std::string& name, Handler handler) {
    for (auto& o : observers_) {
        // A removed entry is not revived; adding again appends a new one.
        if (!o.removed && o.target == target && o.name == name) {
            o.handler = std::move(handler);
            return;
        }
    }
    observers_.push_back({target, name, std::move(handler)});
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    for (auto& o : observers_)
        if (o.target == target && o.name == name) o.removed = true;
}

void NotificationCenter::removeAllObservers(const void* target) {
    for (auto& o : observers_)
        if (o.target == target) o.removed = true;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++posting_;
    // Observers added by a handler lie beyond this count and are not called by this post.
    const size_t count = observers_.size();
    for (size_t i = 0; i < count; ++i) {
        if (observers_[i].removed || observers_[i].name != name) continue;
        // A copy, since the handler may add observers and make the vector move its elements.
        Handler handler = observers_[i].handler;
        handler(object);
    }
    if (--posting_ == 0) {
        observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                        [](const Observer& o) { return o.removed; }),
                         observers_.end());
    }
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<size_t>(std::count_if(observers_.begin(), observers_.end(), [&](const Observer& o) {
        return !o.removed && o.name == name;
    }));
}

}  // namespace vesu
