/*
 * Plays short generated sounds through AudioEngine on SDL's dummy driver and checks what the
 * engine reports against SDL_mixer's own state. Music, one voice and numbered effects are driven
 * separately, and the voice can also be decoded ahead on a worker thread. Since playback runs in
 * real time, the tests poll or sleep, then call dispatchNotices, the point where voice-end
 * handlers run and a held-back music level reaches the mixer. The device belongs to one engine at
 * a time, so a test that opens another engine successfully shuts the fixture's engine down first.
 */
#include "engine/platform/AudioEngine.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <vector>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/platform/FileUtils.h"
#include "tests/support/TempFolder.h"
#include "tests/support/LogCapture.h"

namespace vesu {
namespace {

using namespace std::chrono_literals;

// The sounds: blip 0.2 s, word 0.3 s, tone_a and tone_b 8 s (generated at build).
class AudioEngineTest : public ::testing::Test {
protected:
    // SDL reads the driver name when audio is opened, so the variable has to be set before init().
    // The scratch folder is the second search root, which lets a test add broken or short-lived
    // files beside the built sounds.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        FileUtils::getInstance().setSearchRoots({VESU_TEST_SOUNDS, scratch.path()});
        ASSERT_TRUE(audio.init());
    }
    // FileUtils is one instance for the whole process, so roots left behind would point later
    // tests at a deleted scratch folder.
    void TearDown() override { FileUtils::getInstance().setSearchRoots({}); }

    // Polls a condition for up to two seconds (the dummy driver plays in real time).
    template <typename Condition>
    static bool eventually(Condition condition) {
        for (int i = 0; i < 400; ++i) {
            if (condition()) return true;
            std::this_thread::sleep_for(5ms);
        }
        // The last sleep may be the one in which the condition came true, so it is checked once
        // more before giving up.
        return condition();
    }

