// The story page template, on Page1's real scene file.
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/Page1.h"
#include "Classes/PageProfile.h"
#include "Classes/SceneManager.h"
#include "Classes/SceneTable.h"
#include "Classes/SoundManager.h"
#include "Classes/VisibleRect.h"
#include "desktop/bridge/HostRecorder.h"
#include "engine/gfx/TextureCache.h"
#include "engine/render/Grid3D.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"
#include "tests/book/PageDriver.h"
#include "tests/support/LogCapture.h"

using book::testkit::AnalyticsLog;
using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::hostWasAsked;
using book::testkit::inFreshProcess;
using book::testkit::PageDriver;
using vesu::Point;

namespace {

// The cast gives null for a node of another type, and the tests use the result directly, so the
// name must be that of an image button in the scene file. The same holds for label().
vesu::MenuItemImage* button(const char* name) { return dynamic_cast<vesu::MenuItemImage*>(PageDriver::member(name)); }
vesu::Label* label(const char* name) { return dynamic_cast<vesu::Label*>(PageDriver::member(name)); }

// A tap in the middle of the sky, where Page1 has no touch target.
Point emptySky() { return PageDriver::pixelsOf(Point(VisibleRect::size().width / 2, 700)); }

}  // namespace

TEST(StoryPage, CreationStartsTheMusicTouchAndThePlayTimeEventAndTheIntroEnablesTheButtons) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        // Set up before the page is opened, since the play-time event is sent while the page is
        // being created.
        AnalyticsLog analytics;
        PageDriver pages(book);
        StoryPage* page = pages.open(SceneList::Page1);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Page1::getInstance(), page);
        SoundManager* sound = SoundManager::getInstance();
        // The music may still be waiting to start at this point, so a pending request for the
        // right piece counts as well.
        EXPECT_TRUE(sound->isBGMPlaying(music_kerajaan) || sound->getPendingMusicId() == music_kerajaan);
        EXPECT_EQ(analytics.count("logEventWithTime Play Time: Page 1"), 1u);
        EXPECT_TRUE(page->isTouchEnabled());
        // The resting place of the corner, 164 points from the right edge and 60 above the bottom:
        // (1202, 60) on a screen 1366 wide.
        EXPECT_FLOAT_EQ(page->getHint().hintCurlX, VisibleRect::size().width - 164);
        EXPECT_FLOAT_EQ(page->getHint().hintCurlY, 60);
        // Step 1 means the page is still being read. The tests below expect 2 once a touch or the
        // end of the narration has completed it.
        EXPECT_EQ(page->getStoryStep(), 1);
        EXPECT_FALSE(button("nextButton")->isVisible()) << "turned by dragging: both buttons hidden";
        EXPECT_FALSE(button("prevButton")->isVisible());
        EXPECT_FALSE(button("pageSelectionButton")->isEnabled());
        EXPECT_FALSE(page->getIsIntroDone());

        pages.finishIntro();
        EXPECT_TRUE(page->getIsIntroDone());
        for (const char* name : {"pageSelectionButton", "nextButton", "prevButton"})
            EXPECT_TRUE(button(name)->isEnabled()) << name;
    });
}

TEST(StoryPage, TheIntroShowsTheTextAndStartsTheNarrationOfTheChosenLanguage) {
    struct Case {
        applicationLanguage language;
        const char* shown;
        const char* hidden;
        const char* narration;
    };
    // Each language names the other's text as the hidden one, so a page that showed both texts
    // would fail in either round.
    for (const Case& c : {Case{English, "storyTextE01", "storyTextI01", "/sounds/voice/english/pg_01.mp3"},
                          Case{Indonesian, "storyTextI01", "storyTextE01", "/sounds/voice/bahasa/pg_01.mp3"}}) {
        DataFolder data;
        inFreshProcess([&] {
            BookHarness book(data.path());
            PageDriver pages(book);
            ASSERT_NE(pages.open(SceneList::Page1, c.language), nullptr);
            EXPECT_FALSE(label(c.shown)->isVisible()) << "hidden until the intro ends";
            // Forgets what the host was asked while the page opened, so the narration found below
            // must have been asked for by the end of the intro.
            HostRecorder::clear();
            pages.finishIntro();
            EXPECT_TRUE(label(c.shown)->isVisible()) << c.shown;
            EXPECT_FALSE(label(c.hidden)->isVisible()) << c.hidden;
            EXPECT_TRUE(hostWasAsked(c.narration)) << c.narration;
        });
    }
}

