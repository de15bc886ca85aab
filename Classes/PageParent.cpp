/*
 * Runs a settings page whose switches read and write four values held by the SceneManager: music,
 * effects, narration and the way pages turn. Loading binds scene-file items and labels to pointers
 * through a name table, and onLoaded then sets their visibility and words from the stored values.
 * From there a press runs one handler, which plays a click, swaps the visible item of its pair,
 * changes the manager's value and ends in settingChanged to save and log it. The remaining
 * handlers switch to another page or open the store listing, and touches only drive the shared
 * touch effect.
 */
#include "Classes/PageParent.h"

#include "Classes/BookLinks.h"
#include "Classes/RateButton.h"
#include "Classes/SceneManager.h"
#include "Classes/SoundManager.h"
#include "Classes/TouchEffect.h"
#include "ZvNative/ZvAnalytic.h"
#include "ZvNative/ZvNativeCalls.h"
#include "engine/base/Create.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"

namespace {

// Not owned: init sets it and the destructor clears it, so it is null before the first page and
// after the registered one is gone.
PageParent* gInstance = nullptr;

// What a row's switch does, in the book's two languages.
struct Words {
    const char* english;
    const char* indonesian;
};
const Words kMusicWords{"Music", "Musik"};
const Words kEffectsWords{"Sound effects", "Efek suara"};
const Words kNarrationWords{"Narration", "Narasi"};
// The line break is part of the text, so the label shows these words on two lines in both
// languages.
const Words kTurnByDragWords{"Turn pages by\ndragging the corner", "Balik halaman dengan\nmenarik sudutnya"};
const Words kTurnByButtonsWords{"Turn pages with\nthe arrow buttons", "Balik halaman dengan\ntombol panah"};

// A missing label is skipped, and any language other than Indonesian gets the English words.
void show(vesu::Label* label, const Words& words, applicationLanguage language) {
    if (label) label->setString(language == Indonesian ? words.indonesian : words.english);
}

SceneManager* manager() { return SceneManager::getInstance(); }
SoundManager* sound() { return SoundManager::getInstance(); }

}  // namespace

PageParent* PageParent::create() { return vesu::createZeroed<PageParent>(); }

PageParent* PageParent::getInstance() { return gInstance; }

PageParent::~PageParent() {
    // A newer page may have registered itself before this one is destroyed. If page B's init ran
    // while page A still lived, gInstance is B, and A's destructor must leave it alone.
    if (gInstance == this) gInstance = nullptr;
}

const vesu::SceneClass<PageParent>& PageParent::sceneClass() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The strings must match the names used in the scene file. A name can serve
    // twice: "bgmOn" as a member binds the item pointer, and as a menu entry it binds the press
    // handler.
    static const auto table = vesu::SceneClass<PageParent>("PageParent")
                                  .member("flipControl", &PageParent::flipControlItem)
                                  .member("buttonControl", &PageParent::buttonControlItem)
                                  .member("sfxOn", &PageParent::sfxOnItem)
                                  .member("sfxOff", &PageParent::sfxOffItem)
                                  .member("bgmOn", &PageParent::bgmOnItem)
                                  .member("bgmOff", &PageParent::bgmOffItem)
                                  .member("voiceOn", &PageParent::voiceOnItem)
                                  .member("voiceOff", &PageParent::voiceOffItem)
                                  .member("rateButton", &PageParent::rateButton)
                                  .member("musicLabel", &PageParent::musicLabel)
                                  .member("sfxLabel", &PageParent::sfxLabel)
                                  .member("voiceLabel", &PageParent::voiceLabel)
                                  .member("pageTurnLabel", &PageParent::pageTurnLabel)
                                  .menu("pressedHome", &PageParent::pressedHome)
                                  .menu("pressedNext", &PageParent::pressedNext)
                                  .menu("pressedBack", &PageParent::pressedBack)
                                  .menu("rateBook", &PageParent::rateBook)
                                  .menu("bgmOn", &PageParent::bgmOn)
                                  .menu("bgmOff", &PageParent::bgmOff)
                                  .menu("sfxOn", &PageParent::sfxOn)
                                  .menu("sfxOff", &PageParent::sfxOff)
                                  .menu("voiceOn", &PageParent::voiceOn)
                                  .menu("voiceOff", &PageParent::voiceOff)
                                  .menu("flipControl", &PageParent::flipControl)
                                  .menu("buttonControl", &PageParent::buttonControl);
    return table;
}

bool PageParent::init() {
    if (!Layer::init()) return false;
    // Registered only after the base init succeeds, so a page that fails there does not displace
    // the one registered before it.
    gInstance = this;
    setTouchEnabled(true);
    return true;
}

void PageParent::onLoaded(vesu::Node*) {
    mirror(manager()->getBGMEnabled(), bgmOffItem, bgmOnItem);
    mirror(manager()->getSFXEnabled(), sfxOffItem, sfxOnItem);
    mirror(manager()->getVoiceEnabled(), voiceOffItem, voiceOnItem);
    // This pair has no on and off, so dragging counts as the enabled state. With
    // getManualFlipPage() true, buttonControlItem is shown, the item that switches to the arrow
    // buttons.
    mirror(manager()->getManualFlipPage(), buttonControlItem, flipControlItem);
    RateButton::showInLanguage(rateButton, manager()->getApplicationLanguage() != English);
    showWords();
}

