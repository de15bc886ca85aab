// From a touch to the first sample of the sound it starts leaving the mixer.
//
// The audio engine is opened with a real device's buffers (the argument: 512
// frames as the book asks, 1024 for a device that refuses them; here on SDL's
// dummy driver, which mixes a buffer each time a device would ask for one).
// Touches come at random moments; as in the desktop host, they are taken at
// the next frame's input poll (60 frames a second on the real clock), and the
// touched layer starts an effect (sfx_tarvok, decoded ahead as a page does). The mixer's post-mix hook notes when the effect's first sample
// above -50 dBFS is mixed: that buffer leaves the mixer then.
//
// Counters (ms): "measured_median_ms" and "measured_longest_ms", touch to that
// sample leaving the mixer; "handling_longest_ms", the poll to the effect's
// start; "lead_longest_ms", how far into its buffer the first loud sample lay;
// "worst_case_ms", a touch just after a poll (one frame), the longest handling,
// a start just after a mix began (one buffer), the buffer then queued behind
// the one the device is playing (one more buffer), and the longest lead;
// "buffer_frames", the mixer's buffer.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Create.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/AppDriver.h"

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kTouches = 24;
constexpr int kFramesBetweenTouches = 12;
constexpr double kFrameMs = 1000.0 / 60.0;
const char* const kEffect = "sounds/sfx/sfx_tarvok.mp3";

// What the audio thread's post-mix hook saw of the effect since it was armed.
struct FirstSample {
    std::atomic<bool> armed{false};
    std::atomic<bool> seen{false};
    Clock::time_point mixedAt;
    int frameInBuffer = 0;
};
FirstSample gFirst;

void notePostMix(void*, Uint8* stream, int length) {
    if (!gFirst.armed.load() || gFirst.seen.load()) return;
    const int threshold = int(32768 * std::pow(10.0, -50.0 / 20.0));
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    const int count = length / int(sizeof(Sint16));
    for (int i = 0; i < count; ++i) {
        if (std::abs(int(samples[i])) > threshold) {
            gFirst.mixedAt = Clock::now();
            gFirst.frameInBuffer = i / 2;  // stereo
            gFirst.seen.store(true);
            return;
        }
    }
}

// A layer that starts the effect when touched, as a page's member does.
class EffectOnTouch : public vesu::Layer {
public:
    static EffectOnTouch* create() { return vesu::createZeroed<EffectOnTouch>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    void onTouchesBegan(const vesu::TouchSet&) override {
        audio->playEffect(kEffect, false);
        startedAt = Clock::now();
    }
    vesu::AudioEngine* audio = nullptr;
    Clock::time_point startedAt;
};

Clock::duration toClock(double milliseconds) {
    return std::chrono::duration_cast<Clock::duration>(Milliseconds(milliseconds));
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_TouchToSound(benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    vesu::FileUtils::getInstance().setSearchRoots({VESU_ASSETS_DIR});
    vesu::AudioEngine audio;  // its own device for each buffer size
    const int bufferFrames = int(state.range(0));
    audio.setBufferFramesOverride(bufferFrames);
    if (!audio.init() || audio.getBufferFrames() != bufferFrames) {
        state.SkipWithError("the audio device did not open with the buffers asked for");
        return;
    }
    audio.preloadEffect(kEffect);
    Mix_SetPostMix(&notePostMix, nullptr);
    vesu::testkit::AppDriver driver;
    vesu::Scene* scene = vesu::Scene::create();
    EffectOnTouch* layer = EffectOnTouch::create();
    layer->audio = &audio;
    scene->addChild(layer);
    driver.run(scene);

    const double bufferMs = 1000.0 * audio.getBufferFrames() / vesu::AudioEngine::kSampleRate;
    std::mt19937 random(26);
    std::uniform_real_distribution<double> phase(0.0, kFrameMs);
    std::vector<double> measured;
    double handlingLongest = 0, leadLongest = 0;
    for (auto _ : state) {
        for (int touch = 0; touch < kTouches; ++touch) {
            // The touch happens during the frame before the poll that takes it.
            Clock::time_point poll = Clock::now() + toClock(kFrameMs);
            Clock::time_point touchedAt = poll - toClock(phase(random));
            std::this_thread::sleep_until(poll);
            gFirst.seen = false;
            gFirst.armed = true;
            Clock::time_point polled = Clock::now();
            driver.touchBegin(0, 683, 384);
            driver.touchEnd(0, 683, 384);
            driver.step(1);
            handlingLongest = std::max(handlingLongest, Milliseconds(layer->startedAt - polled).count());
            for (int frame = 0; frame < kFramesBetweenTouches; ++frame) {
                std::this_thread::sleep_for(Milliseconds(kFrameMs));
                driver.step(1);
            }
            gFirst.armed = false;
            audio.stopAllEffects();
            if (!gFirst.seen) {
                state.SkipWithError("the effect was not mixed within the frames after the touch");
                break;
            }
            const double leadMs = 1000.0 * gFirst.frameInBuffer / vesu::AudioEngine::kSampleRate;
            leadLongest = std::max(leadLongest, leadMs);
            measured.push_back(Milliseconds(gFirst.mixedAt - touchedAt).count() + leadMs);
        }
    }
    Mix_SetPostMix(nullptr, nullptr);
    audio.shutdown();
    state.counters["measured_median_ms"] = median(measured);
    state.counters["measured_longest_ms"] =
        measured.empty() ? 0 : *std::max_element(measured.begin(), measured.end());
    state.counters["handling_longest_ms"] = handlingLongest;
    state.counters["lead_longest_ms"] = leadLongest;
    state.counters["worst_case_ms"] = kFrameMs + handlingLongest + 2 * bufferMs + leadLongest;
    state.counters["buffer_frames"] = bufferFrames;
}
BENCHMARK(BM_TouchToSound)
    ->ArgName("buffer")
    ->Arg(512)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
