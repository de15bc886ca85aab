/*
 * Turns touches on the strip into a glide or a choice. The end of a touch glides both strips to a
 * snap position, and goes on to selectAt only if the finger barely moved. A tapped page and the
 * home button both go through runSelection, which stores targetScene, plays the zoom and ends in
 * closePageSelectionDone, where the scene is switched and the strip put back in order. Touch input
 * goes off when a choice or a close begins, and openPageSelectionDone turns it on again. The
 * thumbnail arrays share one index n from 0, while page numbers are n + 1.
 */
#include "Classes/PageSelection.h"

#include <cmath>
#include <string>

#include "Classes/SoundManager.h"
#include "ZvNative/JNICalls.h"
#include "ZvNative/ZvAnalytic.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/Touch.h"
#include "engine/scenefile/TimelinePlayer.h"

using vesu::Log;
using vesu::Point;

namespace {

constexpr float kSnapSeconds = 2.0f;
constexpr float kSnapRate = 3.0f;
constexpr float kZoomSeconds = 0.5f;
constexpr float kZoomRate = 5.0f;
constexpr float kChosenScale = 2.5f;
constexpr float kFlingFactor = 25.0f;
// Sixteen thumbnail widths of 600, the position of the seventeenth page: a fling to the left aims
// no further than that.
constexpr float kFlingFloor = -9600.0f;
constexpr float kTapSlop = 3.0f;
constexpr float kNearestWithin = 1200.0f;
const vesu::Color3B kReached(255, 255, 255);
const vesu::Color3B kNotReached(80, 80, 80);

// The scene thumbnail n (from 0) opens: the scene list is not contiguous (Page9b, Page13b have no thumbnail).
const SceneList kThumbnailScenes[PageSelection::kPages] = {
    SceneList::Page1,  SceneList::Page2,  SceneList::Page3,  SceneList::Page4,  SceneList::Page5,  SceneList::Page6,
    SceneList::Page7,  SceneList::Page8,  SceneList::Page9,  SceneList::Page10, SceneList::Page11, SceneList::Page12,
    SceneList::Page13, SceneList::Page14, SceneList::Page15, SceneList::Page16, SceneList::Page17};

// Must keep the order of kThumbnailScenes: a name's index becomes its slot in pageButtons, and
// that slot picks both the scene to open and the page whose completion is checked.
const char* const kThumbnailNames[PageSelection::kPages] = {
    "page1Button",  "page2Button",  "page3Button",  "page4Button",  "page5Button",  "page6Button",
    "page7Button",  "page8Button",  "page9Button",  "page10Button", "page11Button", "page12Button",
    "page13Button", "page14Button", "page15Button", "page16Button", "page17Button"};

}  // namespace

PageSelection* PageSelection::create() { return vesu::createZeroed<PageSelection>(); }

const vesu::SceneClass<PageSelection>& PageSelection::sceneClass() {
    // Built on the first call and shared from then on. The names bound here have to match those in
    // the scene file.
    static const auto table = [] {
        vesu::SceneClass<PageSelection> t("PageSelection");
        t.member("layerNode", &PageSelection::layerNode)
            .member("pageNumberNode", &PageSelection::pageNumberNode)
            .member("mainMenuButton", &PageSelection::mainMenuButton)
            .member("bg", &PageSelection::bg)
            .member("homeButton", &PageSelection::homeButton);
        for (int n = 0; n < kPages; ++n) t.member(kThumbnailNames[n], &PageSelection::pageButtons, size_t(n));
        t.menu("pressedHome", &PageSelection::pressedHome)
            .callback("openPageSelectionDone", &PageSelection::openPageSelectionDone)
            .callback("closePageSelectionDone", &PageSelection::closePageSelectionDone)
            .timeline("MoveIn")
            .timeline("MoveOut");
        return t;
    }();
    return table;
}

// Gives up the reference that setAnimationManager took.
PageSelection::~PageSelection() { vesu::releaseAndClear(animationManager); }

bool PageSelection::init() {
    if (!Layer::init()) return false;
    for (int k = 0; k < kSnapPositions; ++k) {
        // Both strips step left by their own width, so index 3 means -1800 for the pictures and
        // -900 for the numbers.
        layerPositions[k] = Point(0 - kThumbnailWidth * float(k), 0);
        numberPositions[k] = Point(0 - kNumberWidth * float(k), 0);
    }
    setTouchEnabled(true);
    setKeypadEnabled(true);
    scheduleUpdate();
    return true;
}

void PageSelection::setAnimationManager(vesu::TimelinePlayer* player) { vesu::assignRetained(animationManager, player); }

