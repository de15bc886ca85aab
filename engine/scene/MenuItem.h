#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace vesu {

// One pressable item of a Menu: enabled or not, selected while a finger rests
// on it, and a callback that runs when a touch ends on it. Anchored at its
// centre. Engine thread only.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    // An empty callback is allowed (the item then does nothing when activated).
    static MenuItem* create(Callback callback = nullptr);

    // Public for createZeroed(); use create() to make items.
    MenuItem() = default;
    bool init() override;
    bool init(Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }

    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    [[nodiscard]] bool isSelected() const { return selected_; }

    // Runs the callback with this item as the sender; a disabled item does nothing.
    virtual void activate();

    // The item's bounding box in its parent's (the menu's) space.
    [[nodiscard]] Rect rect() const { return getBoundingBox(); }
    // Whether a point in world (design) space falls in rect(), edges included.
    [[nodiscard]] bool containsWorldPoint(const Point& world) const;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace vesu
