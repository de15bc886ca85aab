// The book's start-up and navigation costs, measured on the real book with its
// real assets: process start to the first frame, a switch to a scene of 100
// nodes and to each story page with its pictures cached, the settings flush
// every switch does, a frame of the cover with its corner curled, the frames
// of a switch to the cover with its pictures not cached, or decoded ahead, and
// the frames of a page turned by its next button.
#include <benchmark/benchmark.h>
#include <json/json.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Classes/MainMenuScene.h"
#include "Classes/PageProfile.h"
#include "Classes/SceneTable.h"
#include "Classes/SceneManager.h"
#include "Classes/StoryPage.h"
#include "engine/base/ThreadCpuClock.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/gfx/WindowRenderer.h"
#include "engine/platform/FileUtils.h"
#include "engine/gfx/TextureCache.h"
#include "engine/platform/JsonText.h"
#include "engine/scenefile/ScenePictures.h"
#include "tests/book/BookHarness.h"
#include "tests/support/TempFolder.h"

using book::testkit::BookHarness;

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A fresh temporary folder that lasts as long as the benchmark program.
std::string freshFolder() {
    static std::deque<vesu::testkit::TempFolder> folders;
    return folders.emplace_back().path();
}

int countNodes(const Json::Value& node) {
    int count = 1;
    for (const Json::Value& child : node["children"]) count += countNodes(child);
    return count;
}

// The cover's scene file padded with sprites of its own pictures up to 100
// nodes (sub-files not counted), in a folder searched before the real assets.
std::string writeHundredNodeCover() {
    std::string text;
    Json::Value document;
    std::string errors;
    if (!vesu::FileUtils::readFile(std::string(VESU_ASSETS_DIR) + "/MainMenu.scene.json", text) ||
        !vesu::JsonText::parse(text, document, errors))
        return "";
    Json::Value& coverRoot = document["root"]["children"][2];  // nodeRoot
    const char* pictures[] = {"ccbResources/MainMenu/leaf.png", "ccbResources/MainMenu/bird_2.png",
                              "ccbResources/MainMenu/button_play_normal.png"};
    for (int i = 0; countNodes(document["root"]) < 100; ++i) {
        Json::Value sprite;
        sprite["kind"] = "sprite";
        sprite["picture"] = pictures[i % 3];
        sprite["position"].append(40 + (i * 37) % 1280);
        sprite["position"].append(40 + (i * 53) % 680);
        coverRoot["children"].append(sprite);
    }
    std::string folder = freshFolder();
    std::ofstream(folder + "/MainMenu.scene.json") << document;
    return folder;
}

// The book booted in this process, headless and drawing, the padded cover
// found before the real one, no tutorial in the way.
BookHarness& book() {
    static BookHarness* instance = [] {
        std::string data = freshFolder();
        std::ofstream(data + "/settings.json") << R"({"FirstTime": false})";
        auto* harness = new BookHarness(data, 1366, 768, true);
        vesu::FileUtils::getInstance().setSearchRoots({writeHundredNodeCover(), VESU_ASSETS_DIR});
        harness->launch();
        harness->step();
        return harness;
    }();
    return *instance;
}

