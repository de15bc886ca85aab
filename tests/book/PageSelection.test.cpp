// The page browser, opened from a real story page through the headless book.
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/Page.h"
#include "Classes/PageSelection.h"
#include "Classes/SceneManager.h"
#include "Classes/SceneTable.h"
#include "Classes/SoundManager.h"
#include "desktop/bridge/HostRecorder.h"
#include "engine/scene/Sprite.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"
#include "tests/book/OnPage.h"
#include "tests/book/PageDriver.h"

using book::testkit::AnalyticsLog;
using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::EffectLog;
using book::testkit::inFreshProcess;
using book::testkit::onPage;
using book::testkit::PageDriver;
using book::testkit::PageSetting;
using vesu::Point;

namespace {

// Looked up afresh on each call instead of kept in a variable: the layer belongs to the
// SceneManager and is moved from scene to scene as the pages switch.
PageSelection* browser() { return SceneManager::getInstance()->getPageSelectionLayer(); }

// Page `scene` with the browser opened over it and its slide-in finished.
template <typename Body>
void withOpenBrowser(SceneList scene, Body body, bool drawn = false) {
    // The 0.7 s below outlast the slide-in, so a body starts with the browser taking touches.
    // `drawn` is for bodies that look at the blurred copy of the page.
    PageSetting setting;
    setting.drawn = drawn;
    onPage(
        scene,
        [&](BookHarness& book, PageDriver& pages, StoryPage* page) {
            // ASSERT_NE leaves only this lambda, so without a browser the body is skipped and the
            // test fails here.
            ASSERT_NE(browser(), nullptr);
            page->pageSelection();
            book.advance(0.7f);
            body(book, pages, page);
        },
        setting);
}

// A finger laid on the strip, moved by `dx` in `steps` equal moves, and lifted.
void dragStrip(BookHarness& book, float dx, int steps) {
    // `from` is already in surface pixels when `dx` is added, so `dx` counts pixels too; the
    // callers' sums take one pixel for one point.
    Point from = PageDriver::pixelsOf(Point(700, 330));
    book.touchBegin(0, from.x, from.y);
    // Counting from 1 puts the last move exactly on from.x + dx. With dx = -100 and 10 steps the
    // finger is at -10, -20 and so on to -100, and the lift at the same spot adds no motion.
    for (int i = 1; i <= steps; ++i) {
        book.touchMove(0, from.x + dx * float(i) / float(steps), from.y);
        // One frame per move, so that the moves reach the browser as separate steps.
        book.step();
    }
    book.touchEnd(0, from.x + dx, from.y);
}

}  // namespace

TEST(PageSelection, OpensOverABlurredPageAndTakesTouchesOnceItHasSlidIn) {
    DataFolder data;
    inFreshProcess([&] {
        // Built by hand instead of through withOpenBrowser, because the checks start before the
        // browser opens and go on while it still slides in.
        BookHarness book(data.path(), 1366, 768, /*draw=*/true);
        PageDriver pages(book);
        StoryPage* page = pages.open(SceneList::Page1);
        ASSERT_NE(page, nullptr);
        pages.finishIntro();
        EXPECT_FALSE(browser()->isVisible()) << "every switch hides it";
        EffectLog effects;
        page->pageSelection();
        EXPECT_TRUE(browser()->isVisible());
        EXPECT_TRUE(page->getIsChoosingPage());
        EXPECT_TRUE(page->getIsOnChoosePage());
        EXPECT_EQ(effects.count(ui_page), 1u);
        EXPECT_FALSE(browser()->isTouchEnabled()) << "until its slide-in ends";
        EXPECT_EQ(Page::getInstance()->getFilterSprite()->getParent(), page) << "the blurred copy covers the page";
        // The page's own buttons are off while the browser covers it; the closing test further
        // down finds prevButton on again once the blur has gone.
        EXPECT_FALSE(dynamic_cast<vesu::MenuItemImage*>(PageDriver::member("nextButton"))->isEnabled());
        book.advance(0.7f);
        EXPECT_TRUE(browser()->isTouchEnabled());
    });
}

