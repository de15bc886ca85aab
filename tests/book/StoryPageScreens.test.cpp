// What a reader sees of each built story page: the page after its intro, and
// its corner curled half-way once it is complete, drawn by the off-screen
// back-end. Set VESU_PAGE_SHOTS to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/PageProfile.h"
#include "Classes/SceneTable.h"
#include "Classes/VisibleRect.h"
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

// Does nothing while the variable is unset. When it is set, a picture that cannot be written fails
// the test.
void keep(const vesu::Image& frame, const std::string& name) {
    if (const char* folder = std::getenv("VESU_PAGE_SHOTS")) {
        EXPECT_TRUE(frame.saveToFile(std::string(folder) + "/" + name + ".png"));
    }
}

// How many pixels of the bottom-right quarter differ between two frames.
int changedInCorner(const vesu::Image& a, const vesu::Image& b) {
    // Both frames must have the same size, as the loops take their bounds from the first. Rows
    // count from the top, so the second half of y is the lower part of the page.
    int changed = 0;
    for (int y = a.getHeight() / 2; y < a.getHeight(); ++y)
        for (int x = a.getWidth() / 2; x < a.getWidth(); ++x)
            if (!(a.getPixel(x, y) == b.getPixel(x, y))) ++changed;
    return changed;
}

// How many pixels of the left third differ between two frames.
int changedOnTheLeft(const vesu::Image& a, const vesu::Image& b) {
    int changed = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth() / 3; ++x)
            if (!(a.getPixel(x, y) == b.getPixel(x, y))) ++changed;
    return changed;
}

// Drags a finger from `from` to `to` (design points) in ten moves, a frame each, and keeps it down.
void dragHeld(BookHarness& book, Point from, Point to) {
    book.touchBegin(0, PageDriver::pixelsOf(from).x, PageDriver::pixelsOf(from).y);
    for (int i = 1; i <= 10; ++i) {
        Point at = PageDriver::pixelsOf(from + (to - from) * (float(i) / 10));
        book.touchMove(0, at.x, at.y);
        book.step();
    }
}

// Black where the curl uncovers the screen: nothing is drawn under the page.
int blackInCorner(const vesu::Image& frame) {
    int black = 0;
    for (int y = frame.getHeight() / 2; y < frame.getHeight(); ++y)
        for (int x = frame.getWidth() / 2; x < frame.getWidth(); ++x)
            if (vesu::Color4B c = frame.getPixel(x, y); c.r == 0 && c.g == 0 && c.b == 0) ++black;
    return black;
}

}  // namespace

// A scene whose profile row has an empty class name has no page to open and is left out. The list
// is made when the tests are registered, before any book is started.
std::vector<SceneList> builtStoryPages() {
    std::vector<SceneList> pages;
    for (const SceneEntry& entry : SceneTable::entries())
        if (*PageProfile::of(entry.scene).className != '\0') pages.push_back(entry.scene);
    return pages;
}

class StoryPageScreens : public ::testing::TestWithParam<SceneList> {};

TEST_P(StoryPageScreens, ThePageCurlsHalfWayOverThePictureBeneathIt) {
    {
        const SceneList scene = GetParam();
        const PageProfile& row = PageProfile::of(scene);
        DataFolder data;
        inFreshProcess([&] {
            BookHarness book(data.path(), 1366, 768, /*draw=*/true);
            PageDriver pages(book);
            StoryPage* page = pages.open(scene);
            ASSERT_NE(page, nullptr);
            pages.finishIntro();
            book.advance(0.5f);
            const vesu::Image flat = book.drawnFrame();
            keep(flat, std::string(row.className) + "-after-intro");
            const float w = VisibleRect::size().width;

            // The left edge strip rolls the previous page's picture back over this page.
            dragHeld(book, Point(10, 384), Point(w * 0.3f, 384));
            const vesu::Image back = book.drawnFrame();
            keep(back, std::string(row.className) + "-back-curl");
            EXPECT_GT(changedOnTheLeft(flat, back), back.getWidth() * back.getHeight() / 6)
                << "the previous page covers the left of this one";
            const Point home = PageDriver::pixelsOf(Point(5, 384));
            book.touchMove(0, home.x, home.y);
            book.touchEnd(0, home.x, home.y);  // let go at the edge: the page stays
            book.step(2);
            ASSERT_EQ(PageDriver::runningPage(), page);

            page->setPageComplete(true);  // a complete page's corner follows the finger
            book.touchBegin(0, PageDriver::pixelsOf(Point(w - 20, 20)).x, PageDriver::pixelsOf(Point(w - 20, 20)).y);
            for (float t = 0.1f; t <= 1.0f; t += 0.1f) {
                Point at = PageDriver::pixelsOf(Point(w - 20 - t * w * 0.45f, 20 + t * 300));
                book.touchMove(0, at.x, at.y);
                book.step();
            }
            const vesu::Image curled = book.drawnFrame();
            keep(curled, std::string(row.className) + "-mid-curl");
            EXPECT_GT(changedInCorner(flat, curled), 20000) << "the corner is lifted";
            EXPECT_LT(blackInCorner(curled), 500) << "a picture lies under the page";
        });
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltPages, StoryPageScreens, ::testing::ValuesIn(builtStoryPages()),
                         [](const ::testing::TestParamInfo<SceneList>& info) {
                             // The scene's name becomes part of the test's name, so it must be
                             // unique and made of characters that GoogleTest accepts there.
                             return std::string(SceneTable::nameOf(info.param));
                         });
