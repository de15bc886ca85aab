// Pages 10 to 13b: each page's own targets and rules on their real scene
// files, and the turns of pages 6 to 13b.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Classes/Page10.h"
#include "Classes/Page11.h"
#include "Classes/Page13b.h"
#include "Classes/PageProfile.h"
#include "Classes/SceneManager.h"
#include "Classes/SoundManager.h"
#include "Classes/VisibleRect.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Grid3D.h"
#include "engine/render/TransitionFade.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "tests/book/OnPage.h"
#include "tests/book/PagePlays.h"

using book::testkit::AnalyticsLog;
using book::testkit::BookHarness;
using book::testkit::EffectLog;
using book::testkit::member;
using book::testkit::onPage;
using book::testkit::onTheText;
using book::testkit::PageDriver;
using book::testkit::PagePlays;
using book::testkit::PageSetting;
using vesu::Point;

namespace {

// Listed group by group: two, three, three and two stones. The order counts, since tests use the
// positions: the tenth, stoneDR02, is thrown last to finish the page, and entry 4, stoneUL03, is
// the one left over for the hint.
const char* const kStones[] = {"stoneDL01", "stoneDL02", "stoneUL01", "stoneUL02", "stoneUL03",
                               "stoneUR01", "stoneUR02", "stoneUR03", "stoneDR01", "stoneDR02"};

// Groups count from 1 here, as in the node names: group 1 is water01, stream01, effect01 and
// splash01. True only when all four are visible.
bool groupShown(int group) {
    bool all = true;
    for (const char* stem : {"water0", "stream0", "effect0", "splash0"})
        all = all && member(stem + std::to_string(group))->isVisible();
    return all;
}

// Not the opposite of groupShown: a group with only some of its four nodes visible fails both, so
// a half-shown group cannot slip through either check.
bool groupHidden(int group) {
    bool none = true;
    for (const char* stem : {"water0", "stream0", "effect0", "splash0"})
        none = none && !member(stem + std::to_string(group))->isVisible();
    return none;
}

}  // namespace

TEST(Page10, AGroupsWaterShowsWhenItsLastStoneIsThrown) {
    onPage(SceneList::Page10, [](BookHarness& book, PageDriver& pages, StoryPage* page) {
        auto* page10 = static_cast<Page10*>(page);
        // The starting state; without it, water visible from the outset would pass for water
        // released by the stones.
        for (int g = 1; g <= 4; ++g) EXPECT_TRUE(groupHidden(g)) << g;
        EffectLog effects;
        PagePlays::throwStone(book, pages, "stoneDL01");
        EXPECT_TRUE(groupHidden(1));
        PagePlays::throwStone(book, pages, "stoneDL02");
        EXPECT_TRUE(groupShown(1));
        // The page counts its groups from 0, so this is the group the node names call 1.
        EXPECT_TRUE(page10->isWaterShown(0));
        PagePlays::throwStone(book, pages, "stoneUL01");
        EXPECT_TRUE(groupHidden(2)) << "one stone of three shows nothing";
        for (int g = 2; g <= 4; ++g) EXPECT_TRUE(groupHidden(g)) << g;
        // One water sound for each stone thrown, not for each group: three throws, though only one
        // group is open.
        EXPECT_EQ(effects.count(sfx_water), 3u);
        EXPECT_EQ(effects.count(sfx_hore), 0u);
        EXPECT_EQ(page10->getStoryStep(), 1);
    });
}

