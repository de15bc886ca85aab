// The curled page as the software back-end draws it, on the real book: a
// drag of five fingers over the dedication page's curl, and a curled page on
// a 4:3 tablet's screen against the same frame drawn at the design size.
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/Page0.h"
#include "Classes/SceneManager.h"
#include "engine/director/Director.h"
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

}  // namespace
