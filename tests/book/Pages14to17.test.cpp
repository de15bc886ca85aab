// Story pages 14 to 17 on their real scene files: the touch sound locks, the
// sister's hot face, the crowd in the chosen language, Page15's labels,
// Page16's transformation and its shared lock, Page17's flowers and birds,
// and which pages stop every effect when they are left.
#include <gtest/gtest.h>

#include <string>

#include "Classes/Page14.h"
#include "Classes/Page15.h"
#include "Classes/Page16.h"
#include "Classes/Page17.h"
#include "Classes/SceneManager.h"
#include "Classes/SceneTable.h"
#include "Classes/SoundManager.h"
#include "Classes/VisibleRect.h"
#include "desktop/bridge/HostRecorder.h"
#include "engine/scene/Label.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"
#include "tests/book/PageDriver.h"

using book::testkit::BookHarness;
using book::testkit::burstsWith;
using book::testkit::DataFolder;
using book::testkit::EffectLog;
using book::testkit::hostWasAsked;
using book::testkit::inFreshProcess;
using book::testkit::PageDriver;
using vesu::Point;

namespace {

// The cast yields null for a member that is not a Label, and the tests use the result without a
// check, so pass only names of label members.
vesu::Label* label(const char* name) { return dynamic_cast<vesu::Label*>(PageDriver::member(name)); }

// Two lookups: the member's node first, then the timeline player that belongs to that node. This
// is not the page's own timeline, which the tests read through getAnimationManager or
// lastCompletedTimeline.
vesu::TimelinePlayer* playerOf(const char* member) { return PageDriver::playerOf(PageDriver::member(member)); }

// A tap high in the sky, where none of these pages has a touch target.
Point emptySky() { return PageDriver::pixelsOf(Point(40, 500)); }

// Every language other than English falls to the bahasa folder. The trailing slash is part of the
// result, because callers append the bare file name, as in "sounds/voice/english/" + "pg_15.mp3".
const char* voiceFolder(applicationLanguage language) {
    return language == English ? "sounds/voice/english/" : "sounds/voice/bahasa/";
}

}  // namespace

// ---- Page14 ----

TEST(Page14, EachLineWaitsItsLockAndTheCrowdHumsInTheChosenLanguage) {
    struct Case {
        // crowd is the hum expected in this language. otherCrowd is the other language's hum and
        // must stay at zero.
        applicationLanguage language;
        int crowd, otherCrowd;
    };
    for (const Case& c : {Case{English, sfx_hmm_yummy, sfx_hmm_lezat}, Case{Indonesian, sfx_hmm_lezat, sfx_hmm_yummy}}) {
        // Made anew for each case and declared outside the lambda, so the folder outlives the book
        // that works on its path.
        DataFolder data;
        inFreshProcess([&] {
            BookHarness book(data.path());
            PageDriver pages(book);
            StoryPage* page = pages.open(SceneList::Page14, c.language);
            ASSERT_NE(page, nullptr);
            EffectLog effects;
            book.advance(1.4f);  // the heroine has slid in; the intro still runs
            ASSERT_FALSE(page->getIsIntroDone());
            pages.tap(PageDriver::member("ombrasi"));
            EXPECT_EQ(effects.count(sfx_ombrasi_tawa), 1u) << "the heroine giggles also during the intro";
            pages.finishIntro();

            // The crowd is touched at 0, 1.0, 1.9 and 2.1 s, and only the first and last touches
            // sound. The lock therefore runs from the touch that played: if the ignored touch at
            // 1.0 s renewed it, it would hold until 3.05 s and the last count would stay 1.
            pages.tap(PageDriver::member("people"));
            book.advance(1.0f);
            pages.tap(PageDriver::member("people"));
            // Her count must stay at the one giggle from the intro, so a lock taken during the
            // intro still holds after it.
            pages.tap(PageDriver::member("ombrasi"));
            EXPECT_EQ(effects.count(c.crowd), 1u) << "a second touch within 2.05 s plays nothing";
            EXPECT_EQ(effects.count(c.otherCrowd), 0u);
            EXPECT_EQ(effects.count(sfx_ombrasi_tawa), 1u) << "the heroine's lock is still set";
            book.advance(0.9f);
            pages.tap(PageDriver::member("people"));
            EXPECT_EQ(effects.count(c.crowd), 1u) << "1.9 s after: still locked";
            book.advance(0.2f);
            pages.tap(PageDriver::member("people"));
            EXPECT_EQ(effects.count(c.crowd), 2u) << "2.1 s after: free again";
        });
    }
}

