/*
 * Runs what the story pages share, steered by the PageProfile row of the scene: music, intro,
 * narration, story steps, completion, page turning and the page browser. Loading binds the voice
 * listener and prepares the page; introDone then opens the buttons and starts the narration,
 * touches drive nextStory, and completeStory ends in pageComplete, which allows the turn. Leaving
 * goes through turnTo, from the buttons or from a curl that runs to its end. The sound manager and
 * the browser are shared by the pages, so callbacks and flags set here must be handed back when a
 * page leaves or a turn is refused.
 */
#include "Classes/StoryPage.h"

#include "Classes/ExplosionEffect.h"
#include "Classes/Page.h"
#include "Classes/PageSelection.h"
#include "Classes/SceneManager.h"
#include "Classes/SceneTable.h"
#include "Classes/SoundManager.h"
#include "Classes/TouchEffect.h"
#include "Classes/VisibleRect.h"
#include "Classes/ZvVoiceCallback.h"
#include "ZvNative/ZvAnalytic.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleExplosion.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Touch.h"
#include "engine/scenefile/TimelinePlayer.h"

using vesu::Log;
using vesu::Point;

namespace {

SceneManager* manager() { return SceneManager::getInstance(); }
SoundManager* sound() { return SoundManager::getInstance(); }

// A node's timeline player is kept as its user object; a null node, or a user object of another
// type, gives null.
vesu::TimelinePlayer* playerOf(vesu::Node* node) {
    return node ? dynamic_cast<vesu::TimelinePlayer*>(node->getUserObject()) : nullptr;
}

constexpr float kBurstDelay = 0.01f;
constexpr float kCompleteDelay = 1.0f;
constexpr float kBurstInsetX = TurnablePage::kRestingInsetX - 50.0f;  // the burst sits at (W - 114, 85) of the visible rectangle
constexpr float kBurstY = 85.0f;
constexpr float kBlurFadeSeconds = 0.5f;

}  // namespace

StoryPage::StoryPage(SceneList scene) : profile(PageProfile::of(scene)) {}

StoryPage::~StoryPage() {
    // Rows marked OnLeave end the timed event in turnTo instead.
    if (profile.playTimeEnd == PageProfile::PlayTimeEnd::OnDestroy) endPlayTime();
}

bool StoryPage::init() {
    if (!Layer::init()) return false;
    hint.reset(TurnablePage::restingPoint());
    isChoosingPage = false;
    isIntroDone = false;
    storyStep = 1;
    // A track that already plays runs on across pages that share it. A negative id means the page
    // asks for no music.
    if (profile.music >= 0 && !sound()->isBGMPlaying(profile.music)) {
        // The order matters: the fade starts first, so playBGM finds it running and leaves the new
        // track pending until the old one is silent. The other way round, the new track would be
        // the one faded out.
        sound()->stopBGM(true);
        sound()->playBGM(profile.music);
    }
    setTouchEnabled(true);
    scheduleUpdate();
    ZvAnalytic::logEventWithTime(playTimeEvent().c_str());
    return true;
}

std::string StoryPage::playTimeEvent() const { return std::string("Play Time: Page ") + profile.number; }

void StoryPage::endPlayTime() {
    // Makes the end event go out once per page object, however many times this is called.
    if (playTimeEnded) return;
    playTimeEnded = true;
    ZvAnalytic::logEventWithTimeEnded(playTimeEvent().c_str());
}

void StoryPage::onLoaded(vesu::Node*) {
    // Only page classes that also derive from ZvVoiceCallback hear the end of a narration.
    if (auto* listener = dynamic_cast<ZvVoiceCallback*>(this)) sound()->setOnCompletionCallback(listener);
    setupPage(nodeRoot, bg_prev);
    // With manual flip the page is turned by its curl, so the arrow buttons are hidden.
    if (isManualFlip()) {
        if (nextButton) nextButton->setVisible(false);
        if (prevButton) prevButton->setVisible(false);
    }
    prepare();
    schedule(&StoryPage::updateTurnablePage);
    // Tells the scheduler how long the hint step can go without a frame, as getUpdateRest does for
    // update.
    setStepRest(&StoryPage::updateTurnablePage, [this] { return hint.rest(*this, isManualFlip()); });
    // The switch has stopped the last narration; the intro plays for seconds
    // before introDone asks for this one.
    int voice = isIndonesian() ? profile.voiceIndonesian : profile.voiceEnglish;
    if (voice >= 0) sound()->preloadVoice(voice);
}