void BM_ProcessStartToFirstSplashFrame(benchmark::State& state) {
    std::string data = freshFolder();
    for (auto _ : state) {
        const char* argv[] = {VESU_DESKTOP_PROGRAM, "--headless", "--frames", "1", "--data-dir", data.c_str(), nullptr};
        pid_t child = 0;
        posix_spawn(&child, VESU_DESKTOP_PROGRAM, nullptr, nullptr, const_cast<char**>(argv), environ);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the program failed");
    }
}
BENCHMARK(BM_ProcessStartToFirstSplashFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_SwitchPageToAHundredNodeCover(benchmark::State& state) {
    book();
    SceneManager* manager = SceneManager::getInstance();
    manager->switchPage(SceneList::MainMenu, TransitionList::None, false);  // pictures into the cache
    book().step(1, 0);
    for (auto _ : state) {
        manager->switchPage(SceneList::MainMenu, TransitionList::None, false);
        book().step(1, 0);  // the new scene enters, the old one goes
    }
}
BENCHMARK(BM_SwitchPageToAHundredNodeCover)->Unit(benchmark::kMillisecond);

// A switch to a story page built from its scene file, its pictures cached,
// with the settings flush of the switch (one settings change per round).
void switchToStoryPage(benchmark::State& state, SceneList scene) {
    book();
    SceneManager* manager = SceneManager::getInstance();
    manager->switchPage(scene, TransitionList::None, false);  // pictures into the cache
    book().step(1, 0);
    int round = 0;
    for (auto _ : state) {
        manager->setPageComplete(2, ++round % 2 == 0);
        manager->switchPage(scene, TransitionList::None, false);
        book().step(1, 0);
    }
}

const bool kStoryPagesRegistered = [] {
    for (const SceneEntry& entry : SceneTable::entries()) {
        const PageProfile& row = PageProfile::of(entry.scene);
        if (*row.className == '\0') continue;
        benchmark::RegisterBenchmark((std::string("BM_SwitchPageToStoryPage/") + row.className).c_str(),
                                     switchToStoryPage, entry.scene)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// Steps up to `frames` frames, each timed (the first from `start`, when the
// switch began), stopping after the frame where `done()` holds; the longest
// goes into `longest`. Returns the seconds of all of them.
// The frames' wall-clock and engine-thread CPU figures, over every iteration.
struct FrameFigures {
    double longest = 0;
    double longestCpu = 0;
    double totalCpu = 0;

    void report(benchmark::State& state) const {
        state.counters["longest_frame_ms"] = longest;
        state.counters["longest_frame_cpu_ms"] = longestCpu;
        state.counters["cpu_ms"] = totalCpu / double(state.iterations());
    }
};

// Steps the book frame by frame from `start` (wall) and `startCpu` (the engine
// thread's CPU), at most `frames` frames or until done(); returns the seconds
// of wall time they took.
template <typename Done>
double timeFrames(std::chrono::steady_clock::time_point start, double startCpu, int frames,
                  FrameFigures& figures, Done done) {
    double total = 0;
    for (int frame = 0; frame < frames; ++frame) {
        book().step(1);
        auto now = std::chrono::steady_clock::now();
        double nowCpu = vesu::ThreadCpuClock::milliseconds();
        double ms = std::chrono::duration<double, std::milli>(now - start).count();
        figures.longest = std::max(figures.longest, ms);
        figures.longestCpu = std::max(figures.longestCpu, nowCpu - startCpu);
        figures.totalCpu += nowCpu - startCpu;
        total += ms;
        start = now;
        startCpu = nowCpu;
        if (done()) break;
    }
    return total / 1000.0;
}

// A switch to the cover with none of its pictures in the cache: the frames
// until it has entered, timed one by one (the first includes the switch, as
// when a page button is pressed). With `askAhead` its pictures were asked for
// ahead and decoded on the cache's worker before the switch.
void switchToAColdCover(benchmark::State& state, bool askAhead) {
    book();
    vesu::TextureCache& cache = vesu::TextureCache::getInstance();
    SceneManager* manager = SceneManager::getInstance();
    FrameFigures figures;
    for (auto _ : state) {
        cache.removeAllTextures();  // the running cover keeps its own references
        if (askAhead) {
            vesu::ScenePictures::readAhead(cache, {"MainMenu"});
            cache.waitForDecodes();
        }
        auto start = std::chrono::steady_clock::now();
        double startCpu = vesu::ThreadCpuClock::milliseconds();
        manager->switchPage(SceneList::MainMenu, TransitionList::None, false);
        state.SetIterationTime(timeFrames(start, startCpu, 3, figures, [] { return false; }));
    }
    figures.report(state);
}

void BM_SwitchToACoverNotInTheCache(benchmark::State& state) { switchToAColdCover(state, false); }
BENCHMARK(BM_SwitchToACoverNotInTheCache)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_SwitchToACoverDecodedAhead(benchmark::State& state) { switchToAColdCover(state, true); }
BENCHMARK(BM_SwitchToACoverDecodedAhead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// A turn by the next button from `from`, as a reader makes it: the next page's
// pictures decoded ahead (not yet in the cache), the press, then every frame
// of the page-turn transition until the next page runs, timed one by one.
void turnByButton(benchmark::State& state, SceneList from) {
    book();
    vesu::TextureCache& cache = vesu::TextureCache::getInstance();
    SceneManager* manager = SceneManager::getInstance();
    manager->setManualFlipPage(false);
    FrameFigures figures;
    for (auto _ : state) {
        cache.removeAllTextures();
        manager->switchPage(from, TransitionList::None, false);
        book().step(30);
        cache.waitForDecodes();
        auto* page = dynamic_cast<StoryPage*>(book().runningScene()->getChildByTag(0));
        if (!page) {
            state.SkipWithError("the page is not running");
            return;
        }
        auto start = std::chrono::steady_clock::now();
        double startCpu = vesu::ThreadCpuClock::milliseconds();
        page->pressedNext();
        // Until the next page runs.
        state.SetIterationTime(
            timeFrames(start, startCpu, 200, figures, [] { return !book().runningScene()->isTransition(); }));
    }
    figures.report(state);
    manager->setManualFlipPage(true);  // the reader's default, which the benchmarks after this one expect
}

const bool kButtonTurnsRegistered = [] {
    for (SceneList from : {SceneList::Page1, SceneList::Page3}) {
        benchmark::RegisterBenchmark((std::string("BM_PageTurnByButton/") + SceneTable::nameOf(from)).c_str(),
                                     turnByButton, from)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(10);
    }
    return true;
}();

// The title card's hand-over to the cover, as at launch: none of the cover's
// pictures in the cache when the card is shown, then every frame of the card's
// three seconds and of the fade timed one by one until the cover runs. The
// longest is the frame that builds the cover. (This program's cover is the
// padded one; the read-through's SplashScreen line gives the book's own.)
void BM_SplashHandOverToTheCover(benchmark::State& state) {
    book();
    vesu::TextureCache& cache = vesu::TextureCache::getInstance();
    SceneManager* manager = SceneManager::getInstance();
    FrameFigures figures;
    auto coverRuns = [manager] {
        return manager->getCurrentScene() == SceneList::MainMenu && !book().runningScene()->isTransition();
    };
    for (auto _ : state) {
        cache.removeAllTextures();  // the running scene keeps its own references until it goes
        manager->switchPage(SceneList::SplashScreen, TransitionList::None, false);
        book().step(1);  // the card enters (its own pictures decoded in the switch, untimed)
        if (manager->getCurrentScene() != SceneList::SplashScreen) {
            state.SkipWithError("the title card is not running");
            return;
        }
        auto start = std::chrono::steady_clock::now();
        double startCpu = vesu::ThreadCpuClock::milliseconds();
        state.SetIterationTime(timeFrames(start, startCpu, 600, figures, coverRuns));
        if (!coverRuns()) {
            state.SkipWithError("the title card did not hand over to the cover");
            return;
        }
    }
    figures.report(state);
}
BENCHMARK(BM_SplashHandOverToTheCover)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_SettingsFlushOfASwitch(benchmark::State& state) {
    book();
    SceneManager* manager = SceneManager::getInstance();
    int page = 2;
    for (auto _ : state) {
        manager->setPageComplete(page, !manager->isPageComplete(page));  // a change, so the flush writes
        manager->saveAppData();
    }
}
BENCHMARK(BM_SettingsFlushOfASwitch)->Unit(benchmark::kMillisecond);

// Argument 0: the off-screen software back-end the harness draws with; 1: a
// window (a graphics card's renderer where there is one; skipped with no display).
void BM_CoverFrameWithTheCornerCurled(benchmark::State& state) {
    book();
    std::unique_ptr<vesu::WindowRenderer> window;
    vesu::Director* director = vesu::Director::getInstance();
    vesu::Renderer* offscreen = director->getRenderer();
    if (state.range(0) == 1) {
        unsetenv("SDL_VIDEODRIVER");  // the harness chose the dummy driver for its headless run
        vesu::WindowOptions options;
        options.vsync = false;
        options.resizable = false;
        window = vesu::WindowRenderer::create(options);
        if (!window) {
            state.SkipWithError("no window (no display?)");
            return;
        }
        director->setRenderer(window.get());
    }
    SceneManager::getInstance()->setManualFlipPage(true);  // pages turned by curl
    SceneManager::getInstance()->switchPage(SceneList::MainMenu, TransitionList::None, false);
    book().step(120);  // the intro has ended: the cover can be turned
    MainMenuScene* cover = MainMenuScene::getInstance();
    if (!cover->curlPage(vesu::Point(1340, 30), false) || !cover->curlPage(vesu::Point(820, 200), false)) {
        state.SkipWithError("the cover's corner did not curl");
        director->setRenderer(offscreen);
        return;
    }
    for (auto _ : state) book().step(1);
    state.SetLabel(director->getRenderer()->getBackendName());
    director->setRenderer(offscreen);
}
BENCHMARK(BM_CoverFrameWithTheCornerCurled)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("window")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
