/*
 * Runs the page from scene loading to page turn. init claims the instance pointer, loads the
 * button pictures and asks the host whether a greeting exists; onLoaded then lays text fields over
 * the scene file's labels. Touch handlers and host callbacks only move recordState, and the frame
 * update turns that state into a button picture and times the long press. When a touch ends, a
 * page curl gets first claim on it; otherwise the name, birthday, photo and record button each get
 * their turn. Typed names reach the SceneManager when the keyboard detaches, while the birthday is
 * read back from it in update.
 */
#include "Classes/Page0.h"

#include <algorithm>
#include <random>

#include "Classes/ImagePicker.h"
#include "Classes/PhotoFrame.h"
#include "Classes/SceneManager.h"
#include "Classes/SoundManager.h"
#include "Classes/TouchEffect.h"
#include "Classes/VisibleRect.h"
#include "ZvNative/JNICalls.h"
#include "ZvNative/ZvAnalytic.h"
#include "ZvNative/ZvNativeCalls.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextField.h"
#include "engine/scene/Touch.h"

using vesu::Log;
using vesu::Point;
using vesu::Rect;

namespace {

// Set by init and cleared by the destructor. Not an owning pointer.
Page0* gInstance = nullptr;

constexpr const char* kPlayPicture = "ccbResources/UI/button_record_play.png";
constexpr const char* kStopPicture = "ccbResources/UI/button_record_stop.png";
constexpr const char* kEmptyPicture = "ccbResources/UI/button_record_default.png";
constexpr const char* kNamePlaceholder = "_____________";
constexpr const char* kDatePlaceholder = "__ __ ____";

constexpr float kBlinkSeconds = 0.25f;
constexpr float kFlightSeconds = 1.0f;
constexpr float kTurnSeconds = 0.2f;
constexpr unsigned kTurns = 5;

SceneManager* manager() { return SceneManager::getInstance(); }
SoundManager* sound() { return SoundManager::getInstance(); }
bool isManualFlip() { return manager()->getManualFlipPage(); }

// Seeded once, on the first call, and then shared by all flying letters, so successive letters
// draw different heights and directions.
std::mt19937& randomEngine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

// A rectangle of `size` centred on `centre`.
Rect centredOn(const Point& centre, const vesu::Size& size) {
    return Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

// Works in the space of the label's parent, taking the label's position as its centre. A 200 x 40
// label at scale 0.5 centred on (300, 100) gives a 100 x 20 rectangle starting at (250, 90). A
// missing label gives a default Rect.
Rect labelHitRect(vesu::Label* label) {
    if (!label) return Rect();
    vesu::Size content = label->getContentSize();
    return centredOn(label->getPosition(),
                     vesu::Size(content.width * label->getScaleX(), content.height * label->getScaleY()));
}

// The caller owns one reference to the result, which the destructor gives back. Returns null when
// the cache delivers no texture.
vesu::Texture* loadPicture(const char* path) {
    vesu::Texture* texture = vesu::TextureCache::getInstance().addImage(path);
    if (texture) texture->retain();
    return texture;
}

}  // namespace

Page0* Page0::create() { return vesu::createZeroed<Page0>(); }

Page0* Page0::getInstance() { return gInstance; }

const vesu::SceneClass<Page0>& Page0::sceneClass() {
    // The strings are the names the scene file uses for members, menu selectors and callbacks;
    // renaming one here breaks its link to the scene. The table is built on the first call and
    // reused for later pages.
    static const auto table = vesu::SceneClass<Page0>("Page0")
                                  .member("nextButton", &Page0::nextButton)
                                  .member("prevButton", &Page0::prevButton)
                                  .member("labelName", &Page0::labelName)
                                  .member("labelDate", &Page0::labelDate)
                                  .member("recordButton", &Page0::recordButton)
                                  .member("photo", &Page0::photo)
                                  .member("nodeRoot", &Page0::nodeRoot)
                                  .member("bg_prev", &Page0::bg_prev)
                                  .menu("pressedNext", &Page0::pressedNext)
                                  .menu("pressedBack", &Page0::pressedBack)
                                  .callback("introDone", &Page0::introDone);
    return table;
}

Page0::~Page0() {
    // A newer page may already have taken over the pointer, and destroying the old one must not
    // clear it.
    if (gInstance == this) gInstance = nullptr;
    // The fields hang under nodeRoot and may outlive this body, so their pointer back to the page
    // is cut before the page is gone.
    for (vesu::TextField* field : {nameField, birthdayField})
        if (field) field->setDelegate(nullptr);
    vesu::releaseAndClear(blinkAction);
    for (vesu::Texture** picture : {&playPicture, &heldPicture, &stopPicture, &emptyPicture})
        vesu::releaseAndClear(*picture);
}

// ---- creation ----

bool Page0::init() {
    // Nothing is registered or loaded when the base fails, so the instance pointer keeps its
    // former value.
    if (!Layer::init()) return false;
    gInstance = this;
    registerPage(this, this);
    hint.reset(TurnablePage::restingPoint());
    isIntroDone = false;
    // Music that is already the intro track plays on without a restart; anything else is stopped
    // first.
    if (!sound()->isBGMPlaying(music_vesu_intro)) {
        sound()->stopBGM(true);
        sound()->playBGM(music_vesu_intro);
    }
    playPicture = loadPicture(kPlayPicture);
    // Same path as the play picture, but a separate reference, so the destructor can release each
    // of the four pointers on its own.
    heldPicture = loadPicture(kPlayPicture);
    stopPicture = loadPicture(kStopPicture);
    emptyPicture = loadPicture(kEmptyPicture);
    recordState = JNICalls::checkRecord() ? Recorded : Empty;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    scheduleUpdate();
    return true;
}

void Page0::onLoaded(vesu::Node*) {
    vesu::Sprite* picture = manager()->getProfilePic();
    // The picture is shared through the SceneManager and can have only one parent. A frame that
    // already has children is left as it is.
    if (picture && photo && photo->getChildren().empty()) {
        // A page still turning away may show it; it comes here.
        if (picture->getParent()) picture->removeFromParentAndCleanup(false);
        picture->setTag(kPhotoTag);
        photo->addChild(picture);
        setupPhoto(picture);
    }
    nameField = makeField(labelName, kNamePlaceholder);
    // Only the name is filled in here; update supplies the birthday text on its first pass.
    if (nameField) {
        nameField->setMaxLength(kNameCharacters);
        nameField->setString(manager()->getUserName());
    }
    birthdayField = makeField(labelDate, kDatePlaceholder);
    // One blink lasts half a second: 0.25 s out and 0.25 s in.
    blinkAction = vesu::RepeatForever::create(
        vesu::Sequence::create({vesu::FadeOut::create(kBlinkSeconds), vesu::FadeIn::create(kBlinkSeconds)}));
    // Keeps the action alive between edits, since the same object is started at each attach and
    // stopped at each detach.
    if (blinkAction) blinkAction->retain();
    setupPage(nodeRoot, bg_prev);
    // When pages are turned by dragging, the buttons are hidden and the page counts as complete
    // from the start.
    if (isManualFlip()) {
        if (nextButton) nextButton->setVisible(false);
        if (prevButton) prevButton->setVisible(false);
        setPageComplete(true);
    }
    schedule(&Page0::updateTurnablePage);
    setStepRest(&Page0::updateTurnablePage, [this] { return hint.rest(*this, isManualFlip()); });
}

void Page0::setupPhoto(vesu::Sprite* picture) {
    PhotoFrame::fill(picture);  // a picture without area (a lost photo file) shows nothing anyway
}

// Copies the label's position unchanged while parenting the field to nodeRoot, so the label's
// coordinates must be in nodeRoot's space. Returns null without a label or root, and callers check
// for that.
vesu::TextField* Page0::makeField(vesu::Label* templateLabel, const char* placeholder) {
    if (!templateLabel || !nodeRoot) return nullptr;
    vesu::TextField* field =
        vesu::TextField::create(placeholder, templateLabel->getFontName(), templateLabel->getFontSize());
    if (!field) return nullptr;
    field->setDelegate(this);
    field->setPosition(templateLabel->getPosition());
    field->setScaleX(templateLabel->getScaleX());
    field->setScaleY(templateLabel->getScaleY());
    field->setColor(templateLabel->getColor());
    field->setPlaceholderColor(templateLabel->getColor());
    nodeRoot->addChild(field);
    return field;
}

// ---- scene file ----

void Page0::introDone() {
    isIntroDone = true;
    setButtonsEnabled(true);
}

void Page0::pressedNext() {
    sound()->playSFX(ui_next_prev, false);
    manager()->switchPage(SceneList::Page1, TransitionList::PageTurn, false);
    // Keeps a second tap from requesting another switch while the page is turning.
    setButtonsEnabled(false);
}

void Page0::pressedBack() {
    sound()->playSFX(ui_back, false);
    manager()->switchPage(SceneList::MainMenu, TransitionList::PageTurn, true);
    setButtonsEnabled(false);
}

void Page0::setButtonsEnabled(bool enabled) {
    for (vesu::MenuItemImage* button : {nextButton, prevButton})
        if (button) button->setEnabled(enabled);
}

// ---- touches ----

void Page0::onTouchesBegan(const vesu::TouchSet& touches) {
    if (touches.empty() || !nodeRoot) return;
    Point location = touches.front()->getLocation();
    manager()->getTouchEffect()->showTouchEffect(location);
    // Only an existing greeting reacts to the press itself, because a press may become a long
    // hold. The other states act on release.
    if (isOnRecordButton(nodeRoot->convertToNodeSpace(location)) && recordState == Recorded) recordState = Pressed;
}

void Page0::onTouchesMoved(const vesu::TouchSet& touches) {
    if (touches.empty() || !nodeRoot) return;
    Point location = touches.front()->getLocation();
    manager()->getTouchEffect()->showTouchEffect(location);
    bool onButton = isOnRecordButton(nodeRoot->convertToNodeSpace(location));
    if (onButton && recordState == Recorded) recordState = Pressed;
    // Sliding off the button cancels the press; the next frame then resets the hold time. Sliding
    // back on starts a new hold.
    if (!onButton && recordState == Pressed) recordState = Recorded;
    if (isManualFlip()) curlPage(location, false);
}

void Page0::onTouchesEnded(const vesu::TouchSet& touches) {
    if (touches.empty() || !nodeRoot) return;
    Point location = touches.front()->getLocation();
    if (isManualFlip()) {
        // A positive result means the released curl must finish by itself. Touches are switched
        // off meanwhile, and the early return keeps this touch from also counting as a click on a
        // field or button.
        int turn = endCurl(location);
        if (turn > 0) {
            simulatedTouch = location;
            simulationDirection = turn;
            setTouchEnabled(false);
            schedule(&Page0::updateTouchSimulation);
            manager()->getTouchEffect()->hideTouchEffect();
            return;
        }
    }
    Point local = nodeRoot->convertToNodeSpace(location);
    // One unit square, so that a point can be tested by rectangle intersection.
    Rect touch(local.x, local.y, 1, 1);
    // The whole frame, its camera badge included, opens the picker.
    Rect photoRect = PhotoFrame::touchArea(photo);
    // The handlers are called for misses too, because a miss is what closes the keyboard or the
    // date picker. A touch on the birthday therefore detaches the name field before the picker is
    // shown.
    onClickTrackNode(touch.intersectsRect(labelHitRect(labelName)));
    onClickDateNode(touch.intersectsRect(labelHitRect(labelDate)));
    onClickPhotoNode(photo && touch.intersectsRect(photoRect));
    reactToRecordButton(local);
    manager()->getTouchEffect()->hideTouchEffect();
}

bool Page0::isOnRecordButton(const Point& local) const {
    return recordButton && recordButton->getBoundingBox().containsPoint(local);
}

// Acts on release, by the state the press left behind. With a greeting, letting go after 0.4 s
// finds Pressed and starts playback; after a full second stepRecordButton has already moved on to
// MenuShown, and the release does nothing.
void Page0::reactToRecordButton(const Point& local) {
    if (!isOnRecordButton(local)) return;
    switch (recordState) {
        case Pressed:
            ZvAnalytic::logEvent("Belongs to: Play recorded voice");
            playRecord();
            recordState = Playing;
            break;
        case Empty:
            if (recordingUnderWay) break;
            ZvAnalytic::logEvent("Belongs to: Voice recording");
            startRecord();
            break;
        case Recording:
            stopRecord();
            break;
        case Playing:
            ZvNativeCalls::stopPlayRecord();
            // Set here without waiting for the host; a finish message arriving afterwards finds
            // Recorded and is ignored.
            recordState = Recorded;
            break;
        case Recorded:
        case MenuShown:
            break;
    }
}

void Page0::onClickTrackNode(bool hit) {
    if (!nameField) return;
    if (hit) {
        ZvAnalytic::logEvent("Belongs to: Change name");
        Log::info("textClicked");
        nameField->attachWithIME();
    } else {
        Log::info("textNotClicked");
        nameField->detachWithIME();
    }
}

void Page0::onClickDateNode(bool hit) {
    if (hit) {
        ZvAnalytic::logEvent("Belongs to: change birthday");
        ZvNativeCalls::showDatePicker();
    } else {
        ZvNativeCalls::dismissDatePicker();
    }
}

void Page0::onClickPhotoNode(bool hit) {
    if (!hit) return;
    ZvAnalytic::logEvent("Belongs to: change photo");
    ImagePicker::pickImage(photo, Point(0, 0), nullptr);
}

// ---- the name field ----

bool Page0::onTextFieldAttach(vesu::TextField* field) {
    // The flag keeps a repeated attach from running the same action twice. It also tells
    // onTextFieldDetach that an edit is open.
    if (!blinking && blinkAction) {
        field->runAction(blinkAction);
        blinking = true;
    }
    return true;
}

bool Page0::onTextFieldDetach(vesu::TextField* field) {
    // Touches elsewhere on the page ask for a detach again and again; without an open edit there
    // is nothing to save.
    if (!blinking) return true;
    field->stopAction(blinkAction);
    // The blink can be stopped halfway through a fade, which would leave the name partly
    // transparent.
    field->setOpacity(255);
    blinking = false;
    manager()->setUserName(field->getString());
    manager()->saveAppData();
    return true;
}

// The limit looks at the characters already in the field: at 19 another is accepted, at 20 it is
// refused.
bool Page0::onTextFieldInsertText(vesu::TextField* field, const std::string& text) {
    // A newline closes the keyboard, so it is always taken.
    return (!text.empty() && text[0] == '\n') || field->getCharCount() < kNameCharacters;
}

// Places a copy of the deleted letter over the end of the name. With a name 200 wide and a letter
// 20 wide, its centre lies (200 - 20) / 2 = 90 to the right of the field's centre. The answer is
// true whether or not the letter could be made.
bool Page0::onTextFieldDeleteBackward(vesu::TextField* field, const std::string& deleted) {
    // The field has labelName's font, size and colour; the letter leaves from the right end of the name.
    vesu::Label* letter = vesu::Label::create(deleted, field->getFontName(), field->getFontSize());
    if (!letter) return true;
    letter->setColor(field->getColor());
    float width = field->getContentSize().width - letter->getContentSize().width;
    letter->setPosition(field->getPosition() + Point(width / 2, 0));
    // Added to the page itself, not to nodeRoot, because callBackRemove takes it from the page's
    // own children.
    addChild(letter);
    flyAway(letter);
    return true;
}

bool Page0::onTextFieldDraw(vesu::TextField*) { return false; }

// The three motions end together: the move and the fade last 1 s, and five turns of 0.2 s make 1 s
// as well. Only then does the sequence remove the letter. In a window 1024 wide the target x is
// -256, past the left edge, at a random height in the upper half.
void Page0::flyAway(vesu::Label* letter) {
    vesu::Size window = vesu::Director::getInstance()->getWinSize();
    float height = std::uniform_real_distribution<float>(0.5f, 1.0f)(randomEngine());
    float degrees = std::bernoulli_distribution(0.5)(randomEngine()) ? 360.0f : -360.0f;
    letter->runAction(vesu::Sequence::create(
        {vesu::Spawn::create({vesu::MoveTo::create(kFlightSeconds, Point(-0.25f * window.width, height * window.height)),
                              vesu::Repeat::create(vesu::RotateBy::create(kTurnSeconds, degrees), kTurns),
                              vesu::FadeOut::create(kFlightSeconds)}),
         vesu::CallFuncN::create([this](vesu::Node* node) { callBackRemove(node); })}));
}

void Page0::callBackRemove(vesu::Node* node) {
    if (node) removeChild(node, true);
}

// ---- the voice greeting ----

void Page0::startRecord() {
    ZvNativeCalls::initRecord();
    ZvNativeCalls::checkMic();
    ZvNativeCalls::startRecord();
    sound()->pauseBGM();
    recordingUnderWay = true;
    recordState = Recording;
    // Drops a limit left from an earlier start, so each recording gets its full 30 s.
    unschedule(&Page0::recordLimitReached);
    scheduleOnce(&Page0::recordLimitReached, kRecordLimitSeconds);
}

void Page0::recordLimitReached(float) { stopRecord(); }

// Shared end for the button, the time limit and deleteRecord.
void Page0::stopRecord() {
    ZvNativeCalls::stopRecord();
    if (!sound()->isBGMPlaying(-1)) sound()->playBGM(music_vesu_intro);
    // Otherwise a recording stopped by hand after 10 s would be stopped again when its limit ran
    // out.
    unschedule(&Page0::recordLimitReached);
    recordState = Recorded;
    recordingUnderWay = false;
}

void Page0::playRecord() { ZvNativeCalls::playRecord(); }

// The host deletes its file; a recording under way ends first, and with it its time limit.
void Page0::deleteRecord() {
    // Must come before the assignment below, since stopRecord sets the state to Recorded.
    if (recordingUnderWay) stopRecord();
    recordState = Empty;
}

void Page0::playRecordFinished() {
    // Only a playback or the host's menu waits for this answer; a late one
    // must not end a recording that has started since.
    if (recordState != Playing && recordState != MenuShown) {
        Log::info("Page0: playRecordFinished while nothing waits for it; ignored");
        return;
    }
    recordState = Recorded;
}

// ---- per frame ----

void Page0::update(float dt) {
    // The birthday is polled, so a date chosen in the host's picker shows up on the next update.
    // The comparison avoids setting unchanged text.
    if (birthdayField && birthdayField->getString() != manager()->getBirthday())
        birthdayField->setString(manager()->getBirthday());
    fitToLabel(nameField, labelName);
    stepRecordButton(dt);
}

void Page0::fitToLabel(vesu::TextField* field, const vesu::Label* label) {
    if (!field || !label) return;
    // A long name shrinks to the width of its line, between the crown and the line's end.
    const float room = label->getContentSize().width, width = field->getContentSize().width;
    // Text 400 wide in a label 300 wide gives 0.75; at a label scale of 0.5 the field is drawn at
    // 0.375 on both axes, keeping its proportions. Text that fits, or a label without width,
    // leaves the factor at 1.
    const float shrink = width > room && room > 0 ? room / width : 1.0f;
    field->setScaleX(label->getScaleX() * shrink);
    field->setScaleY(label->getScaleY() * shrink);
}

float Page0::getUpdateRest() const {
    // A held record button counts to its menu; the recorder's states change from the host's side.
    if (recordState == Pressed) return kHoldSeconds - holdTime;
    return recordState == Playing || recordState == Recording ? 0 : vesu::Scheduler::kUntilInput;
}

void Page0::stepRecordButton(float dt) {
    // Clears the time left over from a press that was cancelled or released early.
    if (recordState == Recorded) holdTime = 0;
    if (recordState == Pressed) {
        holdTime += dt;
        if (holdTime >= kHoldSeconds) {
            // The hold fires once: the state leaves Pressed here, and the host's menu takes over
            // until it answers.
            holdTime = 0;
            recordState = MenuShown;
            ZvNativeCalls::showRecordButton();
        }
    }
    vesu::Texture* picture = pictureFor(recordState);
    if (recordButton && picture && recordButton->getTexture() != picture) recordButton->setTexture(picture);
}

// MenuShown keeps whatever the button shows now, so the held picture stays up while the menu is
// open. A null result, as after a failed load, makes the caller leave the button alone.
vesu::Texture* Page0::pictureFor(RecordState state) const {
    switch (state) {
        case Recorded: return playPicture;
        case Pressed: return heldPicture;
        case Playing:
        case Recording: return stopPicture;
        case Empty: return emptyPicture;
        case MenuShown: break;
    }
    return recordButton ? recordButton->getTexture() : nullptr;
}

void Page0::updateTurnablePage(float dt) { hint.step(*this, dt, isManualFlip(), false); }

void Page0::updateTouchSimulation(float) {
    TurnStep step = stepTurn();
    // Any other result means the turn is not finished, and the next frame steps it again.
    if (step != TurnStep::TurnedForward && step != TurnStep::TurnedBack) return;
    const bool forward = step == TurnStep::TurnedForward;
    Log::info("animation complete");
    sound()->stopVoice();
    sound()->removeOnCompletionCallback();
    sound()->playSFX(ui_swipe, false);
    Log::info(forward ? "Right button pressed" : "left button pressed");
    // Ends the stepping before the switch, so that one turn requests one page.
    unschedule(&Page0::updateTouchSimulation);
    // No transition, because the curl has already shown the page turning.
    manager()->switchPage(forward ? SceneList::Page1 : SceneList::MainMenu, TransitionList::None, true);
}
