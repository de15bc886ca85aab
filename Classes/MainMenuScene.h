#pragma once

#include "Classes/misc/CornerHint.h"
#include "Classes/misc/TurnablePage.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/SceneClass.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/SceneOwner.h"

namespace vesu {
class MenuItemImage;
class Sprite;
class TimelinePlayer;
}  // namespace vesu

// The book's cover: the title in the chosen language, the two characters, a
// bird and a falling leaf that react to touches, the play, language and
// parent buttons. It is a turnable page: dragging its corner opens the book,
// and an idle cover peels its corner every few seconds.
class MainMenuScene : public vesu::Layer, public vesu::SceneOwner, public TurnablePage {
public:
    static MainMenuScene* create();
    // Members, selectors, callbacks and timelines of the scene file "MainMenu".
    static const vesu::SceneClass<MainMenuScene>& sceneClass();
    const vesu::SceneClassBase& ownerTable() const override { return sceneClass(); }
    // The cover created last; valid while it is the running scene.
    static MainMenuScene* getInstance();
    MainMenuScene() = default;
    ~MainMenuScene() override;
    bool init() override;

    virtual vesu::TimelinePlayer* getAnimationManager() const { return animationManager; }
    virtual void setAnimationManager(vesu::TimelinePlayer* player) { animationManager = player; }

    void onLoaded(vesu::Node* root) override;

    // The released cover travels 20 units a frame to the left edge, then opens the book.
    virtual void updateTouchSimulation(float dt);
    // The idle corner-peel hint.
    virtual void updateTurnablePage(float dt);

    void update(float dt) override;
    [[nodiscard]] float getUpdateRest() const override;
    void onTouchesBegan(const vesu::TouchSet& touches) override;
    void onTouchesMoved(const vesu::TouchSet& touches) override;
    void onTouchesEnded(const vesu::TouchSet& touches) override;

    void pressedPlay(vesu::Ref* sender);
    void onEnglishClicked(vesu::Ref* sender);
    void onIndonesianClicked(vesu::Ref* sender);
    void onParentPageClicked(vesu::Ref* sender);
    void introDone(vesu::Node* node);

    [[nodiscard]] bool isLanguageBusy() const { return languageBusy; }
    [[nodiscard]] bool getIsIntroDone() const { return isIntroDone; }
    [[nodiscard]] float getHintX() const { return hint.hintCurlX; }

private:
    // Switches to `language` unless a change is still settling; `choose` and
    // `other` are the two buttons, `shown` and `squashed` the two titles.
    void changeLanguage(int language, vesu::MenuItemImage* choose, vesu::MenuItemImage* other,
                        vesu::Sprite* shown, vesu::Sprite* squashed);
    void reactToTouchEnd(const vesu::Point& location);
    [[nodiscard]] bool isTutorialRunning() const;
    // Shows the tutorial's hand for the turning mode: dragging the corner, or tapping the play button.
    void showTutorialHand();
    // The child takes over: the hands go and the cover's loop runs (the corner, in curl mode, turnable).
    void endTutorial();
    // In curl mode the corner follows the tutorial hand's fingertip.
    void curlUnderTutorialHand();
    static void logSessionLanguage();

    vesu::TimelinePlayer* animationManager = nullptr;
    bool languageBusy = false;
    float languageBusyTime = 0;
    bool isIntroDone = false;
    CornerHint hint;

    vesu::MenuItemImage* playButton = nullptr;
    vesu::MenuItemImage* indonesianButton = nullptr;
    vesu::MenuItemImage* englishButton = nullptr;
    vesu::MenuItemImage* pageParentButton = nullptr;
    vesu::Node* nodeRoot = nullptr;
    vesu::Node* ombrasi = nullptr;
    vesu::Node* tarvok = nullptr;
    vesu::Node* bird = nullptr;
    vesu::Node* leaf = nullptr;
    vesu::Node* leafRect = nullptr;
    vesu::Node* bgPage01 = nullptr;
    vesu::Sprite* bgBelongTo = nullptr;
    vesu::Sprite* titleEng = nullptr;
    vesu::Sprite* titleInd = nullptr;
    vesu::Sprite* tutorialHand = nullptr;  // the first run's hand drawing the corner over (curl mode)
    vesu::Sprite* tutorialTap = nullptr;   // the first run's hand tapping the play button (button mode)
};

using MainMenuSceneLoader = vesu::SceneLoader<MainMenuScene>;
