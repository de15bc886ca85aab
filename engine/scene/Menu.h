#pragma once

#include <vector>

#include "engine/scene/Layer.h"

namespace vesu {

class MenuItem;

// A layer of menu items that claims the touches beginning on them. A touch
// that begins on an enabled, visible item while the menu is enabled, touch
// enabled and shown (itself and every ancestor visible) belongs to the menu:
// the other layers never see it. The item under the finger is selected as it
// moves; a touch ending on the selected item activates it; a cancelled touch
// only unselects. One touch at a time; where items overlap, the topmost one
// (highest z, then last added) takes it. Items are the menu's direct
// children; other children are drawn but take no touches. Positioned at the
// origin, design size, touch enabled. Engine thread only.
class Menu : public Layer {
public:
    static Menu* create();
    // Null entries are skipped (logged).
    static Menu* createWithItems(const std::vector<MenuItem*>& items);

    // Public for createZeroed(); use create() to make menus.
    Menu() = default;
    ~Menu() override;
    bool init() override;
    bool init(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }

    // The item an enabled, visible menu would give a touch at this world
    // (design) point: the topmost enabled, visible item containing it, or null.
    [[nodiscard]] MenuItem* itemAt(const Point& world) const;
    // The item selected by the touch being tracked, or null.
    [[nodiscard]] MenuItem* getSelectedItem() const { return selectedItem_; }

    [[nodiscard]] bool claimsTouches() const override { return true; }
    bool onTouchClaimBegan(Touch* touch) override;
    void onClaimedTouchMoved(Touch* touch) override;
    void onClaimedTouchEnded(Touch* touch) override;
    void onClaimedTouchCancelled(Touch* touch) override;

    void onExit() override;

private:
    [[nodiscard]] bool isShown() const;
    void select(MenuItem* item);
    void stopTracking();

    bool enabled_ = true;
    bool tracking_ = false;
    int trackedTouchId_ = 0;
    MenuItem* selectedItem_ = nullptr;  // retained while selected
};

}  // namespace vesu
