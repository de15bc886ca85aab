/*
 * Plays music, effects and one narration through SDL_mixer, opening the device lazily: the play
 * and preload methods go through init, while the stop, pause and volume methods touch the mixer
 * only in the Ready state. Files are read by readSound and decoded whole into chunks, except
 * music, which streams from bytes the engine keeps. Effects are found again by the handle recorded
 * for their channel. A narration's end travels from the channel callback through a locked queue to
 * dispatchNotices, and serial numbers sort real ends from stops.
 */
#include "engine/platform/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <strings.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Mp3Frames.h"

namespace vesu {

namespace {

constexpr int kVoiceChannel = 0;
constexpr int kChannelCount = 17;  // the voice and sixteen effects

// SDL_mixer reports a finished channel through a plain function, so the
// engine that holds the device is reachable from a global.
std::atomic<AudioEngine*> deviceOwner{nullptr};

}  // namespace

AudioEngine::~AudioEngine() { shutdown(); }

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

// Rounds to the nearest step: 0.5 gives 64, and 0.3 gives 38 (from 38.4). NaN would come out as 0,
// because fmax returns its other argument.
int AudioEngine::toMixerLevel(float volume) {
    float clamped = std::fmin(1.0f, std::fmax(0.0f, volume));
    return static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME));
}

bool AudioEngine::init() {
    if (state_ == State::Ready) return true;
    // Failed and ShutDown are final: later calls return here without trying the device or logging
    // again.
    if (state_ != State::Closed) return false;
    AudioEngine* expected = nullptr;
    // Claims the global before the device is touched, so of two engines only one gets as far as
    // opening it. The loser stays Failed even if the holder shuts down later.
    if (!deviceOwner.compare_exchange_strong(expected, this)) {
        Log::error("AUDIO: cannot open the device: another audio engine holds it");
        state_ = State::Failed;
        return false;
    }
    if (!openDevice()) {
        deviceOwner = nullptr;
        state_ = State::Failed;
        return false;
    }
    state_ = State::Ready;
    Mix_AllocateChannels(kChannelCount);
    Mix_ReserveChannels(1);  // the voice channel is never picked for an effect
    // 0 marks a channel that has had no effect yet; real handles start at 1.
    channelHandles_.assign(kChannelCount, 0);
    Mix_ChannelFinished(&AudioEngine::onChannelFinished);
    // Volumes set before the device was open were only stored, so they reach the mixer here. The
    // effects volume is applied at each play instead.
    Mix_VolumeMusic(toMixerLevel(musicVolume_));
    Mix_Volume(kVoiceChannel, toMixerLevel(voiceVolume_));
    return true;
}

bool AudioEngine::openDevice() {
    // The first attempt uses SDL's own choice of driver, the second the dummy one. When the dummy
    // driver was already asked for, the loop ends early, as a second attempt would repeat the
    // first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            if (openMixer()) {
                if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
                    Log::error("AUDIO: MP3 decoding is not available: %s", Mix_GetError());
                return true;
            }
            // Balances the init above, so that the next attempt starts the subsystem afresh and
            // picks its driver again.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        const char* driver = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        if (driver && SDL_strcmp(driver, "dummy") == 0) break;
        Log::info("AUDIO: no audio device (%s); playing silently through the dummy driver", SDL_GetError());
        // The override priority makes the hint win over a driver named in the environment.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    Log::error("AUDIO: cannot open the audio device: %s; sound is off", SDL_GetError());
    return false;
}

std::vector<int> AudioEngine::bufferFramesFor(const char* driver) {
    if (driver && SDL_strcmp(driver, "dummy") == 0) return {256};
    return {512, 1024};
}

bool AudioEngine::openMixer() {
    // The audio subsystem must already be running here, since SDL names the current driver only
    // then. An override leaves a single size to try, with no fallback.
    std::vector<int> sizes = bufferFramesFor(SDL_GetCurrentAudioDriver());
    if (bufferFramesOverride_ > 0) sizes = {bufferFramesOverride_};
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (i > 0)
            Log::info("AUDIO: the device refused %d-frame buffers (%s); using %d", sizes[i - 1],
                      SDL_GetError(), sizes[i]);
        if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, sizes[i]) == 0) {
            bufferFrames_ = sizes[i];
            return true;
        }
    }
    return false;
}

