#pragma once

namespace MediaPlayer {

// Told by the narration player when the file it plays reaches its end.
class ZvMediaCallback {
public:
    virtual ~ZvMediaCallback() = default;
    virtual void onMediaCompletion() {}
};

}  // namespace MediaPlayer
