#pragma once

#include <map>

#include <SDL.h>

#include "engine/base/Point.h"

namespace vesu {
class InputDispatcher;
}

namespace vesu::desktop {

// Turns a window's SDL input events into the engine's input calls: the left
// mouse button is finger 0, each SDL touch finger gets its own id from 1 up,
// Escape (or the Android back key) is back, F1 is menu, SDL text input is typed
// text, and while text input is on, Backspace deletes backward and Return
// types "\n". Positions go to the engine in surface pixels. Engine thread only.
class WindowInput {
public:
    // Window units to surface pixels (they differ on high-DPI screens), and the
    // surface's pixel size, which SDL's normalised finger positions span.
    void setWindowScale(float pixelsPerUnitX, float pixelsPerUnitY);
    void setSurfaceSize(float width, float height);
    [[nodiscard]] Point windowToSurface(float x, float y) const;

    // Returns whether the event was input (and was passed on).
    bool handle(const SDL_Event& event, InputDispatcher& input);
    // Cancels every finger still down (the window lost focus or was minimised).
    void cancelAll(InputDispatcher& input);
    [[nodiscard]] int getFingersDown() const { return int(fingers_.size()) + (mouseDown_ ? 1 : 0); }

private:
    struct Finger {
        int id = 0;
        Point position;
    };

    bool handleMouse(const SDL_Event& event, InputDispatcher& input);
    bool handleFinger(const SDL_Event& event, InputDispatcher& input);
    bool handleKey(const SDL_KeyboardEvent& key, InputDispatcher& input);

    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float surfaceWidth_ = 1.0f;
    float surfaceHeight_ = 1.0f;
    bool mouseDown_ = false;
    Point mousePosition_;
    std::map<SDL_FingerID, Finger> fingers_;
    int nextFingerId_ = 1;
};

}  // namespace vesu::desktop
