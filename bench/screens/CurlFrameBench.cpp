// A frame of a page with its corner curled, on the software back-end, at the
// sizes of today's screens: the cover and Page1, each at 1280 x 720,
// 1366 x 768 (the design size), 1920 x 1080, 2048 x 1536 and 2732 x 2048.
//
// The book lays itself out for its screen once, at launch, so each size runs
// in a child process of its own that boots the book headless at that size,
// opens the page and holds its corner curled; the benchmark asks it for one
// frame at a time. Each iteration draws one frame at the size measured and
// one at 1366 x 768 in a second child, so that both see the same load on a
// busy machine: the time is the frame's CPU time on the engine thread (wall
// time in the counter wall_ms), and of_1366x768 is the median frame at this
// size over the median at 1366 x 768 in the same run.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "Classes/SceneManager.h"
#include "engine/director/Director.h"
#include "tests/book/BookHarness.h"
#include "tests/book/PageDriver.h"

using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::PageDriver;

namespace {

enum Scene { kCover = 0, kPage1 = 1 };

double nowMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

struct FrameTimes {
    double cpu = -1, wall = -1;  // negative: the child could not draw
};

bool readAll(int fd, void* data, size_t size) {
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = read(fd, at, size);
        if (got <= 0) return false;
        at += got;
        size -= size_t(got);
    }
    return true;
}

// In the child: the book booted at width x height, the page open with its
// corner held curled; then one frame drawn for every byte read, its times
// written back. Never returns.
[[noreturn]] void serveFrames(int width, int height, Scene scene, int commands, int replies) {
    FrameTimes failed;
    DataFolder data;
    std::ofstream(data.file("settings.json")) << R"({"FirstTime": false})";
    BookHarness harness(data.path(), width, height, true);
    PageDriver pages(harness);
    pages.open(scene == kCover ? SceneList::MainMenu : SceneList::Page1);
    if (scene == kPage1) pages.finishIntro();
    harness.step(120);  // the cover's intro has ended too: it can be turned
    const vesu::Point held(vesu::Director::getInstance()->getVisibleSize().width * 0.6f, 200);
    const bool curled = PageDriver::holdCurl(held);
    if (curled) harness.step(2);
    char command = 0;
    while (readAll(commands, &command, 1)) {
        FrameTimes times = failed;
        if (curled && PageDriver::holdCurl(held)) {
            const double cpu0 = nowMs(CLOCK_THREAD_CPUTIME_ID), wall0 = nowMs(CLOCK_MONOTONIC);
            harness.step(1);
            times.cpu = nowMs(CLOCK_THREAD_CPUTIME_ID) - cpu0;
            times.wall = nowMs(CLOCK_MONOTONIC) - wall0;
        }
        if (write(replies, &times, sizeof times) != ssize_t(sizeof times)) break;
    }
    _exit(0);
}

// One child drawing frames of one scene at one size.
class FrameWorker {
public:
    FrameWorker(int width, int height, Scene scene) {
        int commands[2], replies[2];
        if (pipe(commands) != 0 || pipe(replies) != 0) return;
        fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            // Only its own ends: another child's pipe held open here would never see its end.
            for (int fd = 3; fd < 1024; ++fd)
                if (fd != commands[0] && fd != replies[1]) close(fd);
            serveFrames(width, height, scene, commands[0], replies[1]);
        }
        close(commands[0]);
        close(replies[1]);
        commands_ = commands[1];
        replies_ = replies[0];
    }
    ~FrameWorker() {
        if (commands_ >= 0) close(commands_);  // the child reads the end and leaves
        if (replies_ >= 0) close(replies_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    FrameWorker(const FrameWorker&) = delete;
    FrameWorker& operator=(const FrameWorker&) = delete;

    FrameTimes frame() {
        FrameTimes times;
        const char command = 'f';
        if (pid_ <= 0 || write(commands_, &command, 1) != 1 || !readAll(replies_, &times, sizeof times))
            return FrameTimes();
        return times;
    }

private:
    pid_t pid_ = -1;
    int commands_ = -1, replies_ = -1;
};

// Children are booted once and kept for the program's run: the 1366 x 768
// ones serve every size of their scene.
FrameWorker& worker(int width, int height, Scene scene) {
    static std::map<std::tuple<int, int, int>, std::unique_ptr<FrameWorker>> workers;
    auto& slot = workers[{width, height, int(scene)}];
    if (!slot) slot = std::make_unique<FrameWorker>(width, height, scene);
    return *slot;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Arguments: the scene (0 the cover, 1 Page1), the width and the height.
void BM_CurlFrame(benchmark::State& state) {
    const auto scene = Scene(state.range(0));
    const int width = int(state.range(1)), height = int(state.range(2));
    FrameWorker& measured = worker(width, height, scene);
    FrameWorker& reference = worker(1366, 768, scene);
    std::vector<double> cpu, wall, referenceCpu;
    for (auto _ : state) {
        const FrameTimes times = measured.frame();
        const FrameTimes designTimes = reference.frame();
        if (times.cpu < 0 || designTimes.cpu < 0) {
            state.SkipWithError("the page did not curl, or its child failed");
            return;
        }
        state.SetIterationTime(times.cpu / 1e3);
        cpu.push_back(times.cpu);
        wall.push_back(times.wall);
        referenceCpu.push_back(designTimes.cpu);
    }
    state.counters["wall_ms"] = median(wall);
    state.counters["of_1366x768"] = median(cpu) / median(referenceCpu);
}

void screenSizes(benchmark::internal::Benchmark* b) {
    const int sizes[][2] = {{1280, 720}, {1366, 768}, {1920, 1080}, {2048, 1536}, {2732, 2048}};
    for (int scene : {kCover, kPage1})
        for (const auto& size : sizes) b->Args({scene, size[0], size[1]});
}
BENCHMARK(BM_CurlFrame)
    ->Apply(screenSizes)
    ->ArgNames({"scene", "width", "height"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(60)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
