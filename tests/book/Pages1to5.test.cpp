// Pages 1 to 5: each page's own targets and rules, on their real scene files.
#include <gtest/gtest.h>

#include "Classes/Page1.h"
#include "Classes/Page2.h"
#include "Classes/Page3.h"
#include "Classes/Page4.h"
#include "Classes/Page5.h"
#include "Classes/SceneManager.h"
#include "Classes/SceneTable.h"
#include "Classes/VisibleRect.h"
#include "Classes/SoundManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"
#include "tests/book/OnPage.h"
#include "tests/book/PageDriver.h"

using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::EffectLog;
using book::testkit::inFreshProcess;
using book::testkit::member;
using book::testkit::onPage;
using book::testkit::PageDriver;
using book::testkit::PageSetting;
using vesu::Point;

namespace {

// False both when the node has no timeline player and when its player is not running that
// timeline. A false answer alone therefore doesn't prove that the timeline exists; the leaf's
// "Move" is first seen true, then false.
bool runs(const char* node, const char* timeline) {
    vesu::TimelinePlayer* player = PageDriver::playerOf(member(node));
    return player && player->isRunning(timeline);
}

}  // namespace

// Page1 completes at its first touch end and keeps touch off for the 1 s of
// its burst; the target tests start on the completed page.
void completePage1(BookHarness& book, PageDriver& pages) {
    // The height 740 and the half width are in the book's own coordinates, and pixelsOf turns them
    // into the pixels that tapAt takes.
    pages.tapAt(PageDriver::pixelsOf(Point(VisibleRect::size().width / 2, 740)));
    // 1.1 s outlasts the 1 s without touch; with a shorter wait the caller's first tap would be
    // lost.
    book.advance(1.1f);
}

// The point must be in the coordinates of the ponds' parent, because a bounding box is given in
// its node's parent's space.
bool inPond(const Point& local) {
    for (const char* pond : {"pond01", "pond02"})
        if (member(pond)->getBoundingBox().containsPoint(local)) return true;
    return false;
}

TEST(Page1, TheLeafMovesOnceAndThePondsSendItAgain) {
    onPage(SceneList::Page1, [](BookHarness& book, PageDriver& pages, StoryPage* page) {
        auto* page1 = static_cast<Page1*>(page);
        completePage1(book, pages);
        // Started after the completing tap, so that the sounds of that tap stay out of the counts.
        EffectLog effects;
        vesu::Node* leaf = member("leaf");
        for (const char* pond : {"pond01", "pond02"})
            EXPECT_FALSE(leaf->getBoundingBox().intersectsRect(member(pond)->getBoundingBox()))
                << "the leaf lies on " << pond << ": one tap would be two targets";
        const vesu::Rect box = leaf->getBoundingBox();
        // The boxes were compared as areas above; here the corners go through the same point test
        // as a tap on a pond would suggest, so a corner that just touches a pond's edge is looked
        // at too.
        const Point corners[] = {box.origin, Point(box.getMaxX(), box.getMaxY()), Point(box.getMinX(), box.getMaxY()),
                                 Point(box.getMaxX(), box.getMinY())};
        for (const Point& corner : corners) EXPECT_FALSE(inPond(corner));
        pages.tap(leaf);
        EXPECT_TRUE(page1->isLeafMoved());
        EXPECT_TRUE(runs("leaf", "Move"));
        EXPECT_TRUE(runs("gabus", "Action"));
        EXPECT_EQ(effects.count(sfx_sembur), 1u) << "one tap on the leaf spurts once";
        // One spurt so far, so the two pond taps below must bring the count to 3.
        const size_t before = effects.count(sfx_sembur);
        for (const char* pond : {"pond01", "pond02"}) {
            // The wait lets the running "Move" end. The check for false that follows makes sure of
            // it: otherwise the check after the tap could pass on the earlier run and say nothing
            // about the pond.
            book.advance(8.0f);
            EXPECT_FALSE(runs("leaf", "Move"));
            pages.tap(member(pond));
            EXPECT_TRUE(runs("leaf", "Move")) << pond;
            EXPECT_TRUE(runs("gabus", "Action")) << pond;
        }
        EXPECT_EQ(effects.count(sfx_sembur), before + 2);
    });
}