TEST(Page14, TouchingTheSisterRunsHerHotFaceWithoutRestartingItAndWithoutASound) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        ASSERT_NE(pages.open(SceneList::Page14), nullptr);
        pages.finishIntro();
        // The timeline under test belongs to the member "hot", while the touches go to "ombrakan".
        vesu::TimelinePlayer* hot = playerOf("hot");
        ASSERT_NE(hot, nullptr);
        // Checked before the first touch, since otherwise the running timeline seen after it would
        // prove nothing.
        EXPECT_FALSE(hot->isRunning("Action"));
        EffectLog effects;
        pages.tap(PageDriver::member("ombrakan"));
        EXPECT_TRUE(hot->isRunning("Action"));
        book.advance(0.8f);
        pages.tap(PageDriver::member("ombrakan"));
        EXPECT_TRUE(hot->isRunning("Action"));
        // A restart would put the elapsed time back near 0. The bound lies a little under the 0.8
        // s advanced, so small differences in stepping do not matter.
        EXPECT_GT(hot->getElapsed(), 0.75) << "a touch while it runs does not restart it";
        EXPECT_TRUE(effects.ids.empty());
        // 0.8 + 1.6 puts this 2.4 s after the first touch, by which time "Action" must have
        // completed.
        book.advance(1.6f);
        EXPECT_EQ(hot->getLastCompletedSequenceName(), "Action");
        pages.tap(PageDriver::member("ombrakan"));
        EXPECT_TRUE(hot->isRunning("Action")) << "once it has ended, a touch runs it again";
    });
}

// Completion needs both the end of the narration and one finished "Loop". The test supplies the
// narration's end first, shows that it is not enough, then lets "Loop" finish and touches again.
TEST(Page14, CompletesOnlyOnceItsLoopHasRunAndOnlyOnce) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        StoryPage* page = pages.open(SceneList::Page14);
        ASSERT_NE(page, nullptr);
        pages.finishIntro();
        EffectLog effects;
        PageDriver::endNarration();
        pages.tapAt(emptySky());
        // The same 1.2 s is enough for the completion further down, so the false result here is
        // not just a check made too early.
        book.advance(1.2f);
        EXPECT_FALSE(page->isPageComplete()) << "\"Loop\" has not completed yet";
        EXPECT_EQ(effects.count(sfx_cring), 0u);
        // 1.2 + 2.0 gives 3.2 s since the narration ended, long enough for "Loop" to complete
        // once.
        book.advance(2.0f);
        ASSERT_EQ(PageDriver::lastCompletedTimeline(), "Loop");
        pages.tapAt(emptySky());
        book.advance(1.2f);
        EXPECT_TRUE(page->isPageComplete());
        // Both triggers are repeated on the completed page. A second completion would raise the
        // chime's count to 2.
        PageDriver::endNarration();
        pages.tapAt(emptySky());
        book.advance(1.2f);
        EXPECT_EQ(effects.count(sfx_cring), 1u) << "one burst";
    });
}

// ---- leaving ----

