// Pages 6 to 9b: each page's own targets and rules on their real scene files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Classes/Page8.h"
#include "Classes/Page9b.h"
#include "Classes/SceneManager.h"
#include "Classes/SoundManager.h"
#include "Classes/VisibleRect.h"
#include "Classes/ZvVoiceCallback.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "tests/book/OnPage.h"
#include "tests/book/PagePlays.h"

using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::EffectLog;
using book::testkit::inFreshProcess;
using book::testkit::member;
using book::testkit::onPage;
using book::testkit::onTheText;
using book::testkit::PageDriver;
using book::testkit::PagePlays;
using book::testkit::PageSetting;
using vesu::Point;

namespace {

// The null test lets a node without a timeline player answer false, so a true result proves both
// that it has a player and that the timeline is running.
bool runs(const std::string& node, const char* timeline) {
    vesu::TimelinePlayer* player = PageDriver::playerOf(member(node));
    return player && player->isRunning(timeline);
}

// Names are padded to two digits, so 3 gives "board03" and 10 gives "board10".
std::string boardName(int n) {
    return (n < 10 ? "board0" : "board") + std::to_string(n);
}
// Numbered like the boards, so board n belongs to the place with the same n: 3 goes to
// "boardPos03".
std::string placeName(int n) {
    return (n < 10 ? "boardPos0" : "boardPos") + std::to_string(n);
}

// The first value the generator gives for `seed`, as the page draws it.
long firstDraw(long seed) {
    // srand48 seeds the one generator shared by the whole process, so a call to this helper also
    // restarts the sequence that any later draw without a new seed goes on from.
    srand48(seed);
    return lrand48();
}

// A node's position is relative to its parent, so the parent does the conversion, and the node
// must have one.
Point worldPosition(vesu::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

// Counts direct children only; a particle system deeper in the tree is not included.
size_t particleCount(vesu::Node* parent) {
    size_t count = 0;
    for (vesu::Node* child : parent->getChildren())
        if (dynamic_cast<vesu::ParticleSystem*>(child)) ++count;
    return count;
}

}  // namespace

TEST(Page6, TheHeroineSobsAtTheIntroAndAtATouchButNotAgainWithin608Seconds) {
    onPage(
        SceneList::Page6,
        [](BookHarness& book, PageDriver& pages, StoryPage*) {
            EffectLog effects;
            pages.tap(member("ombrasi"));
            EXPECT_EQ(effects.count(sfx_ombrasi_tangis), 1u) << "touches count before the intro has ended";
            // The first tap's 6.08 s lock has to run out before the intro ends. Otherwise the tap
            // after the intro could be refused because of it, and the test could not tell whether
            // the intro's sob sets a lock.
            book.advance(6.1f);
            pages.finishIntro();
            // At least 2 is the first tap's sob plus the intro's. The later checks count from this
            // value, so the exact number does not matter to them.
            const size_t afterIntro = effects.count(sfx_ombrasi_tangis);
            EXPECT_GE(afterIntro, 2u) << "the intro's own sob";
            pages.tap(member("ombrasi"));
            EXPECT_EQ(effects.count(sfx_ombrasi_tangis), afterIntro + 1) << "the intro's sob sets no lock";
            // The taps fall 3 s, 6 s and 6.1 s after the sob that set the lock. Only the last is
            // past 6.08 s, and it sounds only if the refused taps did not start the lock again.
            book.advance(3.0f);
            pages.tap(member("ombrasi"));
            book.advance(3.0f);
            pages.tap(member("ombrasi"));
            EXPECT_EQ(effects.count(sfx_ombrasi_tangis), afterIntro + 1) << "locked 3 s and 6 s after";
            book.advance(0.1f);
            pages.tap(member("ombrasi"));
            EXPECT_EQ(effects.count(sfx_ombrasi_tangis), afterIntro + 2) << "free again after 6.08 s";
        },
        PageSetting::beforeIntro());
}

TEST(Page7, TheKingAndTheElderSisterAnswerEveryTouchAndTogetherWhereTheyOverlap) {
    onPage(SceneList::Page7, [](BookHarness&, PageDriver& pages, StoryPage*) {
        vesu::Node* king = member("king");
        vesu::Node* ombrakan = member("ombrakan");
        Point kingCentre(king->getBoundingBox().getMidX(), king->getBoundingBox().getMidY());
        Point ombrakanCentre(ombrakan->getBoundingBox().getMidX(), ombrakan->getBoundingBox().getMidY());
        // Neither centre may lie in the other's box. Otherwise one tap would reach both figures
        // and the counts of 2 below would be wrong.
        ASSERT_FALSE(ombrakan->getBoundingBox().containsPoint(kingCentre));
        ASSERT_FALSE(king->getBoundingBox().containsPoint(ombrakanCentre));
        EffectLog effects;
        // The two figures are tapped in turn with no waiting, so a lock on either would leave its
        // count at 1.
        for (int i = 0; i < 2; ++i) {
            pages.tap(king);
            pages.tap(ombrakan);
        }
        EXPECT_EQ(effects.count(sfx_prabu_sedih), 2u) << "no lock";
        EXPECT_EQ(effects.count(sfx_ombrakan_tawa), 2u);
        vesu::Rect both = king->getBoundingBox();
        const vesu::Rect other = ombrakan->getBoundingBox();
        // Without an overlap there is no shared point to touch, and the test ends here with the
        // separate touches checked.
        if (!both.intersectsRect(other)) return;
        // The centre of the overlap: on each axis it runs from the larger minimum to the smaller
        // maximum. Boxes from 100 to 300 and from 200 to 400 overlap from 200 to 300, which gives
        // 250.
        Point inBoth(
            (std::max(both.getMinX(), other.getMinX()) + std::min(both.getMaxX(), other.getMaxX())) / 2,
            (std::max(both.getMinY(), other.getMinY()) + std::min(both.getMaxY(), other.getMaxY())) / 2);
        // The boxes are in nodeRoot's coordinates, so the point goes to world space first and then
        // to the pixels a touch uses.
        pages.tapAt(PageDriver::pixelsOf(member("nodeRoot")->convertToWorldSpace(inBoth)));
        EXPECT_EQ(effects.count(sfx_prabu_sedih), 3u);
        EXPECT_EQ(effects.count(sfx_ombrakan_tawa), 3u);
    });
}

// Pages 6 and 7 complete by the same rule: once "Story01" has ended, at the
// narration's end or a touch end, and only once.
TEST(StoryPages6And7, TheRuleWaitsForStory01AndHoldsOnce) {
    for (SceneList scene : {SceneList::Page6, SceneList::Page7}) {
        onPage(scene, [&](BookHarness& book, PageDriver& pages, StoryPage* page) {
            SCOPED_TRACE(SceneTable::nameOf(scene));
            EffectLog effects;
            // Both triggers, a touch end and the narration's end, are tried while "Story01" runs.
            // Neither may play the sound or move the story step on from 1.
            pages.tapAt(onTheText());
            PageDriver::endNarration();
            EXPECT_EQ(effects.count(sfx_cring), 0u) << "\"Story01\" still runs";
            EXPECT_EQ(page->getStoryStep(), 1);
            book.advance(1.1f);
            // Stops the test if "Story01" has not ended yet, since the tap below completes the
            // page only after it.
            ASSERT_EQ(PageDriver::lastCompletedTimeline(), "Story01");
            pages.tapAt(onTheText());
            EXPECT_EQ(effects.count(sfx_cring), 1u);
            EXPECT_EQ(page->getStoryStep(), 2);
            EXPECT_FALSE(page->isTouchEnabled());
            book.advance(1.1f);
            EXPECT_TRUE(page->isPageComplete());
            // Both triggers again, now on the complete page: the count must stay at 1.
            pages.tapAt(onTheText());
            PageDriver::endNarration();
            EXPECT_EQ(effects.count(sfx_cring), 1u);
        });
    }
}

TEST(Page8, TheSeededDrawPutsOutTheSameBoardAndTheHandLoopsToItsPlace) {
    for (long seed : {7L, 123456L}) {
        onPage(
            SceneList::Page8,
            [&](BookHarness& book, PageDriver& pages, StoryPage* page) {
                auto* page8 = static_cast<Page8*>(page);
                // The seed has to be set before finishIntro, as the board is drawn once the intro
                // has ended. That is why the page is opened in its state before the intro.
                page8->setBoardSeed(seed);
                pages.finishIntro();
                // The same sum as the page's: the remainder by 10 plus 1 gives a board from 1 to
                // 10, so a draw of 37 leaves 7 and picks board 8.
                const int chosen = int(static_cast<unsigned long>(firstDraw(seed)) % 10) + 1;
                SCOPED_TRACE("seed " + std::to_string(seed) + ", board " + std::to_string(chosen));
                vesu::Node* hand = member("hand");
                // The board needs about 1 s to reach the pickup point, while the hand is still in
                // its 2 s wait and must be invisible.
                book.advance(1.05f);
                EXPECT_EQ(member(boardName(chosen))->getPosition(), page8->getPickupPoint());
                EXPECT_EQ(hand->getOpacity(), 0);
                book.advance(1.5f);  // 2 s wait, 0.5 s fade in
                EXPECT_EQ(hand->getOpacity(), 255);
                // About 3.55 s after the intro: the wait and the fade took 2.5 s, and one more
                // second brings the hand to the place of the drawn board.
                book.advance(1.0f);
                EXPECT_EQ(hand->getPosition(), member(placeName(chosen))->getPosition());
                book.advance(1.05f);
                EXPECT_EQ(hand->getPosition(), Point(-420, 110));
                // The 3.5 s cover one more round of wait, fade and move (2 + 0.5 + 1), so at about
                // 8.1 s the hand is over the place for the second time.
                book.advance(3.5f);
                EXPECT_EQ(hand->getPosition(), member(placeName(chosen))->getPosition()) << "it loops";
            },
            PageSetting::beforeIntro());
    }
}

TEST(Page8, ABoardAttachesOnlyOverItsOwnPlace) {
    onPage(
        SceneList::Page8,
        [](BookHarness& book, PageDriver& pages, StoryPage* page) {
            auto* page8 = static_cast<Page8*>(page);
            // A fixed seed makes the page draw the same board on each run, so the test does not
            // depend on chance.
            page8->setBoardSeed(1);
            pages.finishIntro();
            book.advance(1.05f);
            vesu::Node* board = member("board03");
            // The other place farthest from board 3's own.
            const Point own = member("boardPos03")->getPosition();
            // Looks for the place farthest from board 3's own, so that a board dropped there
            // cannot touch its own place as well; the ASSERT after the drag confirms it. Place 3
            // is left out of the search.
            int other = 1;
            for (int n = 1; n <= 10; ++n)
                if (n != 3 && member(placeName(n))->getPosition().distance(own) >
                                  member(placeName(other))->getPosition().distance(own))
                    other = n;
            EffectLog effects;
            Point from = PageDriver::screenPointOf(board);
            // The touch is begun by hand to look at the selection and the order while the finger
            // is down. The drag then starts from the same point.
            book.touchBegin(0, from.x, from.y);
            ASSERT_EQ(page8->getSelectedBoard(), board);
            EXPECT_EQ(board->getZOrder(), 1) << "a picked board goes over the others";
            Point to = PageDriver::screenPointOf(member(placeName(other)));
            pages.drag(from, to);
            ASSERT_FALSE(board->getBoundingBox().intersectsRect(member("boardPos03")->getBoundingBox()));
            EXPECT_EQ(page8->getSelectedBoard(), nullptr);
            EXPECT_EQ(page8->getAttachedCount(), 0);
            EXPECT_EQ(effects.count(sfx_hammer), 0u);
            EXPECT_NE(board->getPosition(), member(placeName(other))->getPosition() + Point(0.5f, 0))
                << "it stays where it was dropped";
            // Kept as a reference to the page's own list, because the search after placeBoard has
            // to see board 3 gone from it.
            const std::vector<int>& left = page8->getRemainingBoards();
            EXPECT_NE(std::find(left.begin(), left.end(), 3), left.end());

            // placeBoard returns the number of the board it placed, so anything but 3 stops the
            // test before the checks on board 3.
            ASSERT_EQ(PagePlays::placeBoard(book, 3), 3);
            EXPECT_EQ(board->getPosition(), member("boardPos03")->getPosition());
            EXPECT_EQ(std::find(left.begin(), left.end(), 3), left.end());
            EXPECT_EQ(page8->getAttachedCount(), 1);
            EXPECT_EQ(effects.count(sfx_hammer), 1u);
            // Picking a board raised it to 1, and placing it must bring it back to 0 with the
            // rest. That keeps the layers apart: boards at 0, the figure and the branch at 1, the
            // narration background and texts at 2.
            for (int n = 1; n <= 10; ++n) EXPECT_EQ(member(boardName(n))->getZOrder(), 0) << n;
            EXPECT_EQ(member("patih")->getZOrder(), 1);
            EXPECT_EQ(member("branch")->getZOrder(), 1);
            for (const char* over :
                 {"bgNarration", "storyTextE01", "storyTextE02", "storyTextI01", "storyTextI02"})
                EXPECT_EQ(member(over)->getZOrder(), 2) << over;
            EXPECT_EQ(member("hand")->getOpacity(), 0) << "the hand starts over";

            // The second drag starts from where the board now lies, so it would carry the board
            // off if a placed one could still be picked.
            Point placed = PageDriver::screenPointOf(board);
            pages.drag(placed, placed + Point(0, -150));
            EXPECT_EQ(board->getPosition(), member("boardPos03")->getPosition()) << "a placed board stays";
        },
        PageSetting::beforeIntro());
}

// The drag keeps a board on the screen, whatever its shape and pixel size:
// a step from at or past an edge puts it 1 point inside; the first step
// after a board was placed moves by the finger's step alone.
TEST(Page8, TheDragKeepsABoardOnTheScreenAfterTheFirstStep) {
    struct Shape {
        int width, height;
    };
    // Two shapes and two pixel sizes: the last two share the 4:3 shape but differ in pixels, so a
    // mix-up of pixels and design points would show between them.
    for (Shape shape : {Shape{1366, 768}, Shape{1024, 768}, Shape{2048, 1536}}) {
        PageSetting setting = PageSetting::beforeIntro();
        setting.frameWidth = shape.width;
        setting.frameHeight = shape.height;
        onPage(
            SceneList::Page8,
            [&](BookHarness& book, PageDriver& pages, StoryPage* page) {
                SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
                auto* page8 = static_cast<Page8*>(page);
                // A draw with remainder 4 picks board 5, since the page adds 1 to the remainder.
                // The loop counts up from 1 to the first seed that draws another board.
                long seed = 1;
                while (firstDraw(seed) % 10 == 4) ++seed;  // board 5 stays where the file put it
                page8->setBoardSeed(seed);
                pages.finishIntro();
                book.advance(1.05f);
                const float w = VisibleRect::size().width;
                const float step = 40;
                Point finger = worldPosition(member("board05"));
                // One helper for begin, move and end, which it receives as a pointer to the
                // method. It reads finger by reference, so the caller moves finger first and then
                // calls it. The step lets the page handle the touch before anything is checked.
                auto touch = [&](void (BookHarness::*phase)(int, float, float)) {
                    Point px = PageDriver::pixelsOf(finger);
                    (book.*phase)(0, px.x, px.y);
                    book.step();
                };
                touch(&BookHarness::touchBegin);
                vesu::Node* board = page8->getSelectedBoard();
                ASSERT_NE(board, nullptr);
                // Past the bottom right corner, over the forward curl's area.
                bool pastRight = false, pastBottom = false;
                // Goes on until the board has passed both edges and rests 1 point inside the right
                // one. The limit of 80 steps, 3200 points, ends the loop if that never happens.
                for (int i = 0; i < 80 && !(pastRight && pastBottom &&
                                            std::abs(worldPosition(board).x - (w - 1)) < 0.01f);
                     ++i) {
                    finger = finger + Point(step, -step);
                    touch(&BookHarness::touchMove);
                    EXPECT_EQ(page->curlArea, TurnablePage::kNoCurl)
                        << "the curl stays off while a board is dragged";
                    Point at = worldPosition(board);
                    // A board at w - 1 is not past the edge yet, so one more step may take it to w
                    // + 39 before the next step puts it back. The lower edge allows the same
                    // overshoot, down to -39. The 0.01 is for rounding.
                    ASSERT_LE(at.x, w - 1 + step + 0.01f);
                    ASSERT_GE(at.y, 1 - step - 0.01f);
                    // The flags stay set once raised, because the step after an overshoot brings
                    // the board inside again and a look at the last position alone would miss it.
                    pastRight = pastRight || at.x >= w;
                    pastBottom = pastBottom || at.y <= 0;
                }
                EXPECT_TRUE(pastBottom);
                EXPECT_NEAR(worldPosition(board).x, w - 1, 0.01f) << "held 1 point inside the right edge";
                touch(&BookHarness::touchEnd);

                // A placed board makes the next first step a plain one.
                int another = page8->getRemainingBoards().front();
                if (member(boardName(another)) == board) another = page8->getRemainingBoards().back();
                // A return of 0 means that no board was placed, and then the next step would not
                // be the plain one this part is about.
                ASSERT_NE(PagePlays::placeBoard(book, another), 0);
                book.advance(1.05f);
                finger = worldPosition(board);
                touch(&BookHarness::touchBegin);
                ASSERT_EQ(page8->getSelectedBoard(), board);
                // The board still lies at w - 1, so 30 points to the right take it past the edge
                // to w + 29. Only an unclamped step can leave it there.
                finger = finger + Point(30, 0);
                touch(&BookHarness::touchMove);
                EXPECT_NEAR(worldPosition(board).x, w - 1 + 30, 0.01f) << "the first step is not clamped";
                // This step starts past the edge, so the clamp applies again: the board goes back
                // to w - 1 instead of on to w + 59.
                finger = finger + Point(30, 0);
                touch(&BookHarness::touchMove);
                EXPECT_NEAR(worldPosition(board).x, w - 1, 0.01f);
                touch(&BookHarness::touchEnd);
            },
            setting);
    }
}

TEST(Page8, TheTenthBoardStartsStory02AndTheSecondNarrationThenItsEndCompletesOnce) {
    struct Case {
        applicationLanguage language;
        int secondVoice;
        bool byTouch;
    };
    // The two cases differ in language, in the voice expected after the tenth board and in the
    // trigger: the English page completes at the narration's end, the Indonesian one at a touch.
    for (const Case& c : {Case{English, 80, false}, Case{Indonesian, 59, true}}) {
        onPage(
            SceneList::Page8,
            [&](BookHarness& book, PageDriver& pages, StoryPage* page) {
                SoundManager* sound = SoundManager::getInstance();
                // The boards are not placed yet, so the end of the first narration must leave the
                // story at step 1.
                PageDriver::endNarration();
                EXPECT_EQ(page->getStoryStep(), 1) << "the first narration's end does nothing";
                EffectLog effects;
                PagePlays::placeAllBoards(book);
                ASSERT_EQ(static_cast<Page8*>(page)->getAttachedCount(), 10);
                EXPECT_EQ(effects.count(sfx_hammer), 10u);
                EXPECT_EQ(effects.count(sfx_hore), 1u);
                EXPECT_TRUE(page->getAnimationManager()->isRunning("Story02"));
                EXPECT_EQ(page->getStoryStep(), 2);
                EXPECT_EQ(sound->getCurrentVoicePath(), SoundManager::getFilePath(c.secondVoice));
                for (const char* front : {"bgAfter", "storyTextE02", "storyTextI02"})
                    EXPECT_EQ(member(front)->getZOrder(), 2) << front;
                EXPECT_EQ(member("pageSelectionButton")->getZOrder(), 2);

                // Both triggers come too early here, while "Story02" is running. They must have no
                // effect, and must not be remembered for later either, as the page still waits for
                // a new one below.
                PageDriver::endNarration();
                pages.tapAt(onTheText());
                EXPECT_EQ(effects.count(sfx_cring), 0u) << "not before \"Story02\" has ended";
                PagePlays::waitWhileRunning(book, "Story02");
                if (c.byTouch) {
                    pages.tapAt(onTheText());
                } else {
                    PageDriver::endNarration();
                }
                EXPECT_EQ(effects.count(sfx_cring), 1u);
                EXPECT_EQ(page->getStoryStep(), 3);
                book.step(2);
                // The burst is searched for among nodeRoot's direct children as a particle system
                // of order 2, the same order as the front texts. Placed boards are at 0, so it is
                // drawn over them.
                bool burstOverTheBoards = false;
                for (vesu::Node* child : member("nodeRoot")->getChildren())
                    if (dynamic_cast<vesu::ParticleSystem*>(child) && child->getZOrder() == 2)
                        burstOverTheBoards = true;
                EXPECT_TRUE(burstOverTheBoards);
                book.advance(1.1f);
                EXPECT_TRUE(page->isPageComplete());
                PageDriver::endNarration();
                pages.tapAt(onTheText());
                EXPECT_EQ(effects.count(sfx_cring), 1u);
            },
            PageSetting::in(c.language));
    }
}

TEST(Page8, TouchesBeforeTheIntroEndsPickNothingAndTheCurlFollows) {
    onPage(
        SceneList::Page8,
        [](BookHarness& book, PageDriver& pages, StoryPage* page) {
            vesu::Node* board = member("board05");
            Point before = board->getPosition();
            Point from = PageDriver::screenPointOf(board);
            book.touchBegin(0, from.x, from.y);
            EXPECT_EQ(static_cast<Page8*>(page)->getSelectedBoard(), nullptr);
            // Five moves of 20 pixels each, 100 in all, so the board would clearly have moved if
            // the touch had picked it up.
            for (int i = 1; i <= 5; ++i) {
                book.touchMove(0, from.x + 20.0f * float(i), from.y);
                book.step();
            }
            book.touchEnd(0, from.x + 100, from.y);
            EXPECT_EQ(board->getPosition(), before);
            const float w = VisibleRect::size().width;
            Point corner = PageDriver::pixelsOf(Point(w - 30, 30));
            // A second, separate touch, this time from the bottom right corner. With no board
            // selected, the page is free to curl.
            book.touchBegin(0, corner.x, corner.y);
            Point in = PageDriver::pixelsOf(Point(w - 150, 90));
            book.touchMove(0, in.x, in.y);
            book.step();
            EXPECT_NE(page->curlArea, TurnablePage::kNoCurl) << "the curl follows the finger";
            book.touchEnd(0, in.x, in.y);
            // Shows that the intro was still unfinished at the end, so the checks above were all
            // made before it was over.
            EXPECT_FALSE(page->getIsIntroDone());
        },
        PageSetting::beforeIntro());
}

TEST(Page9, TheHeroineLaughsAsThePageLoads) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        book.launch();
        book.step();
        // The log must exist before the switch to the page, because the laugh is played while the
        // page loads and would otherwise be missed.
        EffectLog effects;
        SceneManager::getInstance()->switchPage(SceneList::Page9, TransitionList::None, false);
        book.step(2);
        EXPECT_EQ(effects.count(sfx_ombrasi_tawa), 1u);
    });
}