// The counterpart of the test above: here the leaf is not tapped first, so the pond taps must
// neither spurt nor set the moved flag themselves.
TEST(Page1, BeforeTheLeafMovesThePondsDoNothing) {
    onPage(SceneList::Page1, [](BookHarness& book, PageDriver& pages, StoryPage* page) {
        completePage1(book, pages);
        EffectLog effects;
        pages.tap(member("pond01"));
        pages.tap(member("pond02"));
        EXPECT_FALSE(static_cast<Page1*>(page)->isLeafMoved());
        EXPECT_EQ(effects.count(sfx_sembur), 0u);
    });
}

TEST(Page1, TheBirdsTheBushAndTheBranch) {
    onPage(SceneList::Page1, [](BookHarness& book, PageDriver& pages, StoryPage*) {
        completePage1(book, pages);
        EffectLog effects;
        pages.tap(member("bird01"));
        EXPECT_EQ(effects.count(sfx_bird), 1u) << "bird01 only sounds";
        pages.tap(member("bird02"));
        EXPECT_TRUE(runs("bird02", "Flap"));
        // This second tap comes while "Flap" still runs. The total of 2 is one sound from bird01
        // and one from bird02's first tap.
        pages.tap(member("bird02"));
        EXPECT_EQ(effects.count(sfx_bird), 2u) << "bird02 sounds only when it is not flapping already";
        pages.tap(member("bush"));
        EXPECT_TRUE(runs("bush", "Move"));
        pages.tap(member("branch"));
        EXPECT_TRUE(runs("branch", "Move"));
        // One sound for the bush and the branch together; the check doesn't tell which of the two
        // taps made it.
        EXPECT_EQ(effects.count(sfx_daun), 1u);
    });
}

TEST(Page2, ACrownDroppedAwayGlidesHomeAndOneDroppedInPlaceCompletesThePage) {
    onPage(SceneList::Page2, [](BookHarness& book, PageDriver& pages, StoryPage* page) {
        auto* page2 = static_cast<Page2*>(page);
        vesu::Node* crown = member("crown");
        vesu::Node* place = member("crownPos");
        // The page's stored home is compared with the crown's position before any drag, so the
        // glide below is measured against the place where the crown really started.
        const Point home = page2->getCrownHome();
        EXPECT_EQ(crown->getPosition(), home);

        Point from = PageDriver::screenPointOf(crown);
        // The drop must land away from crownPos, or it would count as the winning one.
        pages.drag(from, from + Point(-150, 0));
        // The page lets go of the crown at the touch end, before the glide's time is given below;
        // the glide is not part of the drag.
        EXPECT_EQ(page2->getDraggedNode(), nullptr);
        book.advance(1.1f);
        EXPECT_NEAR(crown->getPositionX(), home.x, 0.5f) << "back home in 1 s";
        EXPECT_NEAR(crown->getPositionY(), home.y, 0.5f);
        EXPECT_FALSE(page->isPageComplete());

        // Started after the failed drop. The whole list is compared below, so an extra sound or
        // another order fails as well as a missing one.
        EffectLog effects;
        pages.drag(PageDriver::screenPointOf(crown), PageDriver::screenPointOf(place));
        // Equality without tolerance: the crown is set onto its place and doesn't stay where the
        // finger let go.
        EXPECT_EQ(crown->getPosition(), place->getPosition());
        EXPECT_FALSE(member("hand")->isVisible());
        EXPECT_TRUE(runs("ombrakan", "Action"));
        EXPECT_TRUE(runs("ombrasi", "Action"));
        EXPECT_EQ(effects.ids, (std::vector<int>{sfx_tip, sfx_cring, sfx_hore}));
        // Touch goes off with the drop itself, while completion is looked for only after the wait
        // that follows.
        EXPECT_FALSE(page->isTouchEnabled());
        book.advance(1.05f);
        EXPECT_TRUE(page->isPageComplete());

        // Taken after completion, so the last drag is measured from where the crown lies on the
        // finished page.
        Point placed = crown->getPosition();
        pages.drag(PageDriver::screenPointOf(crown), PageDriver::screenPointOf(crown) + Point(-200, 100));
        EXPECT_EQ(crown->getPosition(), placed) << "a complete page's crown stays";
    });
}

