#pragma once

#include <atomic>
#include <string>

#include "engine/base/Point.h"
#include "engine/base/Size.h"
#include "engine/scene/Node.h"

namespace vesu {
class Sprite;
}

class ImagePickerDelegate;

// The child's photo, taken or chosen with the host's picture picker. One
// request at a time: pickImage asks the host to open its picker and hangs a
// picker node into the target (the dedication page's photo frame), which
// polls every second on the engine thread. When the host has reported a
// picture (setReady, from any thread) the next poll loads it, makes it the
// scene manager's profile picture, saves it and shows it in the target. A
// cancel or a deletion ends the request without a picture (dismissed).
// If the target leaves the screen while a request is open, the request ends
// quietly (no delegate is told), so a later request is not refused forever.
// Engine thread only, but setReady.
class ImagePicker : public vesu::Node {
public:
    // Starts a request: false (and nothing changes) while one is open, or
    // for a null target. The delegate is not owned and may be null.
    static bool pickImage(vesu::Node* target, vesu::Point position, ImagePickerDelegate* delegate);
    // The host has a picture ready. Any thread; only sets a flag.
    static void setReady();
    // Ends the open request without a picture and tells the delegate false.
    // Does nothing when no request was ever made.
    static void dismissed();
    // The photo sprite of the last request that loaded one, or null.
    [[nodiscard]] static vesu::Sprite* getLastSprite();
    [[nodiscard]] static bool isWorking() { return working; }

    ImagePicker() = default;
    ~ImagePicker() override;

    // Asks the host to open its picker.
    void start();
    // The poll step: loads the picture once the host reported it ready.
    void finished(float dt = 0);
    void cleanup() override;

private:
    static constexpr float kPollSeconds = 1.0f;

    static ImagePicker* sharedPicker;  // NOTE: holds one reference
    static bool working;
    // The ready flag of the shared picker; a new request clears it.
    static std::atomic<bool> ready;

    [[nodiscard]] vesu::Sprite* loadPicture() const;
    void showPhoto(vesu::Sprite* photo);

    vesu::Node* target_ = nullptr;  // not owned
    vesu::Point position_;
    vesu::Sprite* lastSprite_ = nullptr;  // NOTE: holds one reference
    ImagePickerDelegate* delegate_ = nullptr;  // not owned
};