void PageSelection::onLoaded(vesu::Node*) {
    if (!layerNode) return;
    const std::vector<vesu::Node*> thumbnails = layerNode->getChildren();  // reordering changes the list
    for (vesu::Node* child : thumbnails) child->setZOrder(1);
    // Remembered before a choice can move a thumbnail; closePageSelectionDone restores the heights
    // from here.
    for (int n = 0; n < kPages; ++n)
        if (pageButtons[n]) thumbnailHeights[n] = pageButtons[n]->getPositionY();
}

// Counts from 1, so that 0 can mean no thumbnail: Page10 gives 10, Page9b gives 0.
int PageSelection::thumbnailOf(SceneList scene) {
    for (int n = 0; n < kPages; ++n)
        if (kThumbnailScenes[n] == scene) return n + 1;
    return 0;
}

// Takes the same numbering as thumbnailOf, whose 0 falls outside the range and yields null.
vesu::Sprite* PageSelection::getThumbnail(int page) const {
    return page >= 1 && page <= kPages ? pageButtons[page - 1] : nullptr;
}

void PageSelection::loadSceneLock() {
    SceneManager* manager = SceneManager::getInstance();
    for (int n = 0; n < kPages; ++n)
        if (pageButtons[n]) pageButtons[n]->setColor(manager->isPageComplete(n + 1) ? kReached : kNotReached);
}

// ---- touches ----

void PageSelection::onTouchesBegan(const vesu::TouchSet& touches) {
    if (!isVisible() || touches.empty()) return;
    isMoved = false;
    lastDragDx = 0;
    dragDistance = 0;
    isSelecting = false;
    // Catches strips that are still gliding; otherwise the running move would pull against the
    // finger.
    stopStrips();
}

void PageSelection::onTouchesMoved(const vesu::TouchSet& touches) {
    if (!isVisible() || touches.empty() || !layerNode || !pageNumberNode) return;
    vesu::Touch* touch = touches.front();
    lastDragDx = touch->getLocation().x - touch->getPreviousLocation().x;
    Log::info("%f", static_cast<double>(lastDragDx));
    // Sums the absolute steps, so 2 points right and 2 back left make 4 and count as a drag,
    // though the strip ends where it began.
    dragDistance += std::fabs(lastDragDx);
    if (dragDistance > kTapSlop) isMoved = true;
    layerNode->setPosition(layerNode->getPosition() + Point(lastDragDx, 0));
    // Half the step, as a number is 300 wide and a thumbnail 600; this keeps the two strips on the
    // same page.
    pageNumberNode->setPosition(pageNumberNode->getPosition() + Point(lastDragDx / 2, 0));
}

void PageSelection::onTouchesEnded(const vesu::TouchSet& touches) {
    if (!isVisible() || touches.empty() || !layerNode) return;
    Point target = layerNode->getPosition();
    // Only the last move event sets the fling. From x = -1000 with a last step of -20 the target
    // is -1000 - 500 = -1500.
    if (lastDragDx <= -kTapSlop || lastDragDx >= kTapSlop)
        target.x = std::max(kFlingFloor, target.x + kFlingFactor * lastDragDx);
    snapToPage(target);
    if (isMoved) return;
    selectAt(touches.front()->getLocation());
}

void PageSelection::selectAt(const Point& location) {
    // Bounding boxes are in the space of the thumbnails' parent, so the touch is brought into the
    // strip's space first.
    Point local = layerNode->convertToNodeSpace(location);
    for (int n = 0; n < kPages; ++n) {
        if (!pageButtons[n] || !pageButtons[n]->getBoundingBox().containsPoint(local)) continue;
        // A tap on a page not yet reached is swallowed: the browser stays open and nothing is
        // chosen.
        if (!SceneManager::getInstance()->isPageComplete(n + 1)) return;
        runSelection(pageButtons[n], kThumbnailScenes[n]);
        ZvAnalytic::logEvent(("Selection page: go to page " + std::to_string(n + 1)).c_str());
        return;
    }
    // No thumbnail was hit. targetScene is not set on this path, so closing does not switch
    // scenes.
    isClosed = true;
    if (animationManager) animationManager->runTimeline("MoveOut");
    setTouchEnabled(false);
}

// ---- gliding and choosing ----

void PageSelection::stopStrips() {
    if (layerNode) layerNode->stopAllActions();
    if (pageNumberNode) pageNumberNode->stopAllActions();
}

