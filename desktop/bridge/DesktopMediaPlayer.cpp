// The desktop host's narration player: the audio engine's voice channel. The
// end of a file reaches the narration player's completion callback on the
// engine thread, through the audio engine's per-frame notices.
#include "ZvMediaPlayer/ZvMediaPlayer.h"
#include "ZvMediaPlayer/ZvMediaPlayerJNI.h"
#include "desktop/bridge/HostRecorder.h"
#include "engine/platform/AudioEngine.h"

namespace {

vesu::AudioEngine& audio() {
    static bool wired = false;
    vesu::AudioEngine& engine = vesu::AudioEngine::getInstance();
    if (!wired) {
        wired = true;
        engine.setVoiceEndHandler([] { MediaPlayer::ZvMediaPlayer::sharedEngine()->onCompletionCallback(); });
    }
    return engine;
}

std::string loadedPath;

}  // namespace

extern "C" {

void preloadMediaJNI(const char* path) {
    HostRecorder::record(std::string("preloadMedia ") + (path ? path : ""));
    loadedPath = path ? path : "";
    audio().preloadVoice(loadedPath);
}

void unloadMediaJNI() {
    HostRecorder::record("unloadMedia");
    audio().stopVoice();
    loadedPath.clear();
}

void playMediaJNI(const char* path, bool loop) {
    HostRecorder::record(std::string("playMedia ") + (path ? path : "") + (loop ? " true" : " false"));
    loadedPath = path ? path : "";
    audio().playVoice(loadedPath);
}

void stopMediaJNI() {
    HostRecorder::record("stopMedia");
    audio().stopVoice();
}

void pauseMediaJNI() {
    HostRecorder::record("pauseMedia");
    audio().pauseVoice();
}

void resumeMediaJNI() {
    HostRecorder::record("resumeMedia");
    audio().resumeVoice();
}

void rewindMediaJNI() {
    HostRecorder::record("rewindMedia");
    if (!loadedPath.empty()) audio().playVoice(loadedPath);
}

bool isMediaPlayingJNI() { return audio().isVoicePlaying(); }

float getMediaVolumeJNI() { return audio().getVoiceVolume(); }

void setMediaVolumeJNI(float volume) {
    HostRecorder::record("setMediaVolume");
    audio().setVoiceVolume(volume);
}

void endZvMediaPlayerJNI() {
    HostRecorder::record("endMedia");
    audio().stopVoice();
}

}  // extern "C"