// ---- the story ----

void StoryPage::introDone() {
    isIntroDone = true;
    setButtonsEnabled(true);
    showTextAndNarrate(storyTextI01, storyTextE01, profile.voiceIndonesian, profile.voiceEnglish);
}

void StoryPage::showTextAndNarrate(vesu::Label* indonesian, vesu::Label* english, int voiceIndonesian,
                                   int voiceEnglish) {
    vesu::Label* label = isIndonesian() ? indonesian : english;
    int voice = isIndonesian() ? voiceIndonesian : voiceEnglish;
    // The text shows even when no narration follows, so this comes before the return below.
    if (label) label->setVisible(true);
    // A page being switched away from (its intro may end during the fade) starts no narration over the next.
    if (voice < 0 || manager()->getCurrentScene() != profile.scene) return;
    sound()->playVoice(voice);
    // The path comes from getFilePath, as the one playVoice stores does, so update can hand the
    // read-along the current path in the same form.
    if (manager()->getReadAlong()) readAlong.start(label, this, SoundManager::getFilePath(voice));
}

void StoryPage::nextStory() {
    // Each test can refuse the call, and a zero or null field switches its test off. With step 2
    // and advancesTo 3, a call at step 1 does nothing, a call at step 2 moves the story to 3, and
    // a further call is refused because 3 is not 2.
    const PageProfile::StoryRule& rule = profile.rule;
    if (!rule.active) return;
    if (rule.step != 0 && storyStep != rule.step) return;
    if (rule.lastCompleted && lastCompletedTimeline() != rule.lastCompleted) return;
    if (rule.onlyOnce && !isOpenForCompletion()) return;
    if (rule.advancesTo != 0) storyStep = rule.advancesTo;
    if (rule.completes) completeStory();
}

void StoryPage::completeStory() {
    sound()->playSFX(sfx_cring, false);
    if (nodeRoot) {
        // The burst comes after 0.01 s and pageComplete 1 s after that, so touches, turned off
        // below, return after about 1.01 s.
        nodeRoot->runAction(vesu::Sequence::create(
            {vesu::DelayTime::create(kBurstDelay), vesu::CallFunc::create([this] { callParticle(); })}));
    }
    setTouchEnabled(false);
}

void StoryPage::callParticle() {
    burstAtCorner(profile.burstZOrder);
    completePageAfter(kCompleteDelay);
}

void StoryPage::burstAtCorner(int z) {
    if (!nodeRoot) return;
    const vesu::Rect visible = VisibleRect::getVisibleRect();
    // Counted from the right and bottom edges of the visible rectangle: for one of 1024 x 768 at
    // the origin the corner is (910, 85). It is then converted, because the burst is placed in
    // nodeRoot's coordinates.
    Point corner(visible.getMaxX() - kBurstInsetX, visible.getMinY() + kBurstY);
    burstAt(nodeRoot->convertToNodeSpace(corner), z);
}

void StoryPage::completePageAfter(float seconds) {
    if (!nodeRoot) return;
    nodeRoot->runAction(vesu::Sequence::create(
        {vesu::DelayTime::create(seconds), vesu::CallFunc::create([this] { pageComplete(); })}));
}

void StoryPage::burstAt(const Point& local, int z, const char* texture) {
    ExplosionEffect::burstInto(nodeRoot, local, z, texture);
}

void StoryPage::pageComplete() {
    storyCompleted = true;
    // Completion shows in one of two ways, the flag with manual flip or the next button without
    // it, and isOpenForCompletion tests both.
    if (isManualFlip()) {
        setPageComplete(true);
    } else if (nextButton) {
        nextButton->setVisible(true);
    }
    setTouchEnabled(true);
}

bool StoryPage::templateMayCallStory(bool rowAllows) const {
    if (!rowAllows) return false;
    // A null storyCallsOnlyAfter sets no condition; otherwise that timeline must be the last one
    // completed.
    return !profile.storyCallsOnlyAfter || lastCompletedTimeline() == profile.storyCallsOnlyAfter;
}

bool StoryPage::isOpenForCompletion() const {
    return !isPageComplete() && !(nextButton && nextButton->isVisible());
}

bool StoryPage::isStoryComplete() const {
    if (storyCompleted) return true;
    const PageProfile::RestoreTest& test = profile.restore;
    // A row that names a timeline is judged by it alone, and minStep is not looked at. Without
    // one, a minStep of 3 is met at step 3 or later, and 0 means there is no step test.
    if (test.lastCompleted) return lastCompletedTimeline() == test.lastCompleted;
    return test.minStep != 0 && storyStep >= test.minStep;
}

