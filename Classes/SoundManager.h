#pragma once

#include <functional>
#include <string>

#include "ZvMediaPlayer/ZvMediaCallback.h"
#include "engine/scene/Node.h"

class ZvVoiceCallback;

// Sound ids: 0-4 music, 5-42 effects, 43-50 interface sounds, 51-71 Indonesian
// narration, 72-92 English narration (the same files in the same order).
enum SoundList {
    music_vesu_intro = 0, music_hutan, music_kerajaan, music_kontes, music_mistis,
    sfx_applause = 5, sfx_bird, sfx_cat, sfx_cring, sfx_crow, sfx_daun, sfx_fire, sfx_gelembung, sfx_hammer,
    sfx_hmm_lezat, sfx_hmm_yummy, sfx_hore, sfx_kak_tunggu, sfx_knife, sfx_tarvok, sfx_nenek_sihir, sfx_pangeran,
    sfx_prabu_sedih, sfx_ombrakan_kaget, sfx_ombrakan_kesal, sfx_ombrakan_marah, sfx_ombrakan_tawa, sfx_ombrasi_hai,
    sfx_ombrasi_kaget, sfx_ombrasi_tangis, sfx_ombrasi_tawa, sfx_ombrasi_teriak, sfx_sembur, sfx_sis_wait,
    sfx_squishy, squirrel, sfx_sweep, sfx_tak_adil, sfx_tap, sfx_tip, sfx_top, sfx_unfair, sfx_water,
    ui_swipe = 43, ui_language, ui_parent, ui_back, ui_next_prev, ui_book, ui_home, ui_page,
    voice_bahasa_first = 51,
    voice_english_first = 72,
    sound_id_last = 92,
};

// Every sound of the book goes through here, by sound id: music through the
// audio engine with a 1.5 s fade when it changes, effects through the audio
// engine, narration through the narration player so that its end reaches
// the page that asked. Each kind obeys its switch in the scene manager.
// A node that belongs to no scene but runs, so its fade step ticks.
// Engine thread only.
class SoundManager : public vesu::Node, public MediaPlayer::ZvMediaCallback {
public:
    static SoundManager* getInstance();

    // The asset path of a sound id; "" outside 0-92.
    static std::string getFilePath(int id);

    void playBGM(int id);
    // fade: lower the volume to silence over 1.5 s, then stop and start any
    // pending track; otherwise stop at once and release the track.
    void stopBGM(bool fade);
    void pauseBGM();
    // A negative id asks whether any music plays.
    [[nodiscard]] bool isBGMPlaying(int id) const;

    void playSFX(int id, bool loop);
    // Told of every effect playSFX starts (with its switch on), by id; for
    // tests and tools that follow what a page sounds. Empty by default.
    void setEffectObserver(std::function<void(int id)> observer) { effectObserver_ = std::move(observer); }
    void stopSFX(int id);
    void stopAllSFX();
    // Told of every stopAllSFX, as the effect observer is of each effect.
    void setStopAllObserver(std::function<void()> observer) { stopAllObserver_ = std::move(observer); }

    // Asks the narration player to load the narration of `id` ahead of its
    // playVoice, so that the play does not decode it in the frame that asks.
    // Nothing with voice switched off; the current voice path is not changed.
    // Call it only while no narration plays: the phone's player holds one file.
    void preloadVoice(int id);
    void playVoice(int id);
    void stopVoice();
    // Seconds the narration of the last playVoice has been playing, counted
    // in engine time from the play call (the phone's player reports no
    // position), so the count stands still while the director is paused;
    // negative when no narration plays (none started, stopped, or ended).
    [[nodiscard]] double getVoiceSeconds() const;
    void setOnCompletionCallback(ZvVoiceCallback* listener) { voiceListener_ = listener; }
    void removeOnCompletionCallback() { voiceListener_ = nullptr; }

    // Shuts the audio engine down, then the narration player.
    void end();

    virtual void updateFade(float dt);
    void onMediaCompletion() override;

    [[nodiscard]] bool isFading() const { return fading_; }
    [[nodiscard]] int getPendingMusicId() const { return pendingMusicId_; }
    [[nodiscard]] int getCurrentMusicId() const { return currentMusicId_; }
    [[nodiscard]] const std::string& getCurrentVoicePath() const { return currentVoicePath_; }

    SoundManager() = default;
    bool init() override;

private:
    ZvVoiceCallback* voiceListener_ = nullptr;
    std::function<void(int)> effectObserver_;
    std::function<void()> stopAllObserver_;
    std::string currentVoicePath_;
    double voiceStartedAt_ = 0;  // the director's running seconds at playVoice
    bool voicePlaying_ = false;
    bool fading_ = false;
    int pendingMusicId_ = -1;
    int currentMusicId_ = -1;
};