void AudioEngine::shutdown() {
    if (state_ == State::Ready) {
        // The order matters. The callback goes first, so the halts below queue no end notices; the
        // decoder stops while the mixer is still open; sounds are freed before the device closes;
        // and the global is released last, when another engine can open the device.
        Mix_ChannelFinished(nullptr);
        decoder_.stop();
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        freeMusic();
        for (auto& entry : effects_) Mix_FreeChunk(entry.second);
        effects_.clear();
        if (voice_) Mix_FreeChunk(voice_);
        voice_ = nullptr;
        Mix_CloseAudio();
        bufferFrames_ = 0;
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceOwner = nullptr;
    }
    // Set even when the device was never opened, so a later init cannot open it.
    state_ = State::ShutDown;
    std::lock_guard<std::mutex> lock(noticeMutex_);
    endedVoices_.clear();
}

void AudioEngine::onChannelFinished(int channel) {
    AudioEngine* engine = deviceOwner.load();
    if (channel != kVoiceChannel || !engine) return;
    std::lock_guard<std::mutex> lock(engine->noticeMutex_);
    // Queues the serial rather than a bare flag, so dispatchNotices can tell which narration
    // ended. SDL_mixer also calls this from Mix_HaltChannel, on the thread that halts.
    engine->endedVoices_.push_back(engine->voiceSerial_.load());
    if (engine->noticeListener_) engine->noticeListener_();
}

void AudioEngine::setNoticeListener(std::function<void()> listener) {
    std::lock_guard<std::mutex> lock(noticeMutex_);
    noticeListener_ = std::move(listener);
}

bool AudioEngine::readSound(const std::string& path, std::string& bytes) {
    FileUtils& files = FileUtils::getInstance();
    std::string full = files.fullPathForFilename(path);
    if (path.empty() || !files.isFileExist(full)) {
        // insert reports true only for a path not yet in the set. Decode failures and damage share
        // the set, so a path gets one such line whichever problem came first.
        if (reportedMissing_.insert(path).second)
            Log::error("AUDIO: cannot play \"%s\": file not found", path.c_str());
        return false;
    }
    return files.getContents(full, bytes);
}

Mix_Chunk* AudioEngine::loadChunk(const std::string& path) {
    std::string bytes;
    if (!readSound(path, bytes)) return nullptr;
    std::string error;
    Mix_Chunk* chunk = SoundDecoder::decode(bytes, error);
    // playVoice sends chunks decoded ahead through the same check, so both routes log alike and
    // reportedMissing_ is touched only on the engine thread.
    return checkChunk(path, chunk, bytes, error);
}

Mix_Chunk* AudioEngine::checkChunk(const std::string& path, Mix_Chunk* chunk, const std::string& bytes,
                                   const std::string& error) {
    if (!chunk && reportedMissing_.insert(path).second)
        Log::error("AUDIO: cannot decode \"%s\": %s", path.c_str(), error.c_str());
    if (chunk) reportDamage(path, bytes);
    return chunk;
}

void AudioEngine::reportDamage(const std::string& path, const std::string& bytes) {
    // The length test comes first, so the pointer to the last four characters never falls before
    // the start of the name.
    const bool mp3 = path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".mp3") == 0;
    if (!mp3 || reportedMissing_.count(path)) return;
    Mp3Frames frames = Mp3Frames::walk(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (frames.valid) return;
    reportedMissing_.insert(path);
    Log::error("AUDIO: \"%s\" is damaged (%s); it plays only as far as it goes", path.c_str(),
               frames.problem.c_str());
}

bool AudioEngine::clampVolume(float volume, float& out, const char* what) {
    // On NaN the stored volume stays as it was; clamping it would have silenced the sound instead.
    if (std::isnan(volume)) {
        Log::error("AUDIO: %s volume NaN ignored", what);
        return false;
    }
    out = std::fmin(1.0f, std::fmax(0.0f, volume));
    return true;
}

// ---- background music

