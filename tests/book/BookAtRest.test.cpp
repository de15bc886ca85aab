// A book at rest runs no frames: a window host skips the frames in which nothing
// changes (Director::secondsUntilNextFrame) and gives the time to the frame after.
// Drawn both ways, a scripted run must show the same picture at every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Classes/SceneManager.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Renderer.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"

using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::inFreshProcess;
using vesu::Director;

namespace {

constexpr float kInterval = 1.0f / 60.0f;
constexpr int kTicks = 600;  // 10 s: the page's intro, corner hints, a tap and its sparkle
const std::set<int> kTapTicks = {330, 331, 520};  // a tap over two frames, then one within a frame
constexpr int kWidth = 320, kHeight = 180;

uint64_t hashOf(const vesu::Image& image) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    const uint8_t* pixels = image.getPixels();
    for (size_t i = 0; i < size_t(image.getWidth()) * size_t(image.getHeight()) * 4; ++i)
        hash = (hash ^ pixels[i]) * 1099511628211ull;
    return hash;
}

// Runs the dedication page (complete at once, so only its corner hint moves
// after the intro) for kTicks frame intervals. Every frame the host runs draws;
// the picture shown at each tick is the last one drawn. With `rest` the host
// skips the ticks the director says need no frame, as the window host does:
// the frame that ends a rest first gets the skipped time in an undrawn frame.
// Writes one line per tick, "HASH DRAWN", to `out`.
void runPage(const std::string& data, bool rest, const std::string& out) {
    BookHarness book(data, kWidth, kHeight, /*draw=*/true);
    book.launch();
    SceneManager::getInstance()->switchPage(SceneList::Page0, TransitionList::None, false);
    Director* director = Director::getInstance();
    std::ofstream lines(out);
    uint64_t shown = 0;
    int wakeTick = 0;  // the tick of the next frame to run
    int lastFrame = -1;
    for (int tick = 0; tick < kTicks; ++tick) {
        const bool touched = kTapTicks.count(tick) != 0;
        const bool runs = !rest || touched || tick >= wakeTick;
        if (runs) {
            if (lastFrame >= 0 && tick - lastFrame > 1)
                director->mainLoop(float(tick - lastFrame - 1) * kInterval, false);
            if (tick == 330 || tick == 520) book.touchBegin(0, 27, 90);
            if (tick == 331 || tick == 520) book.touchEnd(0, 27, 90);
            director->setFrameCapture(
                [&shown](vesu::Renderer& renderer) { shown = hashOf(renderer.readPixels()); });
            director->mainLoop(kInterval, true);
            lastFrame = tick;
            const float seconds = director->secondsUntilNextFrame();
            // Rests of less than two frames are not taken (nor by the window host).
            const bool longRest = seconds >= 2 * kInterval;
            wakeTick = !longRest             ? tick + 1
                       : std::isinf(seconds) ? kTicks
                                             : tick + int(std::ceil(seconds / kInterval - 1e-4));
        }
        lines << shown << ' ' << (runs ? 1 : 0) << '\n';
    }
}

struct Tick {
    uint64_t hash;
    bool drawn;
};

std::vector<Tick> readTicks(const std::string& path) {
    std::vector<Tick> ticks;
    std::ifstream in(path);
    Tick tick{};
    while (in >> tick.hash >> tick.drawn) ticks.push_back(tick);
    return ticks;
}

}  // namespace

TEST(BookAtRest, ARunThatSkipsTheFramesAtRestShowsWhatEveryFrameShows) {
    DataFolder everyData, restData, out;
    const std::string every = out.path() + "/every.txt", rested = out.path() + "/rested.txt";
    ASSERT_TRUE(inFreshProcess([&] { runPage(everyData.path(), false, every); }));
    ASSERT_TRUE(inFreshProcess([&] { runPage(restData.path(), true, rested); }));
    const std::vector<Tick> a = readTicks(every), b = readTicks(rested);
    ASSERT_EQ(a.size(), size_t(kTicks));
    ASSERT_EQ(b.size(), size_t(kTicks));
    int skipped = 0, differing = 0;
    for (int tick = 0; tick < kTicks; ++tick) {
        if (!b[size_t(tick)].drawn) ++skipped;
        if (a[size_t(tick)].hash != b[size_t(tick)].hash && ++differing <= 5)
            ADD_FAILURE() << "tick " << tick << (b[size_t(tick)].drawn ? " (drawn)" : " (skipped)")
                          << " shows another picture than with every frame drawn";
    }
    EXPECT_EQ(differing, 0);
    // Between the corner hint's lifts (4 s of waiting each) the page rests.
    EXPECT_GT(skipped, kTicks / 3) << "the page hardly rested";
}
