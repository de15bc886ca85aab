#pragma once

#include "engine/scene/Layer.h"
#include "engine/scenefile/SceneClass.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/SceneOwner.h"

namespace vesu {
class Label;
class MenuItemImage;
}  // namespace vesu

// The parents' settings page: music, effects, narration and the way pages
// are turned, each shown by a pair of items of which only the one that
// switches to the other mode is visible, and named in words in the reader's
// language (the page-turning row says which way pages turn now); a link to
// rate the book in the app store; buttons to the cover, the shelf of other
// books and the credits.
// Every change is written to the stored settings at once, so it survives the
// app being closed from this page. Engine thread only.
class PageParent : public vesu::Layer, public vesu::SceneOwner {
public:
    // Autoreleased; null when init fails.
    static PageParent* create();
    // The parents' page created last; callers use it only while it is the running scene.
    static PageParent* getInstance();
    static const vesu::SceneClass<PageParent>& sceneClass();
    const vesu::SceneClassBase& ownerTable() const override { return sceneClass(); }
    PageParent() = default;
    ~PageParent() override;
    bool init() override;

    void pressedHome();
    void pressedNext();
    void pressedBack();
    void rateBook();
    void bgmOn();
    void bgmOff();
    void sfxOn();
    void sfxOff();
    void voiceOn();
    void voiceOff();
    void flipControl();
    void buttonControl();

    void onTouchesBegan(const vesu::TouchSet& touches) override;
    void onTouchesMoved(const vesu::TouchSet& touches) override;
    void onTouchesEnded(const vesu::TouchSet& touches) override;

protected:
    void onLoaded(vesu::Node* root) override;

private:
    // Shows `shown` and hides `hidden` (either may be missing from the file).
    static void showItem(vesu::MenuItemImage* shown, vesu::MenuItemImage* hidden);
    // The item pair of a setting: the "off" item while it is on, else the "on" item.
    static void mirror(bool enabled, vesu::MenuItemImage* offItem, vesu::MenuItemImage* onItem);
    // The settings as they now stand go to the stored settings, and the event is logged.
    static void settingChanged(const char* event);
    // Each row's words in the chosen language; the page-turning row's for the way pages turn now.
    void showWords();

    vesu::MenuItemImage* flipControlItem = nullptr;
    vesu::MenuItemImage* buttonControlItem = nullptr;
    vesu::MenuItemImage* sfxOnItem = nullptr;
    vesu::MenuItemImage* sfxOffItem = nullptr;
    vesu::MenuItemImage* bgmOnItem = nullptr;
    vesu::MenuItemImage* bgmOffItem = nullptr;
    vesu::MenuItemImage* voiceOnItem = nullptr;
    vesu::MenuItemImage* voiceOffItem = nullptr;
    vesu::MenuItemImage* rateButton = nullptr;
    vesu::Label* musicLabel = nullptr;
    vesu::Label* sfxLabel = nullptr;
    vesu::Label* voiceLabel = nullptr;
    vesu::Label* pageTurnLabel = nullptr;
};

using PageParentLoader = vesu::SceneLoader<PageParent>;
