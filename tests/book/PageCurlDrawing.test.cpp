// The curled page as the software back-end draws it, on the real book: a
// drag of five fingers over the dedication page's curl, and a curled page on
// a 4:3 tablet's screen against the same frame drawn at the design size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/Page0.h"
#include "Classes/SceneManager.h"
#include "engine/director/Director.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Renderer.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"
#include "tests/book/PageDriver.h"

using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::inFreshProcess;
using book::testkit::PageDriver;
using vesu::Point;

namespace {

// Five fingers go down on the dedication page's corner and all move in every
// frame, finger 4 last, so the curl follows finger 4 through points (window
// pixels) where cells of the rolled-over mesh are seen edge-on: triangles all
// but flat, whose texture steps reach 4e5 texels a pixel.
TEST(PageCurlDrawing, FiveFingersDraggedDuringTheCurlDrawEveryFrameAndTurnThePage) {
    EXPECT_TRUE(inFreshProcess([] {
        DataFolder data;
        BookHarness book(data.path(), 1366, 768, true);
        PageDriver pages(book);
        pages.open(SceneList::Page0);
        book.advance(0.5f);
        Page0* page = PageDriver::running<Page0>();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isPageComplete());

        const Point edgeOn[] = {{793, 564}, {1211, 305}, {309, 676}, {991, 613}, {1068, 571}};
        Point fingers[5] = {{1340, 740}, {1320, 730}, {1300, 745}, {1350, 700}, {1330, 720}};
        for (int id = 0; id < 5; ++id) book.touchBegin(id, fingers[id].x, fingers[id].y);
        book.step();
        book.touchMove(0, 1330, 735);  // into the corner: the curl starts
        book.step();
        int framesCurled = 0;
        for (const Point& target : edgeOn) {
            const Point from = fingers[4];
            for (int step = 1; step <= 8; ++step) {
                for (int id = 0; id < 4; ++id)
                    book.touchMove(id, fingers[id].x - 10.0f * float(id + 1), fingers[id].y - 5.0f * float(id));
                book.touchMove(4, from.x + (target.x - from.x) * float(step) / 8, from.y + (target.y - from.y) * float(step) / 8);
                book.step();
                if (page->curlArea != TurnablePage::kNoCurl) ++framesCurled;
            }
            for (int id = 0; id < 4; ++id)
                fingers[id] = Point(std::max(1.0f, fingers[id].x - 80.0f * float(id + 1)),
                                    std::max(1.0f, fingers[id].y - 40.0f * float(id)));
            fingers[4] = target;
        }
        EXPECT_EQ(framesCurled, 40);
        // Finger 0 lifts first, far to the left of the corner: the page turns.
        for (int id = 0; id < 5; ++id) book.touchEnd(id, fingers[id].x, fingers[id].y);
        for (int frame = 0; frame < 180 && SceneManager::getInstance()->getCurrentScene() != SceneList::Page1; ++frame)
            book.step();
        EXPECT_EQ(SceneManager::getInstance()->getCurrentScene(), SceneList::Page1);
    }));
}

// The frame of `scene` with its corner held curled to (0.6 W, 200) in
// design points, drawn at width x height in a fresh process and written to `path`.
bool drawCurledFrame(SceneList scene, int width, int height, const std::string& path) {
    return inFreshProcess([&] {
        DataFolder data;
        BookHarness book(data.path(), width, height, true);
        PageDriver pages(book);
        pages.open(scene);
        for (int frame = 0; frame < 120; ++frame) vesu::Director::getInstance()->mainLoop(1.0f / 60, false);
        const Point held(vesu::Director::getInstance()->getVisibleSize().width * 0.6f, 200);
        ASSERT_TRUE(PageDriver::holdCurl(held));
        book.step(2);
        ASSERT_TRUE(PageDriver::holdCurl(held));
        vesu::Director::getInstance()->setFrameCapture(
            [&](vesu::Renderer& renderer) { ASSERT_TRUE(renderer.readPixels().saveToFile(path)); });
        book.step();
    });
}

