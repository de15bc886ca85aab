/*
 * Shows the closing page and runs its banana game on touches converted to nodeRoot's space. A
 * touch ending on the hero makes the banana visible, onTouchesBegan picks it up, onTouchesMoved
 * carries it, and onTouchesEnded either feeds it to him through eatBanana or sends it gliding back
 * to bananaHome. The dragging flag links the three touch handlers, and the banana's visibility
 * tells whether it is out. The next and back buttons are switched on by introDone and off again
 * once a page switch is asked for.
 */
#include "Classes/PageMoral.h"

#include "Classes/BookLinks.h"
#include "Classes/ExplosionEffect.h"
#include "Classes/Library.h"
#include "Classes/RateButton.h"
#include "Classes/SceneManager.h"
#include "Classes/SceneTable.h"
#include "Classes/SoundManager.h"
#include "Classes/TouchEffect.h"
#include "ZvNative/ZvAnalytic.h"
#include "ZvNative/ZvNativeCalls.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Create.h"
#include "engine/gfx/TextureCache.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"

using vesu::Point;

namespace {

// Set by init and cleared by the destructor; it owns nothing.
PageMoral* gInstance = nullptr;

constexpr float kSparkleDelay = 0.01f;

SceneManager* manager() { return SceneManager::getInstance(); }
SoundManager* sound() { return SoundManager::getInstance(); }

bool boxContains(vesu::Node* node, const Point& point) {
    return node && node->getBoundingBox().containsPoint(point);
}

}  // namespace

PageMoral* PageMoral::create() { return vesu::createZeroed<PageMoral>(); }

PageMoral* PageMoral::getInstance() { return gInstance; }

PageMoral::~PageMoral() {
    // A newer page may have registered itself before this one is destroyed, and its pointer must
    // survive.
    if (gInstance == this) gInstance = nullptr;
}

// The table is built on the first call and returned by reference, so it has to stay static.
const vesu::SceneClass<PageMoral>& PageMoral::sceneClass() {
    static const auto table = vesu::SceneClass<PageMoral>("PageMoral")
                                  .member("nodeRoot", &PageMoral::nodeRoot)
                                  .member("tarvok", &PageMoral::tarvok)
                                  .member("tarvokMouth", &PageMoral::tarvokMouth)
                                  .member("tarvokBig", &PageMoral::tarvokBig)
                                  .member("tarvokEye", &PageMoral::tarvokEye)
                                  .member("banana", &PageMoral::banana)
                                  .member("textI", &PageMoral::textI)
                                  .member("textE", &PageMoral::textE)
                                  .member("nextButton", &PageMoral::nextButton)
                                  .member("prevButton", &PageMoral::prevButton)
                                  .member("rateButton", &PageMoral::rateButton)
                                  .menu("pressedNext", &PageMoral::pressedNext)
                                  .menu("pressedBack", &PageMoral::pressedBack)
                                  .menu("rateBook", &PageMoral::rateBook)
                                  .callback("introDone", &PageMoral::introDone)
                                  .timeline("Intro");
    return table;
}

bool PageMoral::init() {
    if (!Layer::init()) return false;
    // Registered only after Layer::init has succeeded, so a page that failed there never becomes
    // the instance.
    gInstance = this;
    isIntroDone = false;
    setTouchEnabled(true);
    return true;
}

// The moral and the rate button's picture in the chosen language.
void PageMoral::onLoaded(vesu::Node*) {
    // The place the scene file gave the banana, kept before any drag can change it; a missed drop
    // glides back here.
    if (banana) bananaHome = banana->getPosition();
    dragging = false;
    // Every language other than English counts as Indonesian here, for the button as for the text.
    const bool indonesian = manager()->getApplicationLanguage() != English;
    RateButton::showInLanguage(rateButton, indonesian);
    if (vesu::Sprite* other = indonesian ? textE : textI) other->setVisible(false);
}

void PageMoral::introDone() {
    isIntroDone = true;
    setButtonsEnabled(true);
}

void PageMoral::setButtonsEnabled(bool enabled) {
    // The rate button is left out, so it is not affected by the intro or by a page switch.
    for (vesu::MenuItemImage* button : {nextButton, prevButton})
        if (button) button->setEnabled(enabled);
}

// ---- buttons ----

void PageMoral::pressedBack() {
    sound()->playSFX(ui_back, false);
    manager()->switchPage(SceneList::Page17, TransitionList::PageTurn, true);
    // Switched off so that a second tap cannot ask for another page switch.
    setButtonsEnabled(false);
}