// 2000 times the last step plus (1, 1) from where the finger let go, in 10 s.
TEST(Page10, AStoneFliesBy2000TimesItsLastStepPlusOneOne) {
    // `drag` is made with a move event and carries the stone along. `lastStep` is the stretch from
    // there to the point where the finger lifts.
    struct Case {
        Point drag;
        Point lastStep;
    };
    // The first case is a plain tap: (0 + 1, 0 + 1) * 2000 sends the stone (2000, 2000) away. The
    // second gives (10, 0) + (7, -3) * 2000, so it ends (14010, -6000) from its start.
    for (const Case& c : {Case{{0, 0}, {0, 0}}, Case{{10, 0}, {6, -4}}}) {
        onPage(SceneList::Page10, [&](BookHarness& book, PageDriver&, StoryPage* page) {
            vesu::Node* stone = member("stoneUR02");
            const Point start = stone->getPosition();
            Point from = PageDriver::screenPointOf(stone);
            book.touchBegin(0, from.x, from.y);
            ASSERT_EQ(static_cast<Page10*>(page)->getSelectedStone(), stone);
            // pixelsOf converts points, not distances. Taking away the pixels of (0, 0) leaves the
            // drag's bare length and direction, free of any offset of the origin.
            Point moved = from + PageDriver::pixelsOf(c.drag) - PageDriver::pixelsOf(Point(0, 0));
            // Without a drag no move is sent at all, so that case is a touch and a lift and
            // nothing between.
            if (c.drag != Point(0, 0)) {
                book.touchMove(0, moved.x, moved.y);
                book.step();
            }
            // The lift comes with no move event before it, so the stone is not carried over this
            // stretch: the target holds `lastStep` only inside the factor of 2000.
            Point end = moved + PageDriver::pixelsOf(c.lastStep) - PageDriver::pixelsOf(Point(0, 0));
            book.touchEnd(0, end.x, end.y);
            const Point target = start + c.drag + (c.lastStep + Point(1, 1)) * 2000;
            book.advance(9.0f);
            EXPECT_GT(stone->getPosition().distance(start), 100) << "on its way";
            // 10.05 s in all, just past the 10 s of the flight, so the stone must have come to
            // rest on the target.
            book.advance(1.05f);
            EXPECT_NEAR(stone->getPosition().x, target.x, 0.5f);
            EXPECT_NEAR(stone->getPosition().y, target.y, 0.5f);
        });
    }
}

TEST(Page10, TheTenthStoneCuresTheHeroAndStartsTheSecondNarration) {
    // The second narration has its own text node and voice in each language, so the cure is played
    // through once in each.
    struct Case {
        applicationLanguage language;
        const char* secondText;
        int secondVoice;
    };
    for (const Case& c : {Case{English, "storyTextE02", 84}, Case{Indonesian, "storyTextI02", 63}}) {
        onPage(
            SceneList::Page10,
            [&](BookHarness& book, PageDriver& pages, StoryPage* page) {
                auto* page10 = static_cast<Page10*>(page);
                // The narration's end is sent while the story is at step 1: only the stones may
                // move this page on.
                PageDriver::endNarration();
                EXPECT_EQ(page->getStoryStep(), 1) << "the first narration's end does nothing";
                EffectLog effects;
                // Nine stones leave the last group one short, so the next tap decides everything
                // checked below.
                for (int i = 0; i < 9; ++i) PagePlays::throwStone(book, pages, kStones[i]);
                EXPECT_FALSE(page10->getAllWaterShown());
                // A bare tap instead of throwStone, whose extra second would run past the checks
                // at 0.55 s and let the page complete unseen.
                pages.tap(member("stoneDR02"));
                for (int g = 1; g <= 4; ++g) EXPECT_TRUE(groupShown(g)) << g;
                EXPECT_TRUE(page10->getAllWaterShown());
                EXPECT_EQ(effects.count(sfx_water), 10u);
                EXPECT_EQ(effects.count(sfx_hore), 1u);
                EXPECT_EQ(effects.count(sfx_cring), 0u) << "this page's cure has no chime";
                EXPECT_TRUE(page->getAnimationManager()->isRunning("Story02"));
                EXPECT_EQ(page->getStoryStep(), 2);
                EXPECT_TRUE(member(c.secondText)->isVisible());
                EXPECT_EQ(SoundManager::getInstance()->getCurrentVoicePath(),
                          SoundManager::getFilePath(c.secondVoice));
                EXPECT_TRUE(PageDriver::playerOf(member("tarvok"))->isRunning("Action"));
                // Touch goes off with the tenth stone and comes back when the page completes.
                EXPECT_FALSE(page->isTouchEnabled());
                // The spot has given way to the cured picture after 0.55 s, but completion comes
                // only by 1.05 s; the two checks keep these moments apart.
                book.advance(0.55f);
                EXPECT_EQ(member("spot")->getOpacity(), 0);
                EXPECT_EQ(member("cured")->getOpacity(), 255);
                EXPECT_FALSE(page->isPageComplete());
                book.advance(0.5f);
                EXPECT_TRUE(page->isPageComplete());
                EXPECT_TRUE(page->isTouchEnabled());
                // Sent again, now with the page complete and touch on, along with a tap on the
                // text: neither may lead to a third step or a chime.
                PageDriver::endNarration();
                pages.tapAt(onTheText());
                EXPECT_EQ(page->getStoryStep(), 2) << "the second narration's end does nothing";
                EXPECT_EQ(effects.count(sfx_cring), 0u);
            },
            PageSetting::in(c.language));
    }
}

