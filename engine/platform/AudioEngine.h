#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/SoundDecoder.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace vesu {

// Music, effects and a narration voice on SDL2_mixer.
//
// - Background music: one track at a time, looping or once; playing another
//   replaces it. Stopping may keep the decoded track for the next play.
// - Effects: many at once, each play returns a handle; files stay loaded until
//   unloaded.
// - Voice: one narration on a channel of its own, untouched by the effects'
//   stop-all. When a narration reaches its end (not when it is stopped or
//   replaced) an end notice is queued on the audio thread and delivered by
//   dispatchNotices(), which the director calls once per frame.
//
// Volumes are 0.0 to 1.0. The exact float set is what get returns (values
// outside the range are clamped); it is only quantised to the mixer's 0-128
// steps when applied, so a fade that lowers it a little per frame keeps its
// pace. "Playing" means audible: paused sound is not playing.
//
// Paths are asset names or full paths, resolved through FileUtils. A file that
// is missing plays nothing and is logged once per path.
//
// A narration can be decoded ahead: preloadVoice(path) reads the file at once
// and decodes it on the engine's decoding thread, so that playVoice(path) a
// little later starts without decoding in the frame that asks. One narration
// is kept ahead; playVoice of a path not preloaded decodes in place.
//
// The device opens at the first call that needs it. With no audio device the
// engine falls back to SDL's dummy driver, which plays silently in real
// time. Only one engine can hold the device at a time: the first to open it.
//
// Threads: every member function is for the engine thread. The mixer's audio
// thread runs the channel-finished callback (which only queues the voice end
// notice); the decoding thread, started by the first preloadVoice, only
// decodes and frees narrations decoded ahead, and shutdown() ends it before
// the device closes.
class AudioEngine {
public:
    AudioEngine() = default;
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    static AudioEngine& getInstance();

    // Opens the device if needed. False, logged once, when it cannot (then
    // every operation is a no-op) or after shutdown().
    bool init();
    // Stops everything, frees all sounds and closes the device. Afterwards
    // every operation is a no-op and no notice is delivered.
    void shutdown();

    void playBackgroundMusic(const std::string& path, bool loop);
    void stopBackgroundMusic(bool releaseData);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // True while a decoded track is kept (after play, or a stop that kept it).
    bool hasBackgroundMusicData() const { return music_ != nullptr; }
    // The track last played and still kept; "" after a releasing stop.
    const std::string& getBackgroundMusicPath() const { return musicPath_; }
    float getBackgroundMusicVolume() const { return musicVolume_; }
    // Kept at once; while the narration decodes ahead the mixer gets it at the
    // next dispatchNotices() after the decode, so a fade never waits for it.
    void setBackgroundMusicVolume(float volume);