// Page N's thumbnail lies at x = 600 (N - 1): the strip is placed so that the page switched to is at x = 0,
// Page9b and Page13b on their first halves' thumbnails, the cover and the dedication page before page 1.
TEST(PageSelection, TheStripIsPlacedOnThePageSwitchedTo) {
    using S = SceneList;
    struct Case {
        SceneList scene;
        int page;  // whose thumbnail is at x = 0 (0 the dedication page, -1 the cover)
    };
    const Case cases[] = {{S::MainMenu, -1}, {S::Page0, 0},   {S::Page1, 1},   {S::Page2, 2},   {S::Page3, 3},
                          {S::Page4, 4},     {S::Page5, 5},   {S::Page6, 6},   {S::Page7, 7},   {S::Page8, 8},
                          {S::Page9, 9},     {S::Page9b, 9},  {S::Page10, 10}, {S::Page11, 11}, {S::Page12, 12},
                          {S::Page13, 13},   {S::Page13b, 13}, {S::Page14, 14}, {S::Page15, 15}, {S::Page16, 16},
                          {S::Page17, 17}};
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        book.launch();
        book.step();
        for (const Case& c : cases) {
            // The switches run one after another in one book, so each case also shows that the
            // strip leaves the place the case before it gave it.
            SceneManager::getInstance()->switchPage(c.scene, TransitionList::None, false);
            book.step(2);
            // Page 5 gives -600 * 4 = -2400. The dedication page (0) gives +600 and the cover (-1)
            // +1200, so page 1's thumbnail then lies to the right of x = 0.
            const float strip = -600.0f * float(c.page - 1);
            EXPECT_EQ(browser()->getLayerNode()->getPosition(), Point(strip, 0)) << SceneTable::nameOf(c.scene);
            // The page numbers travel at half the strip's speed: -1200 when the strip is at -2400.
            EXPECT_EQ(browser()->getPageNumberNode()->getPosition(), Point(strip / 2, 0));
            EXPECT_FALSE(browser()->isVisible());
            // The browser is a sibling of the running page, not its child, and has to be moved
            // over at each switch.
            EXPECT_EQ(browser()->getParent(), PageDriver::runningLayer()->getParent());
        }
    });
}

// Tapped with every page reached, each thumbnail opens its own page (Page9b and Page13b have none).
TEST(PageSelection, EveryThumbnailOpensItsOwnPage) {
    using S = SceneList;
    // Entry n - 1 belongs to thumbnail n. The second halves take no entry, so thumbnail 10 opens
    // Page10 and not Page9b.
    const SceneList opens[PageSelection::kPages] = {S::Page1,  S::Page2,  S::Page3,  S::Page4,  S::Page5,  S::Page6,
                                                    S::Page7,  S::Page8,  S::Page9,  S::Page10, S::Page11, S::Page12,
                                                    S::Page13, S::Page14, S::Page15, S::Page16, S::Page17};
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        ASSERT_NE(pages.open(SceneList::Page17), nullptr);
        // Thumbnails of pages not reached ignore a tap, so all the flags are set before the first
        // round.
        for (int n = 1; n <= PageSelection::kPages; ++n) SceneManager::getInstance()->setPageComplete(n, true);
        for (int n = 1; n <= PageSelection::kPages; ++n) {
            SCOPED_TRACE("thumbnail " + std::to_string(n));
            // Fetched again in each round, since the round before has replaced the running page.
            StoryPage* page = PageDriver::runningPage();
            ASSERT_NE(page, nullptr);
            page->pageSelection();
            browser()->loadSceneLock();
            // Strip positions count from 0, thumbnails from 1. The 2.1 s that follow cover both
            // the snap and the slide-in, so the tap meets a strip at rest that takes touches.
            browser()->snapToPage(browser()->getLayerPosition(n - 1));
            book.advance(2.1f);
            pages.tap(browser()->getThumbnail(n));
            // Stops at the first thumbnail that does not answer; the later rounds would start from
            // the wrong page.
            ASSERT_TRUE(browser()->getIsSelecting());
            book.advance(0.6f);
            book.step(2);
            // Compared by name, so that a failure prints the two scenes instead of two numbers.
            EXPECT_STREQ(SceneTable::nameOf(SceneManager::getInstance()->getCurrentScene()), SceneTable::nameOf(opens[n - 1]));
        }
    });
}