void AudioEngine::freeMusic() {
    // The track goes before its bytes, because it reads from them until it is freed.
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
    musicBytes_.clear();
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!init()) return;
    // The same path with a kept track skips the file and only starts it again. For another path
    // the old track is dropped before the new one is read, so a failed load leaves no music.
    if (!music_ || musicPath_ != path) {
        Mix_HaltMusic();
        freeMusic();
        std::string bytes;
        if (!readSound(path, bytes)) return;
        // The bytes move into the member before the load, since the stream points into that buffer
        // and does not copy it; musicBytes_ must not change while music_ lives. The final 1 has
        // the mixer free the stream wrapper.
        musicBytes_ = std::move(bytes);
        music_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size())), 1);
        if (!music_) {
            if (reportedMissing_.insert(path).second)
                Log::error("AUDIO: cannot decode \"%s\": %s", path.c_str(), Mix_GetError());
            musicBytes_.clear();
            return;
        }
        musicPath_ = path;
        reportDamage(path, musicBytes_);
    }
    // Mix_PlayMusic counts plays, so 1 means once; Mix_PlayChannel counts repeats, so there 0
    // means once. -1 is endless for both.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        Log::error("AUDIO: cannot play \"%s\": %s", path.c_str(), Mix_GetError());
        return;
    }
    Mix_VolumeMusic(toMixerLevel(musicVolume_));
    musicVolumeWaiting_ = false;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (state_ != State::Ready) return;
    Mix_HaltMusic();
    if (releaseData) freeMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    if (state_ == State::Ready) Mix_PauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (state_ == State::Ready) Mix_ResumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return state_ == State::Ready && music_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    if (!clampVolume(volume, musicVolume_, "music")) return;
    applyMusicVolume();
}

void AudioEngine::applyMusicVolume() {
    // While the narration decodes, the mixer's lock is the decoder's (10-15 ms
    // for a page's voice): a fade's step would stall the frame waiting for it.
    // The level goes to the mixer at the first dispatch after the decode.
    musicVolumeWaiting_ = state_ == State::Ready && decoder_.isDecoding();
    if (state_ == State::Ready && !musicVolumeWaiting_) Mix_VolumeMusic(toMixerLevel(musicVolume_));
}

// ---- effects

int AudioEngine::playEffect(const std::string& path, bool loop) {
    if (!init()) return 0;
    preloadEffect(path);
    auto found = effects_.find(path);
    if (found == effects_.end()) return 0;
    // -1 takes a free channel that is not reserved, so an effect never lands on the voice channel.
    int channel = Mix_PlayChannel(-1, found->second, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel is busy: the effect started first (the lowest handle) gives way to the new one.
        const int oldest = oldestEffectChannel();
        if (oldest > 0) {
            Mix_HaltChannel(oldest);
            channel = Mix_PlayChannel(oldest, found->second, loop ? -1 : 0);
        }
    }
    if (channel < 0) {
        Log::error("AUDIO: cannot play effect \"%s\": %s", path.c_str(), Mix_GetError());
        return 0;
    }
    Mix_Volume(channel, toMixerLevel(effectsVolume_));
    int handle = nextHandle_++;
    // Overwrites the handle of the channel's earlier effect, which from then on matches nothing in
    // stopEffect or isEffectPlaying.
    channelHandles_[static_cast<size_t>(channel)] = handle;
    return handle;
}

int AudioEngine::oldestEffectChannel() const {
    int oldest = -1;
    for (int channel = 1; channel < kChannelCount; ++channel) {
        const int handle = channelHandles_[static_cast<size_t>(channel)];
        // Handles only grow, so with 21, 5 and 9 playing, the channel holding 5 is the oldest. A
        // finished effect leaves its handle behind, hence the Mix_Playing test.
        if (Mix_Playing(channel) && (oldest < 0 || handle < channelHandles_[static_cast<size_t>(oldest)]))
            oldest = channel;
    }
    return oldest;
}

void AudioEngine::stopEffect(int handle) {
    if (state_ != State::Ready || handle <= 0) return;
    for (int channel = 1; channel < kChannelCount; ++channel) {
        if (channelHandles_[static_cast<size_t>(channel)] == handle) Mix_HaltChannel(channel);
    }
}

void AudioEngine::stopAllEffects() {
    if (state_ != State::Ready) return;
    // Starts at 1 because halting channel -1 would stop the narration too.
    for (int channel = 1; channel < kChannelCount; ++channel) Mix_HaltChannel(channel);
}

bool AudioEngine::isEffectPlaying(int handle) const {
    if (state_ != State::Ready || handle <= 0) return false;
    for (int channel = 1; channel < kChannelCount; ++channel) {
        if (channelHandles_[static_cast<size_t>(channel)] == handle)
            return Mix_Playing(channel) && !Mix_Paused(channel);
    }
    return false;
}

int AudioEngine::getPlayingEffectCount() const {
    if (state_ != State::Ready) return 0;
    int count = 0;
    for (int channel = 1; channel < kChannelCount; ++channel) count += Mix_Playing(channel) ? 1 : 0;
    return count;
}

