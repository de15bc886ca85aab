/*
 * Feeds hand-built SDL events to WindowInput and checks what comes out at the scene's end. Each
 * event passes through handle into the director's dispatcher, which calls the recording layer of
 * the running scene or the attached text field. The tests then compare the recorded strings in
 * order. Mouse positions arrive in window units and are doubled to pixels, finger positions arrive
 * as fractions of the surface, and y is turned over on the way to design coordinates.
 */
#include "desktop/WindowInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/director/Director.h"
#include "engine/director/InputDispatcher.h"
#include "engine/director/TextInputDelegate.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "tests/support/AppDriver.h"

using namespace vesu;
using vesu::desktop::WindowInput;

namespace {

// Writes down every touch and key it receives, with touch ids and design positions.
struct RecordingLayer : Layer {
    // One list for touches and keys, so a comparison checks their order as well as their content.
    std::vector<std::string> events;
    void onTouchesBegan(const TouchSet& t) override { record("began", t); }
    void onTouchesMoved(const TouchSet& t) override { record("moved", t); }
    void onTouchesEnded(const TouchSet& t) override { record("ended", t); }
    void onTouchesCancelled(const TouchSet& t) override { record("cancelled", t); }
    void keyBackClicked() override { events.push_back("back"); }
    void keyMenuClicked() override { events.push_back("menu"); }
    void record(const char* what, const TouchSet& touches) {
        // Positions are cut to whole numbers: a finger at 0.25 of 1366 pixels is at 341.5 and is
        // written as 341.
        for (Touch* t : touches) {
            events.push_back(std::string(what) + " " + std::to_string(t->getId()) + " " +
                             std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y)));
        }
    }
};

// Deletions are added as a visible mark instead of shortening the text, so one string shows what
// was typed and deleted, in order.
struct Typed : TextInputDelegate {
    std::string text;
    void insertText(const std::string& t) override { text += t; }
    void deleteBackward() override { text += "<del>"; }
};

// The default `which` of 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks mouse events that
// SDL makes from touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// The held-button state stays zero here, so a drag can only be recognised from the button press
// sent before it.
SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// x and y are fractions of the window from 0 to 1, as SDL reports touches, not pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class WindowInputTest : public testing::Test {
protected:
    // The layer listens for touches and keys and is in the scene before the scene runs, so the
    // first event sent already reaches it.
    void SetUp() override {
        layer = createZeroed<RecordingLayer>();
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        Scene* scene = Scene::create();
        scene->addChild(layer);
        driver.run(scene);
        // A high-DPI window: 683 x 384 units over the 1366 x 768 pixel surface.
        input.setWindowScale(2, 2);
        // Fingers are scaled by this size and not by the window scale: 0.5 across gives 683.
        input.setSurfaceSize(1366, 768);
    }
    // The result tells whether the input took the event, which is not the same as the layer
    // hearing of it: a repeated Escape is taken but not passed on.
    bool send(const SDL_Event& event) { return input.handle(event, Director::getInstance()->getInputDispatcher()); }

    testkit::AppDriver driver;  // frame 1366 x 768 = design size; design y = 768 - pixel y
    RecordingLayer* layer = nullptr;
    WindowInput input;
};

}  // namespace

TEST_F(WindowInputTest, TheLeftMouseButtonIsFingerZeroInSurfacePixels) {
    EXPECT_FALSE(send(mouseMotion(10, 10)));  // no button held: nothing
    // 100,50 in window units is pixel 200,100, and 768 - 100 gives the design y of 668.
    EXPECT_TRUE(send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50)));
    EXPECT_TRUE(send(mouseMotion(110, 60)));
    // Another button pressed during the drag is refused and leaves the drag going.
    EXPECT_FALSE(send(mouseButton(SDL_MOUSEBUTTONDOWN, 110, 60, SDL_BUTTON_RIGHT)));
    EXPECT_TRUE(send(mouseButton(SDL_MOUSEBUTTONUP, 120, 70)));
    EXPECT_FALSE(send(mouseMotion(130, 80)));
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began 0 200,668", "moved 0 220,648", "ended 0 240,628"}));
}

