#pragma once

#include <string>

#include "ZvMediaPlayer/ZvMediaCallback.h"

namespace MediaPlayer {

// The narration player: the host's media player, reached through the
// exported functions of ZvMediaPlayerJNI.h (the JNI build calls the Java
// host, the desktop build plays through the audio engine). One instance,
// never destroyed. Engine thread only.
class ZvMediaPlayer {
public:
    static ZvMediaPlayer* sharedEngine();

    void end();
    void preloadMedia(const char* path);
    void unloadMedia();
    void playMedia(const char* path, bool loop);
    // Stops; with release also unloads the file.
    void stopMedia(bool release);
    void pauseMedia();
    void resumeMedia();
    void rewindMedia();
    [[nodiscard]] bool willPlayMedia() const { return true; }
    // False when the host cannot be asked.
    [[nodiscard]] bool isMediaPlaying();
    // -1.0 when the host cannot be asked.
    [[nodiscard]] float getMediaVolume();
    void setMediaVolume(float volume);

    // Replaces the listener (not owned); null clears it.
    void setOnCompletionCallback(ZvMediaCallback* listener) { listener_ = listener; }
    // The host reports the end of the file: tells the listener, if any.
    void onCompletionCallback();

    // The hash of the class's run-time type name.
    [[nodiscard]] long getClassTypeInfo() const;

    // What the host is given for an asset name: its full path without a
    // leading "assets/" (a packaged asset's path relative to the package's
    // asset folder, or an absolute path).
    [[nodiscard]] static std::string hostPath(const char* path);

private:
    ZvMediaPlayer() = default;
    ZvMediaCallback* listener_ = nullptr;
};

}  // namespace MediaPlayer
