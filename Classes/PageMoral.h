#pragma once

#include "engine/base/Point.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/SceneClass.h"
#include "engine/scenefile/SceneOwner.h"

namespace vesu {
class MenuItemImage;
class Sprite;
class TimelinePlayer;
}  // namespace vesu

// The moral of the tale after the last story page, in the chosen language,
// with a small game: touching the hero brings out a banana; dragged to his
// mouth, it is eaten and he grows round and happy (once a visit). Buttons
// rate the book in the app store, go back to the last page and on to the
// shelf of other books. No page curl. Engine thread only.
class PageMoral : public vesu::Layer, public vesu::SceneOwner {
public:
    static constexpr float kGlideSeconds = 1.0f;
    static constexpr float kGlideRate = 3.0f;
    static constexpr float kShowSeconds = 0.5f;
    static constexpr float kGoneX = 2000.0f;
    static constexpr const char* kDebrisTexture = "ccbResources/pg16/debris1.png";

    // Autoreleased; null when init fails.
    static PageMoral* create();
    // The moral page created last; callers use it only while it is the running scene.
    static PageMoral* getInstance();
    static const vesu::SceneClass<PageMoral>& sceneClass();
    const vesu::SceneClassBase& ownerTable() const override { return sceneClass(); }
    PageMoral() = default;
    ~PageMoral() override;
    bool init() override;

    virtual vesu::TimelinePlayer* getAnimationManager() const { return animationManager; }
    virtual void setAnimationManager(vesu::TimelinePlayer* player) { animationManager = player; }

    void introDone();
    void pressedNext();
    void pressedBack();
    void rateBook();
    // The sparkle of the banana showing up.
    void callParticle();

    void onTouchesBegan(const vesu::TouchSet& touches) override;
    void onTouchesMoved(const vesu::TouchSet& touches) override;
    void onTouchesEnded(const vesu::TouchSet& touches) override;

    [[nodiscard]] bool getIsIntroDone() const { return isIntroDone; }
    [[nodiscard]] bool isDragging() const { return dragging; }
    [[nodiscard]] vesu::Point getBananaHome() const { return bananaHome; }

protected:
    void onLoaded(vesu::Node* root) override;

private:
    void eatBanana();
    void setButtonsEnabled(bool enabled);

    vesu::TimelinePlayer* animationManager = nullptr;  // NOTE: not owned; the scene file's root keeps it
    bool isIntroDone = false;
    bool dragging = false;
    vesu::Point bananaHome;

    vesu::Node* nodeRoot = nullptr;
    vesu::Node* tarvok = nullptr;
    vesu::Node* tarvokMouth = nullptr;
    vesu::Sprite* tarvokBig = nullptr;
    vesu::Sprite* tarvokEye = nullptr;
    vesu::Sprite* banana = nullptr;
    vesu::Sprite* textI = nullptr;
    vesu::Sprite* textE = nullptr;
    vesu::MenuItemImage* nextButton = nullptr;
    vesu::MenuItemImage* prevButton = nullptr;
    vesu::MenuItemImage* rateButton = nullptr;
};