std::string StoryPage::lastCompletedTimeline() const {
    return animationManager ? animationManager->getLastCompletedSequenceName() : std::string();
}

// ---- turning ----

bool StoryPage::turnTo(SceneList scene, int transition, bool backwards) {
    // Refused before anything is changed, so the caller can keep the page usable and the play time
    // runs on.
    if (!SceneTable::isBuilt(scene, profile.className)) return false;
    if (profile.playTimeEnd == PageProfile::PlayTimeEnd::OnLeave) endPlayTime();
    manager()->switchPage(scene, static_cast<TransitionList>(transition), backwards);
    return true;
}

void StoryPage::pressedNext() {
    if (profile.stopsEffectsOnLeave) sound()->stopAllSFX();
    if (profile.completesPage != 0) manager()->setPageComplete(profile.completesPage, true);
    sound()->playSFX(ui_next_prev, false);
    // The buttons go off only when the turn was accepted, which stops a second press during the
    // transition; after a refusal they still work.
    if (turnTo(profile.next, static_cast<int>(TransitionList::PageTurn), false)) setButtonsEnabled(false);
}

void StoryPage::pressedBack() {
    if (profile.stopsEffectsOnLeave) sound()->stopAllSFX();
    sound()->playSFX(ui_back, false);
    if (turnTo(profile.back, static_cast<int>(TransitionList::PageTurn), true)) setButtonsEnabled(false);
}

void StoryPage::updateTouchSimulation(float) {
    // Scheduled by onTouchesEnded: each frame moves the released curl on, and nothing else happens
    // until the step reports a finished turn.
    TurnStep step = stepTurn();
    if (step != TurnStep::TurnedForward && step != TurnStep::TurnedBack) return;
    const bool forward = step == TurnStep::TurnedForward;
    if (profile.stopsEffectsOnLeave) sound()->stopAllSFX();
    Log::info("animation complete");
    sound()->stopVoice();
    // The listener is this page, which is about to leave, so it must not be told of a narration's
    // end any more.
    sound()->removeOnCompletionCallback();
    sound()->playSFX(ui_swipe, false);
    Log::info(forward ? "Right button pressed" : "left button pressed");
    if (forward && profile.completesPage != 0) manager()->setPageComplete(profile.completesPage, true);
    // Unscheduled before the turn, so neither an accepted nor a refused turn is handled twice.
    unschedule(&StoryPage::updateTouchSimulation);
    // No transition is asked for, as the curl has already shown the page turning.
    if (turnTo(forward ? profile.next : profile.back, static_cast<int>(TransitionList::None), true)) return;
    // The turn was refused: the page is put back as it was before the finger lifted it.
    if (auto* listener = dynamic_cast<ZvVoiceCallback*>(this)) sound()->setOnCompletionCallback(listener);
    // The curl is ended at the edge it started from: x is the full width for a forward turn and 0
    // for a backward one, at the height of the release.
    endCurl(Point(forward ? VisibleRect::size().width : 0.0f, simulatedTouch.y));
    simulationDirection = 0;
    setTouchEnabled(true);
}

void StoryPage::updateTurnablePage(float dt) { hint.step(*this, dt, isManualFlip(), true); }

// ---- the page browser ----

void StoryPage::pageSelection() {
    PageSelection* browser = manager()->getPageSelectionLayer();
    if (!browser) {
        Log::error("%s: the page browser is missing; the page stays", profile.className);
        return;
    }
    sound()->playSFX(ui_page, false);
    setOnChoosePage(true);
    if (vesu::TimelinePlayer* player = browser->getAnimationManager()) player->runTimeline("MoveIn");
    browser->setVisible(true);
    // The browser is shared and may still be marked closed from its last use; update would then
    // close it again in the next frame.
    browser->setIsClosed(false);
    browser->setTouchEnabled(false);
    // Keeps getUpdateRest at 0, so update runs each frame and notices when the browser closes.
    isChoosingPage = true;
    Page::getInstance()->addGaussianBlur(this);
    setButtonsEnabled(false);
}

void StoryPage::closePageSelection() {
    vesu::Sprite* blur = Page::getInstance()->getFilterSprite();
    // The blur sprite is shared too, so it is touched only while it hangs on this page.
    if (!blur || blur->getParent() != this) {
        blurDone();  // no blur to fade (the picture could not be made)
        return;
    }
    // update calls this each frame until blurDone clears isChoosingPage; a fade already running
    // must not be started again.
    if (blur->getNumberOfRunningActions() > 0) return;
    blur->runAction(vesu::Sequence::create(
        {vesu::FadeOut::create(kBlurFadeSeconds), vesu::CallFunc::create([this] { blurDone(); })}));
}

