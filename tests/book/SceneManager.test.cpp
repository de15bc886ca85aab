/*
 * Switches scenes in a running book and checks what is left afterwards: the running scene, the
 * saved settings, the touch sparkle and the cached pictures. The bodies run in fresh processes on
 * data folders of their own, because the manager, the director and the texture cache are shared by
 * a whole process and would carry state from one test to the next. Where scenes are switched, the
 * book is launched and stepped first, and a step or a longer advance follows the switch before its
 * result is read.
 */
#include "Classes/SceneManager.h"

#include <gtest/gtest.h>

#include "Classes/SceneTable.h"
#include "Classes/SplashScreen.h"
#include "Classes/TouchEffect.h"
#include "engine/director/Director.h"
#include "engine/gfx/TextureCache.h"
#include "engine/particles/ParticleFlower.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/ScenePictures.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"
#include "tests/support/LogCapture.h"

using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::inFreshProcess;
using vesu::Director;

TEST(SceneManager, IsTakenSearchesTheFirstCountEntries) {
    int values[] = {3, 5, 7};
    struct Case {
        int value, count;
        bool taken;
    };
    // The 7 is the third entry, so a count of 3 finds it and a count of 2 stops before it. With a
    // count of 0 or -1 nothing is searched, and even the first entry, 3, is not found.
    const Case cases[] = {{7, 3, true}, {7, 2, false}, {3, 0, false}, {3, -1, false}, {5, 2, true}};
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        for (const Case& c : cases)
            EXPECT_EQ(SceneManager::getInstance()->isTaken(values, c.value, c.count), c.taken)
                << c.value << " in " << c.count;
    });
}

TEST(SceneManager, SwitchingBuildsTheSceneSavesSettingsAndCarriesTheSparkle) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        book.launch();
        book.step();
        SceneManager* manager = SceneManager::getInstance();
        // Nothing here saves the name explicitly, so finding it in the file below shows that it
        // was written by the time the switch was done.
        manager->setUserName("Ayu");
        // Shown once before the switch, so that there is a sparkle to carry over to the new scene.
        manager->getTouchEffect()->showTouchEffect(vesu::Point(10, 10));
        vesu::Scene* before = book.runningScene();
        manager->switchPage(SceneList::SplashScreen, TransitionList::None, false);
        book.step();
        vesu::Scene* after = book.runningScene();
        ASSERT_NE(after, before);
        EXPECT_EQ(manager->getCurrentScene(), SceneList::SplashScreen);
        ASSERT_FALSE(after->getChildren().empty());
        EXPECT_NE(dynamic_cast<SplashScreen*>(after->getChildren().front()), nullptr);

        vesu::ParticleFlower* sparkle = manager->getTouchEffect()->getEmitter();
        ASSERT_NE(sparkle, nullptr);
        // The emitter must hang on the new scene; left on the old one it would go with it.
        EXPECT_EQ(sparkle->getParent(), after);
        EXPECT_EQ(sparkle->getZOrder(), 2);
        EXPECT_FALSE(sparkle->isActive()) << "after a switch the sparkle waits for the next touch";

        // A second store opened on the same file sees what was written to disk, not what the
        // manager holds in memory. The defaults "" and false differ from the expected values, so a
        // missing key fails.
        vesu::SettingsStore reread(data.path() + "/settings.json");
        EXPECT_EQ(reread.getString("username", ""), "Ayu");
        EXPECT_TRUE(reread.getBool("page1", false)) << "page 1 is always written as reached";
        EXPECT_TRUE(Director::getInstance()->isDepthTestEnabled());
    });
}

TEST(SceneManager, RequestsItCannotServeLeaveTheRunningSceneInPlace) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        book.launch();
        book.step();
        vesu::testkit::LogCapture log;
        vesu::Scene* before = book.runningScene();
        SceneManager* manager = SceneManager::getInstance();
        // The first two requests carry scene numbers that can't be served, the third a valid scene
        // with an unknown transition. All three must be refused, which gives the three log lines
        // counted below.
        manager->switchPage(static_cast<SceneList>(26), TransitionList::None, false);
        manager->switchPage(static_cast<SceneList>(99), TransitionList::Fade, false);
        manager->switchPage(SceneList::SplashScreen, static_cast<TransitionList>(5), false);
        // Frames are given so that a switch wrongly accepted would have time to show.
        book.step(3);
        EXPECT_EQ(book.runningScene(), before);
        EXPECT_EQ(log.count("staying on the current scene"), 3u);
        // The current scene is still the value from before the requests, so a refused number is
        // not recorded.
        EXPECT_EQ(manager->getCurrentScene(), static_cast<SceneList>(0));
    });
}

TEST(SceneManager, EveryTransitionReachesTheNewScene) {
    for (TransitionList transition : {TransitionList::PageTurn, TransitionList::MoveInLeft,
                                      TransitionList::MoveInRight, TransitionList::Fade, TransitionList::None}) {
        SCOPED_TRACE(static_cast<int>(transition));
        DataFolder data;
        inFreshProcess([&] {
            BookHarness book(data.path(), 1366, 768, true);
            book.launch();
            book.step();
            SceneManager::getInstance()->switchPage(SceneList::SplashScreen, transition, true);
            book.advance(1.2f);
            vesu::Scene* running = book.runningScene();
            // While a transition runs, the running scene is the transition itself. Its first child
            // would not have to be the splash layer, so the end of the transition is asserted
            // first.
            ASSERT_FALSE(running->isTransition());
            EXPECT_NE(dynamic_cast<SplashScreen*>(running->getChildren().front()), nullptr);
        });
    }
}

