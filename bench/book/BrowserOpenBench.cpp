// Opening the page browser over a page: the frame in which the page is drawn
// small, blurred and laid over itself (Page::addGaussianBlur, as the browser
// button does), and the frames of the blur's 0.5 s fade-in after it, on a
// 1366 x 768 screen drawn off-screen. The cover stands in for the page. The
// reported time is the longest frame of each opening; "blur_frame_ms" is the
// first frame, "longest_fade_frame_ms" the longest of the fade after it, and
// "longest_plain_frame_ms" the longest of as many frames of the page alone;
// "cpu_ms" the engine thread's CPU time of the opening's costliest frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "Classes/MainMenuScene.h"
#include "Classes/Page.h"
#include "engine/base/Log.h"
#include "engine/base/ThreadCpuClock.h"
#include "engine/scene/Sprite.h"
#include "tests/book/BookHarness.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr int kFadeFrames = 30;  // 0.5 s at 60 frames a second

// The longest of `frames` frames in wall time; `longestCpu` (when given) gets
// the most engine-thread CPU time one of them used.
double longestOf(book::testkit::BookHarness& book, int frames, double* longestCpu = nullptr) {
    double longest = 0;
    for (int frame = 0; frame < frames; ++frame) {
        const Clock::time_point before = Clock::now();
        const double beforeCpu = vesu::ThreadCpuClock::milliseconds();
        book.step();
        longest = std::max(longest, millisecondsSince(before));
        if (longestCpu) *longestCpu = std::max(*longestCpu, vesu::ThreadCpuClock::milliseconds() - beforeCpu);
    }
    return longest;
}

void BM_OpenBrowserOverAPage(benchmark::State& state) {
    static book::testkit::DataFolder data;
    static book::testkit::BookHarness book(data.path(), 1366, 768, /*draw=*/true);
    static MainMenuScene* page = [] {
        book.launch();
        book.advance(4.1f);  // the splash, then the fade to the cover
        MainMenuScene* cover = MainMenuScene::getInstance();
        while (cover && !cover->getIsIntroDone()) book.step();
        return cover;
    }();
    if (!page) {
        state.SkipWithError("the cover did not open");
        return;
    }
    vesu::Log::setSink([](vesu::Log::Level, const std::string&) {});
    double blurTotal = 0, fadeLongest = 0, plainLongest = 0, cpuTotal = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const double startCpu = vesu::ThreadCpuClock::milliseconds();
        Page::getInstance()->addGaussianBlur(page);
        book.step();
        const double blurFrame = millisecondsSince(start);
        double longestCpu = vesu::ThreadCpuClock::milliseconds() - startCpu;
        const double fade = longestOf(book, kFadeFrames, &longestCpu);
        state.SetIterationTime(std::max(blurFrame, fade) / 1000.0);
        cpuTotal += longestCpu;
        blurTotal += blurFrame;
        fadeLongest = std::max(fadeLongest, fade);
        state.PauseTiming();
        Page::getInstance()->getFilterSprite()->removeFromParent();
        plainLongest = std::max(plainLongest, longestOf(book, kFadeFrames));
        state.ResumeTiming();
    }
    vesu::Log::setSink(nullptr);
    state.counters["blur_frame_ms"] = blurTotal / double(state.iterations());
    state.counters["longest_fade_frame_ms"] = fadeLongest;
    state.counters["longest_plain_frame_ms"] = plainLongest;
    state.counters["cpu_ms"] = cpuTotal / double(state.iterations());
}
BENCHMARK(BM_OpenBrowserOverAPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