TEST(Page10, EveryFiveSecondsTheHandPointsAtAStoneStillToThrow) {
    onPage(
        SceneList::Page10,
        [](BookHarness& book, PageDriver& pages, StoryPage* page) {
            auto* page10 = static_cast<Page10*>(page);
            // The checks read the chosen stone back through getHintStone, so they hold whichever
            // one the hint picks.
            page10->setHintSeed(3);
            // This second is what tells the two possible starts of the timer apart. Counted from
            // the opening of the page, the 4.9 s below would end at 5.9 s and a hint would already
            // be there.
            book.advance(1.0f);
            ASSERT_FALSE(page->getIsIntroDone());
            pages.finishIntro();
            book.advance(4.9f);
            EXPECT_EQ(page10->getHintStone(), nullptr) << "the hint timer starts at the end of the intro";
            // 4.9 + 0.15 = 5.05 s after the intro, just past the first interval.
            book.advance(0.15f);
            vesu::Node* hinted = page10->getHintStone();
            ASSERT_NE(hinted, nullptr);
            vesu::Node* hand = member("hand");
            EXPECT_EQ(hand->getPosition(), hinted->getPosition());
            // The hand moves off by (200, 200) to show the throw, and has faded out half a second
            // later; the stone itself stays where it is.
            book.advance(1.6f);
            EXPECT_EQ(hand->getPosition(), hinted->getPosition() + Point(200, 200));
            book.advance(0.5f);
            EXPECT_EQ(hand->getOpacity(), 0);

            // With nine stones thrown the hint can only show the tenth.
            for (int i = 0; i < 10; ++i)
                if (i != 4) PagePlays::throwStone(book, pages, kStones[i]);
            vesu::Node* last = member(kStones[4]);
            // Hints may have come up during the nine throws and picked other stones. 5.1 s is
            // longer than one interval, so at least one hint is chosen after the ninth throw.
            book.advance(5.1f);
            EXPECT_EQ(page10->getHintStone(), last);
        },
        PageSetting::beforeIntro());
}

TEST(Page10, TheCurlStaysOffWhileAStoneIsDragged) {
    onPage(SceneList::Page10, [](BookHarness& book, PageDriver&, StoryPage* page) {
        vesu::Node* stone = member("stoneDR02");
        Point from = PageDriver::screenPointOf(stone);
        const float w = VisibleRect::size().width;
        // The drag ends 40 points in from the edges, in the corner of the page, where a curl and a
        // dragged stone would compete for the same finger.
        Point corner = PageDriver::pixelsOf(Point(w - 40, 40));
        book.touchBegin(0, from.x, from.y);
        for (int i = 1; i <= 10; ++i) {
            book.touchMove(0, from.x + (corner.x - from.x) * float(i) / 10,
                           from.y + (corner.y - from.y) * float(i) / 10);
            book.step();
            // Checked after every one of the ten moves, not just at the end, so that a curl begun
            // on the way and dropped again would show.
            EXPECT_EQ(page->curlArea, TurnablePage::kNoCurl);
        }
        EXPECT_NEAR(PageDriver::screenPointOf(stone).x, corner.x, 1.0f) << "the stone follows the finger";
        book.touchEnd(0, corner.x, corner.y);
        EXPECT_EQ(static_cast<Page10*>(page)->getSelectedStone(), nullptr);
    });
}

