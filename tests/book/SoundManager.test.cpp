/*
 * Checks the routing of the book's sounds: music and effects go to the audio engine, narration
 * goes to the host's media player, whose calls a recorder logs. Music has one playing track and
 * one waiting track; a track asked for during a fade waits until the fade ends. The settings that
 * silence music, voice and effects live in the scene manager, so the tests flip them there. Clear
 * the recorder right before the calls under test, since it keeps earlier ones, and step the
 * harness to move a fade along.
 */
#include "Classes/SoundManager.h"

#include <gtest/gtest.h>

#include "Classes/SceneManager.h"
#include "Classes/ZvVoiceCallback.h"
#include "ZvMediaPlayer/ZvMediaPlayer.h"
#include "desktop/bridge/HostRecorder.h"
#include "engine/platform/AudioEngine.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"
#include "tests/support/LogCapture.h"

using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::inFreshProcess;
using vesu::AudioEngine;

namespace {

// Counts how often the end of a narration is reported. The sound manager is given a plain pointer
// to it, so the listener has to be removed before it goes out of scope.
struct CountingListener : ZvVoiceCallback {
    int done = 0;
    void onVoiceDone() override { ++done; }
};

// Runs body with the sound manager of a freshly started book (no scene).
void withSound(const std::function<void(BookHarness&, SoundManager&)>& body) {
    // Outlives the harness inside the lambda, so the settings folder is there for the whole run.
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        body(book, *SoundManager::getInstance());
    });
}

}  // namespace

TEST(SoundManager, FilePathTable) {
    struct Case {
        int id;
        const char* path;
    };
    // The ids on both sides of each boundary are tested: music to 4, effects from 5 to 42,
    // interface sounds from 43 to 50, Indonesian narration from 51 to 71, English from 72 to 92.
    // The English id is the Indonesian one plus 21, so 58 and 79 are the same page. Page numbers
    // can't be computed from ids, as 71 is twenty after 51 but names page 17.
    const Case cases[] = {
        {0, "sounds/music/music_vesu_intro.mp3"},   {4, "sounds/music/music_mistis.mp3"},
        {5, "sounds/sfx/sfx_applause.mp3"},         {8, "sounds/sfx/sfx_cring.mp3"},
        {35, "sounds/sfx/squirrel.mp3"},            {42, "sounds/sfx/sfx_water.mp3"},
        {43, "sounds/ui/ui_swipe.mp3"},             {50, "sounds/ui/ui_page.mp3"},
        {51, "sounds/voice/bahasa/pg_01.mp3"},      {58, "sounds/voice/bahasa/pg_08a.mp3"},
        {71, "sounds/voice/bahasa/pg_17.mp3"},      {72, "sounds/voice/english/pg_01.mp3"},
        {79, "sounds/voice/english/pg_08a.mp3"},    {92, "sounds/voice/english/pg_17.mp3"},
        {93, ""},                                   {-1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SoundManager::getFilePath(c.id), c.path) << c.id;
}

TEST(SoundManager, MusicSwitchedOffChangesNothing) {
    withSound([](BookHarness&, SoundManager& sound) {
        SceneManager::getInstance()->setBGMEnabled(false);
        sound.playBGM(2);
        // -1 stands for no track in both the current and the waiting slot, so a refused request
        // leaves no track waiting either.
        EXPECT_EQ(sound.getCurrentMusicId(), -1);
        EXPECT_EQ(sound.getPendingMusicId(), -1);
        EXPECT_FALSE(AudioEngine::getInstance().isBackgroundMusicPlaying());
    });
}

TEST(SoundManager, TheLastTrackAskedForDuringAFadeStartsWhenItEnds) {
    withSound([](BookHarness& book, SoundManager& sound) {
        sound.playBGM(0);
        EXPECT_TRUE(sound.isBGMPlaying(0));
        sound.stopBGM(true);
        // Only one request can wait: track 3 takes the place of track 1, which never starts.
        sound.playBGM(1);
        sound.playBGM(3);
        EXPECT_EQ(sound.getPendingMusicId(), 3);
        EXPECT_EQ(sound.getCurrentMusicId(), 0) << "nothing starts during the fade";
        // The fade needs 1.5 s to bring the volume to 0, and a further frame to notice that and
        // start the waiting track; two frames of slack cover this.
        book.advance(1.5f + 2.0f / 60);
        EXPECT_FALSE(sound.isFading());
        EXPECT_EQ(sound.getCurrentMusicId(), 3);
        EXPECT_EQ(sound.getPendingMusicId(), -1);
        EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusicPath().find("music_kontes") != std::string::npos,
                  true);
        // The fade left the volume at 0, so it has to be restored or the new track would play
        // unheard.
        EXPECT_FLOAT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 1.0f);
    });
}

TEST(SoundManager, FadeTakesOneAndAHalfSecondsHoweverOftenItIsAsked) {
    withSound([](BookHarness& book, SoundManager& sound) {
        sound.playBGM(0);
        sound.stopBGM(true);
        book.step(30);
        sound.stopBGM(true);  // a second request must not speed the fade up
        book.step(30);
        EXPECT_TRUE(sound.isFading());
        // Sixty frames are 1 s of the 1.5 s fade, so a third of the volume, about 0.333, is left.
        // A second request that added its own steps would leave less, and one that restarted the
        // fade would leave more.
        EXPECT_NEAR(AudioEngine::getInstance().getBackgroundMusicVolume(), 1.0f - 60 / 60.0f / 1.5f, 1e-3);
        book.step(30);  // 1.5 s: the volume reaches 0; the next frame reads it and stops
        EXPECT_TRUE(sound.isFading());
        book.step(2);
        EXPECT_FALSE(sound.isFading());
        EXPECT_FALSE(sound.isBGMPlaying(-1));
    });
}

