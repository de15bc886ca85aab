/*
 * Turns one claimed touch into the selection and activation of a child item. A successful
 * onTouchClaimBegan records the touch's id, and the later handlers ignore a touch with another id.
 * Ending, cancelling and leaving the scene all go through stopTracking, which unselects the item
 * and frees the menu for the next touch.
 */
#include "engine/scene/Menu.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Touch.h"

namespace vesu {

Menu* Menu::create() { return createZeroed<Menu>(); }

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) { return createZeroed<Menu>(items); }

Menu::~Menu() { releaseAndClear(selectedItem_); }

bool Menu::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool Menu::init(const std::vector<MenuItem*>& items) {
    if (!Menu::init()) return false;
    for (MenuItem* item : items) {
        if (!item) {
            Log::error("SCENE: a null menu item was skipped");
            continue;
        }
        addChild(item);
    }
    return true;
}

bool Menu::isShown() const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemAt(const Point& world) const {
    // Walked backwards so that the item drawn on top wins an overlap.
    const std::vector<Node*>& children = getChildren();  // sorted: topmost last
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(world)) return item;
    }
    return nullptr;
}

bool Menu::onTouchClaimBegan(Touch* touch) {
    if (!touch || tracking_ || !enabled_ || !isTouchEnabled() || !isShown()) return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    tracking_ = true;
    trackedTouchId_ = touch->getId();
    select(item);
    return true;
}

void Menu::onClaimedTouchMoved(Touch* touch) {
    if (!touch || !tracking_ || touch->getId() != trackedTouchId_) return;
    MenuItem* item = itemAt(touch->getLocation());
    // Off the items this selects null; over another item the selection moves there, so a touch can
    // activate an item it did not begin on.
    if (item != selectedItem_) select(item);
}

void Menu::onClaimedTouchEnded(Touch* touch) {
    if (!touch || !tracking_ || touch->getId() != trackedTouchId_) return;
    MenuItem* item = itemAt(touch->getLocation());
    // Keep the item alive through its callback, which may tear down the menu.
    MenuItem* activated = (item && item == selectedItem_) ? item : nullptr;
    if (activated) activated->retain();
    // Tracking ends before the callback runs, because the menu may be gone once activate()
    // returns; only the retained item is used after that.
    stopTracking();
    if (activated) {
        activated->activate();
        activated->release();
    }
}

void Menu::onClaimedTouchCancelled(Touch* touch) {
    if (!touch || !tracking_ || touch->getId() != trackedTouchId_) return;
    stopTracking();
}

void Menu::onExit() {
    stopTracking();
    Layer::onExit();
}

void Menu::select(MenuItem* item) {
    // The old item is told while the menu still holds its reference, which the next line gives up.
    if (selectedItem_) selectedItem_->unselected();
    assignRetained(selectedItem_, item);
    if (selectedItem_) selectedItem_->selected();
}

void Menu::stopTracking() {
    select(nullptr);
    tracking_ = false;
}

}  // namespace vesu
