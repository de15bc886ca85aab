// The book's start-up and navigation costs, measured on the real book with its
// real assets: process start to the first frame, a switch to a scene of 100
// nodes with its pictures cached, the settings flush every switch does, and a
// frame of the cover with its corner curled.
#include <benchmark/benchmark.h>
#include <json/json.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Classes/BookApplication.h"
#include "Classes/MainMenuScene.h"
#include "Classes/SceneManager.h"
#include "engine/director/Director.h"
#include "engine/director/Surface.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/gfx/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string freshFolder(const char* what) {
    fs::path folder = fs::temp_directory_path() / ("vesu-bench-" + std::string(what) + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

int countNodes(const Json::Value& node) {
    int count = 1;
    for (const Json::Value& child : node["children"]) count += countNodes(child);
    return count;
}

// The cover's scene file padded with sprites of its own pictures up to 100
// nodes (sub-files not counted), in a folder searched before the real assets.
std::string writeHundredNodeCover() {
    std::ifstream in(std::string(VESU_ASSETS_DIR) + "/MainMenu.scene.json");
    Json::Value document;
    Json::CharReaderBuilder reader;
    std::string errors;
    Json::parseFromStream(reader, in, &document, &errors);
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
    std::string folder = freshFolder("scenes");
    std::ofstream(folder + "/MainMenu.scene.json") << document;
    return folder;
}

// The book booted in this process, headless, with an off-screen renderer.
struct HeadlessBook {
    std::unique_ptr<vesu::OffscreenRenderer> renderer;
    explicit HeadlessBook(const std::string& extraRoot = "") {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        vesu::FileUtils& files = vesu::FileUtils::getInstance();
        if (extraRoot.empty()) {
            files.setSearchRoots({VESU_ASSETS_DIR});
        } else {
            files.setSearchRoots({extraRoot, VESU_ASSETS_DIR});
        }
        files.setWritablePath(freshFolder("data"));
        std::ofstream(files.getWritablePath() + "/settings.json") << R"({"FirstTime": false})";
        vesu::TextureCache::getInstance().setPathResolver(
            [](const std::string& name) { return vesu::FileUtils::getInstance().fullPathForFilename(name); });
        vesu::Surface::shared().setFrameSize(1366, 768);
        renderer = vesu::OffscreenRenderer::create(1366, 768);
        vesu::Director::getInstance()->setRenderer(renderer.get());
        (new BookApplication())->run();
        step(1);
    }
    static void step(int frames, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i) vesu::Director::getInstance()->mainLoop(dt);
    }
};

HeadlessBook& book() {
    static HeadlessBook instance(writeHundredNodeCover());
    return instance;
}

void BM_ProcessStartToFirstSplashFrame(benchmark::State& state) {
    std::string data = freshFolder("start");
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
    HeadlessBook::step(1, 0);
    for (auto _ : state) {
        manager->switchPage(SceneList::MainMenu, TransitionList::None, false);
        HeadlessBook::step(1, 0);  // the new scene enters, the old one goes
    }
}
BENCHMARK(BM_SwitchPageToAHundredNodeCover)->Unit(benchmark::kMillisecond);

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

void BM_CoverFrameWithTheCornerCurled(benchmark::State& state) {
    book();
    SceneManager::getInstance()->switchPage(SceneList::MainMenu, TransitionList::None, false);
    HeadlessBook::step(120);  // the intro has ended: the cover can be turned
    MainMenuScene* cover = MainMenuScene::getInstance();
    cover->curlPage(vesu::Point(1340, 30), false);
    cover->curlPage(vesu::Point(820, 200), false);
    for (auto _ : state) HeadlessBook::step(1);
}
BENCHMARK(BM_CoverFrameWithTheCornerCurled)->Unit(benchmark::kMillisecond);

}  // namespace