TEST(Pages14to17, Pages14And17StopEveryEffectBeforeTheyAreLeftPages15And16DoNot) {
    enum class Leave { Next, Back, Curl };
    struct Case {
        SceneList scene;
        Leave leave;
        bool stops;
    };
    // The curl rows exist only for the two pages that stop their effects; Page15 and Page16 are
    // left by the buttons alone.
    const Case cases[] = {
        {SceneList::Page14, Leave::Next, true},  {SceneList::Page14, Leave::Back, true},
        {SceneList::Page14, Leave::Curl, true},  {SceneList::Page17, Leave::Next, true},
        {SceneList::Page17, Leave::Back, true},  {SceneList::Page17, Leave::Curl, true},
        {SceneList::Page15, Leave::Next, false}, {SceneList::Page15, Leave::Back, false},
        {SceneList::Page16, Leave::Next, false}, {SceneList::Page16, Leave::Back, false},
    };
    for (const Case& c : cases) {
        // The row's name goes into each failure message, as the assertions below are shared by all
        // ten rows.
        SCOPED_TRACE(std::string(SceneTable::nameOf(c.scene)) + " leaving by " +
                     (c.leave == Leave::Next ? "next" : c.leave == Leave::Back ? "back" : "curl"));
        DataFolder data;
        inFreshProcess([&] {
            BookHarness book(data.path());
            PageDriver pages(book);
            // Manual flip is switched on for the curl rows only; the button rows open the page
            // without it.
            StoryPage* page = pages.open(c.scene, English, /*manualFlip=*/c.leave == Leave::Curl);
            // A failing ASSERT returns from the lambda only. It has to come before page is used
            // below.
            ASSERT_NE(page, nullptr);
            pages.finishIntro();
            EffectLog effects;
            if (c.leave == Leave::Curl) {
                book.advance(3.3f);  // Page14 completes after its first "Loop"
                // The curl is tried on a completed page, so the narration is ended and the
                // completion awaited first. The button rows leave without completing the page.
                PageDriver::endNarration();
                book.advance(1.2f);
                ASSERT_TRUE(page->isPageComplete());
                pages.curlForward();
            } else if (c.leave == Leave::Next) {
                page->pressedNext();
            } else {
                page->pressedBack();  // Page14's way back (Page13b) may not be built: the page stays
            }
            if (c.stops) {
                // Exactly one stop is allowed, so stopping twice on the way out fails too. The
                // size must be asserted first, because front() on an empty vector is undefined.
                ASSERT_EQ(effects.stoppedAllOn.size(), 1u);
                EXPECT_EQ(effects.stoppedAllOn.front(), c.scene) << "before the scene switches";
            } else {
                EXPECT_TRUE(effects.stoppedAllOn.empty());
            }
        });
    }
}

TEST(Page17, TurningForwardOpensTheMoralPageAndSetsNoCompletionFlag) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        StoryPage* page = pages.open(SceneList::Page17);
        ASSERT_NE(page, nullptr);
        pages.finishIntro();
        PageDriver::endNarration();
        book.advance(1.2f);
        SceneManager* manager = SceneManager::getInstance();
        // Eighteen slots let the page number serve as the index; slot 0 is unused.
        bool before[18] = {};
        // The snapshot is taken after the page has completed and just before the turn, so only
        // what the turn itself changes can differ.
        for (int n = 1; n <= 17; ++n) before[n] = manager->isPageComplete(n);
        pages.curlForward();
        book.step(2);
        EXPECT_EQ(manager->getCurrentScene(), SceneList::PageMoral);
        // Comparing all 17 flags also catches a flag set for the wrong page, or one that was
        // cleared.
        for (int n = 1; n <= 17; ++n) EXPECT_EQ(manager->isPageComplete(n), before[n]) << "page " << n;
    });
}

// ---- Page15 ----

TEST(Page15, IndonesianShowsThreeLabelsEnglishOne) {
    struct Case {
        applicationLanguage language;
        std::vector<const char*> shown, hidden;
    };
    // The two rows mirror each other: what one language shows the other must hide, so a label left
    // visible in both fails one of them.
    for (const Case& c : {Case{Indonesian, {"storyTextI01", "storyTextI02", "storyTextI03"}, {"storyTextE01"}},
                          Case{English, {"storyTextE01"}, {"storyTextI01", "storyTextI02", "storyTextI03"}}}) {
        DataFolder data;
        inFreshProcess([&] {
            BookHarness book(data.path());
            PageDriver pages(book);
            ASSERT_NE(pages.open(SceneList::Page15, c.language), nullptr);
            // Requests made while the page opened are dropped here, so the voice file matched
            // below must have been asked for afterwards.
            HostRecorder::clear();
            pages.finishIntro();
            for (const char* name : c.shown) EXPECT_TRUE(label(name)->isVisible()) << name;
            for (const char* name : c.hidden) EXPECT_FALSE(label(name)->isVisible()) << name;
            EXPECT_TRUE(hostWasAsked(std::string(voiceFolder(c.language)) + "pg_15.mp3"));
        });
    }
}