// The 205 in the name stands for 2.05 s: a repeated tap is silent at 1.9 s and sounds again at
// about 2.1 s.
TEST(Page3, ASisterSaysHerLineInTheChosenLanguageOnceEvery205Seconds) {
    struct Case {
        applicationLanguage language;
        int ombrakanLine;
        int ombrasiLine;
    };
    for (const Case& c : {Case{English, sfx_unfair, sfx_sis_wait}, Case{Indonesian, sfx_tak_adil, sfx_kak_tunggu}}) {
        onPage(
            SceneList::Page3,
            [&](BookHarness& book, PageDriver& pages, StoryPage* page) {
                // Completed first (once "Story01" is done), so that no tap below is the one that
                // completes it: touch is off while the stars burst.
                book.advance(2.0f);
                // The 1.2 s after the narration's end gives the burst time to finish, so touch is
                // back on before the first tap.
                PageDriver::endNarration();
                book.advance(1.2f);
                ASSERT_TRUE(page->isPageComplete());
                EffectLog effects;
                pages.tap(member("ombrakan"));
                pages.tap(member("ombrakan"));
                // Ombrasi's line sounds although ombrakan was tapped just before, so the sisters'
                // locks are separate.
                pages.tap(member("ombrasi"));
                EXPECT_EQ(effects.count(c.ombrakanLine), 1u);
                EXPECT_EQ(effects.count(c.ombrasiLine), 1u);
                book.advance(1.9f);
                // A refused tap must not lengthen the lock. If this one restarted the 2.05 s at
                // 1.9 s, the sister would stay silent until 3.95 s and the tap at about 2.1 s
                // would fail.
                pages.tap(member("ombrakan"));
                EXPECT_EQ(effects.count(c.ombrakanLine), 1u) << "still locked at 1.9 s";
                book.advance(0.2f);
                pages.tap(member("ombrakan"));
                EXPECT_EQ(effects.count(c.ombrakanLine), 2u) << "free again after 2.05 s";
            },
            PageSetting::in(c.language));
    }
}

TEST(Page4, TheFiresAreDarkUntilTheirTorchIsTouchedAndHiddenWhileCurling) {
    onPage(SceneList::Page4, [](BookHarness& book, PageDriver& pages, StoryPage* page) {
        // Builds names such as "fire02" from 2, so n must be a single digit. The cast gives null
        // when the node is not a particle system, and the callers use the result unchecked.
        auto fire = [](int n) {
            return dynamic_cast<vesu::ParticleSystem*>(member(("fire0" + std::to_string(n)).c_str()));
        };
        for (int n = 1; n <= 4; ++n) EXPECT_FALSE(fire(n)->isActive()) << n;
        EffectLog effects;
        pages.tap(member("torch02"));
        EXPECT_TRUE(fire(2)->isActive());
        // A torch lights the fire of its own number and leaves the neighbour dark.
        EXPECT_FALSE(fire(1)->isActive());
        EXPECT_EQ(effects.count(sfx_fire), 1u);

        // A finger curling the (complete) page hides the flames until it lets go.
        static_cast<Page4*>(page)->storyDone();
        PageDriver::endNarration();
        book.advance(1.2f);
        ASSERT_TRUE(page->isPageComplete());
        float w = VisibleRect::size().width;
        // The path starts near the lower right corner and goes inwards: on a width of 1366 the x
        // values are 1336, 1326 and 1066.
        for (Point design : {Point(w - 30, 30), Point(w - 40, 40), Point(w - 300, 200)}) {
            Point at = PageDriver::pixelsOf(design);
            // The first point's x comes from the same expression, so the equality picks that point
            // alone for the touch begin; the other two become moves of the same finger.
            if (design.x == w - 30) book.touchBegin(0, at.x, at.y); else book.touchMove(0, at.x, at.y);
            book.step();
        }
        EXPECT_TRUE(static_cast<Page4*>(page)->getIsCurling());
        // Visibility is checked on fire 2 because it is the one that was lit.
        EXPECT_FALSE(fire(2)->isVisible());
        // The finger lets go back near the corner, and one frame later the flames must show again.
        Point back = PageDriver::pixelsOf(Point(w - 100, 80));
        book.touchEnd(0, back.x, back.y);
        book.step();
        EXPECT_TRUE(fire(2)->isVisible());
    });
}

