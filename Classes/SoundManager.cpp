/*
 * Turns sound ids into asset paths and sends each kind of sound to its player, after asking the
 * scene manager whether that kind is switched on. Music changes through a small state machine:
 * stopBGM(true) starts a fade, playBGM calls made meanwhile only leave a pending id, and
 * updateFade stops the old track and starts the pending one. Narration keeps its path, start time
 * and playing flag here, because the page's listener and the read-along depend on them.
 */
#include "Classes/SoundManager.h"

#include <iterator>

#include "Classes/SceneManager.h"
#include "Classes/ZvVoiceCallback.h"
#include "ZvMediaPlayer/ZvMediaPlayer.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/AudioEngine.h"

using vesu::AudioEngine;
using vesu::Log;

namespace {

// The order must follow SoundList: the position in the list is the id minus the first id of its
// range. The asserts below check the counts only, so two swapped names would compile and play the
// wrong sounds.
const char* const kEffectNames[] = {
    "sfx_applause", "sfx_bird", "sfx_cat", "sfx_cring", "sfx_crow", "sfx_daun", "sfx_fire", "sfx_gelembung",
    "sfx_hammer", "sfx_hmm_lezat", "sfx_hmm_yummy", "sfx_hore", "sfx_kak_tunggu", "sfx_knife", "sfx_tarvok",
    "sfx_nenek_sihir", "sfx_pangeran", "sfx_prabu_sedih", "sfx_ombrakan_kaget", "sfx_ombrakan_kesal",
    "sfx_ombrakan_marah", "sfx_ombrakan_tawa", "sfx_ombrasi_hai", "sfx_ombrasi_kaget", "sfx_ombrasi_tangis",
    "sfx_ombrasi_tawa", "sfx_ombrasi_teriak", "sfx_sembur", "sfx_sis_wait", "sfx_squishy", "squirrel",
    "sfx_sweep", "sfx_tak_adil", "sfx_tap", "sfx_tip", "sfx_top", "sfx_unfair", "sfx_water",
};
const char* const kMusicNames[] = {"music_vesu_intro", "music_hutan", "music_kerajaan", "music_kontes",
                                   "music_mistis"};
const char* const kInterfaceNames[] = {"ui_swipe", "ui_language", "ui_parent", "ui_back",
                                       "ui_next_prev", "ui_book", "ui_home", "ui_page"};
const char* const kNarrationNames[] = {"pg_01",  "pg_02",  "pg_03",  "pg_04",  "pg_05",  "pg_06", "pg_07",
                                       "pg_08a", "pg_08b", "pg_09a", "pg_09b", "pg_10a", "pg_10b", "pg_11",
                                       "pg_12",  "pg_13",  "pg_14",  "pg_15",  "pg_16a", "pg_16b", "pg_17"};
constexpr int kNarrationCount = sizeof(kNarrationNames) / sizeof(kNarrationNames[0]);

// Each list has one name for every id of its range of the sound list.
static_assert(std::size(kMusicNames) == sfx_applause - music_vesu_intro);
// 43 - 5 = 38 names.
static_assert(std::size(kEffectNames) == ui_swipe - sfx_applause);
static_assert(std::size(kInterfaceNames) == voice_bahasa_first - ui_swipe);
static_assert(kNarrationCount == voice_english_first - voice_bahasa_first);
// sound_id_last is itself a valid id, hence the + 1: 92 + 1 - 72 = 21 names, as many as the
// Indonesian range has (72 - 51).
static_assert(kNarrationCount == sound_id_last + 1 - voice_english_first);

std::string soundPath(const char* folder, const char* name) {
    return std::string(folder) + "/" + name + ".mp3";
}

SceneManager* settings() { return SceneManager::getInstance(); }

}  // namespace

SoundManager* SoundManager::getInstance() {
    static SoundManager* manager = [] {
        SoundManager* created = vesu::createZeroed<SoundManager>();
        created->retain();  // lives for the process
        return created;
    }();
    return manager;
}

bool SoundManager::init() {
    if (!Node::init()) return false;
    voiceListener_ = nullptr;
    voicePlaying_ = false;
    fading_ = false;
    // -1 means no track, since 0 is a real id (music_vesu_intro).
    pendingMusicId_ = -1;
    currentMusicId_ = -1;
    // Runs without a scene, so the scheduler ticks the fade.
    onEnter();
    return true;
}

std::string SoundManager::getFilePath(int id) {
    // Music starts at 0, so its id is the index itself; the other ranges subtract their first id.
    // For example 45 gives 45 - 43 = 2, "sounds/ui/ui_parent.mp3", and 58 and 79 both give index
    // 7, pg_08a, in the two voice folders.
    if (id >= music_vesu_intro && id <= music_mistis) return soundPath("sounds/music", kMusicNames[id]);
    if (id >= sfx_applause && id <= sfx_water) return soundPath("sounds/sfx", kEffectNames[id - sfx_applause]);
    if (id >= ui_swipe && id <= ui_page) return soundPath("sounds/ui", kInterfaceNames[id - ui_swipe]);
    if (id >= voice_bahasa_first && id < voice_bahasa_first + kNarrationCount)
        return soundPath("sounds/voice/bahasa", kNarrationNames[id - voice_bahasa_first]);
    if (id >= voice_english_first && id < voice_english_first + kNarrationCount)
        return soundPath("sounds/voice/english", kNarrationNames[id - voice_english_first]);
    return "";
}