void StoryPage::blurDone() {
    vesu::Sprite* blur = Page::getInstance()->getFilterSprite();
    if (blur && blur->getParent() == this) blur->removeFromParentAndCleanup(true);
    setButtonsEnabled(true);
    isChoosingPage = false;
    setOnChoosePage(false);
    if (isStoryComplete() && isManualFlip()) setPageComplete(true);
}

// ---- per frame ----

float StoryPage::getUpdateRest() const {
    // The read-along waits for its narration and lights its words; the browser is watched while it shows.
    if (readAlong.isFollowing() || isChoosingPage) return 0;
    return frameWorkRest();
}

void StoryPage::update(float dt) {
    // The seconds are negative while no narration plays.
    readAlong.update(sound()->getVoiceSeconds(), sound()->getCurrentVoicePath());
    frameWork(dt);
    PageSelection* browser = manager()->getPageSelectionLayer();
    if (isChoosingPage && browser && browser->getIsClosed()) closePageSelection();
}

// ---- touches ----

void StoryPage::onTouchesBegan(const vesu::TouchSet& touches) {
    if (touches.empty()) return;
    Point location = touches.front()->getLocation();
    manager()->getTouchEffect()->showTouchEffect(location);
    if (nodeRoot) touchBegan(nodeRoot->convertToNodeSpace(location));
}

void StoryPage::onTouchesMoved(const vesu::TouchSet& touches) {
    if (touches.empty()) return;
    vesu::Touch* touch = touches.front();
    Point location = touch->getLocation();
    manager()->getTouchEffect()->showTouchEffect(location);
    // The order of the tests matters: curlPage moves the page, so it is reached only with manual
    // flip on and a curl that follows the finger.
    bool curled = isManualFlip() && curlFollowsFinger() && curlPage(location, false);
    if (nodeRoot)
        touchMoved(nodeRoot->convertToNodeSpace(location), nodeRoot->convertToNodeSpace(touch->getPreviousLocation()),
                   curled);
}

void StoryPage::onTouchesEnded(const vesu::TouchSet& touches) {
    if (touches.empty()) return;
    vesu::Touch* touch = touches.front();
    Point location = touch->getLocation();
    manager()->getTouchEffect()->hideTouchEffect();
    int turn = 0;
    if (isManualFlip()) {
        turn = endCurl(location);
        // A positive result means the release turns the page. The rest of the curl is played by
        // updateTouchSimulation, and touches stay off so a new finger cannot disturb it.
        if (turn > 0) {
            simulatedTouch = location;
            simulationDirection = turn;
            setTouchEnabled(false);
            schedule(&StoryPage::updateTouchSimulation);
        }
    }
    if (templateMayCallStory(profile.touchEndCallsStory)) nextStory();
    if (!nodeRoot) return;
    Point local = nodeRoot->convertToNodeSpace(location);
    // Stored before touchEnded is called, so a page can read the last movement there; both points
    // are converted first, which gives the difference in nodeRoot's scale.
    endingDelta = local - nodeRoot->convertToNodeSpace(touch->getPreviousLocation());
    touchEnded(local, turn);
}

// ---- helpers ----

bool StoryPage::isIndonesian() { return manager()->getApplicationLanguage() != English; }

bool StoryPage::isManualFlip() { return manager()->getManualFlipPage(); }

void StoryPage::setButtonsEnabled(bool enabled) {
    for (vesu::MenuItemImage* button : {pageSelectionButton, nextButton, prevButton})
        if (button) button->setEnabled(enabled);
}

bool StoryPage::runUnlessRunning(vesu::Node* node, const char* timeline) {
    vesu::TimelinePlayer* player = playerOf(node);
    // False covers both a missing player and a timeline already running; true means this call
    // started it.
    if (!player || player->isRunning(timeline)) return false;
    player->runTimeline(timeline);
    return true;
}

bool StoryPage::isRunning(vesu::Node* node, const char* timeline) {
    vesu::TimelinePlayer* player = playerOf(node);
    return player && player->isRunning(timeline);
}

bool StoryPage::contains(vesu::Node* node, const Point& local) {
    return node && node->getBoundingBox().containsPoint(local);
}
