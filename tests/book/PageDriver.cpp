/*
 * Finds the running page through the director, feeds it touches through the harness, and steps
 * frames so that the book can react. Touches are given in surface pixels, so the curl helpers,
 * which reckon in design points, pass theirs through pixelsOf() first. Pages are looked up anew at
 * each use because a step may switch the scene. The observers of an effect log last only as long
 * as the log itself.
 */
#include "tests/book/PageDriver.h"

#include "Classes/SoundManager.h"
#include "Classes/VisibleRect.h"
#include "desktop/bridge/HostRecorder.h"
#include "desktop/bridge/LinkOpener.h"
#include "ZvMediaPlayer/ZvMediaPlayer.h"
#include "engine/director/Director.h"
#include "engine/director/Surface.h"
#include "engine/gfx/Texture.h"
#include "engine/particles/ParticleExplosion.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/TimelinePlayer.h"

namespace book::testkit {

// Null also comes back when the scene opened but its layer is no StoryPage; running<Page>() then
// finds it. Leaving out manualFlip sets turning by drag, over any stored choice.
StoryPage* PageDriver::open(SceneList scene, applicationLanguage language, bool manualFlip) {
    book_.launch();
    book_.step();
    SceneManager* manager = SceneManager::getInstance();
    manager->setApplicationLanguage(language);
    manager->setManualFlipPage(manualFlip);
    manager->switchPage(scene, TransitionList::None, false);
    book_.step(2);
    return runningPage();
}

StoryPage* PageDriver::runningPage() { return running<StoryPage>(); }

vesu::Node* PageDriver::runningLayer() {
    vesu::Scene* scene = vesu::Director::getInstance()->getRunningScene();
    if (!scene || scene->isTransition() || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

// Gives up silently after 1800 steps (30 seconds at 60 a second), so a test that depends on the
// intro being over still has to check it.
void PageDriver::finishIntro() {
    for (int frame = 0; frame < 60 * 30; ++frame) {
        StoryPage* page = runningPage();
        if (!page || page->getIsIntroDone()) return;
        book_.step();
    }
}

void PageDriver::endNarration() { MediaPlayer::ZvMediaPlayer::sharedEngine()->onCompletionCallback(); }

vesu::Point PageDriver::pixelsOf(vesu::Point design) {
    return vesu::Surface::shared().designToPixels().apply(design);
}

// The bounding box lies in the parent's space, so its centre passes through the parent to world
// space before it becomes pixels. The node must not be null.
vesu::Point PageDriver::screenPointOf(vesu::Node* node) {
    vesu::Rect box = node->getBoundingBox();
    vesu::Point centre(box.getMidX(), box.getMidY());
    vesu::Point world = node->getParent() ? node->getParent()->convertToWorldSpace(centre) : centre;
    return pixelsOf(world);
}

void PageDriver::tap(vesu::Node* node) { tapAt(screenPointOf(node)); }

void PageDriver::tapAt(vesu::Point pixels) { book_.tap(pixels.x, pixels.y); }

// Each move gets a frame of its own, so the page sees a path and not a jump. With 12 steps t runs
// from 1/12 to 1, so the last move already lies on `to`. No frame follows the lift; the caller
// steps on.
void PageDriver::drag(vesu::Point from, vesu::Point to, int steps) {
    book_.touchBegin(0, from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps);
        book_.touchMove(0, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        book_.step();
    }
    book_.touchEnd(0, to.x, to.y);
}

void PageDriver::curlForward() {
    const vesu::Rect visible = VisibleRect::getVisibleRect();
    const float w = visible.size.width;
    const vesu::Point corner(visible.getMaxX(), visible.getMinY());
    drag(pixelsOf(corner + vesu::Point(-30, 30)), pixelsOf(corner + vesu::Point(-w * 0.8f, 120)));
    // An edge moving kTurnStep a frame crosses the page in w / kTurnStep frames; the 4 more cover
    // the fraction lost in the cast.
    book_.step(int(w / TurnablePage::kTurnStep) + 4);
}

void PageDriver::curlBack() {
    const vesu::Size screen = VisibleRect::size();
    drag(pixelsOf(vesu::Point(10, screen.height / 2)), pixelsOf(vesu::Point(screen.width * 0.6f, screen.height / 2)));
    book_.step(int(screen.width / TurnablePage::kTurnStep) + 4);
}

bool PageDriver::holdCurl(vesu::Point held) {
    auto* page = dynamic_cast<TurnablePage*>(runningLayer());
    if (!page) return false;
    if (!page->isPageComplete()) page->setPageComplete(true);
    const vesu::Rect visible = VisibleRect::getVisibleRect();
    const vesu::Point corner(visible.getMaxX() - 26, visible.getMinY() + 30);
    // A curl still held goes straight to `held`. If that is refused, the page is first gripped
    // near its corner and then pulled to `held`.
    return page->curlPage(held, false) || (page->curlPage(corner, false) && page->curlPage(held, false));
}

vesu::Node* PageDriver::member(const std::string& name) {
    StoryPage* page = runningPage();
    return page ? page->getMember(name) : nullptr;
}

vesu::TimelinePlayer* PageDriver::playerOf(vesu::Node* node) {
    return node ? dynamic_cast<vesu::TimelinePlayer*>(node->getUserObject()) : nullptr;
}

std::string PageDriver::lastCompletedTimeline() {
    StoryPage* page = runningPage();
    if (!page || !page->getAnimationManager()) return "";
    return page->getAnimationManager()->getLastCompletedSequenceName();
}

// The name is checked before each step, so an idle page costs no frame. Running into the limit is
// not reported.
void PageDriver::advanceUntilIdle(float limit) {
    for (float t = 0; t < limit; t += 1.0f / 60.0f) {
        StoryPage* page = runningPage();
        if (!page || !page->getAnimationManager() || page->getAnimationManager()->getRunningSequenceName().empty())
            return;
        book_.step();
    }
}

bool hostWasAskedExactly(const std::string& call) {
    for (const std::string& asked : HostRecorder::calls())
        if (asked == call) return true;
    return false;
}

// Makes no check for a transition, unlike PageDriver::runningLayer(): while one runs, this gives
// the transition scene's own first child.
vesu::Node* runningLayer() {
    vesu::Scene* running = vesu::Director::getInstance()->getRunningScene();
    if (!running || running->getChildren().empty()) return nullptr;
    return running->getChildren().front();
}

// `true` is the Unix command that exits at once and ignores its arguments, so no browser starts.
QuietLinks::QuietLinks() { LinkOpener::setProgram("true"); }
QuietLinks::~QuietLinks() { LinkOpener::setProgram(""); }

bool hostWasAsked(const std::string& part) {
    for (const std::string& call : HostRecorder::calls())
        if (call.find(part) != std::string::npos) return true;
    return false;
}

int burstsWith(vesu::Node* parent, const std::string& texture) {
    int found = 0;
    for (vesu::Node* child : parent->getChildren()) {
        auto* burst = dynamic_cast<vesu::ParticleExplosion*>(child);
        if (burst && burst->getTexture() && burst->getTexture()->getPath().find(texture) != std::string::npos)
            ++found;
    }
    return found;
}

// The observers hold `this`, so the destructor must clear them before the vectors go. It clears
// them whichever log set them: keep one log alive at a time.
EffectLog::EffectLog() {
    SoundManager* sound = SoundManager::getInstance();
    sound->setEffectObserver([this](int id) { ids.push_back(id); });
    sound->setStopAllObserver([this] { stoppedAllOn.push_back(SceneManager::getInstance()->getCurrentScene()); });
}

EffectLog::~EffectLog() {
    SoundManager::getInstance()->setEffectObserver(nullptr);
    SoundManager::getInstance()->setStopAllObserver(nullptr);
}

}  // namespace book::testkit