// Reading the story forward twice in one process: the texture cache holds the
// same bytes on each page the second time as the first (the pictures of the
// pages left behind go once those pages have gone), and at the last page none
// of the early pages' backgrounds is cached any more.
TEST(SceneManager, PicturesOfThePagesLeftBehindAreLetGo) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        book.launch();
        book.step();
        vesu::TextureCache& cache = vesu::TextureCache::getInstance();
        const SceneList story[] = {SceneList::Page1,  SceneList::Page2,  SceneList::Page3,   SceneList::Page4,
                                   SceneList::Page5,  SceneList::Page6,  SceneList::Page7,   SceneList::Page8,
                                   SceneList::Page9,  SceneList::Page9b, SceneList::Page10,  SceneList::Page11,
                                   SceneList::Page12, SceneList::Page13, SceneList::Page13b, SceneList::Page14,
                                   SceneList::Page15, SceneList::Page16, SceneList::Page17};
        // One byte count for each page in story order, so index i in the second read compares with
        // the same page in the first.
        std::vector<std::size_t> firstRead;
        for (int read = 0; read < 2; ++read) {
            for (size_t i = 0; i < std::size(story); ++i) {
                SCOPED_TRACE(SceneTable::nameOf(story[i]));
                // The second read begins by going from Page17 back to Page1, so what the end of
                // the story left in the cache is also part of the comparison.
                SceneManager::getInstance()->switchPage(story[i], TransitionList::PageTurn, false);
                book.advance(1.2f);  // the turn is over and the page left has gone
                ASSERT_FALSE(book.runningScene()->isTransition());
                // Pictures decoded ahead must be finished, or the byte count would depend on how
                // far the decoding had come.
                cache.waitForDecodes();
                // Fewer bytes on the second read are accepted; only growth fails.
                if (read == 0) firstRead.push_back(cache.getByteCount());
                else EXPECT_LE(cache.getByteCount(), firstRead[i]) << "bytes grew on the second read";
            }
        }
        // The loop builds paths such as "ccbResources/Page3/bg_page3.png". It stops at 14, so the
        // two pages just before the last, 15 and 16, are not looked at, nor are 9b and 13b.
        for (int page = 1; page <= 14; ++page) {
            const std::string background = "ccbResources/Page" + std::to_string(page) + "/bg_page" +
                                           std::to_string(page) + ".png";
            EXPECT_EQ(cache.getTextureForKey(background), nullptr) << background;
        }
        EXPECT_NE(cache.getTextureForKey("ccbResources/Page17/bg_page17.png"), nullptr) << "the page read keeps its own";
    });
}

// The scenes that are not story pages read ahead the scenes their buttons lead
// to, and the title card the cover it hands over to: a picture of the target is
// taken from a decode done ahead, not decoded when the button is pressed.
TEST(SceneManager, TheScenesAButtonLeadsToAreDecodedAhead) {
    struct Case {
        SceneList from, to;
    };
    const Case cases[] = {{SceneList::SplashScreen, SceneList::MainMenu},
                          {SceneList::Credit, SceneList::PageParent},
                          {SceneList::PageMoral, SceneList::Page17},
                          {SceneList::PageMoral, SceneList::Library},
                          {SceneList::Library, SceneList::MainMenu},
                          {SceneList::Library, SceneList::PageParent},
                          {SceneList::PageParent, SceneList::Credit},
                          {SceneList::PageParent, SceneList::MainMenu}};
    DataFolder data;
    // All the cases share one process and one cache, so pictures that earlier cases loaded may
    // still be there; each case therefore looks for one that is not cached yet.
    inFreshProcess([&] {
        BookHarness book(data.path());
        book.launch();
        book.step();
        vesu::TextureCache& cache = vesu::TextureCache::getInstance();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(SceneTable::nameOf(c.from)) + " to " + SceneTable::nameOf(c.to));
            SceneManager::getInstance()->switchPage(c.from, TransitionList::None, false);
            book.step(2);
            // The decodes started by the page just opened must be done before they are counted.
            cache.waitForDecodes();
            // Ends up as the last picture in the target's list that has no texture yet. A picture
            // already cached would prove nothing about decoding ahead.
            std::string notCached;
            for (const std::string& picture : vesu::ScenePictures::list(SceneTable::nameOf(c.to)))
                if (!cache.getTextureForKey(picture)) notCached = picture;
            ASSERT_FALSE(notCached.empty()) << "the target shares every picture with the scene it is left from";
            // Counts the decoded pictures that wait to be taken. If 4 wait and addImage takes the
            // chosen one, 3 remain; had it been decoded on the spot, the count would still be 4.
            // With none waiting, the unsigned count minus one wraps round to a huge number, and
            // the check fails as it must.
            const std::size_t decoded = cache.getDecodedCount();
            ASSERT_NE(cache.addImage(notCached), nullptr);
            EXPECT_EQ(cache.getDecodedCount(), decoded - 1) << notCached << " was not decoded ahead";
        }
    });
}