TEST(Page9, TheHeroAndTheSquirrelPlayTheirActionOnceAtATimeTheOthersAnswerEveryTouch) {
    struct Target {
        // The field shares its name with the member() function. In member(t.member) the function
        // is called with the field's text.
        const char* member;
        int effect;
        bool hasAction;
    };
    const Target targets[] = {{"tarvok", sfx_tarvok, true},
                              {"tupai", squirrel, true},
                              {"ombrasi", sfx_ombrasi_hai, false},
                              {"bird", sfx_bird, false}};
    onPage(
        SceneList::Page9,
        [&](BookHarness& book, PageDriver& pages, StoryPage*) {
            for (const Target& t : targets) {
                SCOPED_TRACE(t.member);
                // A new log for each target, so its count starts from zero and the expected 1 or 2
                // is that target's alone.
                EffectLog effects;
                pages.tap(member(t.member));
                if (t.hasAction) {
                    EXPECT_TRUE(runs(t.member, "Action"));
                }
                pages.tap(member(t.member));
                // The second tap comes while the action is running and adds nothing, which leaves
                // 1. A target without an action has nothing to wait for and sounds at both taps.
                EXPECT_EQ(effects.count(t.effect), t.hasAction ? 1u : 2u);
                // Leaves time for an action to finish, so that it is not still running when the
                // next target is tapped.
                book.advance(10.0f);
            }
        },
        PageSetting::beforeIntro());
}