TEST(Page15, EachCharacterHasItsOwnLockOf148Seconds) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        ASSERT_NE(pages.open(SceneList::Page15), nullptr);
        pages.finishIntro();
        // Takes the page past "Story01", which runs for 1 s after the intro; ending the narration
        // earlier would not complete it.
        book.advance(1.1f);
        PageDriver::endNarration();  // completed, so that the touches below only test the locks
        book.advance(1.2f);
        EffectLog effects;
        // The sister is touched at 0, 0.5, 1.4 and 1.5 s, the prince at 0.5 and 1.5 s. The last
        // pair is the telling one: at the same moment her lock of 1.48 s has run out, while his is
        // only 1.0 s old.
        pages.tap(PageDriver::member("ombrakan"));
        book.advance(0.5f);
        pages.tap(PageDriver::member("fiancee"));
        pages.tap(PageDriver::member("ombrakan"));
        EXPECT_EQ(effects.count(sfx_ombrakan_tawa), 1u);
        EXPECT_EQ(effects.count(sfx_pangeran), 1u) << "the prince's lock is his own";
        book.advance(0.9f);
        pages.tap(PageDriver::member("ombrakan"));
        EXPECT_EQ(effects.count(sfx_ombrakan_tawa), 1u) << "1.4 s after: still locked";
        book.advance(0.1f);
        pages.tap(PageDriver::member("ombrakan"));
        pages.tap(PageDriver::member("fiancee"));
        EXPECT_EQ(effects.count(sfx_ombrakan_tawa), 2u) << "1.5 s after: free again";
        EXPECT_EQ(effects.count(sfx_pangeran), 1u) << "his lock, set 1.0 s ago, still holds";
    });
}

TEST(Page15, CompletesOnceStory01HasEndedAndItsCounterKeepsItToOneBurst) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        StoryPage* page = pages.open(SceneList::Page15);
        ASSERT_NE(page, nullptr);
        pages.finishIntro();
        EffectLog effects;
        // This touch comes too early and must leave the story step at 1.
        pages.tapAt(emptySky());
        EXPECT_EQ(page->getStoryStep(), 1) << "\"Story01\" runs for 1 s after the intro";
        book.advance(1.1f);
        PageDriver::endNarration();
        // The step moves on at once with the narration's end, while isPageComplete is read only
        // after the wait that follows.
        EXPECT_EQ(page->getStoryStep(), 2);
        book.advance(1.2f);
        EXPECT_TRUE(page->isPageComplete());
        // With the step already at 2, neither another touch nor another end of the narration may
        // sound the chime again.
        pages.tapAt(emptySky());
        PageDriver::endNarration();
        EXPECT_EQ(effects.count(sfx_cring), 1u);
    });
}

// ---- Page16 ----