TEST(StoryPage, Page1CompletesAtItsFirstTouchEndThenItsCornerRestsAndHints) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        StoryPage* page = pages.open(SceneList::Page1);
        ASSERT_NE(page, nullptr);
        pages.finishIntro();
        pages.tapAt(emptySky());
        EXPECT_EQ(page->getStoryStep(), 2) << "a touch before the narration's end completes Page1";
        EXPECT_FALSE(page->isTouchEnabled()) << "touch is off while the stars burst";
        // Completion is timed from both sides: not yet after 0.5 s, done after 1.1 s. Tests that
        // only need a complete page therefore advance 1.2 s.
        book.advance(0.5f);
        EXPECT_FALSE(page->isPageComplete());
        book.advance(0.6f);
        EXPECT_TRUE(page->isPageComplete());
        EXPECT_TRUE(page->isTouchEnabled());
        PageDriver::endNarration();
        EXPECT_EQ(page->getStoryStep(), 2) << "the narration's end does nothing more";

        // The hint: 4 s of waiting, then the corner goes 40 points in and back, 2 a frame.
        const float rest = VisibleRect::size().width - 164;
        int waited = 0;
        // Comparing floats exactly works because the corner does not move at all while it waits.
        // The limit of 600 frames ends the loop if the hint never comes.
        while (page->getHint().hintCurlX == rest && waited < 600) {
            book.step();
            ++waited;
        }
        // The frames are counted at 60 a second. The page completed somewhere within the 0.6 s
        // advanced above, and that part of the wait is not counted, which the tolerance of 0.7 s
        // allows for.
        EXPECT_NEAR(waited / 60.0, 4.0, 0.7) << "from the page's completion";
        float deepest = rest;
        int frames = 0;
        // The frame that ended the waiting loop has already moved the corner once, so this loop
        // goes on from there until the direction changes.
        for (; !page->getHint().hintCurlReturning && frames < 60; ++frames) {
            book.step();
            deepest = std::min(deepest, page->getHint().hintCurlX);
        }
        // The turn comes only after 40 points have been passed: 21 frames of 2 points make 42.
        EXPECT_FLOAT_EQ(deepest, rest - 42) << "40 points in, 2 a frame";
        for (frames = 0; page->getHint().hintCurlReturning && frames < 60; ++frames) book.step();
        // The 42 points back take 21 frames at 2 points each, and the count includes one more
        // before the returning flag is cleared.
        EXPECT_EQ(frames, 22) << "and back at the same pace";
        EXPECT_LT(page->getHint().hintIdleTime, 1.0f) << "the wait starts again";
    });
}

TEST(StoryPage, TheNarrationsEndCompletesThePageAndANarrationEndingAfterTheSwitchReachesNothing) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        StoryPage* page = pages.open(SceneList::Page1);
        ASSERT_NE(page, nullptr);
        pages.finishIntro();
        PageDriver::endNarration();
        EXPECT_EQ(page->getStoryStep(), 2);

        // Page1's narration ends only after the book has left it (for a scene that is
        // no narration listener): the destroyed page must not be told.
        HostRecorder::clear();
        SceneManager::getInstance()->switchPage(SceneList::MainMenu, TransitionList::None, false);
        book.step(3);
        // The main menu is no story page, so a null here proves that Page1 has really left before
        // its narration is ended.
        ASSERT_EQ(PageDriver::runningPage(), nullptr);
        // The host's record was cleared just before the switch, so this request to stop belongs to
        // leaving the page.
        EXPECT_TRUE(hostWasAsked("stopMedia"));
        // Nothing is left to compare afterwards. The test passes if the call and the next frame
        // get through without reaching the destroyed page.
        PageDriver::endNarration();
        book.step();
    });
}

TEST(StoryPage, InButtonModeTheButtonsKeepTheirVisibilityUntilThePageIsComplete) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        StoryPage* page = pages.open(SceneList::Page1, English, /*manualFlip=*/false);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(button("nextButton")->isVisible());
        EXPECT_TRUE(button("prevButton")->isVisible());
        pages.finishIntro();
        float w = VisibleRect::size().width;
        // The drag starts 30 points from the corner, inside the square that would pick up a curl
        // in drag mode. Its release is also Page1's first touch end, which sets off the completion
        // awaited below.
        pages.drag(PageDriver::pixelsOf(Point(w - 30, 30)), PageDriver::pixelsOf(Point(w - 200, 200)));
        EXPECT_EQ(page->curlArea, TurnablePage::kNoCurl) << "the curl follows the finger only when turning by drag";
        book.advance(1.2f);
        EXPECT_TRUE(button("nextButton")->isVisible());
        // In this mode the next button is the way on. The flag that brings up the curled corner
        // stays off even though the story step is done.
        EXPECT_FALSE(page->isPageComplete());
    });
}