void PageMoral::pressedNext() {
    sound()->playSFX(ui_next_prev, false);
    // Leaving here keeps the buttons enabled, so the page stays usable when there is no shelf to
    // go to.
    if (!SceneTable::isBuilt(SceneList::Library, "PageMoral")) return;
    manager()->switchPage(SceneList::Library, TransitionList::PageTurn, false);
    // The shelf is looked up after the switch has been asked for, and may still be null.
    if (Library* shelf = Library::getInstance()) shelf->setIsFromEndScene(true);
    setButtonsEnabled(false);
}

void PageMoral::rateBook() {
    sound()->playSFX(ui_book, false);
    ZvNativeCalls::openURL(BookLinks::storeListing().c_str());
    ZvAnalytic::logEvent("Button rate pressed");
}

// ---- the banana game ----

void PageMoral::callParticle() {
    sound()->playSFX(sfx_cring, false);
    if (banana) ExplosionEffect::burstInto(nodeRoot, banana->getPosition());
}

void PageMoral::onTouchesBegan(const vesu::TouchSet& touches) {
    if (touches.empty()) return;
    Point location = touches.front()->getLocation();
    manager()->getTouchEffect()->showTouchEffect(location);
    // The touch effect above runs for every touch; only picking up the banana depends on these
    // checks. A second touch during a drag is turned away by the dragging flag.
    if (!nodeRoot || dragging || !banana || !banana->isVisible()) return;
    if (boxContains(banana, nodeRoot->convertToNodeSpace(location))) {
        // A glide home may still be running and would pull the banana away from the finger.
        banana->stopAllActions();
        dragging = true;
    }
}

void PageMoral::onTouchesMoved(const vesu::TouchSet& touches) {
    if (touches.empty()) return;
    vesu::Touch* touch = touches.front();
    manager()->getTouchEffect()->showTouchEffect(touch->getLocation());
    if (!dragging || !nodeRoot) return;
    // Both ends are converted before subtracting, so the step fits nodeRoot's scale: at scale 2, a
    // finger move of 10 shifts the banana by 5.
    Point step = nodeRoot->convertToNodeSpace(touch->getLocation()) -
                 nodeRoot->convertToNodeSpace(touch->getPreviousLocation());
    banana->setPosition(banana->getPosition() + step);
}

void PageMoral::onTouchesEnded(const vesu::TouchSet& touches) {
    if (touches.empty()) return;
    Point location = touches.front()->getLocation();
    manager()->getTouchEffect()->hideTouchEffect();
    if (!nodeRoot || !banana) return;
    Point local = nodeRoot->convertToNodeSpace(location);
    // The banana comes out only while hidden, so touching the hero again does not repeat the
    // sparkle.
    if (boxContains(tarvok, local) && !banana->isVisible()) {
        banana->setVisible(true);
        // The delay runs on nodeRoot rather than on the banana, whose actions onTouchesBegan stops
        // when it is picked up.
        nodeRoot->runAction(vesu::Sequence::create(
            {vesu::DelayTime::create(kSparkleDelay), vesu::CallFunc::create([this] { callParticle(); })}));
    }
    if (!dragging) return;
    dragging = false;
    // Touching boxes are enough, the banana need not lie inside the mouth. Without a mouth node it
    // always glides home.
    if (tarvokMouth && banana->getBoundingBox().intersectsRect(tarvokMouth->getBoundingBox())) {
        eatBanana();
    } else {
        banana->runAction(vesu::EaseOut::create(vesu::MoveTo::create(kGlideSeconds, bananaHome), kGlideRate));
    }
}

// The hero eats the banana and is changed: the game is over until the page is opened again.
void PageMoral::eatBanana() {
    if (tarvok) ExplosionEffect::burstInto(nodeRoot, tarvok->getPosition(), 0, kDebrisTexture);
    // The list needs one element type, hence the cast of the banana from Sprite to Node.
    for (vesu::Node* gone : {static_cast<vesu::Node*>(banana), tarvok}) {
        if (!gone) continue;
        gone->setVisible(false);
        // Hiding is not enough: boxContains ignores visibility, so a touch on the hidden hero's
        // box would bring the banana out again.
        gone->setPositionX(kGoneX);
    }
    for (vesu::Sprite* shown : {tarvokBig, tarvokEye}) {
        if (!shown) continue;
        shown->setVisible(true);
        shown->runAction(vesu::FadeIn::create(kShowSeconds));
    }
    sound()->playSFX(sfx_cring, false);
    sound()->playSFX(sfx_hore, false);
}
