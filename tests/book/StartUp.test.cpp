/*
 * Checks what launching the book sets up (design resolution, preloaded effects, scene manager,
 * splash) and how it goes to the background and returns. The singletons hold state for a whole
 * process, so each body runs in a fresh one, with a data folder made outside it. Within a body the
 * order is harness, launch, then frames by hand: the splash is looked for only after a frame has
 * run. Results are read from the singletons, the captured log and the recorded host calls.
 */
#include <gtest/gtest.h>

#include "Classes/BookApplication.h"
#include "Classes/MainMenuScene.h"
#include "Classes/SceneManager.h"
#include "Classes/SoundManager.h"
#include "Classes/SplashScreen.h"
#include "Classes/VisibleRect.h"
#include "desktop/bridge/HostRecorder.h"
#include "engine/director/Director.h"
#include "engine/director/Surface.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"
#include "tests/support/LogCapture.h"

using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::inFreshProcess;
using vesu::Director;

namespace {

// Finds the splash as the first child of the running scene. Null can mean no scene, a scene
// without children or another kind of page, so a test that goes on to use the result must check it
// first.
SplashScreen* runningSplash() {
    vesu::Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<SplashScreen*>(scene->getChildren().front());
}

// Every scene switch stores the settings, with this line.
const char* const kSwitchSaves = "save name cooy";

}  // namespace

// The design height stays 768 and the width is 768 * w / h, held at 1366. For 1280x800 that is 768
// * 1280 / 800 = 1228.8. For 2960x1440 it would be about 1578.7, so 1366 applies, and the visible
// height shrinks to 1440 * 1366 / 2960, about 664.5.
TEST(BookApplication, DesignResolutionFollowsTheScreenShapeUpTo1366Wide) {
    struct Case {
        int w, h;
        float designWidth;
        // In design units, like designWidth. It falls below 768 only in the row where the width
        // limit applies.
        float visibleHeight;
    };
    const Case cases[] = {
        {1280, 800, 1228.8f, 768},
        {2560, 1440, 1365.3334f, 768},
        {2960, 1440, 1366, 1440 * (1366.0f / 2960.0f)},  // wider than 1366:768: cropped top and bottom
        {1024, 768, 1024, 768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        DataFolder data;
        inFreshProcess([&] {
            BookHarness book(data.path(), c.w, c.h);
            book.launch();
            vesu::Size design = vesu::Surface::shared().getDesignResolutionSize();
            EXPECT_FLOAT_EQ(design.width, c.designWidth) << c.w << "x" << c.h;
            EXPECT_FLOAT_EQ(design.height, 768);
            // A tolerance is used here because the cropped height comes out of a division, whose
            // last digits depend on the order of the float operations.
            EXPECT_NEAR(VisibleRect::size().height, c.visibleHeight, 1e-3) << c.w << "x" << c.h;
            EXPECT_FLOAT_EQ(VisibleRect::size().width, c.designWidth);
        });
    }
}

TEST(BookApplication, LaunchPreloadsTheTwoEffectsAndRunsTheSplash) {
    DataFolder data;
    inFreshProcess([&] {
        vesu::testkit::LogCapture log;
        BookHarness book(data.path());
        book.launch();
        // Asked before any frame has run, so the effects must have been loaded by launch itself.
        EXPECT_TRUE(vesu::AudioEngine::getInstance().isEffectLoaded("sounds/sfx/sfx_applause.mp3"));
        EXPECT_TRUE(vesu::AudioEngine::getInstance().isEffectLoaded("sounds/sfx/sfx_cring.mp3"));
        book.step();
        EXPECT_NE(runningSplash(), nullptr);
        // The manager's current scene must still hold the value zero although the splash is on
        // screen. A launch that went through switchPage would be caught here.
        EXPECT_EQ(SceneManager::getInstance()->getCurrentScene(), static_cast<SceneList>(0))
            << "the splash at launch is run, not switched to";
        EXPECT_TRUE(log.contains("frame size 1366.000000 x 768.000000"));
        EXPECT_TRUE(log.contains("visible size 1366.000000 x 768.000000"));
        auto calls = HostRecorder::calls();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "closeLoadingDialog"), calls.end());
    });
}

