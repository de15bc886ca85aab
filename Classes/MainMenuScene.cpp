/*
 * Runs the cover from its intro to the opening of Page0. init resets the state and starts the
 * music, onLoaded fits the loaded nodes to the saved language and turning mode, and introDone then
 * opens the buttons or starts the tutorial. Page0 is reached either by pressedPlay or, in manual
 * flip mode, by a corner drag whose release hands over to updateTouchSimulation. The running
 * timeline's name tells whether the tutorial is on, and languageBusy holds off a second language
 * change while the titles are still moving.
 */
#include "Classes/MainMenuScene.h"

#include "Classes/SceneManager.h"
#include "Classes/SoundManager.h"
#include "Classes/TouchEffect.h"
#include "Classes/VisibleRect.h"
#include "ZvNative/ZvAnalytic.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/scenefile/TimelinePlayer.h"

using vesu::Log;
using vesu::Point;

namespace {

// Not an owner: init points it at the newest cover and the destructor clears it.
MainMenuScene* gInstance = nullptr;

// Covers both halves of the title change in changeLanguage: 0.5 s to squash the old title, then
// 0.5 s to widen the new one.
constexpr float kLanguageBusySeconds = 1.0f;

SceneManager* manager() { return SceneManager::getInstance(); }
SoundManager* sound() { return SoundManager::getInstance(); }

// Null for a null node and also for a node whose user object is something other than a timeline
// player, so callers need only one test.
vesu::TimelinePlayer* playerOf(vesu::Node* node) {
    return node ? dynamic_cast<vesu::TimelinePlayer*>(node->getUserObject()) : nullptr;
}

bool runsTimeline(vesu::Node* node, const char* timeline) {
    vesu::TimelinePlayer* player = playerOf(node);
    return player && player->getRunningSequenceName() == timeline;
}

void setEnabled(vesu::MenuItemImage* item, bool enabled) {
    if (item) item->setEnabled(enabled);
}

// The point must be in the same coordinates as the node's bounding box; reactToTouchEnd converts
// the touch to nodeRoot's space for this.
bool boxContains(vesu::Node* node, const Point& point) {
    return node && node->getBoundingBox().containsPoint(point);
}

}  // namespace

MainMenuScene* MainMenuScene::create() { return vesu::createZeroed<MainMenuScene>(); }

MainMenuScene* MainMenuScene::getInstance() { return gInstance; }

MainMenuScene::~MainMenuScene() {
    // A newer cover may have been set up before this one goes; the test keeps its pointer from
    // being wiped.
    if (gInstance == this) gInstance = nullptr;
}

const vesu::SceneClass<MainMenuScene>& MainMenuScene::sceneClass() {
    using vesu::MemberKind;
    // Built on the first call and kept for later ones. The strings are the names used by the scene
    // file, so a rename has to be made on both sides. The members marked SubFile are the ones
    // whose own timeline players reactToTouchEnd starts.
    static const auto table = vesu::SceneClass<MainMenuScene>("MainMenu")
                                  .member("playButton", &MainMenuScene::playButton)
                                  .member("indonesianButton", &MainMenuScene::indonesianButton)
                                  .member("englishButton", &MainMenuScene::englishButton)
                                  .member("pageParentButton", &MainMenuScene::pageParentButton)
                                  .member("nodeRoot", &MainMenuScene::nodeRoot)
                                  .member("ombrasi", &MainMenuScene::ombrasi, MemberKind::SubFile)
                                  .member("tarvok", &MainMenuScene::tarvok, MemberKind::SubFile)
                                  .member("bird", &MainMenuScene::bird)
                                  .member("leaf", &MainMenuScene::leaf, MemberKind::SubFile)
                                  .member("leafRect", &MainMenuScene::leafRect)
                                  .member("bgPage01", &MainMenuScene::bgPage01)
                                  .member("bgBelongTo", &MainMenuScene::bgBelongTo)
                                  .member("titleEng", &MainMenuScene::titleEng)
                                  .member("titleInd", &MainMenuScene::titleInd)
                                  .member("tutorialHand", &MainMenuScene::tutorialHand)
                                  .member("tutorialTap", &MainMenuScene::tutorialTap)
                                  .menu("pressedPlay", &MainMenuScene::pressedPlay)
                                  .menu("onIndonesianClicked", &MainMenuScene::onIndonesianClicked)
                                  .menu("onEnglishClicked", &MainMenuScene::onEnglishClicked)
                                  .menu("onParentPageClicked", &MainMenuScene::onParentPageClicked)
                                  .callback("introDone", &MainMenuScene::introDone)
                                  .timeline("Tutorial")
                                  .timeline("loop");
    return table;
}