TEST(Page11, AHeldWeedStaysUntilTheFingerIsMoreThan100AwayThenFollowsAndFliesOff) {
    onPage(SceneList::Page11, [](BookHarness& book, PageDriver&, StoryPage* page) {
        auto* page11 = static_cast<Page11*>(page);
        vesu::Node* weed = member("weed01");
        const Point home = weed->getPosition();
        EffectLog effects;
        // The finger lands on the weed, but the limit of 100 is measured from the weed's position,
        // which is why the later points come from pixelsFromPosition.
        Point from = PageDriver::screenPointOf(weed);
        book.touchBegin(0, from.x, from.y);
        EXPECT_EQ(page11->getSelectedWeed(), weed);
        EXPECT_TRUE(page11->isWeedHeld());
        EXPECT_EQ(effects.count(sfx_daun), 1u);
        Point near = PagePlays::pixelsFromPosition(weed, Point(0, 90));
        book.touchMove(0, near.x, near.y);
        book.step();
        EXPECT_EQ(weed->getPosition(), home) << "the ground holds it at 90";
        // The weed has not moved yet, so this is still 101 from its home, one point beyond the
        // limit.
        Point far = PagePlays::pixelsFromPosition(weed, Point(0, 101));
        // The same spot as `far`, in the coordinates of the weed's own position; the finger needs
        // pixels, the checks need these.
        const Point farLocal = home + Point(0, 101);
        book.touchMove(0, far.x, far.y);
        EXPECT_FALSE(page11->isWeedHeld());
        // The weed takes about a second to reach the finger after it comes loose. Only then is the
        // next move made, so following is tested apart from the spring.
        book.advance(1.05f);
        EXPECT_NEAR(weed->getPositionX(), farLocal.x, 0.5f) << "sprung to the finger";
        EXPECT_NEAR(weed->getPositionY(), farLocal.y, 0.5f);
        // A distance of 50 points turned into pixels by the difference of two converted points.
        Point further = far + PageDriver::pixelsOf(Point(50, 0)) - PageDriver::pixelsOf(Point(0, 0));
        book.touchMove(0, further.x, further.y);
        book.step();
        EXPECT_NEAR(weed->getPositionX(), farLocal.x + 50, 0.5f) << "and follows it";
        book.touchEnd(0, further.x, further.y);
        EXPECT_EQ(page11->getSelectedWeed(), nullptr);
        // The pull is counted at the lift, while the weed is still on the page, not when its
        // flight ends.
        EXPECT_EQ(page11->getPulledCount(), 1);
        EXPECT_EQ(effects.count(sfx_daun), 2u);
        book.advance(20.1f);
        // The throw is a fixed (2000, 2000) from where the finger lifts, with no share of the last
        // step as the stones of Page10 have. From its home the weed ends up (2050, 2101) away.
        const Point thrownTo = farLocal + Point(50, 0) + Point(2000, 2000);
        EXPECT_NEAR(weed->getPositionX(), thrownTo.x, 0.5f);
        EXPECT_NEAR(weed->getPositionY(), thrownTo.y, 0.5f);
    });
}

TEST(Page11, AWeedStillHeldWhenTheFingerLiftsStaysSelectedForTheNextTouch) {
    onPage(SceneList::Page11, [](BookHarness& book, PageDriver& pages, StoryPage* page) {
        auto* page11 = static_cast<Page11*>(page);
        vesu::Node* weed = member("weed02");
        EffectLog effects;
        // A tap touches and lifts on the spot, so the weed never comes loose and the lift neither
        // throws nor counts it.
        pages.tap(weed);
        EXPECT_EQ(page11->getSelectedWeed(), weed);
        EXPECT_TRUE(page11->isWeedHeld());
        EXPECT_EQ(page11->getPulledCount(), 0);
        // A point away from the weeds: the second sound can then only come from the weed still
        // selected.
        Point elsewhere = onTheText();
        book.touchBegin(0, elsewhere.x, elsewhere.y);
        EXPECT_EQ(effects.count(sfx_daun), 2u) << "the next touch, wherever it lands, works on that weed";
        EXPECT_EQ(page11->getSelectedWeed(), weed);
        book.touchEnd(0, elsewhere.x, elsewhere.y);
    });
}

