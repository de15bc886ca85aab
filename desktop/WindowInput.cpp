/*
 * Translates SDL events into engine touches, keys and text. handle() sorts events by type, and the
 * mouse and finger branches turn positions into surface pixels before passing them on. What is
 * held down is remembered, so that moves and releases reach the engine only for a press it was
 * told about, and cancelAll() can end those presses at their last position.
 */
#include "desktop/WindowInput.h"

#include "engine/director/InputDispatcher.h"

namespace vesu::desktop {

namespace {

constexpr int kMouseFinger = 0;

}  // namespace

void WindowInput::setWindowScale(float pixelsPerUnitX, float pixelsPerUnitY) {
    // Both factors must be positive; otherwise the previous pair stays, so a zero size cannot
    // collapse positions to 0.
    if (pixelsPerUnitX > 0 && pixelsPerUnitY > 0) {
        scaleX_ = pixelsPerUnitX;
        scaleY_ = pixelsPerUnitY;
    }
}

void WindowInput::setSurfaceSize(float width, float height) {
    if (width > 0 && height > 0) {
        surfaceWidth_ = width;
        surfaceHeight_ = height;
    }
}

Point WindowInput::windowToSurface(float x, float y) const { return {x * scaleX_, y * scaleY_}; }

bool WindowInput::handle(const SDL_Event& event, InputDispatcher& input) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: return handleMouse(event, input);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: return handleFinger(event, input);
        case SDL_KEYDOWN: return handleKey(event.key, input);
        case SDL_TEXTINPUT: input.insertText(event.text.text); return true;
        default: return false;
    }
}

// Motion and button events keep `which` at the same place in SDL's union, so the first test serves
// both.
bool WindowInput::handleMouse(const SDL_Event& event, InputDispatcher& input) {
    // SDL also reports touches as a mouse; those arrive as fingers already.
    if (event.button.which == SDL_TOUCH_MOUSEID) return false;
    if (event.type == SDL_MOUSEMOTION) {
        if (!mouseDown_) return false;
        mousePosition_ = windowToSurface(float(event.motion.x), float(event.motion.y));
        input.touch(InputDispatcher::Phase::Moved, kMouseFinger, mousePosition_);
        return true;
    }
    if (event.button.button != SDL_BUTTON_LEFT) return false;
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // Drops a second press, and also the release that follows cancelAll(), so a cancelled touch is
    // not ended again.
    if (down == mouseDown_) return false;
    mouseDown_ = down;
    mousePosition_ = windowToSurface(float(event.button.x), float(event.button.y));
    input.touch(down ? InputDispatcher::Phase::Began : InputDispatcher::Phase::Ended, kMouseFinger,
              mousePosition_);
    return true;
}

bool WindowInput::handleFinger(const SDL_Event& event, InputDispatcher& input) {
    const SDL_TouchFingerEvent& touch = event.tfinger;
    // Fingers SDL made up from the mouse: the mouse events carry them already.
    if (touch.touchId == SDL_MOUSE_TOUCHID) return false;
    // SDL gives finger positions as fractions of the window: x 0.5 on a surface 1920 wide becomes
    // 960.
    Point at(touch.x * surfaceWidth_, touch.y * surfaceHeight_);
    auto known = fingers_.find(touch.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        if (known != fingers_.end()) return false;
        Finger finger{nextFingerId_++, at};
        fingers_[touch.fingerId] = finger;
        input.touch(InputDispatcher::Phase::Began, finger.id, at);
        return true;
    }
    // A finger forgotten by cancelAll() may still move or lift; it is ignored until it goes down
    // anew.
    if (known == fingers_.end()) return false;
    known->second.position = at;
    if (event.type == SDL_FINGERMOTION) {
        input.touch(InputDispatcher::Phase::Moved, known->second.id, at);
        return true;
    }
    // The id is copied out first because erasing the entry invalidates `known`.
    int id = known->second.id;
    fingers_.erase(known);
    // Ids restart only when no finger is left, so two held fingers never share one: with 1 and 2
    // down, lifting 1 makes the next finger 3.
    if (fingers_.empty()) nextFingerId_ = 1;
    input.touch(InputDispatcher::Phase::Ended, id, at);
    return true;
}

bool WindowInput::handleKey(const SDL_KeyboardEvent& key, InputDispatcher& input) {
    bool typing = SDL_IsTextInputActive() == SDL_TRUE;
    switch (key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            // Auto-repeat of a held key counts as handled, yet back is sent once per press.
            if (key.repeat) return true;
            input.keyBack();
            return true;
        case SDLK_F1:
            if (key.repeat) return true;
            input.keyMenu();
            return true;
        case SDLK_BACKSPACE:
            // Outside text input the key is reported as not handled, leaving it to the caller.
            if (!typing) return false;
            input.deleteBackward();
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (!typing) return false;
            // SDL sends no text event for Return, so the line break is typed here.
            input.insertText("\n");
            return true;
        default: return false;
    }
}

void WindowInput::cancelAll(InputDispatcher& input) {
    if (mouseDown_) {
        mouseDown_ = false;
        input.touch(InputDispatcher::Phase::Cancelled, kMouseFinger, mousePosition_);
    }
    for (const auto& entry : fingers_)
        input.touch(InputDispatcher::Phase::Cancelled, entry.second.id, entry.second.position);
    fingers_.clear();
    nextFingerId_ = 1;
}

}  // namespace vesu::desktop