TEST(BookApplication, TheSceneManagerAndItsPageBrowserAreReadyBeforeTheSplashIsShown) {
    DataFolder data;
    inFreshProcess([&] {
        vesu::testkit::LogCapture log;
        BookHarness book(data.path());
        book.launch();
        // The manager's first act is reading the stored settings, with this line.
        EXPECT_EQ(log.count("loaded m_userName"), 1u);
        // The count above comes before this call on purpose: getInstance could otherwise create
        // the manager itself and hide that launch had not done so.
        SceneManager* manager = SceneManager::getInstance();
        ASSERT_NE(manager->getPageSelectionLayer(), nullptr);
        EXPECT_EQ(log.count("cannot decode"), 0u) << "the browser's pictures decoded ahead are whole";
        book.step();
        EXPECT_NE(runningSplash(), nullptr);
        // Still one: neither the lookup above nor the first frame made the manager load its
        // settings again.
        EXPECT_EQ(log.count("loaded m_userName"), 1u);
    });
}

// Time is fed in frames of half a second, which floats hold exactly, so the sums do not drift. The
// entering frame does not count: five more give 2.5 s and the sixth reaches 3.0 s.
TEST(SplashScreen, AsksForTheCoverOnceAtThreeSecondsWhateverTheTouches) {
    DataFolder data;
    inFreshProcess([&] {
        vesu::testkit::LogCapture log;
        BookHarness book(data.path());
        book.launch();
        book.step(1, 0.5f);  // the splash enters
        SplashScreen* splash = runningSplash();
        ASSERT_NE(splash, nullptr);
        // The switch takes the splash off the screen, yet isSwitched is read afterwards. This
        // extra reference keeps the object alive until the release at the end.
        splash->retain();
        book.step(5, 0.5f);  // 2.5 s on the splash
        book.tap(600, 400);
        // This finger is never lifted, so the switch also has to happen on time with a touch still
        // down.
        book.touchBegin(1, 100, 100);
        EXPECT_FALSE(splash->isSwitched()) << "touches do not skip the splash";
        EXPECT_EQ(log.count(kSwitchSaves), 0u);
        book.step(1, 0.5f);  // 3.0 s: the first frame that reaches it
        EXPECT_TRUE(splash->isSwitched());
        EXPECT_EQ(SceneManager::getInstance()->getCurrentScene(), SceneList::MainMenu);
        EXPECT_EQ(log.count(kSwitchSaves), 1u);
        MainMenuScene* cover = MainMenuScene::getInstance();
        ASSERT_NE(cover, nullptr);
        book.step(10, 0.5f);
        EXPECT_EQ(MainMenuScene::getInstance(), cover) << "exactly one switch, however many frames follow";
        splash->release();
    });
}

TEST(BookApplication, BackgroundAndForegroundInTheirOrder) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        book.launch();
        book.step();
        SoundManager::getInstance()->playBGM(0);
        // Clears what launch and the first frame recorded, since the lists below are compared
        // whole, in number and in order.
        HostRecorder::clear();
        auto* app = static_cast<BookApplication*>(vesu::Application::getInstance());
        app->applicationDidEnterBackground();
        EXPECT_TRUE(Director::getInstance()->isPaused());
        EXPECT_FALSE(Director::getInstance()->isAnimating());
        EXPECT_FALSE(vesu::AudioEngine::getInstance().isBackgroundMusicPlaying());
        EXPECT_EQ(HostRecorder::calls(), (std::vector<std::string>{"pauseMedia"}));

        // The setting changes while the book is in the background, so the return must go by its
        // present value and not by what was playing before.
        SceneManager::getInstance()->setBGMEnabled(false);
        HostRecorder::clear();
        app->applicationWillEnterForeground();
        EXPECT_FALSE(Director::getInstance()->isPaused());
        EXPECT_TRUE(Director::getInstance()->isAnimating());
        EXPECT_FALSE(vesu::AudioEngine::getInstance().isBackgroundMusicPlaying())
            << "music switched off is not resumed";
        EXPECT_EQ(HostRecorder::calls(), (std::vector<std::string>{"resumeMedia", "closeLoadingDialog"}));

        // The same round with music allowed again, which shows that the silence above came from
        // the setting and not from a return that never resumes music.
        SceneManager::getInstance()->setBGMEnabled(true);
        app->applicationDidEnterBackground();
        app->applicationWillEnterForeground();
        EXPECT_TRUE(vesu::AudioEngine::getInstance().isBackgroundMusicPlaying());
    });
}