TEST(Page11, TheFifthWeedThrownCompletesThePageWithTouchOn) {
    onPage(SceneList::Page11, [](BookHarness& book, PageDriver&, StoryPage* page) {
        EffectLog effects;
        vesu::Node* root = member("nodeRoot");
        for (int n = 1; n <= 4; ++n) PagePlays::pullWeed(book, "weed0" + std::to_string(n));
        EXPECT_EQ(effects.count(sfx_hore), 0u);
        // The scene may have particle systems of its own, so they are counted before the fifth
        // weed and only the difference is checked.
        size_t particles = 0;
        for (vesu::Node* child : root->getChildren())
            particles += dynamic_cast<vesu::ParticleSystem*>(child) ? 1 : 0;
        // The pull returns with the weed still in flight, which is why the sound and the burst can
        // be checked before the page completes.
        PagePlays::pullWeed(book, "weed05");
        EXPECT_EQ(static_cast<Page11*>(page)->getPulledCount(), 5);
        EXPECT_EQ(effects.count(sfx_daun), 10u);
        EXPECT_EQ(effects.count(sfx_hore), 1u);
        size_t after = 0;
        for (vesu::Node* child : root->getChildren())
            after += dynamic_cast<vesu::ParticleSystem*>(child) ? 1 : 0;
        EXPECT_EQ(after, particles + 1) << "the burst";
        // Touch stays on during the wait for completion, unlike on Page10, where the last stone
        // turns it off.
        EXPECT_TRUE(page->isTouchEnabled());
        EXPECT_FALSE(page->isPageComplete());
        book.advance(1.05f);
        EXPECT_TRUE(page->isPageComplete());
    });
}

TEST(Page13, TheCuttingBoardOpensTheCuttingGameWithAFadeAndMarksNoPage) {
    onPage(
        SceneList::Page13,
        [](BookHarness& book, PageDriver& pages, StoryPage* page) {
            book.advance(1.0f);  // the intro (1.5 s) ends during the 1 s fade
            EXPECT_FALSE(page->getIsIntroDone());
            pages.tap(member("talenan"));
            book.step();
            // While a fade runs, the director's running scene is the transition itself, so its
            // type shows that the change is a fade and not a plain switch.
            EXPECT_NE(dynamic_cast<vesu::TransitionFade*>(vesu::Director::getInstance()->getRunningScene()),
                      nullptr);
            // Longer than the 1 s fade and than the half second left of the intro, so both have
            // ended before the checks.
            book.advance(1.5f);
            EXPECT_EQ(SceneManager::getInstance()->getCurrentScene(), SceneList::Page13b);
            // The flag of page 14 is what a forward turn of Page13 sets, as the table in the last
            // test has it. Going in by the cutting board must leave it alone.
            EXPECT_FALSE(SceneManager::getInstance()->isPageComplete(14));
            EXPECT_LT(SoundManager::getInstance()->getVoiceSeconds(), 0)
                << "Page13's intro ended during the fade: the page going away starts no narration";
        },
        PageSetting::beforeIntro());
}

TEST(Page13, NeverCompletes) {
    onPage(SceneList::Page13, [](BookHarness& book, PageDriver& pages, StoryPage* page) {
        EffectLog effects;
        // The end of the narration and a tap on the text are tried early and again after 30 s, so
        // neither the story's steps nor mere time may complete the page.
        PageDriver::endNarration();
        pages.tapAt(onTheText());
        book.advance(30.0f);
        PageDriver::endNarration();
        pages.tapAt(onTheText());
        EXPECT_FALSE(page->isPageComplete());
        EXPECT_EQ(effects.count(sfx_cring), 0u);
    });
}

