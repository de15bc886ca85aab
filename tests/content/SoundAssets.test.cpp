// Every sound id of the book, 0 to 92, as the sound manager names it: the file
// is in the built assets, is a whole MP3 stream that SDL_mixer opens, and lasts
// as long as its kind of sound should.

#include "MixerTest.h"
#include "Mp3Frames.h"
#include "SoundTable.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using vesu::testkit::allSounds;
using vesu::testkit::assetPath;
using vesu::testkit::kMusic;
using vesu::testkit::kNarrationNames;

using SoundAssets = vesu::testkit::MixerTest;

// Ids follow from positions in the name lists, so a name added or moved shifts those after it. The
// samples catch that: "squirrel" is the 31st effect after 5 pieces of music, hence 5 + 30 = 35,
// and the two narrations of a page lie 21 apart, 58 and 79.
TEST(SoundTable, CoversIds0To92WithTheSquirrelAndNarrationPaths) {
  const auto sounds = allSounds();
  ASSERT_EQ(sounds.size(), 93u);
  EXPECT_EQ(sounds[35].path, "sounds/sfx/squirrel.mp3");
  EXPECT_EQ(sounds[58].path, "sounds/voice/bahasa/pg_08a.mp3");
  EXPECT_EQ(sounds[79].path, "sounds/voice/english/pg_08a.mp3");
  EXPECT_EQ(sounds[92].path, "sounds/voice/english/pg_17.mp3");
}

// Reads the frames from disk without the mixer, so this check does not depend on the audio device
// having opened.
TEST_F(SoundAssets, EveryIdIsAWholeMp3OfAPlausibleLength) {
  for (const auto& sound : allSounds()) {
    SCOPED_TRACE("sound " + std::to_string(sound.id) + " " + sound.path);
    const auto frames = vesu::testkit::readMp3Frames(assetPath(sound.path));
    ASSERT_TRUE(frames.valid) << frames.problem;
    EXPECT_GE(frames.seconds, sound.kind->minSeconds);
    EXPECT_LE(frames.seconds, sound.kind->maxSeconds);
    EXPECT_EQ(frames.sampleRate, 44100);
  }
}

TEST_F(SoundAssets, EveryIdOpensInTheMixerWithTheSameLength) {
  ASSERT_TRUE(audioOpen) << Mix_GetError();
  for (const auto& sound : allSounds()) {
    SCOPED_TRACE("sound " + std::to_string(sound.id) + " " + sound.path);
    // Opened as streamed music whatever the kind of sound, because Mix_MusicDuration needs a
    // Mix_Music. It is freed before the next sound is loaded.
    Mix_Music* music = Mix_LoadMUS(assetPath(sound.path).c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
    const double mixerSeconds = Mix_MusicDuration(music);
    const double frameSeconds = vesu::testkit::readMp3Frames(assetPath(sound.path)).seconds;
    // The encoder's delay and its info frame make up the difference.
    EXPECT_NEAR(mixerSeconds, frameSeconds, 0.08);
    Mix_FreeMusic(music);
  }
}

TEST_F(SoundAssets, MusicIsStereoAndTheRestMono) {
  for (const auto& sound : allSounds()) {
    SCOPED_TRACE(sound.path);
    const auto frames = vesu::testkit::readMp3Frames(assetPath(sound.path));
    // The kind is compared by address, which works because an inline variable is one object in the
    // whole program.
    EXPECT_EQ(frames.channels, sound.kind == &kMusic ? 2 : 1);
  }
}

// Returns the bytes unchanged, or an empty string when the file cannot be opened.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SoundAssets, EachLanguageHasItsOwnReadingOfEachPage) {
  // The same file in both folders would mean one language stands in for the other.
  for (const auto& name : kNarrationNames) {
    SCOPED_TRACE(name);
    const std::string indonesian = fileBytes(assetPath("sounds/voice/bahasa/" + name + ".mp3"));
    const std::string english = fileBytes(assetPath("sounds/voice/english/" + name + ".mp3"));
    // Checked before the comparison, since one missing file would differ from the other and pass
    // as a separate reading.
    ASSERT_FALSE(indonesian.empty() || english.empty());
    EXPECT_NE(indonesian, english);
  }
}

TEST(Mp3Frames, RejectsAFileCutInTheMiddleOfAFrame) {
  const std::string missing = assetPath("sounds/ui/no_such_sound.mp3");
  EXPECT_FALSE(vesu::testkit::readMp3Frames(missing).valid);

  const auto good = vesu::testkit::readMp3Frames(assetPath("sounds/sfx/sfx_tap.mp3"));
  // The uncut file has to be accepted first; otherwise the refusal of the cut one would prove
  // nothing about the cut.
  ASSERT_TRUE(good.valid);
  const std::string bytes = fileBytes(assetPath("sounds/sfx/sfx_tap.mp3"));
  const std::string cut = ::testing::TempDir() + "cut.mp3";
  // The stream is a temporary that closes at the end of this statement, so the shortened file is
  // fully written before it is read back.
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 100);
  const auto truncated = vesu::testkit::readMp3Frames(cut);
  EXPECT_FALSE(truncated.valid);
  EXPECT_NE(truncated.problem.find("truncated"), std::string::npos) << truncated.problem;
}

}  // namespace