TEST(PageSelection, PagesNotReachedAreDimAndATapOnOneDoesNothing) {
    withOpenBrowser(SceneList::Page2, [](BookHarness& book, PageDriver& pages, StoryPage* page) {
        // A precondition: with page 3 already reached, its thumbnail would be bright and the tap
        // would open it.
        ASSERT_FALSE(SceneManager::getInstance()->getIsPage3Complete());
        EXPECT_EQ(browser()->getThumbnail(1)->getColor(), vesu::Color3B(255, 255, 255)) << "page 1 is always reached";
        EXPECT_EQ(browser()->getThumbnail(3)->getColor(), vesu::Color3B(80, 80, 80));
        book.advance(2.1f);  // the strip settles where it was placed
        pages.tap(browser()->getThumbnail(3));
        // A tap on a dim thumbnail must neither choose a page nor count as a tap outside the
        // thumbnails, which would close the browser.
        EXPECT_FALSE(browser()->getIsSelecting());
        EXPECT_TRUE(browser()->isVisible()) << "the browser stays open";
        EXPECT_FALSE(browser()->getIsClosed());
        EXPECT_TRUE(page->getIsChoosingPage());
    });
}

TEST(PageSelection, AReachedPageIsZoomedAndOpened) {
    withOpenBrowser(SceneList::Page3, [](BookHarness& book, PageDriver& pages, StoryPage*) {
        // Set with the browser already open; the tap that follows still has to go through.
        SceneManager::getInstance()->setIsPage2Complete(true);
        AnalyticsLog analytics;
        pages.tap(browser()->getThumbnail(2));
        EXPECT_EQ(analytics.count("logEvent Selection page: go to page 2"), 1u);
        // The zoom fits into 0.6 s, and the two further frames let the new scene take over.
        book.advance(0.6f);
        book.step(2);
        EXPECT_EQ(SceneManager::getInstance()->getCurrentScene(), SceneList::Page2);
        EXPECT_FALSE(browser()->isVisible());
        // The zoom changes the thumbnail itself, and the same browser serves the next page, so
        // scale and place must both be restored.
        EXPECT_FLOAT_EQ(browser()->getThumbnail(2)->getScale(), 1.0f) << "the strip is reset for its next use";
        EXPECT_EQ(browser()->getThumbnail(2)->getPosition(), browser()->getThumbnail(1)->getPosition() + Point(600, 0))
            << "back in its place beside page 1's";
    });
}

TEST(PageSelection, ADragNeverSelectsAndAFlingCarriesTheStripFurther) {
    withOpenBrowser(SceneList::Page5, [](BookHarness& book, PageDriver&, StoryPage*) {
        // Page 5 lies under the finger. Were it not reached, getIsSelecting() would be false for
        // that reason and the drag would prove nothing.
        SceneManager::getInstance()->setIsPage5Complete(true);
        const Point start = browser()->getLayerNode()->getPosition();  // page 5 at x = 0: -2400
        dragStrip(book, -100, 10);  // ten moves of 10 points: the last is a fling of 250 more
        EXPECT_TRUE(browser()->getIsMoved());
        EXPECT_FALSE(browser()->getIsSelecting()) << "a drag ends on a thumbnail without choosing it";
        book.advance(2.1f);
        // -2400 - 100 - 250 = -2750: the nearest snap position is -3000 (page 6).
        EXPECT_NEAR(browser()->getLayerNode()->getPositionX(), start.x - 600, 0.5f);
        // Half of the strip's -3000, so the numbers end at -1500: they follow the fling and the
        // snap as well as the drag.
        EXPECT_NEAR(browser()->getPageNumberNode()->getPositionX(), (start.x - 600) / 2, 0.5f);
    });
}