    // Returns a handle (above 0), or 0 when nothing plays (missing file, no
    // device). With all sixteen effect channels busy, the effect started
    // first is stopped and its channel plays the new one.
    int playEffect(const std::string& path, bool loop);
    void stopEffect(int handle);
    void stopAllEffects();
    bool isEffectPlaying(int handle) const;
    int getPlayingEffectCount() const;
    void preloadEffect(const std::string& path);
    // Stops the file's effects and frees it; a later play loads it again.
    void unloadEffect(const std::string& path);
    bool isEffectLoaded(const std::string& path) const { return effects_.count(path) != 0; }
    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);

    // Reads the file now (a missing one is logged once, as by play) and
    // decodes it on the decoding thread, replacing the narration kept ahead
    // before; a decode under way for that one finishes there and is freed.
    // Preloading the path already kept does nothing.
    void preloadVoice(const std::string& path);
    // True when the narration kept ahead is `path` and it has been decoded.
    bool isVoicePreloaded(const std::string& path) const { return decoder_.isReady(path); }
    // Takes the narration kept ahead when it is `path` (waiting for its decode
    // only if that is still under way); otherwise decodes the file here.
    void playVoice(const std::string& path);
    // Stops the narration that plays; the one kept ahead stays kept.
    void stopVoice();
    void pauseVoice();
    void resumeVoice();
    bool isVoicePlaying() const;
    float getVoiceVolume() const { return voiceVolume_; }
    void setVoiceVolume(float volume);
    // Called from dispatchNotices() once for each narration that ended.
    void setVoiceEndHandler(std::function<void()> handler) { voiceEndHandler_ = std::move(handler); }

    // Engine thread: delivers the voice end notices queued so far (and a music volume left waiting).
    void dispatchNotices();
    // Called on the audio thread when a voice end notice is queued, under the
    // notices' lock: it must not call the engine. A resting host wakes for the
    // dispatch. Any thread; null for none.
    void setNoticeListener(std::function<void()> listener);

    // The mixer step a volume is applied as (0-128).
    static int toMixerLevel(float volume);

    static constexpr int kSampleRate = 44100;
    // The frames of a mixer buffer the device is asked for on `driver` (SDL's
    // name), in order: the silent dummy device's 256 (SDL sleeps a buffer
    // between its mixes and two more when it closes: a headless run ends
    // sooner); a real device's 512 (11.6 ms, the longest an effect started by a
    // touch waits for the next mix), then the 1024 every device takes, for a
    // device that refuses 512 (logged once).
    [[nodiscard]] static std::vector<int> bufferFramesFor(const char* driver);
    // The frames of a mixer buffer on the open device; 0 while it is not open.
    [[nodiscard]] int getBufferFrames() const { return bufferFrames_; }
    // Asks the device for `frames` in place of bufferFramesFor (0: no
    // override): measurements give the silent dummy device a real one's pace.
    // Takes effect when the device opens.
    void setBufferFramesOverride(int frames) { bufferFramesOverride_ = frames; }

private:
    // The playing effect channel whose effect was started first, or -1.
    [[nodiscard]] int oldestEffectChannel() const;
    enum class State { Closed, Ready, Failed, ShutDown };

    static void onChannelFinished(int channel);
    bool openDevice();
    // Opens the mixer on the audio driver just started, trying its buffer sizes in turn.
    bool openMixer();
    bool readSound(const std::string& path, std::string& bytes);
    Mix_Chunk* loadChunk(const std::string& path);
    // Logs a chunk that did not decode (once per file) or a damaged MP3; returns the chunk.
    Mix_Chunk* checkChunk(const std::string& path, Mix_Chunk* chunk, const std::string& bytes,
                          const std::string& error);
    // Logs, once per file, an MP3 that is not whole: the mixer plays what it can without a word.
    void reportDamage(const std::string& path, const std::string& bytes);
    void freeMusic();
    // Gives the mixer the music volume, or leaves it for the next dispatch while a decode holds the mixer.
    void applyMusicVolume();
    static bool clampVolume(float volume, float& out, const char* what);

    State state_ = State::Closed;
    int bufferFrames_ = 0;
    int bufferFramesOverride_ = 0;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    std::string musicBytes_;  // NOTE: SDL_mixer streams from these bytes while the track lives
    float musicVolume_ = 1.0f;
    bool musicVolumeWaiting_ = false;  // set while a decode holds the mixer: given to it at the next dispatch

    std::map<std::string, Mix_Chunk*> effects_;
    std::vector<int> channelHandles_;  // handle of the effect last started on each channel
    int nextHandle_ = 1;
    float effectsVolume_ = 1.0f;

    Mix_Chunk* voice_ = nullptr;
    SoundDecoder decoder_;  // the narration kept ahead
    float voiceVolume_ = 1.0f;
    std::atomic<uint64_t> voiceSerial_{0};
    uint64_t stoppedVoiceSerial_ = 0;
    std::function<void()> voiceEndHandler_;
    std::mutex noticeMutex_;
    std::function<void()> noticeListener_;  // guarded by noticeMutex_
    std::vector<uint64_t> endedVoices_;  // filled on the audio thread

    std::set<std::string> reportedMissing_;  // and the files that did not decode or are damaged
};

}  // namespace vesu