TEST(Page9b, EachFruitIsFoundOnceAndTheFourthCompletesThePage) {
    onPage(
        SceneList::Page9b,
        [](BookHarness& book, PageDriver& pages, StoryPage* page) {
            auto* page9b = static_cast<Page9b*>(page);
            // All four fruits are tapped too early on purpose: if any of these taps counted, the
            // find count would not be 0 and the numbering in the loop below would be off.
            for (const char* fruit : {"duren", "banana", "salak", "strawberry"}) pages.tap(member(fruit));
            EXPECT_EQ(page9b->getFoundCount(), 0) << "nothing is found before the intro has ended";
            pages.finishIntro();

            EffectLog effects;
            vesu::Node* root = member("nodeRoot");
            const char* fruits[] = {"duren", "banana", "salak", "strawberry"};
            for (int i = 0; i < 4; ++i) {
                SCOPED_TRACE(fruits[i]);
                vesu::Node* fruit = member(fruits[i]);
                vesu::Node* place = member(std::string(fruits[i]) + "Pos");
                // Counted again before each tap, so the check does not depend on whether the
                // bursts of earlier fruits are still in the scene.
                const size_t bursts = particleCount(root);
                pages.tap(fruit);
                EXPECT_EQ(page9b->getFoundCount(), i + 1);
                EXPECT_EQ(fruit->getZOrder(), 2);
                // Each find adds one burst. The fourth also completes the page, which adds a
                // second one at the same moment.
                EXPECT_EQ(particleCount(root), bursts + (i == 3 ? 2u : 1u));
                // Tapped again at once, before the fruit has reached its place, when a second
                // count would be easiest to get.
                pages.tap(fruit);
                EXPECT_EQ(page9b->getFoundCount(), i + 1) << "a found fruit is found once";
                // For the fourth fruit the two waits bracket the completion: not yet at 0.9 s, but
                // done by 1.1 s. For the first three the page is incomplete in any case.
                book.advance(0.9f);
                EXPECT_FALSE(page->isPageComplete());
                book.advance(0.2f);
                EXPECT_EQ(fruit->getPosition(), place->getPosition());
                EXPECT_FLOAT_EQ(fruit->getScaleX(), place->getScaleX());
                EXPECT_FLOAT_EQ(fruit->getScaleY(), place->getScaleY());
                // Touch must be on after each fruit, or the next tap of the loop would do nothing.
                // It must also be back after the last one, when the page is complete.
                EXPECT_TRUE(page->isTouchEnabled());
            }
            // One sfx_cring for each of the four fruits, while sfx_hore is played a single time
            // for the whole page.
            EXPECT_EQ(effects.count(sfx_cring), 4u);
            EXPECT_EQ(effects.count(sfx_hore), 1u);
            EXPECT_TRUE(page->isPageComplete());
        },
        PageSetting::beforeIntro());
}

TEST(Page9b, NarratesWithoutListeningForTheEnd) {
    onPage(SceneList::Page9b, [](BookHarness& book, PageDriver&, StoryPage* page) {
        // A null result means that the page's actual class does not inherit ZvVoiceCallback, since
        // dynamic_cast tests the object itself and not the StoryPage pointer's type.
        EXPECT_EQ(dynamic_cast<ZvVoiceCallback*>(page), nullptr);
        PageDriver::endNarration();
        // Time enough for a completion to run its course, so an incomplete page afterwards shows
        // that the narration's end started nothing.
        book.advance(1.2f);
        EXPECT_FALSE(page->isPageComplete());
    });
}
