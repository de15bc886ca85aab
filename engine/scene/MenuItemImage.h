#pragma once

#include <string>

#include "engine/scene/MenuItem.h"

namespace vesu {

class Sprite;

// A menu item shown by one of three pictures: normal, selected (while a finger
// rests on it) and disabled. A missing selected or disabled picture falls back
// to the normal one. The pictures are children of the item, placed at its
// bottom-left corner; the item's content size is the normal picture's.
// Engine thread only.
class MenuItemImage : public MenuItem {
public:
    // Pictures by path through the texture cache; an empty path means none. A
    // picture that does not load leaves an untextured sprite in its place (the
    // decoder logs the file).
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normalPath, const std::string& selectedPath,
                                 Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normalPath, const std::string& selectedPath,
                                 const std::string& disabledPath, Callback callback = nullptr);
    // Ready-made sprites (each may be null, and none may already have a parent).
    static MenuItemImage* createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled,
                                            Callback callback = nullptr);

    // Public for createZeroed(); use create() to make items.
    MenuItemImage() = default;
    ~MenuItemImage() override;
    bool init() override;
    bool init(const std::string& normalPath, const std::string& selectedPath, const std::string& disabledPath,
              Callback callback);
    bool init(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback);

    // Each replaces (and removes) the previous picture of its state; null clears
    // it. A sprite that already has another parent is refused (logged).
    void setNormalImage(Sprite* sprite);
    void setSelectedImage(Sprite* sprite);
    void setDisabledImage(Sprite* sprite);
    [[nodiscard]] Sprite* getNormalImage() const { return normalImage_; }
    [[nodiscard]] Sprite* getSelectedImage() const { return selectedImage_; }
    [[nodiscard]] Sprite* getDisabledImage() const { return disabledImage_; }
    // The picture showing now (null with no pictures at all).
    [[nodiscard]] Sprite* getShownImage() const;

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

private:
    void replaceImage(Sprite*& slot, Sprite* sprite);
    void updateShownImage();

    // NOTE: children of this item, and each also retained here so a picture
    // removed from the children by other code is never left dangling.
    Sprite* normalImage_ = nullptr;
    Sprite* selectedImage_ = nullptr;
    Sprite* disabledImage_ = nullptr;
};

}  // namespace vesu
