/*
 * Shows a menu item as one of up to three child sprites, one per state. The setters place each
 * sprite through replaceImage, and each change of picture or state ends in updateShownImage, which
 * makes the sprite chosen by getShownImage visible and hides the others. The slots hold their own
 * references besides those held by the child list.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace vesu {

namespace {

Sprite* spriteForPath(const std::string& path) { return path.empty() ? nullptr : Sprite::create(path); }

}  // namespace

MenuItemImage* MenuItemImage::create() { return createZeroed<MenuItemImage>(); }

MenuItemImage* MenuItemImage::create(const std::string& normalPath, const std::string& selectedPath,
                                     Callback callback) {
    return create(normalPath, selectedPath, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalPath, const std::string& selectedPath,
                                     const std::string& disabledPath, Callback callback) {
    return createZeroed<MenuItemImage>(normalPath, selectedPath, disabledPath, std::move(callback));
}

MenuItemImage* MenuItemImage::createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled,
                                                Callback callback) {
    return createZeroed<MenuItemImage>(normal, selected, disabled, std::move(callback));
}

MenuItemImage::~MenuItemImage() {
    releaseAndClear(normalImage_);
    releaseAndClear(selectedImage_);
    releaseAndClear(disabledImage_);
}

bool MenuItemImage::init() { return MenuItem::init(); }

bool MenuItemImage::init(const std::string& normalPath, const std::string& selectedPath,
                         const std::string& disabledPath, Callback callback) {
    if (normalPath.empty()) Log::error("SCENE: image menu item created without a normal picture");
    return init(spriteForPath(normalPath), spriteForPath(selectedPath), spriteForPath(disabledPath),
                std::move(callback));
}

bool MenuItemImage::init(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback) {
    if (!MenuItem::init(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemImage::setNormalImage(Sprite* sprite) {
    replaceImage(normalImage_, sprite);
    // Read from the slot, not the argument: after a refused sprite the old picture stays and so
    // does its size.
    setContentSize(normalImage_ ? normalImage_->getContentSize() : Size());
}

void MenuItemImage::setSelectedImage(Sprite* sprite) { replaceImage(selectedImage_, sprite); }

void MenuItemImage::setDisabledImage(Sprite* sprite) { replaceImage(disabledImage_, sprite); }

void MenuItemImage::replaceImage(Sprite*& slot, Sprite* sprite) {
    // Without this early return, setting the current picture again would be refused below, since
    // it already has this item as its parent.
    if (sprite == slot) return;
    // This also keeps one sprite from filling two slots, so comparing pointers in updateShownImage
    // picks out a single picture.
    if (sprite && sprite->getParent()) {
        Log::error("SCENE: menu item picture refused: the sprite already has a parent");
        return;
    }
    // The old picture may already have been taken out of the children by other code, in which case
    // only the slot's reference is left to drop.
    if (slot && slot->getParent() == this) removeChild(slot, true);
    assignRetained(slot, sprite);
    if (slot) {
        slot->setAnchorPoint(Point(0, 0));
        slot->setPosition(Point(0, 0));
        addChild(slot);
    }
    updateShownImage();
}

Sprite* MenuItemImage::getShownImage() const {
    // A disabled item ignores its selection: with no disabled picture it shows the normal one even
    // while selected.
    if (!isEnabled() && disabledImage_) return disabledImage_;
    if (isEnabled() && isSelected() && selectedImage_) return selectedImage_;
    return normalImage_;
}

void MenuItemImage::updateShownImage() {
    Sprite* shown = getShownImage();
    for (Sprite* image : {normalImage_, selectedImage_, disabledImage_})
        if (image) image->setVisible(image == shown);
}

void MenuItemImage::setEnabled(bool enabled) {
    // The base class changes the flag first, because getShownImage reads it; the same order holds
    // in selected() and unselected().
    MenuItem::setEnabled(enabled);
    updateShownImage();
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateShownImage();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateShownImage();
}

}  // namespace vesu