TEST(SoundManager, FadeFromSilenceStillTakesItsTime) {
    withSound([](BookHarness& book, SoundManager& sound) {
        // With no music playing there is no volume to bring down, yet a fade starts and holds back
        // later requests. Track 2 is therefore silent at 1.0 s and plays at 1.6 s.
        sound.stopBGM(true);
        sound.playBGM(2);
        book.advance(1.0f);
        EXPECT_FALSE(sound.isBGMPlaying(-1));
        book.advance(0.6f);
        EXPECT_TRUE(sound.isBGMPlaying(2));
    });
}

TEST(SoundManager, IsBGMPlayingAnyOrById) {
    withSound([](BookHarness&, SoundManager& sound) {
        // -1 asks whether any track plays; another id must match the current track as well.
        EXPECT_FALSE(sound.isBGMPlaying(-1));
        sound.playBGM(0);
        EXPECT_TRUE(sound.isBGMPlaying(-1));
        EXPECT_TRUE(sound.isBGMPlaying(0));
        EXPECT_FALSE(sound.isBGMPlaying(2));
        sound.stopBGM(false);
        EXPECT_FALSE(sound.isBGMPlaying(-1));
        EXPECT_FALSE(AudioEngine::getInstance().hasBackgroundMusicData()) << "stopping at once releases the track";
    });
}

TEST(SoundManager, NarrationGoesToTheHostPlayerAndItsEndToTheListener) {
    withSound([](BookHarness&, SoundManager& sound) {
        CountingListener page;
        HostRecorder::clear();
        sound.setOnCompletionCallback(&page);
        sound.playVoice(72);
        sound.playVoice(73);
        auto calls = HostRecorder::calls();
        // Two narrations make three calls: play, unload, play. The first has nothing to unload.
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].rfind("playMedia /", 0), 0u) << calls[0];
        EXPECT_NE(calls[0].find("/sounds/voice/english/pg_01.mp3 false"), std::string::npos) << calls[0];
        EXPECT_EQ(calls[1], "unloadMedia") << "the earlier narration is unloaded first";
        // No real player runs here, so the test reports the end of the narration itself, through
        // the same entry the host would use.
        MediaPlayer::ZvMediaPlayer::sharedEngine()->onCompletionCallback();
        EXPECT_EQ(page.done, 1);
        sound.removeOnCompletionCallback();
        MediaPlayer::ZvMediaPlayer::sharedEngine()->onCompletionCallback();
        EXPECT_EQ(page.done, 1) << "a narration that ends after the listener left reaches nobody";
    });
}

TEST(SoundManager, StopVoiceSendsNothingWhenNoNarrationIsLoaded) {
    withSound([](BookHarness&, SoundManager& sound) {
        vesu::testkit::LogCapture log;
        // Cleared so that an empty list proves stopVoice sent nothing; the log line appears all
        // the same.
        HostRecorder::clear();
        sound.stopVoice();
        EXPECT_TRUE(log.contains("STOP VOICE"));
        EXPECT_TRUE(HostRecorder::calls().empty());
        sound.playVoice(51);
        // Drops the playMedia call, leaving just what stopping sends: stop first, then unload.
        HostRecorder::clear();
        sound.stopVoice();
        EXPECT_EQ(HostRecorder::calls(), (std::vector<std::string>{"stopMedia", "unloadMedia"}));
        EXPECT_EQ(sound.getCurrentVoicePath(), "");
    });
}

TEST(SoundManager, VoiceSwitchedOffLeavesThePathAlone) {
    withSound([](BookHarness&, SoundManager& sound) {
        sound.playVoice(72);
        SceneManager::getInstance()->setVoiceEnabled(false);
        // The request is refused before the path is touched, so it still names page 1 from id 72,
        // not the file of id 80.
        sound.playVoice(80);
        EXPECT_EQ(sound.getCurrentVoicePath(), "sounds/voice/english/pg_01.mp3");
    });
}

TEST(SoundManager, ANarrationIdOutsideTheTablePlaysNothing) {
    withSound([](BookHarness& book, SoundManager& sound) {
        HostRecorder::clear();
        // An id past the table gives an empty path, which still goes to the host as it is; this
        // accounts for the two spaces in the expected call.
        sound.playVoice(93);
        sound.playSFX(-4, false);
        // Gives a sound that starts a frame late the chance to show up before the checks.
        book.step(2);
        EXPECT_EQ(sound.getCurrentVoicePath(), "");
        EXPECT_EQ(HostRecorder::calls(), (std::vector<std::string>{"playMedia  false"})) << "an empty path";
        EXPECT_FALSE(AudioEngine::getInstance().isVoicePlaying());
        EXPECT_EQ(AudioEngine::getInstance().getPlayingEffectCount(), 0);
    });
}

TEST(SoundManager, EffectsObeyTheirSwitch) {
    withSound([](BookHarness&, SoundManager& sound) {
        sound.playSFX(sfx_bird, false);
        EXPECT_EQ(AudioEngine::getInstance().getPlayingEffectCount(), 1);
        // Brings the count back to 0, so the last check sees only what the refused request did.
        sound.stopAllSFX();
        SceneManager::getInstance()->setSFXEnabled(false);
        sound.playSFX(sfx_bird, true);
        EXPECT_EQ(AudioEngine::getInstance().getPlayingEffectCount(), 0);
    });
}