// SDL's finger ids can be any number, so they are mapped to small ids in the order of touching:
// 9001 becomes 1 and 42 becomes 2. Id 0 stays with the mouse.
TEST_F(WindowInputTest, TouchFingersGetTheirOwnIdsFromOne) {
    send(finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
    send(finger(SDL_FINGERDOWN, 42, 0.25f, 0.5f));
    send(finger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f));
    send(finger(SDL_FINGERUP, 42, 0.25f, 0.5f));
    send(finger(SDL_FINGERUP, 9001, 0.5f, 0.5f));
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began 1 683,576", "began 2 341,384", "moved 1 683,384",
                                                       "ended 2 341,384", "ended 1 683,384"}));
    // All fingers up: numbering starts again.
    layer->events.clear();
    send(finger(SDL_FINGERDOWN, 7, 0, 0));
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began 1 0,768"}));
}

// SDL can report one touch also as a mouse press, and the reverse. Taking both would give two
// touches for one contact.
TEST_F(WindowInputTest, EventsSdlMadeUpFromTheOtherDeviceAreIgnored) {
    EXPECT_FALSE(send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)));
    EXPECT_FALSE(send(finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f)));  // a finger never seen going down
    EXPECT_TRUE(layer->events.empty());
}

TEST_F(WindowInputTest, CancelAllCancelsMouseAndFingersStillDown) {
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    send(finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f));
    EXPECT_EQ(input.getFingersDown(), 2);
    input.cancelAll(Director::getInstance()->getInputDispatcher());
    EXPECT_EQ(input.getFingersDown(), 0);
    // Each touch is cancelled at its last known position, converted as before, and the dispatcher
    // must be left holding none.
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began 0 200,668", "began 1 683,576", "cancelled 0 200,668",
                                                       "cancelled 1 683,576"}));
    EXPECT_EQ(Director::getInstance()->getInputDispatcher().activeTouchCount(), 0u);
}

TEST_F(WindowInputTest, EscapeIsBackAndF1IsMenuWithoutRepeats) {
    EXPECT_TRUE(send(key(SDLK_ESCAPE)));
    // A held key is still taken, yet adds no second "back" to the list.
    EXPECT_TRUE(send(key(SDLK_ESCAPE, true)));
    EXPECT_TRUE(send(key(SDLK_F1)));
    EXPECT_TRUE(send(key(SDLK_AC_BACK)));
    EXPECT_FALSE(send(key(SDLK_a)));
    EXPECT_EQ(layer->events, (std::vector<std::string>{"back", "menu", "back"}));
}

TEST_F(WindowInputTest, TextGoesToTheAttachedFieldAndEditingKeysOnlyWhileTyping) {
    Typed field;
    InputDispatcher& dispatcher = Director::getInstance()->getInputDispatcher();
    dispatcher.attachTextInput(&field);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The accented letter is two bytes in UTF-8 and must arrive whole.
    SDL_strlcpy(text.text.text, "h\xC3\xA9", sizeof text.text.text);
    EXPECT_TRUE(send(text));

    // Whether text input is on is a state of SDL shared by the whole program, so the test sets it
    // before each part instead of relying on what came before.
    SDL_StopTextInput();
    EXPECT_FALSE(send(key(SDLK_BACKSPACE)));
    EXPECT_FALSE(send(key(SDLK_RETURN)));
    SDL_StartTextInput();
    EXPECT_TRUE(send(key(SDLK_BACKSPACE, true)));  // held down: deletes again
    EXPECT_TRUE(send(key(SDLK_RETURN)));
    SDL_StopTextInput();
    // Return arrives as a newline, and the keys sent while typing was off left nothing.
    EXPECT_EQ(field.text, "h\xC3\xA9<del>\n");
    // The field lives on this function's stack, so it is detached before it goes.
    dispatcher.detachTextInput(&field);
}