TEST(StoryPage, AReleasedForwardCurlFinishesTheTurnAndSetsTheNextPagesFlag) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        AnalyticsLog analytics;
        PageDriver pages(book);
        StoryPage* page = pages.open(SceneList::Page1);
        ASSERT_NE(page, nullptr);
        pages.finishIntro();
        PageDriver::endNarration();
        book.advance(1.2f);
        ASSERT_TRUE(page->isPageComplete());
        // Cleared first, so that finding the flag set at the end can only come from the turn.
        SceneManager::getInstance()->setIsPage2Complete(false);
        vesu::testkit::LogCapture log;
        float w = VisibleRect::size().width;
        // Released at 0.3 of the width, well left of the three-quarter mark where a forward turn
        // is decided.
        pages.drag(PageDriver::pixelsOf(Point(w - 30, 30)), PageDriver::pixelsOf(Point(w * 0.3f, 100)));
        EXPECT_FALSE(page->isTouchEnabled());
        EXPECT_EQ(page->simulationDirection, 1);
        // Allows for a corner running the remaining 0.3 of the width at 20 points a frame, plus
        // three frames. With a width of 1366 that is 20 + 3 = 23 frames.
        book.step(int(w * 0.3f / 20) + 3);
        EXPECT_TRUE(log.contains("animation complete"));
        EXPECT_TRUE(log.contains("Right button pressed"));
        EXPECT_TRUE(SceneManager::getInstance()->getIsPage2Complete());
        EXPECT_EQ(SceneManager::getInstance()->getCurrentScene(), SceneList::Page2);
        EXPECT_EQ(analytics.count("logEventWithTimeEnded Play Time: Page 1"), 1u);
    });
}

namespace {

}  // namespace

TEST(StoryPage, BlurDoneBringsTheCornerBackOnlyOnACompletePage) {
    for (bool complete : {false, true}) {
        DataFolder data;
        inFreshProcess([&] {
            BookHarness book(data.path());
            PageDriver pages(book);
            StoryPage* page = pages.open(SceneList::Page1);
            ASSERT_NE(page, nullptr);
            pages.finishIntro();
            if (complete) {
                PageDriver::endNarration();
                book.advance(1.2f);
            }
            // Opening the page browser switches the curl grid off on a complete page too, so both
            // rounds start the check from a flat page.
            page->setOnChoosePage(true);
            vesu::Grid3D* grid = PageDriver::member("nodeRoot")->getGrid();
            ASSERT_NE(grid, nullptr);
            EXPECT_FALSE(grid->isActive());
            // Leaves the browser mode again. Only a complete page gets its grid switched back on.
            page->blurDone();
            EXPECT_EQ(grid->isActive(), complete) << (complete ? "the corner curls up again" : "stays flat");
            EXPECT_FALSE(page->getIsOnChoosePage());
        });
    }
}

TEST(StoryPage, TheNeighboursPicturesAreDecodedAheadWhileAPageIsRead) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        // Page2 is opened because it has a story page on either side to decode ahead.
        ASSERT_NE(pages.open(SceneList::Page2), nullptr);
        vesu::TextureCache& cache = vesu::TextureCache::getInstance();
        // The decoding runs beside the frames, so the count is settled only once the waiting is
        // over.
        cache.waitForDecodes();
        const std::size_t ahead = cache.getDecodedCount();
        EXPECT_GT(ahead, 0u) << "Page1's and Page3's pictures wait decoded";
        SceneManager::getInstance()->switchPage(SceneList::Page3, TransitionList::None, false);
        book.step(2);
        ASSERT_NE(PageDriver::runningPage(), nullptr);
        // The switch may have queued pictures for Page3's own neighbours, so the count is again
        // taken only after they are finished.
        cache.waitForDecodes();
        EXPECT_LT(cache.getDecodedCount(), ahead) << "the switch took Page3's decoded pictures";
    });
}
