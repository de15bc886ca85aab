#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Point.h"

namespace vesu {

class Layer;
class Scene;
class Touch;
class TextInputDelegate;

// Turns the host's input events into what the layers of the running scene
// receive. Touch positions arrive in surface pixels (origin top left) and are
// converted to design space. Each new touch is first offered, alone, to the
// claiming layers (menus), topmost first; the first that claims it gets all
// its later events, and the rest go as one set to every touch-enabled layer,
// topmost first. While a transition runs, new touches are ignored. The layers
// are found by walking the running scene only when its running nodes or their
// order changed since the last event.
// Engine thread only.
class InputDispatcher {
public:
    InputDispatcher();
    ~InputDispatcher();
    InputDispatcher(const InputDispatcher&) = delete;
    InputDispatcher& operator=(const InputDispatcher&) = delete;

    enum class Phase { Began, Moved, Ended, Cancelled };
    // A finger and where it is, in surface pixels.
    struct TouchPoint {
        int id = 0;
        Point at;
    };

    // One finger's event.
    void touch(Phase phase, int id, Point at);
    // Several fingers' events of one phase at once (a phone's move carries every finger).
    void touches(Phase phase, const std::vector<TouchPoint>& points);
    void keyBack();
    void keyMenu();

    // Text goes to the attached delegate; attaching another detaches the first.
    void attachTextInput(TextInputDelegate* delegate);
    void detachTextInput(TextInputDelegate* delegate);
    [[nodiscard]] TextInputDelegate* getTextInput() const { return textInput_; }
    void insertText(const std::string& text);
    void deleteBackward();

    [[nodiscard]] size_t activeTouchCount() const { return touches_.size(); }
    // Forgets every touch without telling anyone (the scene they belonged to is gone).
    void reset();

private:
    struct Active {
        Touch* touch;
        Layer* claimer;  // retained, or null
    };

    void begin(const std::vector<TouchPoint>& points);
    void dispatchPhase(Phase phase, const std::vector<TouchPoint>& points);
    // The running scene's running layers, topmost first; not retained.
    const std::vector<Layer*>& layersTopmostFirst();

    std::map<int, Active> touches_;
    std::vector<Layer*> layers_;
    const Scene* layersScene_ = nullptr;
    uint64_t layersVersion_ = 0;
    TextInputDelegate* textInput_ = nullptr;
};

}  // namespace vesu