void SoundManager::playBGM(int id) {
    if (!settings()->getBGMEnabled()) return;
    // Only the last id asked for during a fade is kept; a later call replaces it.
    if (fading_) {
        pendingMusicId_ = id;
        return;
    }
    currentMusicId_ = id;
    AudioEngine::getInstance().playBackgroundMusic(getFilePath(id), true);
    pendingMusicId_ = -1;
    Log::info("bgm playing");
}

void SoundManager::stopBGM(bool fade) {
    if (!fade) {
        AudioEngine::getInstance().stopBackgroundMusic(true);
        return;
    }
    fading_ = true;
    // Scheduling the same step again keeps the one that runs.
    schedule(&SoundManager::updateFade);
}

void SoundManager::updateFade(float dt) {
    AudioEngine& audio = AudioEngine::getInstance();
    float volume = audio.getBackgroundMusicVolume();
    if (volume > 0.0f) {
        // The step is a share of full volume: at 60 frames a second each frame takes off about
        // 0.011, so a fade from 1.0 lasts about 90 frames.
        audio.setBackgroundMusicVolume(volume - dt / 1.5f);
        return;
    }
    audio.stopBackgroundMusic(false);
    // The volume is put back once the track has stopped, so the next one does not start silent.
    audio.setBackgroundMusicVolume(1.0f);
    unscheduleAllSelectors();
    // Must be cleared before playBGM, which would otherwise put the id back in the queue instead
    // of playing it.
    fading_ = false;
    if (pendingMusicId_ >= 0) playBGM(pendingMusicId_);
}

void SoundManager::pauseBGM() { AudioEngine::getInstance().pauseBackgroundMusic(); }

bool SoundManager::isBGMPlaying(int id) const {
    if (!AudioEngine::getInstance().isBackgroundMusicPlaying()) return false;
    // currentMusicId_ keeps its value after a stop, so it counts only once the engine has said
    // that music plays.
    return id < 0 || id == currentMusicId_;
}

void SoundManager::playSFX(int id, bool loop) {
    if (!settings()->getSFXEnabled()) return;
    AudioEngine::getInstance().playEffect(getFilePath(id), loop);
    if (effectObserver_) effectObserver_(id);
}

void SoundManager::stopSFX(int id) { AudioEngine::getInstance().unloadEffect(getFilePath(id)); }

void SoundManager::stopAllSFX() {
    if (stopAllObserver_) stopAllObserver_();
    AudioEngine::getInstance().stopAllEffects();
}

void SoundManager::preloadVoice(int id) {
    if (!settings()->getVoiceEnabled()) return;
    MediaPlayer::ZvMediaPlayer::sharedEngine()->preloadMedia(getFilePath(id).c_str());
}

void SoundManager::playVoice(int id) {
    if (!settings()->getVoiceEnabled()) return;
    Log::info("PLAY VOICE");
    MediaPlayer::ZvMediaPlayer* player = MediaPlayer::ZvMediaPlayer::sharedEngine();
    // The path outlives a narration that ended by itself, so its file is unloaded here before the
    // next is played.
    if (!currentVoicePath_.empty()) player->unloadMedia();
    currentVoicePath_ = getFilePath(id);
    player->playMedia(currentVoicePath_.c_str(), false);
    player->setOnCompletionCallback(this);
    voiceStartedAt_ = vesu::Director::getInstance()->getSecondsRunning();
    voicePlaying_ = true;
}

double SoundManager::getVoiceSeconds() const {
    if (!voicePlaying_) return -1.0;
    return vesu::Director::getInstance()->getSecondsRunning() - voiceStartedAt_;
}

void SoundManager::stopVoice() {
    Log::info("STOP VOICE");
    // Cleared even with no path, so getVoiceSeconds is negative after each stop.
    voicePlaying_ = false;
    if (currentVoicePath_.empty()) return;
    MediaPlayer::ZvMediaPlayer::sharedEngine()->stopMedia(true);
    currentVoicePath_.clear();
}

void SoundManager::onMediaCompletion() {
    // Cleared before the listener is told: a listener that starts another narration from
    // onVoiceDone sets the flag again, and clearing it afterwards would lose that.
    voicePlaying_ = false;
    if (voiceListener_) voiceListener_->onVoiceDone();
}

void SoundManager::end() {
    AudioEngine::getInstance().shutdown();
    MediaPlayer::ZvMediaPlayer::sharedEngine()->end();
}
