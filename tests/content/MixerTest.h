#pragma once
// A test suite that opens SDL_mixer once on the dummy audio driver, so that its
// tests can load and decode the built sounds as the book's audio engine does.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace vesu::testkit {

class MixerTest : public ::testing::Test {
 public:
  static constexpr int kChannels = 2;
  static constexpr int kRate = 44100;

 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audioOpen = SDL_Init(SDL_INIT_AUDIO) == 0 && (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) != 0 &&
                Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, 1024) == 0;
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
  // The whole file decoded as the book's audio engine decodes it, in the
  // mixer's format (16-bit, kChannels interleaved, 44.1 kHz); empty when it
  // does not decode.
  static std::vector<std::int16_t> decode(const std::string& path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return {};
    std::vector<std::int16_t> samples(chunk->alen / sizeof(std::int16_t));
    std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(std::int16_t));
    Mix_FreeChunk(chunk);
    return samples;
  }
  static inline bool audioOpen = false;
};

}  // namespace vesu::testkit