TEST(Page13b, EachEntryIntoTheFoodCutsOnceAndFiveCutItThrough) {
    onPage(SceneList::Page13b, [](BookHarness& book, PageDriver&, StoryPage* page) {
        auto* page13b = static_cast<Page13b*>(page);
        EffectLog effects;
        vesu::Node* carrot = member("carrotUncut");
        Point inside = PageDriver::screenPointOf(carrot);
        // The touch begins on the carrot, which counts as the first entry; the five moves shift by
        // one pixel back and forth and never leave it.
        book.touchBegin(0, inside.x, inside.y);
        for (int i = 0; i < 5; ++i) {
            book.touchMove(0, inside.x + float(i % 2), inside.y);
            book.step();
        }
        book.touchEnd(0, inside.x, inside.y);
        EXPECT_EQ(page13b->getCutCount(), 1) << "a finger resting on the food cuts once";
        EXPECT_EQ(effects.count(sfx_knife), 1u);
        // Four more entries, each from outside: with the first cut that makes the five that finish
        // the carrot.
        for (int i = 0; i < 4; ++i) PagePlays::strokeThrough(book, "carrotUncut");
        EXPECT_EQ(effects.count(sfx_knife), 5u);
        EXPECT_EQ(page13b->getCutStage(), 1);
        // The count starts over with each food, so it is 0 and not 5 once the stage has gone up.
        EXPECT_EQ(page13b->getCutCount(), 0);
        book.advance(0.75f);  // the stroke itself took a few frames after the cut
        EXPECT_FALSE(page->getAnimationManager()->isRunning("Meat"));
        book.advance(0.3f);
        EXPECT_TRUE(page->getAnimationManager()->isRunning("Meat")) << "after the 1 s fade";
        EXPECT_EQ(carrot->getOpacity(), 0);
        EXPECT_EQ(member("carrotCut")->getOpacity(), 255);
        // The meat comes in on this timeline; the strokes aim at where it lies, so they wait until
        // it has stopped.
        PagePlays::waitWhileRunning(book, "Meat");
        // Four strokes only, to show that none of the carrot's cuts are carried over to the meat.
        for (int i = 0; i < 4; ++i) PagePlays::strokeThrough(book, "meatUncut");
        EXPECT_EQ(page13b->getCutStage(), 1) << "the meat needs five of its own";
        EXPECT_EQ(page13b->getCutCount(), 4);
        PagePlays::strokeThrough(book, "meatUncut");
        EXPECT_EQ(page13b->getCutStage(), 2);
        book.advance(1.1f);
        EXPECT_TRUE(page->getAnimationManager()->isRunning("Onion"));
    });
}

TEST(Page13b, TheOnionCutThroughCompletesThePageAndTheFoodsCutNoMore) {
    onPage(SceneList::Page13b, [](BookHarness& book, PageDriver&, StoryPage* page) {
        EffectLog effects;
        PagePlays::cutAllFoods(book);
        EXPECT_TRUE(static_cast<Page13b*>(page)->isCuttingDone());
        // Three foods with five cuts each.
        EXPECT_EQ(effects.count(sfx_knife), 15u);
        EXPECT_EQ(effects.count(sfx_hore), 1u);
        EXPECT_FALSE(page->isPageComplete());
        // The cheer comes at once with the last cut, the completion about a second later.
        book.advance(1.05f);
        EXPECT_TRUE(page->isPageComplete());
        EXPECT_TRUE(page->isTouchEnabled());
        // All three foods are tried again, not just the onion: the sounds must stay at 15 knives
        // and one cheer.
        for (const char* food : {"carrotUncut", "meatUncut", "oniUncut"})
            PagePlays::strokeThrough(book, food);
        EXPECT_EQ(effects.count(sfx_knife), 15u);
        EXPECT_EQ(effects.count(sfx_hore), 1u);
    });
}