void PageParent::showWords() {
    const applicationLanguage language = manager()->getApplicationLanguage();
    show(musicLabel, kMusicWords, language);
    show(sfxLabel, kEffectsWords, language);
    show(voiceLabel, kNarrationWords, language);
    show(pageTurnLabel, manager()->getManualFlipPage() ? kTurnByDragWords : kTurnByButtonsWords, language);
}

void PageParent::showItem(vesu::MenuItemImage* shown, vesu::MenuItemImage* hidden) {
    if (shown) shown->setVisible(true);
    if (hidden) hidden->setVisible(false);
}

// The visible item names the change a press would make, not the present state. With music on,
// enabled is true, so bgmOffItem shows and bgmOnItem hides; pressing it runs bgmOff, which swaps
// the two.
void PageParent::mirror(bool enabled, vesu::MenuItemImage* offItem, vesu::MenuItemImage* onItem) {
    if (enabled) {
        showItem(offItem, onItem);
    } else {
        showItem(onItem, offItem);
    }
}

// Call it last in a handler: saveAppData is given no value, so the manager must already hold the
// new one.
void PageParent::settingChanged(const char* event) {
    // Stored at once: the app may be closed from this page.
    manager()->saveAppData();
    ZvAnalytic::logEvent(event);
}

// ---- the four settings: the click first, so switching effects off still clicks ----

void PageParent::bgmOff() {
    sound()->playSFX(ui_parent, false);
    sound()->stopBGM(true);
    showItem(bgmOnItem, bgmOffItem);
    manager()->setBGMEnabled(false);
    settingChanged("Change BGM Setting: Off");
}

void PageParent::bgmOn() {
    sound()->playSFX(ui_parent, false);
    showItem(bgmOffItem, bgmOnItem);
    manager()->setBGMEnabled(true);
    // The intro music is left running if it is already playing, so it does not jump back to its
    // start. Otherwise whatever plays is stopped before the intro begins.
    if (!sound()->isBGMPlaying(music_vesu_intro)) {
        sound()->stopBGM(true);
        sound()->playBGM(music_vesu_intro);
    }
    settingChanged("Change BGM Setting: On");
}

void PageParent::sfxOff() {
    sound()->playSFX(ui_parent, false);
    showItem(sfxOnItem, sfxOffItem);
    manager()->setSFXEnabled(false);
    settingChanged("Change SFX Setting: Off");
}

void PageParent::sfxOn() {
    sound()->playSFX(ui_parent, false);
    showItem(sfxOffItem, sfxOnItem);
    manager()->setSFXEnabled(true);
    settingChanged("Change SFX Setting: On");
}

void PageParent::voiceOff() {
    sound()->playSFX(ui_parent, false);
    showItem(voiceOnItem, voiceOffItem);
    manager()->setVoiceEnabled(false);
    settingChanged("Change Voice Setting: Off");
}

void PageParent::voiceOn() {
    sound()->playSFX(ui_parent, false);
    showItem(voiceOffItem, voiceOnItem);
    manager()->setVoiceEnabled(true);
    settingChanged("Change Voice Setting: On");
}

void PageParent::flipControl() {
    sound()->playSFX(ui_parent, false);
    showItem(buttonControlItem, flipControlItem);
    manager()->setManualFlipPage(true);
    // Must follow setManualFlipPage, because showWords reads the mode back from the manager;
    // called earlier, it would show the words for the old mode.
    showWords();
    settingChanged("Change Page Type Setting: Flip");
}

void PageParent::buttonControl() {
    sound()->playSFX(ui_parent, false);
    showItem(flipControlItem, buttonControlItem);
    manager()->setManualFlipPage(false);
    showWords();
    settingChanged("Change Page Type Setting: Button");
}

// ---- the way out ----

void PageParent::pressedHome() {
    sound()->playSFX(ui_home, false);
    manager()->switchPage(SceneList::MainMenu, TransitionList::MoveInRight, false);
}

void PageParent::pressedNext() {
    sound()->playSFX(ui_next_prev, false);
    manager()->switchPage(SceneList::Library, TransitionList::MoveInRight, false);
}

void PageParent::pressedBack() {
    sound()->playSFX(ui_back, false);
    manager()->switchPage(SceneList::Credit, TransitionList::MoveInLeft, false);
}

void PageParent::rateBook() {
    sound()->playSFX(ui_parent, false);
    // No setting changes here, so the press is logged directly instead of through settingChanged,
    // and nothing is saved.
    ZvNativeCalls::openURL(BookLinks::storeListing().c_str());
    ZvAnalytic::logEvent("Button rate pressed");
}

// ---- touches ----

void PageParent::onTouchesBegan(const vesu::TouchSet& touches) {
    manager()->getTouchEffect()->showAtTouch(touches);
}

void PageParent::onTouchesMoved(const vesu::TouchSet& touches) {
    // The same call as at touch start, repeated so that the effect keeps up with the moving finger
    // until onTouchesEnded hides it.
    manager()->getTouchEffect()->showAtTouch(touches);
}

void PageParent::onTouchesEnded(const vesu::TouchSet& touches) {
    manager()->getTouchEffect()->hideForTouch(touches);
}
