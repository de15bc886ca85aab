// The touch sounds that a page locks while they play: each lasts no longer than
// its page's lock, so a touch can never start a sound again over its own tail.
// Measured by decoding the built MP3 (encoder padding included), so the check
// keeps holding when a sound is revoiced.

#include "MixerTest.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SoundLock {
  const char* page;
  double lockSeconds;
  std::vector<std::string> sounds;  // effect base names under sounds/sfx/
};

// Page3 locks each sister's line (one effect per language), Page6 the heroine's
// crying, Page14 the heroine's giggle and the crowd's taste (by language),
// Page15 the sister's laugh and the prince's, Page16 one lock shared by the
// sister's laugh and the heroine's surprise, Page17 the crowd's applause.
const std::vector<SoundLock> kLocks = {
    {"Page3", 2.05, {"sfx_tak_adil", "sfx_unfair", "sfx_kak_tunggu", "sfx_sis_wait"}},
    {"Page6", 6.08, {"sfx_ombrasi_tangis"}},
    {"Page14", 2.05, {"sfx_ombrasi_tawa", "sfx_hmm_lezat", "sfx_hmm_yummy"}},
    {"Page15", 1.48, {"sfx_ombrakan_tawa", "sfx_pangeran"}},
    {"Page16", 1.48, {"sfx_ombrakan_tawa", "sfx_ombrasi_kaget"}},
    {"Page17", 2.05, {"sfx_applause"}},
};

class SoundLocks : public vesu::testkit::MixerTest {
 protected:
  // Seconds of sound after decoding the whole file into the mixer's format;
  // a negative value when the file does not decode.
  static double decodedSeconds(const std::string& path) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels)) return -1.0;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return -1.0;
    const double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    const double seconds = chunk->alen / bytesPerSecond;
    Mix_FreeChunk(chunk);
    return seconds;
  }
};

TEST_F(SoundLocks, EveryLockedSoundEndsWithinItsLock) {
  ASSERT_TRUE(audioOpen) << Mix_GetError();
  for (const auto& lock : kLocks) {
    for (const auto& name : lock.sounds) {
      SCOPED_TRACE(std::string(lock.page) + " " + name);
      const double seconds = decodedSeconds(std::string(VESU_ASSETS_DIR) + "/sounds/sfx/" + name + ".mp3");
      ASSERT_GT(seconds, 0.05) << Mix_GetError();
      EXPECT_LE(seconds, lock.lockSeconds) << name << " lasts " << seconds << " s against a lock of "
                                           << lock.lockSeconds << " s";
    }
  }
}

}  // namespace