void PageSelection::snapToPage(const Point& point) {
    int nearest = 0;
    // A point with no position closer than this goes to position 0, which covers a fling far past
    // the first page.
    float best = kNearestWithin;
    for (int k = 0; k < kSnapPositions; ++k) {
        float distance = std::hypot(layerPositions[k].x - point.x, layerPositions[k].y - point.y);
        // Strictly less, so the lower index wins a tie: -1500 lies 300 from both -1200 and -1800
        // and goes to index 2.
        if (distance < best) {
            best = distance;
            nearest = k;
        }
    }
    stopStrips();
    if (layerNode)
        layerNode->runAction(vesu::EaseOut::create(vesu::MoveTo::create(kSnapSeconds, layerPositions[nearest]), kSnapRate));
    if (pageNumberNode)
        pageNumberNode->runAction(
            vesu::EaseOut::create(vesu::MoveTo::create(kSnapSeconds, numberPositions[nearest]), kSnapRate));
}

void PageSelection::runSelection(vesu::Sprite* sprite, SceneList scene) {
    if (!sprite) return;
    SoundManager::getInstance()->stopAllSFX();
    targetScene = static_cast<int>(scene);
    isSelecting = true;
    // The strip has to stand still before the screen's middle is converted into its space below,
    // or the thumbnail would miss the centre.
    stopStrips();
    vesu::Size screen = SceneManager::getInstance()->getScreenSize();
    Point middle(screen.width / 2, screen.height / 2);
    sprite->setZOrder(2);
    vesu::FiniteTimeAction* then = nullptr;
    if (sprite == mainMenuButton) {
        sprite->runAction(vesu::EaseInOut::create(vesu::ScaleTo::create(kZoomSeconds, 1.0f), kZoomRate));
        if (bg) {
            bg->runAction(vesu::EaseInOut::create(vesu::ScaleTo::create(kZoomSeconds, 1.0f), kZoomRate));
            bg->setZOrder(2);
        }
        // The home picture only grows in place; the delay stands in for the move, so the close
        // waits for the zoom.
        then = vesu::DelayTime::create(kZoomSeconds);
    } else {
        sprite->runAction(vesu::EaseInOut::create(vesu::ScaleTo::create(kZoomSeconds, kChosenScale), kZoomRate));
        Point there = layerNode ? layerNode->convertToNodeSpace(middle) : middle;
        then = vesu::EaseInOut::create(vesu::MoveTo::create(kZoomSeconds, there), kZoomRate);
    }
    // The close runs once the half-second move or delay is over, when the parallel zoom has had
    // its time too.
    sprite->runAction(vesu::Sequence::create({then, vesu::CallFunc::create([this] { closePageSelectionDone(); })}));
    setTouchEnabled(false);
}

void PageSelection::pressedHome() {
    SoundManager::getInstance()->playSFX(ui_home, false);
    stopStrips();
    // Blocks a second press during the zoom; openPageSelectionDone enables the button again.
    if (homeButton) homeButton->setEnabled(false);
    runSelection(mainMenuButton, SceneList::MainMenu);
    ZvAnalytic::logEvent("Selection page: home");
}

void PageSelection::openPageSelectionDone() {
    setTouchEnabled(true);
    if (homeButton) homeButton->setEnabled(true);
}

void PageSelection::closePageSelectionDone() {
    setVisible(false);
    // Closed without a choice: hiding is all there is to do.
    if (targetScene == 0) return;
    SceneList scene = static_cast<SceneList>(targetScene);
    // Cleared before the switch, so a further call only hides the layer.
    targetScene = 0;
    if (layerNode) {
        const std::vector<vesu::Node*> thumbnails = layerNode->getChildren();  // reordering changes the list
        for (vesu::Node* child : thumbnails) {
            child->setScale(1.0f);
            child->setZOrder(1);
        }
    }
    // Back to nothing, so that the next press of home can grow them to full size again.
    if (mainMenuButton) mainMenuButton->setScale(0);
    if (bg) bg->setScale(0);
    // Undoes the chosen thumbnail's move to the middle: page 4 returns to x = 1800 at its
    // remembered height.
    for (int n = 0; n < kPages; ++n)
        if (pageButtons[n]) pageButtons[n]->setPosition(kThumbnailWidth * float(n), thumbnailHeights[n]);
    SceneManager::getInstance()->switchPage(scene, TransitionList::None, true);
}

// ---- keys ----

void PageSelection::keyBackClicked() {
    Log::info("key back clicked");
    JNICalls::quitQuestionAndroid();
    SoundManager::getInstance()->playSFX(ui_back, false);
}

void PageSelection::keyMenuClicked() { Log::info("menu clicked"); }
