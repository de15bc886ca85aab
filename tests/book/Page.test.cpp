/*
 * Checks the blurred copy that Page lays over a layer, with the cover as the layer and the
 * off-screen renderer drawing real frames. Pictures taken before and after the blur are compared
 * by the mean colour of wide bands, which shows that the copy has the right place and orientation,
 * and by the difference between neighbouring pixels, which shows that it is soft. Page is one
 * object for the whole process and keeps its last sprite, so each test runs in a process of its
 * own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Classes/MainMenuScene.h"
#include "Classes/Page.h"
#include "engine/director/Director.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"

using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::inFreshProcess;
using vesu::Image;

namespace {

// Steps one frame with a time step of 0, so taking a picture does not move animations on. The
// capture refers to the local image and has to be taken off before the function returns.
Image screenshot(BookHarness& book) {
    Image shot;
    vesu::Director::getInstance()->setFrameCapture([&shot](vesu::Renderer& renderer) { shot = renderer.readPixels(); });
    book.step(1, 0.0f);
    vesu::Director::getInstance()->setFrameCapture(nullptr);
    return shot;
}

struct Mean {
    double r = 0, g = 0, b = 0;
};

// The mean colour of a band of the picture, in fractions of its size.
Mean meanOf(const Image& image, double left, double top, double right, double bottom) {
    // Rows and columns run up to but not including the far edge: 0 to 0.25 of 768 rows is 0 to
    // 191. The band must hold at least one pixel, as the sums are divided by the count. Alpha is
    // left out.
    Mean mean;
    int count = 0;
    for (int y = int(top * image.getHeight()); y < int(bottom * image.getHeight()); ++y)
        for (int x = int(left * image.getWidth()); x < int(right * image.getWidth()); ++x) {
            const vesu::Color4B c = image.getPixel(x, y);
            mean.r += c.r, mean.g += c.g, mean.b += c.b;
            ++count;
        }
    mean.r /= count, mean.g /= count, mean.b /= count;
    return mean;
}

// How much neighbouring pixels differ on average: small for a soft picture.
double roughness(const Image& image) {
    // Compares each pixel with its left neighbour only and adds up the three colour differences,
    // so the result lies between 0 and 765. The picture has to be at least two pixels wide.
    double sum = 0;
    long count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 1; x < image.getWidth(); ++x) {
            const vesu::Color4B a = image.getPixel(x - 1, y), b = image.getPixel(x, y);
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            ++count;
        }
    return sum / double(count);
}

// Waits for the end of the intro as well, so that the cover is not caught halfway through it. Null
// when there is no cover.
MainMenuScene* openedCover(BookHarness& book) {
    book.launch();
    book.advance(3.0f + 1.1f);
    MainMenuScene* cover = MainMenuScene::getInstance();
    while (cover && !cover->getIsIntroDone()) book.step();
    return cover;
}

}  // namespace

TEST(Page, OneInstanceForTheProcess) {
    inFreshProcess([] {
        Page* page = Page::getInstance();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Page::getInstance(), page);
        EXPECT_EQ(page->getFilterSprite(), nullptr);
    });
}

// The cover stands in for a story page: a full-screen layer of the running
// scene. With VESU_BLUR_SHOTS naming a folder, the frames before and after
// are written there as blur-before.png and blur-after.png.
TEST(Page, TheBlurredCopyCoversThePageSoftlyAndTheRightWayUp) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path(), 1366, 768, /*draw=*/true);
        MainMenuScene* cover = openedCover(book);
        ASSERT_NE(cover, nullptr);
        const Image before = screenshot(book);
        const size_t children = cover->getChildrenCount();
        // Whatever the blur does to the layer while copying it must be undone when the call
        // returns, so the placement is kept for comparison.
        const vesu::Point position = cover->getPosition(), anchor = cover->getAnchorPoint();

        Page::getInstance()->addGaussianBlur(cover);

        EXPECT_EQ(cover->getScaleX(), 1.0f);
        EXPECT_EQ(cover->getScaleY(), 1.0f);
        EXPECT_EQ(cover->getPosition(), position);
        EXPECT_EQ(cover->getAnchorPoint(), anchor);
        ASSERT_EQ(cover->getChildrenCount(), children + 1) << "exactly one sprite added";
        vesu::Sprite* blurred = Page::getInstance()->getFilterSprite();
        ASSERT_NE(blurred, nullptr);
        EXPECT_EQ(blurred->getParent(), cover);
        EXPECT_EQ(blurred->getZOrder(), 1);
        ASSERT_NE(blurred->getTexture(), nullptr);
        // 1366 / 20 = 68.3 and 768 / 20 = 38.4, both cut to whole pixels.
        EXPECT_EQ(blurred->getTexture()->getPixelWidth(), 68) << "a twentieth of 1366";
        EXPECT_EQ(blurred->getTexture()->getPixelHeight(), 38) << "a twentieth of 768";
        EXPECT_EQ(blurred->getPosition(), vesu::Point(683, 384));
        // A little more than 20 makes up for the cut: 68 * 20 is 1360, short of the width of 1366,
        // while 68 * 20.2 is 1373.6.
        EXPECT_FLOAT_EQ(blurred->getScale(), 20.2f);
        EXPECT_EQ(blurred->getOpacity(), 0) << "it fades in";
        // Partway through the fade the opacity lies in the middle range; after 0.55 s in all it is
        // full.
        book.advance(0.25f);
        EXPECT_GT(blurred->getOpacity(), 60);
        EXPECT_LT(blurred->getOpacity(), 200);
        book.advance(0.3f);
        EXPECT_EQ(blurred->getOpacity(), 255);

        // Taken only at full opacity, or the sharp page would still show through the copy.
        const Image after = screenshot(book);
        if (const char* folder = std::getenv("VESU_BLUR_SHOTS")) {
            EXPECT_TRUE(before.saveToFile(std::string(folder) + "/blur-before.png"));
            EXPECT_TRUE(after.saveToFile(std::string(folder) + "/blur-after.png"));
        }
        // The same colours in the same places: top, bottom, left and right bands.
        const double bands[][4] = {{0, 0, 1, 0.25}, {0, 0.75, 1, 1}, {0, 0, 0.3, 1}, {0.7, 0, 1, 1}};
        for (const auto& band : bands) {
            const Mean was = meanOf(before, band[0], band[1], band[2], band[3]);
            const Mean is = meanOf(after, band[0], band[1], band[2], band[3]);
            EXPECT_NEAR(is.r, was.r, 20) << band[0] << "," << band[1];
            EXPECT_NEAR(is.g, was.g, 20) << band[0] << "," << band[1];
            EXPECT_NEAR(is.b, was.b, 20) << band[0] << "," << band[1];
        }
        // Guards the band check. If green and blue together differ by more than 40, at least one
        // of them differs by more than 20, the tolerance above, so an upside-down copy could not
        // pass.
        const Mean top = meanOf(before, 0, 0, 1, 0.25), bottom = meanOf(before, 0, 0.75, 1, 1);
        ASSERT_GT(std::abs(top.g - bottom.g) + std::abs(top.b - bottom.b), 40) << "the cover's top and bottom differ";
        EXPECT_LT(roughness(after), roughness(before) / 3) << "soft";
    });
}

TEST(Page, EachBlurReplacesTheSpriteItKeeps) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path(), 1366, 768, /*draw=*/true);
        MainMenuScene* cover = openedCover(book);
        ASSERT_NE(cover, nullptr);
        Page::getInstance()->addGaussianBlur(cover);
        vesu::Sprite* first = Page::getInstance()->getFilterSprite();
        ASSERT_NE(first, nullptr);
        first->retain();  // so that its address is not reused below
        first->removeFromParent();  // as the story page does once the browser closes
        // Two frames without a parent: the sprite now lives on through Page's reference and the
        // one taken above.
        book.step(2);
        EXPECT_EQ(Page::getInstance()->getFilterSprite(), first);
        EXPECT_EQ(first->getParent(), nullptr) << "still a live sprite, held by Page";
        Page::getInstance()->addGaussianBlur(cover);
        EXPECT_NE(Page::getInstance()->getFilterSprite(), first);
        EXPECT_EQ(Page::getInstance()->getFilterSprite()->getParent(), cover);
        // The one reference left is the test's own, and the release below gives it back.
        EXPECT_EQ(first->getReferenceCount(), 1u) << "Page let the first one go";
        first->release();
    });
}
