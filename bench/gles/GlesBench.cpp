// The cover's frame with its corner curled, drawn by the GL ES back-end and by
// SDL's OpenGL renderer on the same frame in one run, each in a hidden window of
// its own (Xvfb and llvmpipe here; scripts/bench starts Xvfb when there is no
// display). The median GL ES frame is the benchmark's time; counters: the
// median OpenGL frame (sdl_opengl_ms) and the ratio, the GL ES frame's draw
// calls (the renderer's, and the GL draws they took) and texture uploads, and
// the draw calls one per visible drawing node plus the grid's three passes allow.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Classes/MainMenuScene.h"
#include "Classes/SceneManager.h"
#include "engine/director/Director.h"
#include "engine/director/Surface.h"
#include "engine/gfx/GlesWindowRenderer.h"
#include "engine/gfx/WindowRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/book/BookHarness.h"
#include "tests/support/TempFolder.h"

using book::testkit::BookHarness;

namespace {

// The grid draws its front, the shadow on the page beneath and the paper back.
constexpr int kGridPasses = 3;
constexpr int kBlocks = 6, kWarmFrames = 3, kBlockFrames = 10;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

BookHarness& book() {
    static vesu::testkit::TempFolder folder;
    static BookHarness* instance = [] {
        std::ofstream(folder.path() + "/settings.json") << R"({"FirstTime": false})";
        auto* harness = new BookHarness(folder.path(), 1366, 768, true);
        harness->launch();
        harness->step();
        return harness;
    }();
    return *instance;
}

// Nodes that draw something and are shown.
int visibleDrawingNodes(const vesu::Node* node) {
    if (!node->isVisible()) return 0;
    int count = (dynamic_cast<const vesu::Sprite*>(node) || dynamic_cast<const vesu::Label*>(node) ||
                 dynamic_cast<const vesu::LayerColor*>(node) || dynamic_cast<const vesu::ParticleSystem*>(node))
                    ? 1
                    : 0;
    for (const vesu::Node* child : node->getChildren()) count += visibleDrawingNodes(child);
    return count;
}

// One frame, waited for: llvmpipe draws on threads of its own.
double timedFrame() {
    static auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    const auto start = std::chrono::steady_clock::now();
    book().step(1);
    if (finish) finish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool curlTheCover() {
    SceneManager::getInstance()->setManualFlipPage(true);  // pages turned by curl
    SceneManager::getInstance()->switchPage(SceneList::MainMenu, TransitionList::None, false);
    book().step(120);  // the intro has ended: the cover can be turned
    MainMenuScene* cover = MainMenuScene::getInstance();
    return cover->curlPage(vesu::Point(1340, 30), false) && cover->curlPage(vesu::Point(820, 200), false);
}

void BM_CoverCurlFrameGlesAgainstSdlOpenGL(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    book();
    unsetenv("SDL_VIDEODRIVER");  // the harness chose the dummy driver for its headless run
    vesu::Director* director = vesu::Director::getInstance();
    vesu::Renderer* offscreen = director->getRenderer();
    vesu::WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    options.resizable = false;
    options.hidden = true;
    // SDL's OpenGL window first: the GL ES one then gets its context from the same GL library.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    auto opengl = vesu::WindowRenderer::create(options);
    auto gles = vesu::GlesWindowRenderer::create(options);
    if (!gles || !opengl || opengl->getBackendName() != "opengl") {
        state.SkipWithError("no GL ES window or no SDL OpenGL renderer (no display?)");
        return;
    }
    vesu::Surface::shared().setFrameSize(float(width), float(height));

    gles->makeCurrent();
    director->setRenderer(gles.get());
    if (!curlTheCover()) {
        state.SkipWithError("the cover's corner did not curl");
        director->setRenderer(offscreen);
        return;
    }
    for (int i = 0; i < 3; ++i) timedFrame();  // pictures uploaded
    const vesu::Renderer::FrameStats stats = gles->getFrameStats();
    const int budget = visibleDrawingNodes(director->getRunningScene()) + kGridPasses;

    // Blocks of frames on each back-end in turn, so that both see the same load
    // on a shared machine; the first frames of a block upload its pictures.
    std::vector<double> glesFrames, openglFrames;
    for (auto _ : state) {
        for (int block = 0; block < kBlocks; ++block) {
            for (auto [renderer, frames] : {std::pair{static_cast<vesu::Renderer*>(gles.get()), &glesFrames},
                                            std::pair{static_cast<vesu::Renderer*>(opengl.get()), &openglFrames}}) {
                if (renderer == gles.get()) gles->makeCurrent();
                director->setRenderer(renderer);
                for (int i = 0; i < kWarmFrames; ++i) timedFrame();
                for (int i = 0; i < kBlockFrames; ++i) frames->push_back(timedFrame());
            }
        }
        state.SetIterationTime(median(glesFrames));
    }
    if (const char* folder = std::getenv("VESU_BENCH_SHOTS")) {
        for (vesu::Renderer* renderer : {static_cast<vesu::Renderer*>(gles.get()), static_cast<vesu::Renderer*>(opengl.get())}) {
            if (renderer == gles.get()) gles->makeCurrent();
            director->setRenderer(renderer);
            vesu::Image shot;
            director->setFrameCapture([&shot](vesu::Renderer& r) { shot = r.readPixels(); });
            book().step(1);
            shot.saveToFile(std::string(folder) + "/cover_curl_" + std::to_string(width) + "_" +
                            renderer->getBackendName() + ".png");
        }
    }
    state.counters["sdl_opengl_ms"] = 1000.0 * median(openglFrames);
    state.counters["gles_to_opengl"] = median(glesFrames) / median(openglFrames);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["draw_call_budget"] = budget;
    state.counters["draw_calls_over_budget"] = std::max(0, stats.drawCalls - budget);
    state.counters["gl_draws"] = stats.deviceDrawCalls;
    state.counters["gl_draws_over_budget"] = std::max(0, stats.deviceDrawCalls - budget);
    state.counters["texture_uploads"] = stats.textureUploads;
    director->setRenderer(offscreen);
    gles->makeCurrent();  // its GL objects go with its own context
    gles.reset();
    opengl.reset();
    vesu::Surface::shared().setFrameSize(1366, 768);
}
BENCHMARK(BM_CoverCurlFrameGlesAgainstSdlOpenGL)
    ->Args({1366, 768})
    ->Args({2560, 1600})
    ->ArgNames({"width", "height"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