bool MainMenuScene::init() {
    if (!Layer::init()) return false;
    gInstance = this;
    languageBusy = false;
    isIntroDone = false;
    hint.reset(TurnablePage::restingPoint());
    languageBusyTime = 0;
    // When the intro music is already playing it runs on, instead of starting again from the top.
    if (!sound()->isBGMPlaying(music_vesu_intro)) {
        sound()->stopBGM(true);
        sound()->playBGM(music_vesu_intro);
    }
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

// ---- scene file ----

void MainMenuScene::onLoaded(vesu::Node*) {
    setupPage(nodeRoot, nullptr);
    // In manual flip mode the corner drag takes the place of the play button.
    if (manager()->getManualFlipPage() && playButton) playButton->setVisible(false);
    if (manager()->getApplicationLanguage() == English) {
        // The current language's button is the disabled one, so only a real change can be pressed.
        // changeLanguage keeps the pair opposite.
        setEnabled(indonesianButton, true);
        setEnabled(englishButton, false);
        // Squashed to no width rather than hidden, because changeLanguage brings a title back by
        // scaling it to 1.
        if (titleInd) titleInd->setScaleX(0);
    } else {
        setEnabled(indonesianButton, false);
        setEnabled(englishButton, true);
        if (titleEng) titleEng->setScaleX(0);
    }
    if (bgPage01) bgPage01->setVisible(false);
    schedule(&MainMenuScene::updateTurnablePage);
    // The turning mode is asked for anew at each call, here and in the step itself, so neither
    // works from a stored copy.
    setStepRest(&MainMenuScene::updateTurnablePage,
                [this] { return hint.rest(*this, manager()->getManualFlipPage()); });
}

void MainMenuScene::introDone(vesu::Node*) {
    // On the first run the page is not marked complete here, even in manual flip mode; endTutorial
    // does that once the child takes over.
    if (manager()->getIsFirstTime()) {
        if (animationManager) animationManager->runTimeline("Tutorial");
        showTutorialHand();
        // Cleared and saved as the tutorial starts, not when it ends, so a tutorial broken off
        // midway still counts as shown.
        manager()->setIsFirstTime(false);
        manager()->saveAppData();
    } else if (manager()->getManualFlipPage()) {
        setPageComplete(true);
    }
    // Until this is set, both language handlers return without doing anything.
    isIntroDone = true;
    setEnabled(playButton, true);
    setEnabled(pageParentButton, true);
}

// ---- buttons ----

void MainMenuScene::logSessionLanguage() {
    // Any language other than English is logged as Indonesia.
    ZvAnalytic::logEvent(manager()->getApplicationLanguage() == English ? "Session Language: English"
                                                                        : "Session Language: Indonesia");
}

void MainMenuScene::pressedPlay(vesu::Ref*) {
    sound()->playSFX(ui_next_prev, false);
    manager()->switchPage(SceneList::Page0, TransitionList::PageTurn, false);
    // Keeps a second tap from asking for Page0 again while the page is turning.
    setEnabled(playButton, false);
    ZvAnalytic::logEvent("Session Using Page Control : Button");
    logSessionLanguage();
}

void MainMenuScene::onParentPageClicked(vesu::Ref*) {
    sound()->playSFX(ui_parent, false);
    manager()->switchPage(SceneList::PageParent, TransitionList::MoveInLeft, false);
}

void MainMenuScene::onEnglishClicked(vesu::Ref*) {
    if (!isIntroDone) return;
    changeLanguage(English, englishButton, indonesianButton, titleEng, titleInd);
    ZvAnalytic::logEvent("Button Change Language English Pressed");
}

void MainMenuScene::onIndonesianClicked(vesu::Ref*) {
    if (!isIntroDone) return;
    changeLanguage(Indonesian, indonesianButton, englishButton, titleInd, titleEng);
    ZvAnalytic::logEvent("Button Change Language Indonesia Pressed");
}

void MainMenuScene::changeLanguage(int language, vesu::MenuItemImage* choose, vesu::MenuItemImage* other,
                                   vesu::Sprite* shown, vesu::Sprite* squashed) {
    // A change begun now would set opposite scalings running on the same two titles.
    if (languageBusy) return;
    manager()->setApplicationLanguage(static_cast<applicationLanguage>(language));
    setEnabled(choose, false);
    setEnabled(other, true);
    manager()->saveAppData();
    languageBusy = true;
    if (squashed) squashed->runAction(vesu::EaseInOut::create(vesu::ScaleTo::create(0.5f, 0, 1), 3));
    // The delay equals the squash time, so the old title has shrunk to nothing before the new one
    // begins to widen.
    if (shown) {
        shown->runAction(vesu::Sequence::create(
            {vesu::DelayTime::create(0.5f), vesu::EaseInOut::create(vesu::ScaleTo::create(0.5f, 1, 1), 3)}));
    }
}

// ---- per frame ----

void MainMenuScene::update(float dt) {
    if (!languageBusy) return;
    // Time is counted only while busy. With frames of 0.3 s the sum goes 0.3, 0.6, 0.9, 1.2, and
    // the fourth frame ends the wait; the 0.2 left over is dropped, so the next change starts from
    // 0.
    languageBusyTime += dt;
    if (languageBusyTime >= kLanguageBusySeconds) {
        languageBusyTime = 0;
        languageBusy = false;
    }
}

float MainMenuScene::getUpdateRest() const {
    // The time until update next has something to do: 0.4 s into a change leaves 0.6. When idle,
    // only a button press can make it busy, so it can wait for input.
    return languageBusy ? kLanguageBusySeconds - languageBusyTime : vesu::Scheduler::kUntilInput;
}

void MainMenuScene::updateTurnablePage(float dt) {
    curlUnderTutorialHand();
    hint.step(*this, dt, manager()->getManualFlipPage(), false);
}

// ---- the first run's tutorial ----

bool MainMenuScene::isTutorialRunning() const {
    // No separate flag is kept: once endTutorial starts "loop" this turns false, and the touch
    // handlers do not end the tutorial again.
    return animationManager && animationManager->getRunningSequenceName() == "Tutorial";
}

void MainMenuScene::showTutorialHand() {
    const bool curling = manager()->getManualFlipPage();
    // Exactly one of the two hands is shown, and curlUnderTutorialHand relies on this one being
    // visible only in manual flip mode.
    if (tutorialHand) tutorialHand->setVisible(curling);
    if (tutorialTap) tutorialTap->setVisible(!curling);
}

void MainMenuScene::endTutorial() {
    // Makes up for the call that introDone leaves out on the first run.
    if (manager()->getManualFlipPage()) setPageComplete(true);
    if (animationManager) animationManager->runTimeline("loop");
    if (tutorialHand) tutorialHand->setVisible(false);
    if (tutorialTap) tutorialTap->setVisible(false);
}

void MainMenuScene::curlUnderTutorialHand() {
    if (!isTutorialRunning() || !tutorialHand || !tutorialHand->isVisible() || !tutorialHand->getParent()) return;
    // The hand's position is relative to its parent, while curlPage is otherwise given touch
    // locations, so it is converted to world coordinates first.
    curlPage(tutorialHand->getParent()->convertToWorldSpace(tutorialHand->getPosition()), true);
}

void MainMenuScene::updateTouchSimulation(float) {
    // Each call moves the turn on by one step; everything below runs once, on the step that
    // completes it.
    if (stepTurn() != TurnStep::TurnedForward) return;
    Log::info("animation complete");
    sound()->stopVoice();
    // Dropped before the switch, so the callback cannot fire once the cover has been left.
    sound()->removeOnCompletionCallback();
    sound()->playSFX(ui_swipe, false);
    Log::info("Right button pressed");
    // No transition, since the curl has already shown the page turning; pressedPlay, which has no
    // curl, asks for PageTurn.
    manager()->switchPage(SceneList::Page0, TransitionList::None, false);
    // Left scheduled, the step would run again and could switch pages a second time.
    unschedule(&MainMenuScene::updateTouchSimulation);
    ZvAnalytic::logEvent("Session Using Page Control : Flip");
    logSessionLanguage();
}

// ---- touches ----

void MainMenuScene::onTouchesBegan(const vesu::TouchSet& touches) {
    for (size_t i = 0; i < touches.size(); ++i) Log::info("touch began %d finger", static_cast<int>(i + 1));
    manager()->getTouchEffect()->showAtTouch(touches);
    // The child's first drag from the corner, the tutorial still running, turns the cover: no tap needed first.
    if (!touches.empty() && isTutorialRunning() && manager()->getManualFlipPage() &&
        getTouchArea(kCornerArea).containsPoint(touches.front()->getLocation()))
        endTutorial();
}

void MainMenuScene::onTouchesMoved(const vesu::TouchSet& touches) {
    for (size_t i = 0; i < touches.size(); ++i) Log::info("touch move %d finger", static_cast<int>(i + 1));
    manager()->getTouchEffect()->showAtTouch(touches);
    // Only the first touch steers the corner; further fingers just get the touch effect.
    if (!touches.empty() && manager()->getManualFlipPage()) curlPage(touches.front()->getLocation(), false);
}

void MainMenuScene::onTouchesEnded(const vesu::TouchSet& touches) {
    if (touches.empty()) return;
    Point location = touches.front()->getLocation();
    manager()->getTouchEffect()->hideTouchEffect();
    // Still running here if the touch began outside the corner, or in button mode, where any
    // lifted finger ends it. It comes before endCurl so that the page is already marked complete.
    if (isTutorialRunning()) endTutorial();
    if (manager()->getManualFlipPage()) {
        int turn = endCurl(location);
        if (turn == 1) {
            // The automatic turn goes on from the point where the finger was lifted.
            simulatedTouch = location;
            simulationDirection = turn;
            // A new drag would otherwise pull at the page while updateTouchSimulation is moving
            // it.
            setTouchEnabled(false);
            schedule(&MainMenuScene::updateTouchSimulation);
        }
    }
    // Also runs when a turn has just started, so the same release can still set off a character,
    // the leaf or the bird.
    reactToTouchEnd(location);
}

void MainMenuScene::reactToTouchEnd(const Point& location) {
    if (!nodeRoot) return;
    Point local = nodeRoot->convertToNodeSpace(location);
    // Touching either character sets off both.
    if (boxContains(tarvok, local) || boxContains(ombrasi, local)) {
        for (vesu::Node* character : {tarvok, ombrasi}) {
            Log::info("Tarvok tapped");
            vesu::TimelinePlayer* player = playerOf(character);
            // A character still in its "Action" is left to finish, and gets no second sound.
            if (player && !runsTimeline(character, "Action")) {
                player->runTimeline("Action");
                sound()->playSFX(sfx_tarvok, false);
                Log::info("tarvok swing");
            }
        }
    }
    // The leaf jumps to the finger and falls from there. One already falling is not moved, so
    // repeated taps do not snatch it back up.
    if (boxContains(leafRect, local) && leaf && !runsTimeline(leaf, "Fall")) {
        leaf->setPosition(local);
        if (vesu::TimelinePlayer* player = playerOf(leaf)) player->runTimeline("Fall");
        sound()->playSFX(sfx_daun, false);
    }
    // The tests are separate, so where areas overlap one touch sets off each of them.
    if (boxContains(bird, local)) sound()->playSFX(sfx_bird, false);
}