TEST(Page16, TheFirstLabelWaitsTransparentAndTheFirstTouchOnTheHeroTransformsThePage) {
    struct Case {
        applicationLanguage language;
        // revealed is the label that starts at opacity 0 and appears with "Story02". shown is
        // visible from the start, and otherShown is its counterpart in the other language.
        const char* revealed;
        const char* shown;
        const char* otherShown;
    };
    for (const Case& c : {Case{English, "storyTextE01", "storyTextE02", "storyTextI02"},
                          Case{Indonesian, "storyTextI01", "storyTextI02", "storyTextE02"}}) {
        DataFolder data;
        inFreshProcess([&] {
            BookHarness book(data.path());
            PageDriver pages(book);
            // The cast is needed for isTransformed, which the test calls on Page16 itself.
            auto* page = dynamic_cast<Page16*>(pages.open(SceneList::Page16, c.language));
            ASSERT_NE(page, nullptr);
            HostRecorder::clear();
            pages.finishIntro();
            EXPECT_TRUE(label(c.revealed)->isVisible());
            // Visibility and opacity are separate here: the label counts as visible although
            // nothing of it can be seen yet.
            EXPECT_EQ(label(c.revealed)->getOpacity(), 0) << "present but transparent";
            EXPECT_TRUE(label(c.shown)->isVisible());
            EXPECT_FALSE(label(c.otherShown)->isVisible());
            EXPECT_TRUE(hostWasAsked(std::string(voiceFolder(c.language)) + "pg_16a.mp3"));

            EffectLog effects;
            // Cleared a second time, so the request for pg_16b.mp3 must result from the touch on
            // the hero.
            HostRecorder::clear();
            pages.tap(PageDriver::member("tarvok"));
            EXPECT_TRUE(page->isTransformed());
            // The size is asserted before the indexing. It also rules out any third effect, and
            // the two checks after it fix the order: chime first, then the startled voice.
            ASSERT_EQ(effects.ids.size(), 2u);
            EXPECT_EQ(effects.ids[0], sfx_cring);
            EXPECT_EQ(effects.ids[1], sfx_ombrakan_kaget);
            EXPECT_EQ(burstsWith(PageDriver::member("nodeRoot"), "pg16/debris1.png"), 1);
            EXPECT_EQ(page->getStoryStep(), 2);
            EXPECT_EQ(page->getAnimationManager()->getRunningSequenceName(), "Story02");
            EXPECT_TRUE(hostWasAsked(std::string(voiceFolder(c.language)) + "pg_16b.mp3"));
            vesu::Node* bg2 = PageDriver::member("bg2");
            EXPECT_TRUE(bg2->isVisible());
            // Well past the 0.5 s fade, yet "Story02" is still running, as the last check of this
            // case relies on.
            book.advance(1.2f);
            EXPECT_EQ(bg2->getOpacity(), 255) << "faded in over 0.5 s";
            EXPECT_EQ(label(c.revealed)->getOpacity(), 255) << "\"Story02\" reveals the first label";

            pages.tap(PageDriver::member("tarvok"));
            EXPECT_EQ(effects.count(sfx_ombrakan_kaget), 1u) << "a second touch on the hero does nothing";
            EXPECT_EQ(page->getAnimationManager()->getRunningSequenceName(), "Story02");
        });
    }
}

TEST(Page16, TheSisterAnswersOnlyBeforeTheTransformationTheHeroineOnlyAfterAndTheyShareOneLock) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        ASSERT_NE(pages.open(SceneList::Page16), nullptr);
        pages.finishIntro();
        EffectLog effects;
        // The silent touch must not take the shared lock either: the sister is touched right after
        // it and has to laugh.
        pages.tap(PageDriver::member("ombrasi"));
        EXPECT_TRUE(effects.ids.empty()) << "the heroine is silent before the transformation";
        pages.tap(PageDriver::member("ombrakan"));
        EXPECT_EQ(effects.count(sfx_ombrakan_tawa), 1u);

        // The hero is touched while the sister's laugh still holds the lock, and the page
        // transforms all the same; the heroine's answer below depends on it.
        pages.tap(PageDriver::member("tarvok"));
        book.advance(0.5f);
        pages.tap(PageDriver::member("ombrasi"));
        EXPECT_EQ(effects.count(sfx_ombrasi_kaget), 0u) << "the sister's laugh 0.5 s ago holds the shared lock";
        // 0.5 + 1.0 makes 1.5 s since the laugh, so the shared lock is free and the heroine, now
        // allowed to answer, is heard.
        book.advance(1.0f);
        pages.tap(PageDriver::member("ombrasi"));
        EXPECT_EQ(effects.count(sfx_ombrasi_kaget), 1u);
        // Waits out the lock the heroine has just set, so the sister's silence comes from the
        // transformation and not from the lock.
        book.advance(1.5f);
        pages.tap(PageDriver::member("ombrakan"));
        EXPECT_EQ(effects.count(sfx_ombrakan_tawa), 1u) << "the sister is silent after it";
    });
}