void AudioEngine::preloadEffect(const std::string& path) {
    if (!init() || effects_.count(path)) return;
    // A failed load is not remembered, so the next play tries the file again.
    if (Mix_Chunk* chunk = loadChunk(path)) effects_[path] = chunk;
}

void AudioEngine::unloadEffect(const std::string& path) {
    auto found = effects_.find(path);
    if (state_ != State::Ready || found == effects_.end()) return;
    Mix_FreeChunk(found->second);  // halts the channels that play it first
    effects_.erase(found);
}

void AudioEngine::setEffectsVolume(float volume) {
    if (!clampVolume(volume, effectsVolume_, "effects")) return;
    if (state_ != State::Ready) return;
    for (int channel = 1; channel < kChannelCount; ++channel) Mix_Volume(channel, toMixerLevel(effectsVolume_));
}

// ---- voice

void AudioEngine::preloadVoice(const std::string& path) {
    // An empty path never counts as already kept; it goes on to readSound, which reports it as not
    // found.
    if (!init() || (!path.empty() && decoder_.getKeptName() == path)) return;
    std::string bytes;
    if (!readSound(path, bytes)) return;
    decoder_.start(path, std::move(bytes));
}

void AudioEngine::playVoice(const std::string& path) {
    if (!init()) return;
    stopVoice();
    // Only a matching name takes the chunk, so playing another narration leaves the one decoded
    // ahead in place.
    if (!path.empty() && decoder_.getKeptName() == path) {
        SoundDecoder::Taken taken = decoder_.take();
        voice_ = checkChunk(path, taken.chunk, taken.bytes, taken.error);
    } else {
        voice_ = loadChunk(path);
    }
    if (!voice_) return;
    // Advanced before the channel starts, because a very short narration could end on the audio
    // thread before Mix_PlayChannel returns, and its notice must carry the new serial.
    ++voiceSerial_;
    if (Mix_PlayChannel(kVoiceChannel, voice_, 0) < 0) {
        Log::error("AUDIO: cannot play voice \"%s\": %s", path.c_str(), Mix_GetError());
        Mix_FreeChunk(voice_);
        voice_ = nullptr;
    }
}

// The serial is voided before the halt, since the halt itself queues a notice. The channel is
// halted before its chunk is freed. A narration that ended by itself also keeps its chunk until
// this runs or the engine shuts down.
void AudioEngine::stopVoice() {
    if (state_ != State::Ready) return;
    stoppedVoiceSerial_ = voiceSerial_.load();  // its end notice, if one is on the way, is void
    Mix_HaltChannel(kVoiceChannel);
    if (voice_) Mix_FreeChunk(voice_);
    voice_ = nullptr;
}

void AudioEngine::pauseVoice() {
    if (state_ == State::Ready) Mix_Pause(kVoiceChannel);
}

void AudioEngine::resumeVoice() {
    if (state_ == State::Ready) Mix_Resume(kVoiceChannel);
}

bool AudioEngine::isVoicePlaying() const {
    return state_ == State::Ready && Mix_Playing(kVoiceChannel) && !Mix_Paused(kVoiceChannel);
}

void AudioEngine::setVoiceVolume(float volume) {
    if (!clampVolume(volume, voiceVolume_, "voice")) return;
    if (state_ == State::Ready) Mix_Volume(kVoiceChannel, toMixerLevel(voiceVolume_));
}

void AudioEngine::dispatchNotices() {
    // Tries again each frame; if a decode still holds the mixer, the volume simply stays waiting.
    if (musicVolumeWaiting_) applyMusicVolume();
    std::vector<uint64_t> ended;
    {
        std::lock_guard<std::mutex> lock(noticeMutex_);
        // Takes the queue and lets go of the lock before any handler runs. A handler may start or
        // stop a narration, and the halt in stopVoice re-enters onChannelFinished, which takes
        // this same mutex.
        ended.swap(endedVoices_);
    }
    for (uint64_t serial : ended) {
        // Checked for each notice because a handler may have shut the engine down.
        if (state_ != State::Ready) return;
        // With narration 3 stopped, stoppedVoiceSerial_ is 3 and its notice is dropped; when
        // narration 4 runs to its end, 4 is above 3 and the handler is called.
        if (serial > stoppedVoiceSerial_ && voiceEndHandler_) voiceEndHandler_();
    }
}

}  // namespace vesu
