/*
 * Times whole frames, from beginFrame to endFrame, on an off-screen renderer or in a window: one
 * benchmark draws a full-screen triangle grid in a single indexed call, the other a background and
 * sprites in a call each. Both get their renderer from makeRenderer, build vertices and textures
 * before the timed loop, and inside it only submit them. A null renderer skips the run before any
 * texture is created, so that path has nothing to release.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/gfx/BenchPictures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/WindowRenderer.h"

namespace {

using namespace vesu;

constexpr int kWidth = 1366, kHeight = 768;
constexpr int kColumns = 64, kRows = 56;

// Argument 0: the off-screen back-end; 1: a window (skipped with no display).
std::unique_ptr<Renderer> makeRenderer(benchmark::State& state) {
    if (state.range(0) == 0) return OffscreenRenderer::create(kWidth, kHeight);
    WindowOptions options;
    // With vsync on, a frame's time would include waiting for the display.
    options.vsync = false;
    options.resizable = false;
    auto window = WindowRenderer::create(options);
    return window;
}

struct Grid {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
};

// The full-screen grid; with `moved`, every vertex is displaced by a wave as
// a page being turned would displace it.
Grid makeGrid(bool moved) {
    Grid grid;
    // Both loops run to the count inclusive because cells share their border vertices: 65 x 57 =
    // 3705 vertices for 64 x 56 cells.
    for (int j = 0; j <= kRows; ++j) {
        for (int i = 0; i <= kColumns; ++i) {
            const float u = float(i) / kColumns, v = float(j) / kRows;
            float x = u * kWidth, y = v * kHeight;
            if (moved) {
                // Only the position moves; u and v stay, so the picture bends with the grid. The
                // vertex at u = v = 0 shifts by (0, 9).
                x += 14.0f * std::sin(v * 6.0f + u * 2.0f);
                y += 9.0f * std::cos(u * 5.0f);
            }
            grid.vertices.push_back(Vertex{x, y, u, v, 255, 255, 255, 255});
        }
    }
    for (int j = 0; j < kRows; ++j) {
        for (int i = 0; i < kColumns; ++i) {
            // A row holds kColumns + 1 vertices, so the vertex below a is a + 65. The first cell
            // has a, b, c, d = 0, 1, 65, 66 and gives triangles 0 1 66 and 0 66 65, which share
            // the diagonal a-d.
            const int a = j * (kColumns + 1) + i, b = a + 1, c = a + kColumns + 1, d = c + 1;
            grid.indices.insert(grid.indices.end(), {a, b, d, a, d, c});
        }
    }
    return grid;
}

// How the grid's cells are coloured (argument "paint"), as a curled page's passes colour theirs.
enum class GridPaint { Picture, LitPrint, LitPaper };

void gridFrame(benchmark::State& state) {
    auto renderer = makeRenderer(state);
    if (!renderer) {
        state.SkipWithError("no renderer (no display?)");
        return;
    }
    Texture* page = Texture::createWithImage(bench::paintedPicture(kWidth, kHeight, false));
    page->retain();
    Grid grid = makeGrid(state.range(1) != 0);
    const auto paint = GridPaint(state.range(2));
    for (size_t k = 0; k < grid.vertices.size(); ++k) {
        Vertex& v = grid.vertices[k];
        // Runs from 180 to 240, so it fits a byte. A cell's corners are k, k + 1, k + 65 and k +
        // 66, whose remainders by 7 always differ.
        const auto light = uint8_t(180 + k % 7 * 10);  // the roll's shading, different at every corner
        if (paint == GridPaint::LitPrint) v.r = v.g = v.b = light, v.a = 60;  // the print through the paper
        if (paint == GridPaint::LitPaper) v.r = v.g = v.b = light;
    }
    const Texture* texture = paint == GridPaint::LitPaper ? nullptr : page;
    for (auto _ : state) {
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        renderer->drawIndexedTriangles(texture, grid.vertices.data(), int(grid.vertices.size()), grid.indices.data(),
                                       int(grid.indices.size()), BlendMode::Normal);
        renderer->endFrame();
    }
    // Indexed by the paint argument, so the order must follow GridPaint and a new paint needs an
    // entry here.
    const char* painted[] = {"", ", lit print at alpha 60", ", lit paper"};
    state.SetLabel(renderer->getBackendName() + (state.range(1) ? ", every vertex moved" : ", flat") +
                   painted[state.range(2)]);
    page->release();
    AutoreleasePool::current().drain();
}
BENCHMARK(gridFrame)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1, 2}})
    ->ArgNames({"window", "moved", "paint"})
    ->Unit(benchmark::kMillisecond);

// Turns the corner offsets about the centre, in the order (-,-), (+,-), (+,+), (-,+) that u and v
// follow. Unturned, a 160 x 160 sprite centred at (80, 80) starts at (0, 0) and ends at (160,
// 160).
std::vector<Vertex> spriteCorners(float cx, float cy, float w, float h, float angle, uint8_t alpha) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float hx[4] = {-w / 2, w / 2, w / 2, -w / 2}, hy[4] = {-h / 2, -h / 2, h / 2, h / 2};
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    std::vector<Vertex> corners;
    for (int k = 0; k < 4; ++k)
        corners.push_back(Vertex{cx + hx[k] * c - hy[k] * s, cy + hx[k] * s + hy[k] * c, u[k], v[k], 255, 255, 255,
                                 alpha});
    return corners;
}

// A page: full-screen background, then 30 sprites (about 160 x 160 pixels,
// a third of them turned, some translucent), one draw call each.
void spritesFrame(benchmark::State& state) {
    auto renderer = makeRenderer(state);
    if (!renderer) {
        state.SkipWithError("no renderer (no display?)");
        return;
    }
    Texture* background = Texture::createWithImage(bench::paintedPicture(kWidth, kHeight, false));
    Texture* sprite = Texture::createWithImage(bench::paintedPicture(160, 160, true));
    background->retain();
    sprite->retain();
    std::vector<std::vector<Vertex>> sprites;
    for (int i = 0; i < 30; ++i) {
        const float angle = i % 3 == 0 ? 0.3f * float(i) : 0.0f;
        // The remainders scatter the centres over x 80 to 1279 and y 80 to 679, so unturned
        // sprites stay within the screen: i = 7 lands at (91, 159).
        sprites.push_back(spriteCorners(float(80 + (i * 173) % 1200), float(80 + (i * 97) % 600), 160, 160, angle,
                                        i % 4 == 0 ? 160 : 255));
    }
    const std::vector<Vertex> full = spriteCorners(kWidth / 2.0f, kHeight / 2.0f, kWidth, kHeight, 0, 255);
    for (auto _ : state) {
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        renderer->drawQuad(background, full.data(), BlendMode::Normal);
        for (const auto& corners : sprites) renderer->drawQuad(sprite, corners.data(), BlendMode::Normal);
        renderer->endFrame();
    }
    state.SetLabel(renderer->getBackendName());
    background->release();
    sprite->release();
    AutoreleasePool::current().drain();
}
BENCHMARK(spritesFrame)->Arg(0)->Arg(1)->ArgName("window")->Unit(benchmark::kMillisecond);

}  // namespace