TEST(Page16, TheNarrationsEndWaitsForTheHeroThenForStory02) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        StoryPage* page = pages.open(SceneList::Page16);
        ASSERT_NE(page, nullptr);
        pages.finishIntro();
        EffectLog effects;
        // Neither the narration's end nor a touch on the empty sky may replace the touch on the
        // hero, however long the page then waits.
        PageDriver::endNarration();
        pages.tapAt(emptySky());
        book.advance(5.0f);
        EXPECT_EQ(page->getStoryStep(), 1) << "before the hero is touched the story waits";
        EXPECT_NE(PageDriver::lastCompletedTimeline(), "Story02");

        pages.tap(PageDriver::member("tarvok"));
        book.advance(1.0f);
        // Ending the narration 1.0 s into "Story02" has no lasting effect. It must end again after
        // the timeline completes, at 2.6 s, before the step goes from 2 to 3.
        PageDriver::endNarration();
        EXPECT_EQ(page->getStoryStep(), 2) << "\"Story02\" is still running";
        book.advance(1.6f);
        ASSERT_EQ(PageDriver::lastCompletedTimeline(), "Story02");
        PageDriver::endNarration();
        EXPECT_EQ(page->getStoryStep(), 3);
        book.advance(1.2f);
        EXPECT_TRUE(page->isPageComplete());
        pages.tapAt(emptySky());
        EXPECT_EQ(effects.count(sfx_cring), 2u) << "the transformation's chime and the completion's";
    });
}

// ---- Page17 ----

TEST(Page17, TheFirstTouchCompletesThePageAndEachFlowerBloomsOnlyAtItsFirstTouch) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        auto* page = dynamic_cast<Page17*>(pages.open(SceneList::Page17));
        ASSERT_NE(page, nullptr);
        pages.finishIntro();
        EffectLog effects;
        pages.tap(PageDriver::member("flower01"));
        EXPECT_EQ(page->getStoryStep(), 2) << "complete before the narration has ended";
        EXPECT_TRUE(playerOf("flower01")->isRunning("Bloom"));
        // Flowers are indexed from 0, so "flower01" is 0 and "flower03" is 2.
        EXPECT_TRUE(page->isFlowerBloomed(0));
        // Long enough for the bloom to finish as well as the page. With "Bloom" over, a running
        // "Bloom" after the next touch could only be a replay.
        book.advance(2.0f);
        ASSERT_TRUE(page->isPageComplete());
        ASSERT_EQ(playerOf("flower01")->getLastCompletedSequenceName(), "Bloom");

        pages.tap(PageDriver::member("flower01"));
        EXPECT_FALSE(playerOf("flower01")->isRunning("Bloom")) << "it blooms once";
        pages.tap(PageDriver::member("flower03"));
        EXPECT_TRUE(playerOf("flower03")->isRunning("Bloom"));
        // Index 1 is the flower nobody touched; the touches on its two neighbours must not mark
        // it.
        EXPECT_FALSE(page->isFlowerBloomed(1));
        PageDriver::endNarration();
        EXPECT_EQ(effects.count(sfx_cring), 1u) << "later touches and the narration's end do nothing more";
    });
}

TEST(Page17, TheBirdsSingTheSecondFlapsOnceAtATimeAndTheCrowdsApplauseWaits205Seconds) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        ASSERT_NE(pages.open(SceneList::Page17), nullptr);
        pages.finishIntro();
        pages.tapAt(emptySky());  // the first touch completes the page; touch is back 1 s later
        book.advance(1.2f);
        EffectLog effects;
        pages.tap(PageDriver::member("bird"));
        // No time passes between the two touches, so a lock of any length on this bird would leave
        // the count at 1.
        pages.tap(PageDriver::member("bird"));
        EXPECT_EQ(effects.count(sfx_bird), 2u) << "the first bird sings at every touch";
        pages.tap(PageDriver::member("bird2"));
        EXPECT_TRUE(playerOf("bird2")->isRunning("Flap"));
        book.advance(0.5f);
        pages.tap(PageDriver::member("bird2"));
        // Both birds use the same effect: two from the first bird and one from the second make 3.
        EXPECT_EQ(effects.count(sfx_bird), 3u) << "not again while it flaps";
        // The touch at 0.5 s must not restart the flapping either, or the elapsed time would be
        // back near 0.
        EXPECT_GT(playerOf("bird2")->getElapsed(), 0.45);

        // Touches at 0, 2.0 and 2.1 s enclose the lock of 2.05 s: the second is ignored and does
        // not renew the lock, the third is heard.
        pages.tap(PageDriver::member("people"));
        book.advance(2.0f);
        pages.tap(PageDriver::member("people"));
        EXPECT_EQ(effects.count(sfx_applause), 1u);
        book.advance(0.1f);
        pages.tap(PageDriver::member("people"));
        EXPECT_EQ(effects.count(sfx_applause), 2u);
    });
}
