// What read-along adds to a frame: the page's step that moves the light to
// the next word (every frame, the worst case) and the label drawn in its
// colour pieces, against the same label drawn plain. The text is Page1's
// English text at the page's font, size and width.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Classes/ReadAlong.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"

namespace {

using namespace vesu;

constexpr const char* kNarration = "sounds/voice/english/pg_01.mp3";

// The setting the benchmarks share: an off-screen renderer and one laid-out label. Each benchmark
// builds its own, so colours lit in one run do not carry over to the next.
struct PageText {
    std::unique_ptr<OffscreenRenderer> renderer = OffscreenRenderer::create(900, 240);
    Label* label = nullptr;
    DrawState state;

    PageText() {
        // The search root must be set before the text and the font are looked up below.
        FileUtils::getInstance().setSearchRoots({VESU_ASSETS_DIR});
        std::string text;
        FileUtils::readFile(FileUtils::getInstance().diskPathForAsset("story/en/pg_01.txt"), text);
        label = Label::create(text, FileUtils::getInstance().diskPathForAsset("fonts/Andika-Regular.ttf"), 30,
                              Size(820, 0), TextAlign::Center);
        // Holds the label for the fixture's whole life; the destructor's release pairs with it.
        label->retain();
        // The 820 wide label on the 900 wide target leaves 80, so a shift of 40 centres it.
        state.toTarget = AffineTransform::translation(40, 20);
    }
    ~PageText() { label->release(); }

    void drawFrame() {
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        label->draw(*renderer, state);
        renderer->endFrame();
    }
};

// The baseline: no ReadAlong touches the label, so the time is that of drawing plain text.
void pageTextFramePlain(benchmark::State& state) {
    PageText page;
    // Checked before the loop, as drawFrame uses the renderer without a test and an empty label
    // would give a meaninglessly short time.
    if (!page.renderer || page.label->getString().empty()) return state.SkipWithError("no renderer or no text");
    for (auto _ : state) page.drawFrame();
}
BENCHMARK(pageTextFramePlain)->Unit(benchmark::kMicrosecond);

void pageTextFrameWithANewWordLitEachFrame(benchmark::State& state) {
    PageText page;
    if (!page.renderer || page.label->getString().empty()) return state.SkipWithError("no renderer or no text");
    ReadAlong readAlong;
    // The timings are read after start, and update is given the same narration path as start.
    readAlong.start(page.label, nullptr, kNarration);
    const auto& words = readAlong.getTimings().words();
    // Also keeps the remainder by words.size() below from dividing by zero.
    if (words.empty()) return state.SkipWithError("no timings");
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& word = words[next++ % words.size()];
        // The midpoint lies within the word's own span: a word from 1.0 to 1.4 is asked for at
        // 1.2. Each iteration takes the next word and wraps to the first after the last.
        readAlong.update((word.start + word.end) / 2, kNarration);
        page.drawFrame();
    }
    // Without colour spans the loop would have timed a plain label, so the result is rejected.
    if (page.label->getColorSpans().empty()) state.SkipWithError("nothing was lit");
}
BENCHMARK(pageTextFrameWithANewWordLitEachFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The word is lit once, before timing starts, so the loop measures drawing alone. Compared with
// the plain run it shows the cost of the colour pieces; compared with the moving light, the cost
// of changing words.
void pageTextFrameWithTheSameWordLit(benchmark::State& state) {
    PageText page;
    ReadAlong readAlong;
    readAlong.start(page.label, nullptr, kNarration);
    const auto& words = readAlong.getTimings().words();
    if (words.empty()) return state.SkipWithError("no timings");
    readAlong.update((words[3].start + words[3].end) / 2, kNarration);
    for (auto _ : state) page.drawFrame();
}
BENCHMARK(pageTextFrameWithTheSameWordLit)->Unit(benchmark::kMicrosecond);

}  // namespace
