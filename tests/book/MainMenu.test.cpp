/*
 * Runs the cover page through launch, touches and waiting, and checks what it shows, stores, logs
 * and reports. A test makes a DataFolder, may seed settings.json in it, and then works inside
 * inFreshProcess with a BookHarness built on that folder. The seeding has to come before the
 * harness, and what one run leaves in the folder is there for the next. Within a run, openCover
 * passes the splash and hands back the cover, finishIntro plays out its opening timeline, and from
 * then on the harness supplies time and touches. Touches are given in surface pixels, while node
 * positions are in design units, so the helpers convert between the two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "Classes/MainMenuScene.h"
#include "Classes/SceneManager.h"
#include "Classes/SoundManager.h"
#include "Classes/VisibleRect.h"
#include "ZvNative/ZvAnalytic.h"
#include "engine/director/Director.h"
#include "engine/director/Surface.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Grid3D.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"
#include "tests/book/PageDriver.h"
#include "tests/support/AppDriver.h"
#include "tests/support/LogCapture.h"

using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::inFreshProcess;
using vesu::Point;

namespace {

// Collects event names for as long as it lives. The observer holds a pointer to this object, so
// the object has to stay where it was built, and the destructor removes the observer before the
// vector goes. The tests declare it ahead of the BookHarness, so it is destroyed after the harness
// and still catches events sent while that shuts down.
struct Analytics {
    std::vector<std::string> events;
    Analytics() {
        ZvAnalytic::setObserver([this](const std::string&, const std::string& name) { events.push_back(name); });
    }
    ~Analytics() { ZvAnalytic::setObserver(nullptr); }
    // Counts exact matches of the full event text; a name that merely contains the text is not
    // counted.
    [[nodiscard]] size_t count(const std::string& name) const {
        return static_cast<size_t>(std::count(events.begin(), events.end(), name));
    }
};

// The cover as the running scene's first child, or nullptr when there is no scene, a transition is
// still running, the scene is empty or another page is in front. The transition check means a
// non-null result also says that the fade is over. The pointer is borrowed from the scene.
MainMenuScene* cover() {
    vesu::Scene* scene = vesu::Director::getInstance()->getRunningScene();
    if (!scene || scene->isTransition() || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<MainMenuScene*>(scene->getChildren().front());
}

// From the splash to the cover: 3 s, then the 1 s fade.
MainMenuScene* openCover(BookHarness& book) {
    book.launch();
    // The extra 0.1 s carries the clock past the end of the fade; while the fade runs cover()
    // gives nullptr.
    book.advance(3.0f + 1.1f);
    return cover();
}

// Length of the timeline the scene plays by itself on opening, read from the scene so that the
// tests need no fixed number. Without such a timeline it is 0, and finishIntro then advances just
// 0.1 s.
double introSeconds(MainMenuScene* scene) {
    const vesu::Timeline* intro = scene->getAnimationManager()->getTimeline(
        scene->getAnimationManager()->getAutoplayTimeline());
    return intro ? intro->duration : 0.0;
}

// Advances the whole intro length however much has already played, plus 0.1 s to get past its last
// frame: a 2 s intro takes 2.1 s here.
void finishIntro(BookHarness& book, MainMenuScene* scene) { book.advance(float(introSeconds(scene)) + 0.1f); }

// A point in surface pixels at the centre of a node on screen.
Point screenCentreOf(vesu::Node* node) {
    // Half the content size is the centre in the node's own coordinates; the conversion to world
    // space then brings in the position and scale of the node and its parents.
    vesu::Size size = node->getContentSize();
    Point world = node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
    return vesu::Surface::shared().designToPixels().apply(world);
}

// Finds a node of the scene by its name. Some callers static_cast the result to MenuItemImage, so
// those names have to belong to menu image items.
vesu::Node* member(MainMenuScene* scene, const char* name) {
    return vesu::testkit::AppDriver::findByName(scene, name);
}

void writeSettings(const DataFolder& data, const std::string& json) {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before a harness opens it. Earlier contents are replaced, and keys left out of the
    // JSON fall to the defaults of whoever reads them.
    std::ofstream(data.path() + "/settings.json") << json;
}

// The timeline player is kept as the node's user object; the result is nullptr if there is none or
// it is of another type.
vesu::TimelinePlayer* playerOf(vesu::Node* node) {
    return dynamic_cast<vesu::TimelinePlayer*>(node->getUserObject());
}

}  // namespace

TEST(MainMenu, TheSplashHandsOverToTheCoverAfterThreeSeconds) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        book.launch();
        book.advance(2.9f);
        EXPECT_EQ(cover(), nullptr);
        // 2.9 + 1.3 = 4.2 s since launch, which is beyond the 3 s splash and the 1 s fade
        // together.
        book.advance(1.3f);
        ASSERT_NE(cover(), nullptr);
        EXPECT_EQ(SceneManager::getInstance()->getCurrentScene(), SceneList::MainMenu);
        EXPECT_EQ(MainMenuScene::getInstance(), cover());
        EXPECT_NE(cover()->getAnimationManager(), nullptr) << "the scene manager hands over the timelines";
        // The intro music counts whether it is already playing or still waiting to start.
        EXPECT_TRUE(SoundManager::getInstance()->isBGMPlaying(music_vesu_intro) ||
                    SoundManager::getInstance()->getPendingMusicId() == music_vesu_intro);
    });
}

// The title card before the cover reads in the stored language.
TEST(MainMenu, TheSplashsTitleIsInTheStoredLanguage) {
    struct Case {
        const char* settings;
        bool indonesian;
    };
    // In the stored setting false means Indonesian and true means English.
    for (const Case& c : {Case{R"({"language": false})", true}, Case{R"({"language": true})", false}}) {
        DataFolder data;
        writeSettings(data, c.settings);
        inFreshProcess([&] {
            BookHarness book(data.path());
            book.launch();
            // 0.6 s is well inside the splash's 3 s, so the running scene's first child is still
            // the title card.
            book.advance(0.6f);
            vesu::Scene* running = vesu::Director::getInstance()->getRunningScene();
            ASSERT_TRUE(running && !running->getChildren().empty());
            vesu::Node* splash = running->getChildren().front();
            vesu::Node* english = vesu::testkit::AppDriver::findByName(splash, "title");
            vesu::Node* indonesian = vesu::testkit::AppDriver::findByName(splash, "titleInd");
            ASSERT_TRUE(english && indonesian) << "both titles are on the card";
            EXPECT_EQ(english->isVisible(), !c.indonesian) << c.settings;
            EXPECT_EQ(indonesian->isVisible(), c.indonesian) << c.settings;
        });
    }
}

TEST(MainMenu, TutorialOnlyOnTheFirstRun) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        MainMenuScene* scene = openCover(book);
        ASSERT_NE(scene, nullptr);
        finishIntro(book, scene);
        EXPECT_TRUE(scene->getIsIntroDone());
        EXPECT_EQ(scene->getAnimationManager()->getRunningSequenceName(), "Tutorial");
        // A second store reads the file itself, not the running app's copy. The fallback is true,
        // so a missing key fails the check just as a stored true would.
        vesu::SettingsStore reread(data.path() + "/settings.json");
        EXPECT_FALSE(reread.getBool("FirstTime", true)) << "stored as false at once";
        EXPECT_FALSE(scene->isPageComplete()) << "the tutorial runs until a touch ends it";
        book.tap(600, 600);
        EXPECT_EQ(scene->getAnimationManager()->getRunningSequenceName(), "loop");
        EXPECT_TRUE(scene->isPageComplete());
    });
    // The second run uses the same folder, so the FirstTime value stored by the first run is what
    // keeps the tutorial away.
    inFreshProcess([&] {
        BookHarness book(data.path());
        MainMenuScene* scene = openCover(book);
        ASSERT_NE(scene, nullptr);
        finishIntro(book, scene);
        EXPECT_NE(scene->getAnimationManager()->getRunningSequenceName(), "Tutorial");
        EXPECT_TRUE(scene->isPageComplete()) << "page dragging on: the cover can be turned";
    });
}

// The first run's tutorial in curl mode: a hand draws the corner over, again and again, until a touch;
// the child's first drag from the corner turns the cover, with no tap before it.
TEST(MainMenu, TheFirstRunShowsAHandTurningTheCornerAndTheFirstDragTurnsTheCover) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        MainMenuScene* scene = openCover(book);
        ASSERT_NE(scene, nullptr);
        finishIntro(book, scene);
        ASSERT_EQ(scene->getAnimationManager()->getRunningSequenceName(), "Tutorial");
        vesu::Node* hand = member(scene, "tutorialHand");
        vesu::Node* tapHand = member(scene, "tutorialTap");
        ASSERT_TRUE(hand && tapHand);
        EXPECT_FALSE(tapHand->isVisible()) << "no play button to point at in curl mode";
        // The first visible frame replaces both extremes. If the hand never appeared, the
        // difference would be -2e9 and the travel check below would fail.
        float lowestX = 1e9f, highestX = -1e9f;
        bool lifted = false;
        for (int frame = 0; frame < 7 * 60; ++frame) {  // past the end of a 3 s round: it loops
            book.step();
            // Frames with the hand hidden or fully transparent are left out, so a jump back to its
            // start while unseen adds nothing to the travel. The corner's lift is also looked for
            // just in the remaining frames, which ties it to a visible hand.
            if (!hand->isVisible() || hand->getOpacity() == 0) continue;
            lowestX = std::min(lowestX, hand->getPositionX());
            highestX = std::max(highestX, hand->getPositionX());
            lifted = lifted || member(scene, "nodeRoot")->getGrid()->isActive();
        }
        EXPECT_GT(highestX - lowestX, 150) << "the hand travels in from the corner";
        EXPECT_TRUE(lifted) << "and the corner lifts under it";
        EXPECT_EQ(scene->getAnimationManager()->getRunningSequenceName(), "Tutorial") << "until a touch";

        const float w = VisibleRect::size().width;
        // Design units with y counted upwards: 30 in from the right edge and 30 up from the
        // bottom. The drag ends at a fifth of the width.
        const Point corner = book::testkit::PageDriver::pixelsOf(Point(w - 30, 30));
        const Point far = book::testkit::PageDriver::pixelsOf(Point(w * 0.2f, 120));
        book.touchBegin(0, corner.x, corner.y);
        EXPECT_FALSE(hand->isVisible()) << "the hand goes when the child takes over";
        for (int i = 1; i <= 12; ++i) {
            // Twelve equal parts with a frame after each, so the page follows the finger as in a
            // real drag: i = 6 is halfway and i = 12 lands exactly on the end point.
            book.touchMove(0, corner.x + (far.x - corner.x) * float(i) / 12, corner.y + (far.y - corner.y) * float(i) / 12);
            book.step();
        }
        book.touchEnd(0, far.x, far.y);
        // Enough frames for the page to cross the full width at kTurnStep units a frame, and 4 to
        // spare. With a width of 1000 and a step of 20 that would be 50 + 4 = 54.
        book.step(int(w / TurnablePage::kTurnStep) + 4);
        EXPECT_EQ(SceneManager::getInstance()->getCurrentScene(), SceneList::Page0) << "the first drag turned the cover";
    });
}

// In button mode the tutorial's hand points at the play button.
TEST(MainMenu, TheFirstRunInButtonModePointsAtThePlayButton) {
    DataFolder data;
    writeSettings(data, R"({"ManualFlipPage": false})");
    inFreshProcess([&] {
        BookHarness book(data.path());
        MainMenuScene* scene = openCover(book);
        ASSERT_NE(scene, nullptr);
        finishIntro(book, scene);
        ASSERT_EQ(scene->getAnimationManager()->getRunningSequenceName(), "Tutorial");
        vesu::Node* tapHand = member(scene, "tutorialTap");
        ASSERT_TRUE(tapHand && member(scene, "tutorialHand"));
        EXPECT_FALSE(member(scene, "tutorialHand")->isVisible());
        book.advance(1.0f);
        ASSERT_TRUE(tapHand->isVisible());
        EXPECT_GT(tapHand->getOpacity(), 0);
        // A node's position is given in its parent's coordinates, so the parent does the
        // conversion. The button's centre below is in its own coordinates, so the button converts
        // that itself.
        const Point tip = tapHand->getParent()->convertToWorldSpace(tapHand->getPosition());
        vesu::Node* play = member(scene, "playButton");
        const vesu::Size size = play->getContentSize();
        const Point button = play->convertToWorldSpace(Point(size.width / 2, size.height / 2));
        // The distance is taken from the button's centre and has to be less than its longer side:
        // under 100 units for a button of 100 by 60.
        EXPECT_LT(std::hypot(tip.x - button.x, tip.y - button.y), std::max(size.width, size.height))
            << "the fingertip is on the play button";
        EXPECT_FALSE(member(scene, "nodeRoot")->getGrid()->isActive()) << "no corner to turn in button mode";
        book.tap(300, 300);  // away from the play button, which takes its own touches
        EXPECT_FALSE(tapHand->isVisible()) << "a touch ends the tutorial";
    });
}

TEST(MainMenu, LanguageButtonsDoNothingDuringTheIntroAndChangeOnlyOnceASecond) {
    DataFolder data;
    writeSettings(data, R"({"FirstTime": false})");
    inFreshProcess([&] {
        Analytics analytics;
        BookHarness book(data.path());
        MainMenuScene* scene = openCover(book);
        ASSERT_NE(scene, nullptr);
        // The handler is called directly, so the refusal has to come from the handler and not from
        // a disabled button.
        scene->onIndonesianClicked(nullptr);
        EXPECT_EQ(SceneManager::getInstance()->getApplicationLanguage(), English);
        EXPECT_EQ(analytics.count("Button Change Language Indonesia Pressed"), 0u) << "nothing logged either";
        finishIntro(book, scene);

        scene->onIndonesianClicked(nullptr);
        book.advance(0.5f);
        // Only 0.5 s after the first change, so the language stays Indonesian. Unlike a press
        // during the intro, this one is still reported to analytics.
        scene->onEnglishClicked(nullptr);
        EXPECT_EQ(SceneManager::getInstance()->getApplicationLanguage(), Indonesian);
        EXPECT_EQ(analytics.count("Button Change Language Indonesia Pressed"), 1u);
        EXPECT_EQ(analytics.count("Button Change Language English Pressed"), 1u);
        vesu::SettingsStore reread(data.path() + "/settings.json");
        EXPECT_FALSE(reread.getBool("language", true)) << "the change is stored";

        auto* englishButton = static_cast<vesu::MenuItemImage*>(member(scene, "englishButton"));
        auto* titleEng = member(scene, "titleEng");
        auto* titleInd = member(scene, "titleInd");
        ASSERT_TRUE(englishButton && titleEng && titleInd);
        EXPECT_TRUE(englishButton->isEnabled());
        // 0.5 + 0.6 = 1.1 s since the change, past both the flip and the one-second wait. A title
        // is put away by a horizontal scale of 0, not by its visible flag.
        book.advance(0.6f);  // the flip takes 1 s
        EXPECT_NEAR(titleEng->getScaleX(), 0.0f, 1e-4);
        EXPECT_NEAR(titleInd->getScaleX(), 1.0f, 1e-4);
        scene->onEnglishClicked(nullptr);
        EXPECT_EQ(SceneManager::getInstance()->getApplicationLanguage(), English) << "a second later it works";
    });
}

TEST(MainMenu, TheCornerHintWaitsFourIdleSecondsAndNeverRunsUnderAFinger) {
    DataFolder data;
    writeSettings(data, R"({"FirstTime": false})");
    inFreshProcess([&] {
        BookHarness book(data.path());
        MainMenuScene* scene = openCover(book);
        ASSERT_NE(scene, nullptr);
        while (!scene->getIsIntroDone()) book.step();
        // The hint's resting place. The intro is stepped frame by frame above, not with
        // finishIntro, so that the idle count starts on the frame the intro ends.
        float rest = VisibleRect::size().width - 164;
        int idleFrames = 0;
        // The cap of 600 frames ends the loop if the hint never moves; the upper bound below then
        // fails.
        while (scene->getHintX() == rest && idleFrames < 600) {
            book.step();
            ++idleFrames;
        }
        // 4 s at 60 frames a second is 240 frames, with up to 3 more allowed for the hint to
        // start.
        EXPECT_GE(idleFrames, 240) << "not before 4 s of idleness";
        EXPECT_LE(idleFrames, 243);
        float lowest = rest;
        for (int frame = 0; frame < 60; ++frame) {
            book.step();
            lowest = std::min(lowest, scene->getHintX());
        }
        // Each direction goes one 2-unit step beyond its mark: in to -42 and back to +2. That is
        // 21 + 22 = 43 frames, so the 60 stepped above cover the whole movement.
        EXPECT_FLOAT_EQ(lowest, rest - 42) << "pulled 40 units in, 2 a frame";
        EXPECT_FLOAT_EQ(scene->getHintX(), rest + 2) << "and let back";

        vesu::Size frame = vesu::Surface::shared().getFrameSize();
        book.advance(3.0f);
        // Raw surface pixels, with y counted downwards, so this is near the bottom right corner.
        book.touchBegin(0, frame.width - 60, frame.height - 60);
        book.touchMove(0, frame.width - 70, frame.height - 65);
        // Read after the finger has moved, so the comparison covers the waiting alone. The waits
        // before and during the touch add up to 6 s, more than the 4 s of idleness that otherwise
        // bring the hint.
        float held = scene->getHintX();
        book.advance(3.0f);
        EXPECT_FLOAT_EQ(scene->getHintX(), held) << "never while a finger curls the page";
    });
}

TEST(MainMenu, BothCharactersReactToATouchOnEither) {
    DataFolder data;
    writeSettings(data, R"({"FirstTime": false})");
    inFreshProcess([&] {
        vesu::testkit::LogCapture log;
        BookHarness book(data.path());
        MainMenuScene* scene = openCover(book);
        ASSERT_NE(scene, nullptr);
        finishIntro(book, scene);
        vesu::Node* tarvok = member(scene, "tarvok");
        vesu::Node* ombrasi = member(scene, "ombrasi");
        ASSERT_TRUE(tarvok && ombrasi && playerOf(tarvok) && playerOf(ombrasi));
        Point onOmbrasi = screenCentreOf(ombrasi);
        // Drops what the launch and intro logged, so the counts below belong to this tap.
        log.clear();
        book.tap(onOmbrasi.x, onOmbrasi.y);
        EXPECT_EQ(playerOf(tarvok)->getRunningSequenceName(), "Action");
        EXPECT_EQ(playerOf(ombrasi)->getRunningSequenceName(), "Action");
        // Both characters log the same text, so a count of 2 means that each of them started.
        EXPECT_EQ(log.count("tarvok swing"), 2u);
        EXPECT_EQ(log.count("Tarvok tapped"), 2u);

        // Stops one character and leaves the other in its Action, so the next tap finds one idle
        // and one busy.
        playerOf(ombrasi)->stop();
        log.clear();
        book.tap(onOmbrasi.x, onOmbrasi.y);
        EXPECT_EQ(log.count("tarvok swing"), 1u) << "only the idle one starts again";
    });
}

TEST(MainMenu, WithPageDraggingOffThePlayButtonOpensTheBook) {
    DataFolder data;
    writeSettings(data, R"({"FirstTime": false, "ManualFlipPage": false})");
    inFreshProcess([&] {
        Analytics analytics;
        vesu::testkit::LogCapture log;
        BookHarness book(data.path());
        MainMenuScene* scene = openCover(book);
        ASSERT_NE(scene, nullptr);
        auto* play = static_cast<vesu::MenuItemImage*>(member(scene, "playButton"));
        ASSERT_NE(play, nullptr);
        EXPECT_TRUE(play->isVisible());
        finishIntro(book, scene);
        EXPECT_FALSE(scene->isPageComplete());
        // Longer than the 4 idle seconds after which the hint would start with page dragging on.
        book.advance(5.0f);
        EXPECT_FLOAT_EQ(scene->getHintX(), VisibleRect::size().width - 164) << "no corner hint";
        vesu::Size frame = vesu::Surface::shared().getFrameSize();
        book.touchBegin(0, frame.width - 50, frame.height - 50);
        book.touchMove(0, frame.width - 300, frame.height - 100);
        // -1 is the value with no curl under way, the same as on an untouched cover.
        EXPECT_EQ(scene->curlArea, -1) << "dragging does not curl the cover";
        book.touchEnd(0, frame.width - 300, frame.height - 100);

        Point onPlay = screenCentreOf(play);
        book.tap(onPlay.x, onPlay.y);
        EXPECT_EQ(analytics.count("Session Using Page Control : Button"), 1u);
        EXPECT_EQ(analytics.count("Session Language: English"), 1u);
        EXPECT_FALSE(play->isEnabled());
        EXPECT_TRUE(log.contains("SCENE: switched to Page0"));
    });
}

TEST(MainMenu, DraggingTheCornerOpensTheBook) {
    DataFolder data;
    writeSettings(data, R"({"FirstTime": false})");
    inFreshProcess([&] {
        Analytics analytics;
        vesu::testkit::LogCapture log;
        BookHarness book(data.path());
        MainMenuScene* scene = openCover(book);
        ASSERT_NE(scene, nullptr);
        finishIntro(book, scene);
        auto* play = static_cast<vesu::MenuItemImage*>(member(scene, "playButton"));
        EXPECT_FALSE(play->isVisible()) << "with page dragging on the cover is turned instead";
        vesu::Size frame = vesu::Surface::shared().getFrameSize();
        book.touchBegin(0, frame.width - 60, frame.height - 60);
        // Ten moves of 80 pixels, from 60 to 860 in from the right edge; the release below is at
        // the last of these points.
        for (int i = 1; i <= 10; ++i) book.touchMove(0, frame.width - 60 - i * 80, frame.height - 100);
        EXPECT_GE(scene->curlArea, 3);
        book.touchEnd(0, frame.width - 860, frame.height - 100);
        // Letting go this far across sets the page turning onwards by itself, and touches are
        // switched off for the rest of the turn.
        EXPECT_EQ(scene->simulationDirection, 1);
        EXPECT_FALSE(scene->isTouchEnabled());
        // 2 s is 120 frames, or 2400 units of travel. The cover has been left by then, so the
        // checks that follow use the log and the analytics and not the scene pointer.
        book.advance(2.0f);  // 20 units a frame to the left edge
        EXPECT_TRUE(log.contains("animation complete"));
        EXPECT_TRUE(log.contains("SCENE: switched to Page0"));
        EXPECT_EQ(analytics.count("Session Using Page Control : Flip"), 1u);
        EXPECT_EQ(analytics.count("Session Language: English"), 1u);
    });
}

TEST(MainMenu, AnIndonesianStartShowsTheIndonesianTitleAndEmptyTouchSetsDoNothing) {
    DataFolder data;
    writeSettings(data, R"({"FirstTime": false, "language": false})");
    inFreshProcess([&] {
        BookHarness book(data.path());
        MainMenuScene* scene = openCover(book);
        ASSERT_NE(scene, nullptr);
        for (const char* name : {"titleEng", "titleInd", "indonesianButton", "englishButton", "bgPage01"})
            ASSERT_NE(member(scene, name), nullptr) << name;
        EXPECT_FLOAT_EQ(member(scene, "titleEng")->getScaleX(), 0.0f);
        EXPECT_FLOAT_EQ(member(scene, "titleInd")->getScaleX(), 1.0f);
        // The button of the language in use is disabled and the other one is enabled.
        EXPECT_FALSE(static_cast<vesu::MenuItemImage*>(member(scene, "indonesianButton"))->isEnabled());
        EXPECT_TRUE(static_cast<vesu::MenuItemImage*>(member(scene, "englishButton"))->isEnabled());
        EXPECT_FALSE(member(scene, "bgPage01")->isVisible()) << "the dedication page lies under the cover";
        // The three handlers have to cope with a set that has no first touch to read.
        const vesu::TouchSet none;
        scene->onTouchesBegan(none);
        scene->onTouchesMoved(none);
        scene->onTouchesEnded(none);
        book.step();
        EXPECT_EQ(scene->curlArea, -1);
        // cover() gives nullptr during a transition, so getting the same scene back also shows
        // that no page turn was started.
        EXPECT_EQ(cover(), scene);
    });
}
