/*
 * Shows the credits layer and sends its links to the host. Two kinds of input meet here: the three
 * pressed methods are menu handlers bound by name in sceneClass(), while the two home pictures are
 * plain sprites that this layer tests itself when a touch ends. The same touches also drive the
 * shared touch effect, shown on begin and move and hidden on end.
 */
#include "Classes/Credit.h"

#include "Classes/BookLinks.h"
#include "Classes/SceneManager.h"
#include "Classes/SceneTable.h"
#include "Classes/SoundManager.h"
#include "Classes/TouchEffect.h"
#include "ZvNative/ZvNativeCalls.h"
#include "engine/base/Create.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"

namespace {

TouchEffect* sparkle() { return SceneManager::getInstance()->getTouchEffect(); }

void openLink(const std::string& url) { ZvNativeCalls::openURL(url.c_str()); }

}  // namespace

Credit* Credit::create() { return vesu::createZeroed<Credit>(); }

// The strings are the names under which members and handlers are bound, so renaming one here means
// renaming it in the scene data too. The table is built once, on the first call, and shared by all
// instances.
const vesu::SceneClass<Credit>& Credit::sceneClass() {
    static const auto table = vesu::SceneClass<Credit>("Credit")
                                  .member("kavroHomeButton", &Credit::kavroHomeButton)
                                  .member("vesuHomeButton", &Credit::vesuHomeButton)
                                  .menu("pressedNext", &Credit::pressedNext)
                                  .menu("pressedFacebook", &Credit::pressedFacebook)
                                  .menu("pressedTwitter", &Credit::pressedTwitter);
    return table;
}

bool Credit::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Credit::pressedNext() {
    SoundManager::getInstance()->playSFX(ui_next_prev, false);
    // The sound has already played by now, so a press is heard even when the target scene isn't
    // built and the page stays.
    if (!SceneTable::isBuilt(SceneList::PageParent, "Credit")) return;
    SceneManager::getInstance()->switchPage(SceneList::PageParent, TransitionList::MoveInRight, false);
}

void Credit::pressedFacebook() {
    SoundManager::getInstance()->playSFX(ui_parent, false);
    openLink(BookLinks::facebookPage());
}

void Credit::pressedTwitter() {
    SoundManager::getInstance()->playSFX(ui_parent, false);
    openLink(BookLinks::twitterPage());
}

void Credit::onTouchesBegan(const vesu::TouchSet& touches) { sparkle()->showAtTouch(touches); }

void Credit::onTouchesMoved(const vesu::TouchSet& touches) { sparkle()->showAtTouch(touches); }

// The links are children of this layer: the touch is tested in its space,
// which is the scene's.
void Credit::onTouchesEnded(const vesu::TouchSet& touches) {
    // Hidden before the empty check and before a link opens, so the effect ends on either path.
    sparkle()->hideForTouch(touches);
    if (touches.empty()) return;
    vesu::Point point = convertToNodeSpace(touches.front()->getLocation());
    // Only the first touch of the set counts. The pointers start null, and the check lets the
    // layer work without a sprite that was not bound.
    if (kavroHomeButton && kavroHomeButton->getBoundingBox().containsPoint(point)) {
        openLink(BookLinks::webSite());
    } else if (vesuHomeButton && vesuHomeButton->getBoundingBox().containsPoint(point)) {
        openLink(BookLinks::booksPage());
    }
}