    // Members are destroyed in reverse order: the engine goes first and the folder after it, so
    // the files outlast the engine that plays them. Keep this order.
    testkit::TempFolder scratch;
    AudioEngine audio;
};

TEST_F(AudioEngineTest, MusicReplacesMusic) {
    audio.playBackgroundMusic("tone_a.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getBackgroundMusicPath(), "tone_a.mp3");
    audio.playBackgroundMusic("tone_b.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getBackgroundMusicPath(), "tone_b.mp3");
}

TEST_F(AudioEngineTest, OneShotMusicEndsAndLoopingMusicGoesOn) {
    audio.playBackgroundMusic("blip.mp3", false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(eventually([&] { return !audio.isBackgroundMusicPlaying(); }));

    audio.playBackgroundMusic("blip.mp3", true);
    std::this_thread::sleep_for(500ms);  // more than twice its length
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, StopKeepsOrReleasesTheTrack) {
    audio.playBackgroundMusic("tone_a.mp3", true);
    audio.stopBackgroundMusic(false);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Stopping with false ends playback but keeps the loaded track; stopping with true, below,
    // drops the data and the path as well.
    EXPECT_TRUE(audio.hasBackgroundMusicData());
    audio.playBackgroundMusic("tone_a.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.hasBackgroundMusicData());
    EXPECT_EQ(audio.getBackgroundMusicPath(), "");
}

TEST_F(AudioEngineTest, PauseAndResumeMusic) {
    audio.playBackgroundMusic("tone_a.mp3", true);
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, MusicVolumeKeepsTheExactFloat) {
    audio.playBackgroundMusic("tone_a.mp3", true);
    for (float v : {0.37f, 1.0f / 3.0f, 0.001f, 0.99999f, 0.0f, 1.0f}) {
        audio.setBackgroundMusicVolume(v);
        EXPECT_EQ(audio.getBackgroundMusicVolume(), v);
        // Passing -1 only asks SDL_mixer for its level and changes nothing. The mixer holds whole
        // steps up to 128, so the engine must keep the float itself: 0.37 * 128 = 47.36 becomes
        // level 47, which could not be turned back into 0.37.
        EXPECT_EQ(Mix_VolumeMusic(-1), AudioEngine::toMixerLevel(v)) << v;
    }
    EXPECT_EQ(AudioEngine::toMixerLevel(0.37f), 47);
    audio.setBackgroundMusicVolume(1.5f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    audio.setBackgroundMusicVolume(-0.25f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
    // NaN compares unequal even to itself, so the check below can pass only if NaN was not stored.
    // A plain pair of less-than and greater-than clamps would let it through.
    audio.setBackgroundMusicVolume(NAN);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
}

// A fade's step while the narration decodes ahead does not wait for the mixer
// the decode holds: the level is kept at once and reaches the mixer at the
// first dispatch after the decode.
TEST_F(AudioEngineTest, AMusicVolumeSetWhileAVoiceDecodesReachesTheMixerAfterIt) {
    audio.playBackgroundMusic("tone_a.mp3", true);
    audio.preloadVoice("tone_b.mp3");  // queued or decoding below
    audio.setBackgroundMusicVolume(0.25f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.25f);
    // Once the voice reads as preloaded its decode is over and no longer holds the mixer, so the
    // dispatch below can deliver the level that was kept.
    EXPECT_TRUE(eventually([&] { return audio.isVoicePreloaded("tone_b.mp3"); }));
    audio.dispatchNotices();
    EXPECT_EQ(Mix_VolumeMusic(-1), AudioEngine::toMixerLevel(0.25f));
    audio.preloadVoice("tone_a.mp3");
    audio.setBackgroundMusicVolume(0.5f);
    audio.playBackgroundMusic("tone_b.mp3", true);  // a new track takes the level kept
    EXPECT_EQ(Mix_VolumeMusic(-1), AudioEngine::toMixerLevel(0.5f));
}

TEST_F(AudioEngineTest, FadeOfDtOverOnePointFiveTakesOnePointFiveSeconds) {
    // The sound manager's fade: read the volume, lower it by dt / 1.5, until it reads 0.
    const float dt = 1.0f / 60.0f;
    audio.setBackgroundMusicVolume(1.0f);
    int frames = 0;
    // Each step takes 1/90 off, and the loop depends on reading back exactly what was set. Were
    // the volume read from the mixer, a step would be 128 / 90 = 1.42 levels: cut to whole levels
    // it would lose 2 a frame and end after 64 frames, rounded it would lose 1 and take 128. The
    // last step goes below zero and must be clamped to 0 for the loop to end; the 1000 limit stops
    // a volume that never falls.
    for (float v = audio.getBackgroundMusicVolume(); v > 0.0f && frames < 1000; v = audio.getBackgroundMusicVolume()) {
        audio.setBackgroundMusicVolume(v - dt / 1.5f);
        ++frames;
    }
    EXPECT_GE(frames, 90);  // 90 frames at 60 per second
    EXPECT_LE(frames, 91);  // plus one for float rounding
}

TEST_F(AudioEngineTest, EffectsLoopAndStopAllLeavesTheVoice) {
    audio.playVoice("tone_a.mp3");
    int looping = audio.playEffect("blip.mp3", true);
    int once = audio.playEffect("word.mp3", false);
    EXPECT_GT(looping, 0);
    EXPECT_GT(once, 0);
    EXPECT_NE(looping, once);
    // The voice is playing too but does not count as an effect. Its 8 s also outlast the polling
    // below, so it can still be heard at the final check.
    EXPECT_EQ(audio.getPlayingEffectCount(), 2);
    EXPECT_TRUE(eventually([&] { return !audio.isEffectPlaying(once); }));
    EXPECT_TRUE(audio.isEffectPlaying(looping));  // well past its 0.2 s
    audio.stopAllEffects();
    EXPECT_EQ(audio.getPlayingEffectCount(), 0);
    EXPECT_FALSE(audio.isEffectPlaying(looping));
    EXPECT_TRUE(audio.isVoicePlaying());
}

TEST_F(AudioEngineTest, StopOneEffectByItsHandle) {
    int first = audio.playEffect("tone_a.mp3", false);
    int second = audio.playEffect("tone_a.mp3", false);
    audio.stopEffect(first);
    EXPECT_FALSE(audio.isEffectPlaying(first));
    EXPECT_TRUE(audio.isEffectPlaying(second));
    // 0 is what playEffect returns when nothing plays, and 12345 was never handed out here.
    // Stopping either must leave the running effects alone, so callers need not check a handle
    // first.
    audio.stopEffect(0);
    audio.stopEffect(12345);
    EXPECT_TRUE(audio.isEffectPlaying(second));
}

// Sixteen effect channels: a seventeenth effect takes the channel of the one started first.
TEST_F(AudioEngineTest, WhenEveryChannelIsBusyTheOldestEffectGivesWay) {
    std::vector<int> handles;
    // These loop because a 0.2 s blip played once could end and free its channel, and then the
    // seventeenth effect would not have to displace one.
    for (int i = 0; i < 16; ++i) handles.push_back(audio.playEffect("blip.mp3", true));
    for (int handle : handles) ASSERT_GT(handle, 0);
    EXPECT_EQ(audio.getPlayingEffectCount(), 16);
    const int newest = audio.playEffect("tone_a.mp3", false);
    EXPECT_GT(newest, 0) << "the new effect plays";
    EXPECT_FALSE(audio.isEffectPlaying(handles.front())) << "the oldest gave way";
    for (size_t i = 1; i < handles.size(); ++i) EXPECT_TRUE(audio.isEffectPlaying(handles[i])) << i;
    EXPECT_TRUE(audio.isEffectPlaying(newest));
    // The channel just reused now holds the newest effect, so age has to follow the start of each
    // play and not the channel number. By channel number, the effect started a moment ago would be
    // cut off here.
    EXPECT_GT(audio.playEffect("tone_a.mp3", false), 0);
    EXPECT_FALSE(audio.isEffectPlaying(handles[1])) << "and then the next oldest";
    EXPECT_EQ(audio.getPlayingEffectCount(), 16);
}

TEST_F(AudioEngineTest, PreloadAndUnloadEffects) {
    audio.preloadEffect("blip.mp3");
    EXPECT_TRUE(audio.isEffectLoaded("blip.mp3"));
    int handle = audio.playEffect("blip.mp3", true);
    // Unloading also ends the loop that plays from this data, so its handle goes dead although
    // stopEffect was never called.
    audio.unloadEffect("blip.mp3");
    EXPECT_FALSE(audio.isEffectLoaded("blip.mp3"));
    EXPECT_FALSE(audio.isEffectPlaying(handle));
    EXPECT_GT(audio.playEffect("blip.mp3", false), 0);  // loads again
}

TEST_F(AudioEngineTest, EffectsVolumeIsKeptAndApplied) {
    audio.setEffectsVolume(0.5f);
    int handle = audio.playEffect("tone_a.mp3", false);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(audio.getEffectsVolume(), 0.5f);
    audio.setVoiceVolume(0.25f);
    EXPECT_EQ(audio.getVoiceVolume(), 0.25f);
    // Channel 0 carries the voice and channel 1 the first effect. Different levels on the two show
    // that setting the voice volume leaves the effects as they were.
    EXPECT_EQ(Mix_Volume(0, -1), AudioEngine::toMixerLevel(0.25f));
    EXPECT_EQ(Mix_Volume(1, -1), AudioEngine::toMixerLevel(0.5f));
}

TEST_F(AudioEngineTest, VoiceEndIsNoticedOnlyInDispatch) {
    int ends = 0;
    std::thread::id endThread;
    // The handler writes plain locals without a lock, which works only because it runs on the
    // thread that calls dispatchNotices. The engine is a fixture member and outlives these locals,
    // so do not dispatch from TearDown while such a handler is set.
    audio.setVoiceEndHandler([&] {
        ++ends;
        endThread = std::this_thread::get_id();
    });
    audio.playVoice("word.mp3");
    EXPECT_TRUE(audio.isVoicePlaying());
    EXPECT_TRUE(eventually([&] { return !audio.isVoicePlaying(); }));
    // Leaves time for a handler wrongly called from the audio thread to show up in the count
    // before it is read.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ends, 0);
    audio.dispatchNotices();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(endThread, std::this_thread::get_id());
    audio.dispatchNotices();
    EXPECT_EQ(ends, 1);
}

TEST_F(AudioEngineTest, StoppedOrReplacedVoiceSendsNoNotice) {
    int ends = 0;
    audio.setVoiceEndHandler([&] { ++ends; });
    audio.playVoice("tone_a.mp3");
    audio.stopVoice();
    EXPECT_FALSE(audio.isVoicePlaying());
    audio.playVoice("tone_b.mp3");
    audio.playVoice("word.mp3");  // replaces tone_b
    EXPECT_TRUE(eventually([&] { return !audio.isVoicePlaying(); }));
    // The pause lets a late end notice arrive, so that one dispatch sees whatever there is. A
    // notice from tone_a or tone_b would raise the count above 1.
    std::this_thread::sleep_for(20ms);
    audio.dispatchNotices();
    EXPECT_EQ(ends, 1);  // word.mp3 only
}

TEST_F(AudioEngineTest, PreloadedVoicePlaysFromItsDecodeAndEndsOnce) {
    // The preload read the file: the play takes the decode even with the file gone.
    testkit::TempFolder::writeFile(scratch.file("said.mp3"),
                                   testkit::TempFolder::readFile(std::string(VESU_TEST_SOUNDS) + "/word.mp3"));
    int ends = 0;
    audio.setVoiceEndHandler([&] { ++ends; });
    testkit::LogCapture log;
    audio.preloadVoice("said.mp3");
    audio.preloadVoice("said.mp3");  // kept already: not read again
    // The file goes before the decode is known to be finished, so preloadVoice must have read the
    // bytes before it returned. Only the decoding may be left to the worker; moving the read there
    // would make this test depend on timing.
    std::remove(scratch.file("said.mp3").c_str());
    EXPECT_TRUE(eventually([&] { return audio.isVoicePreloaded("said.mp3"); }));
    audio.playVoice("said.mp3");
    EXPECT_TRUE(audio.isVoicePlaying());
    EXPECT_FALSE(audio.isVoicePreloaded("said.mp3")) << "taken by the play";
    EXPECT_TRUE(eventually([&] { return !audio.isVoicePlaying(); }));
    std::this_thread::sleep_for(20ms);
    audio.dispatchNotices();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(log.lines().empty());
    audio.playVoice("said.mp3");  // a second play reads the file again, which is gone now
    EXPECT_FALSE(audio.isVoicePlaying());
    EXPECT_EQ(log.count("AUDIO: cannot play \"said.mp3\": file not found"), 1u);
}

TEST_F(AudioEngineTest, PlayWaitsForADecodeUnderWayOrDecodesAPathNotPreloaded) {
    int ends = 0;
    audio.setVoiceEndHandler([&] { ++ends; });
    audio.preloadVoice("tone_a.mp3");
    audio.playVoice("tone_a.mp3");  // at once: the decode is most likely still under way
    EXPECT_TRUE(audio.isVoicePlaying());
    audio.preloadVoice("tone_b.mp3");
    // Playing another path must neither use up nor throw away the decode kept ahead, so tone_b is
    // still expected once blip has started.
    audio.playVoice("blip.mp3");  // not the one kept ahead
    EXPECT_TRUE(audio.isVoicePlaying());
    EXPECT_TRUE(eventually([&] { return audio.isVoicePreloaded("tone_b.mp3"); })) << "still kept";
    EXPECT_TRUE(eventually([&] { return !audio.isVoicePlaying(); }));
    std::this_thread::sleep_for(20ms);
    audio.dispatchNotices();
    EXPECT_EQ(ends, 1);  // blip only: tone_a was replaced
}

TEST_F(AudioEngineTest, DecodesUnderWayAreDroppedSafely) {
    // Each line leaves a decode under way on the worker; the engine must free or
    // wait for it, whatever comes next (leaks and races show in the sanitize build).
    audio.preloadVoice("tone_a.mp3");
    audio.preloadVoice("tone_b.mp3");  // replaces tone_a, whose decode is dropped
    // One voice is kept ahead at a time and the latest request wins, so the two tone files must
    // not read as preloaded even if their decodes ran to the end.
    audio.preloadVoice("word.mp3");    // tone_b is dropped before it began, or while it runs
    audio.stopVoice();                 // stopping keeps what is kept ahead
    EXPECT_TRUE(eventually([&] { return audio.isVoicePreloaded("word.mp3"); }));
    EXPECT_FALSE(audio.isVoicePreloaded("tone_a.mp3"));
    EXPECT_FALSE(audio.isVoicePreloaded("tone_b.mp3"));

    audio.preloadVoice("tone_a.mp3");
    audio.shutdown();  // waits for the decode, then closes the device
    EXPECT_FALSE(audio.isVoicePreloaded("tone_a.mp3"));
    // After shutdown both calls must do nothing: there is no device, and a decode started now
    // would have no play to take it.
    audio.preloadVoice("tone_b.mp3");
    audio.playVoice("tone_b.mp3");
    EXPECT_FALSE(audio.isVoicePlaying());

    AudioEngine destroyed;  // the device is free again: this one opens it
    ASSERT_TRUE(destroyed.init());
    destroyed.preloadVoice("tone_a.mp3");
}  // its destructor waits for the decode

TEST_F(AudioEngineTest, PreloadOfAMissingOrBrokenVoiceLogsOnce) {
    testkit::TempFolder::writeFile(scratch.file("broken.mp3"), "this is not a sound");
    testkit::LogCapture log;
    // Each path is tried four times, twice by preloadVoice and twice by playVoice, yet named once.
    // The record of what was already logged is therefore shared by both calls and lasts across
    // attempts. An empty path counts as a missing file.
    for (int i = 0; i < 2; ++i) {
        for (const char* path : {"missing_voice.mp3", "broken.mp3", ""}) {
            audio.preloadVoice(path);
            audio.playVoice(path);
            EXPECT_FALSE(audio.isVoicePlaying()) << path;
        }
    }
    EXPECT_EQ(log.count("AUDIO: cannot play \"missing_voice.mp3\": file not found"), 1u);
    EXPECT_EQ(log.count("AUDIO: cannot decode \"broken.mp3\""), 1u);
    EXPECT_EQ(log.count("AUDIO: cannot play \"\": file not found"), 1u);
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(AudioEngineTest, PauseAndResumeVoice) {
    audio.playVoice("tone_a.mp3");
    audio.pauseVoice();
    EXPECT_FALSE(audio.isVoicePlaying());
    audio.resumeVoice();
    EXPECT_TRUE(audio.isVoicePlaying());
}

TEST_F(AudioEngineTest, MissingOrBrokenFilePlaysNothingAndLogsOnce) {
    testkit::TempFolder::writeFile(scratch.file("broken.mp3"), "this is not a sound");
    testkit::LogCapture log;
    // The second round repeats the same five failures and must add no lines, so the total stays at
    // 5 and not 10. A missing effect gives handle 0, while music and voice simply stay silent.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(audio.playEffect("missing.mp3", false), 0);
        audio.playBackgroundMusic("missing_music.mp3", true);
        audio.playVoice("missing_voice.mp3");
        EXPECT_EQ(audio.playEffect("broken.mp3", false), 0);
        audio.playBackgroundMusic("", true);
    }
    EXPECT_EQ(log.count("AUDIO: cannot play \"missing.mp3\": file not found"), 1u);
    EXPECT_EQ(log.count("AUDIO: cannot play \"missing_music.mp3\": file not found"), 1u);
    EXPECT_EQ(log.count("AUDIO: cannot play \"missing_voice.mp3\": file not found"), 1u);
    EXPECT_EQ(log.count("AUDIO: cannot decode \"broken.mp3\""), 1u);
    EXPECT_EQ(log.count("AUDIO: cannot play \"\": file not found"), 1u);
    EXPECT_EQ(log.lines().size(), 5u);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.isVoicePlaying());
    EXPECT_EQ(audio.getPlayingEffectCount(), 0);
}

TEST_F(AudioEngineTest, ACutShortMp3PlaysWhatItHasAndIsNamedOnce) {
    std::string whole = testkit::TempFolder::readFile(std::string(VESU_TEST_SOUNDS) + "/tone_a.mp3");
    ASSERT_GT(whole.size(), 3000u);
    // The odd 7 and 5 extra bytes are there to end the data inside an MP3 frame, since the
    // expected message speaks of a truncated frame. The division drops the remainder: a 30000-byte
    // file would be cut to 10007 bytes here and 15005 for the effect.
    testkit::TempFolder::writeFile(scratch.file("cut_music.mp3"), whole.substr(0, whole.size() / 3 + 7));
    testkit::TempFolder::writeFile(scratch.file("cut_effect.mp3"), whole.substr(0, whole.size() / 2 + 5));
    testkit::LogCapture log;
    for (int i = 0; i < 2; ++i) {
        audio.playBackgroundMusic("cut_music.mp3", true);
        audio.playEffect("cut_effect.mp3", false);
    }
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "what is there still plays";
    // The text to match stops before the byte number, which depends on the generated file. Each
    // cut file is played twice but named once.
    EXPECT_EQ(log.count("AUDIO: \"cut_music.mp3\" is damaged (truncated frame at byte"), 1u);
    EXPECT_EQ(log.count("AUDIO: \"cut_effect.mp3\" is damaged (truncated frame at byte"), 1u);
    audio.playBackgroundMusic("tone_b.mp3", true);  // a whole file says nothing
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(AudioEngineTest, ShutdownSilencesEverything) {
    int ends = 0;
    audio.setVoiceEndHandler([&] { ++ends; });
    audio.playBackgroundMusic("tone_a.mp3", true);
    audio.playVoice("blip.mp3");
    audio.shutdown();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Shutdown is final for an engine object: init() then refuses, and later plays stay silent. To
    // get sound again, make a new AudioEngine.
    EXPECT_FALSE(audio.init());
    audio.playBackgroundMusic("tone_a.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.playEffect("blip.mp3", false), 0);
    // Longer than the 0.2 s blip, so an end notice from the cut-off voice would have come by now.
    // Shutdown must drop it like a stop does.
    std::this_thread::sleep_for(300ms);
    audio.dispatchNotices();
    EXPECT_EQ(ends, 0);
    audio.shutdown();
}

// A real device is asked for 512-frame buffers, then 1024 if it refuses them;
// the silent dummy device mixes in 256.
TEST(AudioEngineBuffers, ARealDeviceIsAskedForShortBuffersFirst) {
    // The choice depends on the driver name alone, so this needs neither the fixture nor an open
    // device. The order of the list matters, as it is the order of the attempts.
    EXPECT_EQ(AudioEngine::bufferFramesFor("dummy"), std::vector<int>{256});
    for (const char* driver : {"pulseaudio", "alsa", "pipewire"})
        EXPECT_EQ(AudioEngine::bufferFramesFor(driver), (std::vector<int>{512, 1024})) << driver;
}

TEST_F(AudioEngineTest, TheOpenDeviceReportsItsBufferAndAnOverrideSetsIt) {
    EXPECT_EQ(audio.getBufferFrames(), 256);
    // The fixture's engine has to let go of the device before another can open it, and a closed
    // engine reports 0 frames. The override is set before init() because the buffer size is fixed
    // when the device opens.
    audio.shutdown();
    EXPECT_EQ(audio.getBufferFrames(), 0);
    AudioEngine paced;
    paced.setBufferFramesOverride(512);
    ASSERT_TRUE(paced.init());
    EXPECT_EQ(paced.getBufferFrames(), 512);
    paced.shutdown();
}

TEST_F(AudioEngineTest, ASecondEngineCannotTakeTheDevice) {
    testkit::LogCapture log;
    AudioEngine second;
    EXPECT_FALSE(second.init());
    EXPECT_TRUE(log.contains("AUDIO: cannot open the device: another audio engine holds it"));
    second.playBackgroundMusic("tone_a.mp3", true);
    EXPECT_FALSE(second.isBackgroundMusicPlaying());
    // The refused engine must leave the owner's device as it was, so the first engine still has to
    // play after the failed init() and the ignored play.
    audio.playBackgroundMusic("tone_a.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

}  // namespace
}  // namespace vesu