// A slow mouse drag moves under a point each time; together the moves are a drag all the same.
TEST(PageSelection, ADragOfMovesUnderOnePointEachIsNoTap) {
    withOpenBrowser(SceneList::Page1, [](BookHarness& book, PageDriver&, StoryPage*) {
        book.advance(2.1f);
        // Ten moves of 0.8 each, 8 in all: a test of each move alone against one point would miss
        // the drag.
        dragStrip(book, -8, 10);
        EXPECT_TRUE(browser()->getIsMoved());
        EXPECT_FALSE(browser()->getIsSelecting()) << "page 1 is reached; a tap would have opened it";
    });
}

// Position i is at -600 * i. For -899 the distances are 299 to -600 and 301 to -1200, so index 1
// wins. -11300 is 1100 from the last position, -10200, and still snaps to it; -11500 is 1300 away
// and goes to the first. Index 17 lies one place beyond page 17's thumbnail, which is index 16.
TEST(PageSelection, SnapsToTheNearestPositionAndFarOutToTheFirst) {
    struct Case {
        float x;
        int index;
    };
    withOpenBrowser(SceneList::Page1, [](BookHarness& book, PageDriver&, StoryPage*) {
        // Ties go to the lower index; a point more than 1200 from every position goes to the first.
        for (const Case& c : {Case{-899, 1}, Case{-900, 1}, Case{-901, 2}, Case{-10000, 17}, Case{1300, 0},
                              Case{-11300, 17}, Case{-11500, 0}, Case{2000, 0}}) {
            // Each case starts where the one before it ended, so the result must depend on the
            // point passed in alone.
            browser()->snapToPage(Point(c.x, 0));
            book.advance(2.1f);
            EXPECT_NEAR(browser()->getLayerNode()->getPositionX(), -600.0f * float(c.index), 0.5f) << c.x;
        }
    });
}

TEST(PageSelection, ATapOutsideTheThumbnailsClosesItAndThePageTakesItsBlurAway) {
    // Opened with drawing on, because the checks at the end need the blurred copy of the page.
    withOpenBrowser(SceneList::Page1, [](BookHarness& book, PageDriver& pages, StoryPage* page) {
        pages.tapAt(PageDriver::pixelsOf(Point(700, 60)));
        EXPECT_TRUE(browser()->getIsClosed());
        EXPECT_TRUE(browser()->getAnimationManager()->isRunning("MoveOut"));
        EXPECT_FALSE(browser()->isTouchEnabled());
        // Long enough for MoveOut and for the fading of the blur that follows from it.
        book.advance(1.2f);
        EXPECT_FALSE(browser()->isVisible());
        EXPECT_FALSE(page->getIsChoosingPage()) << "the blur faded away";
        // The sprite outlives the fade: Page still holds it, and only its parent is gone.
        ASSERT_NE(Page::getInstance()->getFilterSprite(), nullptr);
        EXPECT_EQ(Page::getInstance()->getFilterSprite()->getParent(), nullptr);
        EXPECT_TRUE(dynamic_cast<vesu::MenuItemImage*>(PageDriver::member("prevButton"))->isEnabled());
    }, /*drawn=*/true);
}

TEST(PageSelection, HomeZoomsTheHomePictureAndOpensTheCover) {
    withOpenBrowser(SceneList::Page2, [](BookHarness& book, PageDriver&, StoryPage*) {
        AnalyticsLog analytics;
        // Called directly, without a tap on the button; the timing afterwards is that of a chosen
        // thumbnail.
        browser()->pressedHome();
        EXPECT_EQ(analytics.count("logEvent Selection page: home"), 1u);
        book.advance(0.6f);
        book.step(2);
        EXPECT_EQ(SceneManager::getInstance()->getCurrentScene(), SceneList::MainMenu);
    });
}

TEST(PageSelection, TheBackKeyAsksTheHostWhetherToQuit) {
    withOpenBrowser(SceneList::Page1, [](BookHarness& book, PageDriver&, StoryPage*) {
        // The recorder may hold calls from the opening of the page, so it is emptied before the
        // key.
        HostRecorder::clear();
        book.step();
        browser()->keyBackClicked();
        // The question may stand anywhere among the recorded calls; others around it do not
        // matter.
        bool asked = false;
        for (const std::string& call : HostRecorder::calls()) asked = asked || call == "quitQuestionAndroid";
        EXPECT_TRUE(asked);
    });
}
