#pragma once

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
// topmost first. While a transition runs, new touches are ignored.
// Engine thread only.
class InputDispatcher {
public:
    InputDispatcher();
    ~InputDispatcher();
    InputDispatcher(const InputDispatcher&) = delete;
    InputDispatcher& operator=(const InputDispatcher&) = delete;

    void touchesBegan(int count, const int* ids, const float* xs, const float* ys);
    void touchesMoved(int count, const int* ids, const float* xs, const float* ys);
    void touchesEnded(int count, const int* ids, const float* xs, const float* ys);
    void touchesCancelled(int count, const int* ids, const float* xs, const float* ys);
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
    enum class Phase { Moved, Ended, Cancelled };
    struct Active {
        Touch* touch;
        Layer* claimer;  // retained, or null
    };

    void dispatchPhase(Phase phase, int count, const int* ids, const float* xs, const float* ys);
    std::vector<Layer*> layersTopmostFirst() const;

    std::map<int, Active> touches_;
    TextInputDelegate* textInput_ = nullptr;
};

}  // namespace vesu