TEST(Page13b, ClosingTheBrowserBeforeTheGameLeavesThePageUnturnable) {
    onPage(SceneList::Page13b, [](BookHarness& book, PageDriver&, StoryPage* page) {
        book.advance(1.0f);
        // These two calls stand for the closing of the browser, with nothing cut yet; the end of
        // the blur must not complete the page.
        page->setOnChoosePage(true);
        page->blurDone();
        EXPECT_FALSE(page->isPageComplete());
        // Either no grid at all or an inactive one will do: both mean that the root is not being
        // curled.
        EXPECT_FALSE(member("nodeRoot")->getGrid() && member("nodeRoot")->getGrid()->isActive());
    });
}

// Every page of 6 to 13b turns to the scenes of its row, calls the next
// page's completion setter first (or none), and ends its play-time event
// when it is gone.
TEST(StoryPages6To13b, TurnsLeadToTheRowsScenesAndSetTheNextFlagFirst) {
    // `flag` is the number of the page whose completion flag a forward turn sets, and `number` is
    // the page's name in the analytics event, which for the halves has a letter.
    struct Case {
        SceneList page;
        SceneList back;
        SceneList next;
        int flag;  // 0: none
        const char* number;
    };
    using S = SceneList;
    // The halves break the pattern. Page9 leads to Page9b and sets nothing, and Page9b then sets
    // 10. Page13 and Page13b both set 14, though Page13 leads only to its own second half.
    const Case cases[] = {
        {S::Page6, S::Page5, S::Page7, 7, "6"},       {S::Page7, S::Page6, S::Page8, 8, "7"},
        {S::Page8, S::Page7, S::Page9, 9, "8"},       {S::Page9, S::Page8, S::Page9b, 0, "9"},
        {S::Page9b, S::Page9, S::Page10, 10, "9b"},   {S::Page10, S::Page9b, S::Page11, 11, "10"},
        {S::Page11, S::Page10, S::Page12, 12, "11"},  {S::Page12, S::Page11, S::Page13, 13, "12"},
        {S::Page13, S::Page12, S::Page13b, 14, "13"}, {S::Page13b, S::Page13, S::Page14, 14, "13b"}};
    for (const Case& c : cases) {
        for (bool forward : {true, false}) {
            PageSetting setting;
            setting.manualFlip = false;
            onPage(
                c.page,
                [&](BookHarness& book, PageDriver&, StoryPage* page) {
                    SCOPED_TRACE(std::string(SceneTable::nameOf(c.page)) + (forward ? " forward" : " back"));
                    SceneManager* manager = SceneManager::getInstance();
                    // Cleared on the open page, so that flags set while getting there cannot pass
                    // for the turn's own.
                    for (int n = 1; n <= 17; ++n) manager->setPageComplete(n, false);
                    AnalyticsLog analytics;
                    if (forward)
                        page->pressedNext();
                    else
                        page->pressedBack();
                    // Read before the book takes another frame: the flag must be set by the press
                    // itself, ahead of the switch. Every flag is looked at, so a wrong one set
                    // besides the right one fails too; a back turn, or a flag of 0, must set none.
                    for (int n = 1; n <= 17; ++n)
                        EXPECT_EQ(manager->isPageComplete(n), forward && n == c.flag)
                            << "page " << n << "'s flag";
                    const SceneList target = forward ? c.next : c.back;
                    const std::string file = std::string(VESU_ASSETS_DIR) + "/scenes/" +
                                             SceneTable::nameOf(target) + ".scene.json";
                    // A target without a table row or scene file ends the round here; the flags
                    // have been checked by then, only the arrival is left out.
                    if (!SceneTable::find(target) || !std::filesystem::exists(file)) return;
                    book.advance(1.5f);
                    EXPECT_EQ(manager->getCurrentScene(), target);
                    // Exactly one event for the page left behind: it must end, and must not end
                    // twice.
                    EXPECT_EQ(
                        analytics.count(std::string("logEventWithTimeEnded Play Time: Page ") + c.number),
                        1u);
                },
                setting);
        }
    }
}
