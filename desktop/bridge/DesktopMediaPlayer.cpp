// The desktop host's narration player: the audio engine's voice channel, or
// the book-clocked voice the host's services hold for a run on the book's
// clock. Either way the end of a file reaches the narration player's
// completion callback on the engine thread, in a frame hook.
#include "ZvMediaPlayer/ZvMediaPlayer.h"
#include "ZvMediaPlayer/ZvMediaPlayerJNI.h"
#include "desktop/bridge/DesktopServices.h"
#include "desktop/bridge/HostRecorder.h"
#include "engine/platform/AudioEngine.h"

namespace {

// Each player call that needs the engine goes through here, so the completion handler is in place
// before the first voice can start. The static flag keeps it to one registration for the process.
vesu::AudioEngine& audio() {
    static bool wired = false;
    vesu::AudioEngine& engine = vesu::AudioEngine::getInstance();
    if (!wired) {
        wired = true;
        engine.setVoiceEndHandler([] { MediaPlayer::ZvMediaPlayer::sharedEngine()->onCompletionCallback(); });
    }
    return engine;
}

BookClockVoice* bookClock() { return DesktopServices::get().getBookClockVoice(); }

void stopVoice() {
    if (BookClockVoice* voice = bookClock())
        voice->stop();
    else
        audio().stopVoice();
}

void playVoice(const std::string& path) {
    if (BookClockVoice* voice = bookClock())
        voice->play(path);
    else
        audio().playVoice(path);
}

// The file that a rewind starts again. Preload and play set it and unload empties it, while stop
// leaves it, so a rewind after a stop still has a file to play.
std::string loadedPath;

}  // namespace

extern "C" {

void preloadMediaJNI(const char* path) {
    HostRecorder::record(std::string("preloadMedia ") + (path ? path : ""));
    loadedPath = path ? path : "";
    if (!bookClock()) audio().preloadVoice(loadedPath);  // the book-clocked voice decodes nothing
}

void unloadMediaJNI() {
    HostRecorder::record("unloadMedia");
    stopVoice();
    loadedPath.clear();
}

void playMediaJNI(const char* path, bool loop) {
    HostRecorder::record(std::string("playMedia ") + (path ? path : "") + (loop ? " true" : " false"));
    loadedPath = path ? path : "";
    playVoice(loadedPath);
}

void stopMediaJNI() {
    HostRecorder::record("stopMedia");
    stopVoice();
}

void pauseMediaJNI() {
    HostRecorder::record("pauseMedia");
    if (BookClockVoice* voice = bookClock())
        voice->pause();
    else
        audio().pauseVoice();
}

void resumeMediaJNI() {
    HostRecorder::record("resumeMedia");
    if (BookClockVoice* voice = bookClock())
        voice->resume();
    else
        audio().resumeVoice();
}

void rewindMediaJNI() {
    HostRecorder::record("rewindMedia");
    if (!loadedPath.empty()) playVoice(loadedPath);
}

bool isMediaPlayingJNI() {
    BookClockVoice* voice = bookClock();
    return voice ? voice->isPlaying() : audio().isVoicePlaying();
}

float getMediaVolumeJNI() { return audio().getVoiceVolume(); }

void setMediaVolumeJNI(float volume) {
    HostRecorder::record("setMediaVolume");
    audio().setVoiceVolume(volume);
}

void endZvMediaPlayerJNI() {
    HostRecorder::record("endMedia");
    stopVoice();
}

}  // extern "C"