TEST(Page4, TheBroomTheCrowAndTheCat) {
    onPage(SceneList::Page4, [](BookHarness&, PageDriver& pages, StoryPage*) {
        EffectLog effects;
        pages.tap(member("broom"));
        // The second tap falls into the running "Swing" and must not sweep again; the cat's second
        // tap is refused in the same way.
        pages.tap(member("broom"));
        EXPECT_TRUE(runs("broom", "Swing"));
        EXPECT_EQ(effects.count(sfx_sweep), 1u);
        pages.tap(member("crow"));
        EXPECT_EQ(effects.count(sfx_crow), 1u);
        pages.tap(member("cat"));
        pages.tap(member("cat"));
        EXPECT_TRUE(runs("cat", "Miaw"));
        EXPECT_EQ(effects.count(sfx_cat), 1u);
    });
}

// onPage hands over a page that is already open, so a log made in its callback would miss the cry
// on load. This test therefore opens the page itself, with the log started before the switch.
TEST(Page5, TheHeroineCriesOnLoadAndOnEveryTouch) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        book.launch();
        book.step();
        EffectLog effects;
        SceneManager::getInstance()->switchPage(SceneList::Page5, TransitionList::None, false);
        book.step(2);
        EXPECT_EQ(effects.count(sfx_ombrasi_teriak), 1u);
        pages.tap(member("ombrasi"));
        pages.tap(member("ombrasi"));
        // One cry on load and one for each of the two taps make 3.
        EXPECT_EQ(effects.count(sfx_ombrasi_teriak), 3u) << "no intro test: every touch";
    });
}

TEST(StoryPages1to5, TurnsLeadToTheProfilesScenesAndSetTheNextFlagFirst) {
    struct Case {
        SceneList page;
        SceneList back;
        SceneList next;
        int flag;
    };
    // The flag carries the number of the next page: from page 2 forward leads to page 3 and sets
    // flag 3.
    const Case cases[] = {{SceneList::Page2, SceneList::Page1, SceneList::Page3, 3},
                          {SceneList::Page3, SceneList::Page2, SceneList::Page4, 4},
                          {SceneList::Page4, SceneList::Page3, SceneList::Page5, 5},
                          {SceneList::Page5, SceneList::Page4, SceneList::Page6, 6}};
    for (const Case& c : cases) {
        for (bool forward : {true, false}) {
            onPage(c.page, [&](BookHarness& book, PageDriver&, StoryPage* page) {
                SceneManager* manager = SceneManager::getInstance();
                // Cleared first, so that a set flag below can only come from pressedNext.
                manager->setPageComplete(c.flag, false);
                SceneList target = forward ? c.next : c.back;
                if (forward) {
                    page->pressedNext();
                    // Asked before any time passes, so the flag must be set by the press itself
                    // and not by the end of the turn.
                    EXPECT_TRUE(manager->isPageComplete(c.flag)) << SceneTable::nameOf(c.page);
                } else {
                    page->pressedBack();
                }
                // Long enough for the turn to finish before the current scene is read.
                book.advance(1.2f);
                EXPECT_EQ(manager->getCurrentScene(), target) << SceneTable::nameOf(c.page);
            });
        }
    }
}
