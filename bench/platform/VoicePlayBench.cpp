// The frame cost of starting a narration: AudioEngine::playVoice of the
// book's longest narration, decoded in the call, or decoded ahead by
// preloadVoice (as a story page does while its intro plays). The audio runs
// on SDL's dummy driver.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"

namespace {

constexpr const char* kNarration = "sounds/voice/english/pg_04.mp3";

void BM_PlayVoice(benchmark::State& state) {
    const bool preloaded = state.range(0) != 0;
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    vesu::FileUtils::getInstance().setSearchRoots({VESU_ASSETS_DIR});
    vesu::AudioEngine audio;
    if (!audio.init()) {
        state.SkipWithError("no audio device, not even the dummy driver");
        return;
    }
    for (auto _ : state) {
        audio.stopVoice();
        if (preloaded) {
            audio.preloadVoice(kNarration);
            while (!audio.isVoicePreloaded(kNarration)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        auto start = std::chrono::steady_clock::now();
        audio.playVoice(kNarration);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!audio.isVoicePlaying()) state.SkipWithError("the narration did not start");
    }
    audio.shutdown();
}
BENCHMARK(BM_PlayVoice)->ArgName("preloaded")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

}  // namespace
