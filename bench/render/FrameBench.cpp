/*
 * Times Director::mainLoop on a scene built in code, so a measurement covers the director's whole
 * step and not just draw calls. Each run starts from a new director and a reset surface, gives the
 * director its surface and renderer, and only then creates the nodes. The scene runs untimed until
 * the particle stream has built up; the timed loop follows. The director gets a plain pointer to a
 * renderer that pageFrame owns, so the director is destroyed before that renderer goes out of
 * scope.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/Surface.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/WindowRenderer.h"
#include "engine/particles/ParticleFlower.h"
#include "engine/render/Grid3D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

// A page-like frame at 1366 x 768: a full-screen picture, 30 sprites with soft
// edges and an endless particle stream, drawn by the director each iteration.
// Arguments: window (0 the off-screen software back-end, 1 a window, skipped
// when none opens), grid (1: the background is drawn through an active 64 x 56
// grid whose every vertex moves every frame), rotated (1: the sprites are
// turned, which the software back-end must rasterise instead of blit).
namespace {

using namespace vesu;

constexpr int kWidth = 1366, kHeight = 768;
constexpr float kDt = 1.0f / 60.0f;

// Opaque throughout. Red grows with x and blue with y, while the exclusive-or pattern keeps green
// between 120 and 183 and varies it from pixel to pixel.
Image gradient(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, Color4B(uint8_t(x * 255 / w), uint8_t(120 + (x ^ y) % 64), uint8_t(y * 255 / h), 255));
    return image;
}

Image softDot(int side) {
    Image image(side, side);
    const float r = side / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Distance from the centre as a fraction of the radius, measured at the pixel's
            // middle. For side 96, pixel (47, 47) gives about 0.015 and an alpha of 251.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            // In the corners d exceeds 1 (about 1.4 at pixel (0, 0) of side 96); the clamp keeps a
            // negative value out of the conversion to uint8_t.
            image.setPixel(x, y, Color4B(255, 230, 180, uint8_t(255 * std::max(0.0f, 1.0f - d))));
        }
    return image;
}

std::unique_ptr<Renderer> makeRenderer(int backend) {
    if (backend == 0) return OffscreenRenderer::create(kWidth, kHeight);
    WindowOptions options;
    options.vsync = false;
    options.resizable = false;
    return WindowRenderer::create(options);
}

// Moves every vertex: a travelling wave in x, y and z.
void wave(Grid3D& grid, float phase) {
    // Both loops include the last index, as a grid has one more vertex than cells in each
    // direction.
    for (int j = 0; j <= grid.getRows(); ++j) {
        for (int i = 0; i <= grid.getColumns(); ++i) {
            const Point p{float(i), float(j)};
            // Starting from the original vertex each time keeps the shifts from adding up over the
            // frames.
            Vec3 v = grid.originalVertex(p);
            v.x += 10.0f * std::sin(v.y / 60.0f + phase);
            v.y += 8.0f * std::cos(v.x / 80.0f + phase);
            // Depth swings between 0 and 24, so it does not go below zero.
            v.z = 12.0f + 12.0f * std::sin(v.x / 100.0f + phase);
            grid.setVertex(p, v);
        }
    }
}

void pageFrame(benchmark::State& state) {
    auto renderer = makeRenderer(int(state.range(0)));
    if (!renderer || !renderer->isValid()) {
        state.SkipWithError("no renderer for this back-end (no display?)");
        return;
    }
    // The library may call this function several times, for repetitions and to settle the
    // iteration count, so nothing may carry over from the last call.
    Director::destroyInstance();
    Surface& surface = Surface::shared();
    surface.reset();
    surface.setFrameSize(kWidth, kHeight);
    // The design size equals the frame size, so one scene unit is one pixel.
    surface.setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::NoBorder);
    Director* director = Director::getInstance();
    director->setSurface(&surface);
    director->setRenderer(renderer.get());

    Scene* scene = Scene::create();
    Sprite* background = Sprite::createWithTexture(Texture::createWithImage(gradient(kWidth, kHeight)));
    background->setAnchorPoint(Point(0, 0));
    scene->addChild(background);
    Texture* dot = Texture::createWithImage(softDot(96));
    for (int k = 0; k < 30; ++k) {
        Sprite* sprite = Sprite::createWithTexture(dot);
        // Ten columns by three rows, from (80, 150) for sprite 0 to (1250, 590) for sprite 29.
        sprite->setPosition(80.0f + float(k % 10) * 130.0f, 150.0f + float(k / 10) * 220.0f);
        if (state.range(2)) sprite->setRotation(float(k * 12));
        scene->addChild(sprite);
    }
    ParticleFlower* flower = ParticleFlower::create();
    flower->setTexture(Texture::createWithImage(softDot(32)));
    // A fixed seed, so that runs can be compared on the same particle stream.
    flower->setRandomSeed(1);
    flower->setPosition(683, 384);
    scene->addChild(flower);
    Grid3D* grid = nullptr;
    if (state.range(1)) {
        grid = Grid3D::create(64, 56);
        background->setGrid(grid);
        grid->setActive(true);
    }
    director->runWithScene(scene);
    // 240 steps of 1/60 s make four simulated seconds.
    for (int i = 0; i < 240; ++i) director->mainLoop(kDt);  // the stream fills up

    float phase = 0;
    for (auto _ : state) {
        // The vertex updates sit inside the timed loop, so runs with a grid include their cost.
        if (grid) wave(*grid, phase += 0.05f);
        director->mainLoop(kDt);
    }
    state.counters["particles"] = flower->getParticleCount();
    state.SetLabel(renderer->getBackendName());
    Director::destroyInstance();
    AutoreleasePool::current().drain();
    surface.reset();
}

}  // namespace

// The product gives eight combinations; each is repeated five times and only the aggregates are
// reported.
BENCHMARK(pageFrame)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->ArgNames({"window", "grid", "rotated"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