// The picture twice as large, sampled bilinearly at pixel centres as a graphics card scales it.
vesu::Image doubled(const vesu::Image& small) {
    vesu::Image large(small.getWidth() * 2, small.getHeight() * 2);
    auto at = [&](int x, int y) {
        return small.getPixel(std::clamp(x, 0, small.getWidth() - 1), std::clamp(y, 0, small.getHeight() - 1));
    };
    for (int y = 0; y < large.getHeight(); ++y)
        for (int x = 0; x < large.getWidth(); ++x) {
            const float sx = (float(x) + 0.5f) / 2 - 0.5f, sy = (float(y) + 0.5f) / 2 - 0.5f;
            const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
            const float fx = sx - float(ix), fy = sy - float(iy);
            const vesu::Color4B a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
            auto mixed = [&](uint8_t pa, uint8_t pb, uint8_t pc, uint8_t pd) {
                const float top = float(pa) * (1 - fx) + float(pb) * fx, bottom = float(pc) * (1 - fx) + float(pd) * fx;
                return uint8_t(std::lround(top * (1 - fy) + bottom * fy));
            };
            large.setPixel(x, y, vesu::Color4B(mixed(a.r, b.r, c.r, d.r), mixed(a.g, b.g, c.g, d.g),
                                               mixed(a.b, b.b, c.b, d.b), 255));
        }
    return large;
}

// A curled page on a 4:3 tablet (2048 x 1536, two pixels a design point)
// against the same design drawn at 1024 x 768 and scaled up twice (the
// design is 1024 x 768 on both). Both scale the same pictures twice
// bilinearly, so they differ only where something is drawn at the screen's
// own resolution: text rasterised at its size on screen, the anti-aliased
// outlines of sprites and of the curl, the paper back's light over twice the
// pixels. Measured: a mean difference of 0.3 to 0.45 levels, 0.03 to 0.04 %
// of the pixels more than 40 levels apart, and the worst 32 x 32 block 6 to
// 10 levels apart on average (text). A band of wrongly sampled texture (a
// texture start clamped at 1526 texels once drew one over the paper back)
// fills whole blocks: that frame was 3.6 to 4.1 levels apart on average, its
// worst block 59 to 92. The limits sit between the two.
TEST(PageCurlDrawing, ACurledPageOnA4To3TabletMatchesTheDesignSizeFrameScaledUp) {
    for (SceneList scene : {SceneList::MainMenu, SceneList::Page1}) {
        DataFolder folder;
        const std::string small = folder.file("small.png"), large = folder.file("large.png");
        ASSERT_TRUE(drawCurledFrame(scene, 1024, 768, small));
        ASSERT_TRUE(drawCurledFrame(scene, 2048, 1536, large));
        const vesu::Image expected = doubled(vesu::Image::loadFromFile(small));
        const vesu::Image frame = vesu::Image::loadFromFile(large);
        ASSERT_EQ(frame.getWidth(), 2048);
        ASSERT_EQ(expected.getWidth(), 2048);
        constexpr int kBlock = 32;
        std::vector<double> blocks(size_t(2048 / kBlock) * (1536 / kBlock), 0.0);
        double total = 0;
        int far = 0;
        for (int y = 0; y < 1536; ++y)
            for (int x = 0; x < 2048; ++x) {
                const vesu::Color4B a = frame.getPixel(x, y), b = expected.getPixel(x, y);
                const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                total += d;
                if (d > 40) ++far;
                blocks[size_t(y / kBlock) * (2048 / kBlock) + size_t(x / kBlock)] += d;
            }
        const double pixels = 2048.0 * 1536.0;
        const auto worst = std::max_element(blocks.begin(), blocks.end());
        const int worstIndex = int(worst - blocks.begin());
        EXPECT_LT(total / pixels, 1.5) << int(scene);
        EXPECT_LT(far / pixels, 0.005) << int(scene);
        EXPECT_LT(*worst / (kBlock * kBlock), 24.0)
            << int(scene) << ": block at " << (worstIndex % (2048 / kBlock)) * kBlock << ","
            << (worstIndex / (2048 / kBlock)) * kBlock;
        std::printf("scene %d: mean %.2f, over 40 levels %.2f %%, worst block %.1f at %d,%d\n", int(scene), total / pixels,
                    100.0 * far / pixels, *worst / (kBlock * kBlock), (worstIndex % (2048 / kBlock)) * kBlock,
                    (worstIndex / (2048 / kBlock)) * kBlock);
        if (const char* keep = std::getenv("VESU_KEEP_FRAMES")) {
            frame.saveToFile(std::string(keep) + "/curl-" + std::to_string(int(scene)) + "-2048.png");
            expected.saveToFile(std::string(keep) + "/curl-" + std::to_string(int(scene)) + "-1024x2.png");
        }
    }
}

}  // namespace
