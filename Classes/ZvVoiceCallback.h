#pragma once

// Told by the sound manager when the narration it started has ended.
class ZvVoiceCallback {
public:
    virtual ~ZvVoiceCallback() = default;
    virtual void onVoiceDone() = 0;
};
