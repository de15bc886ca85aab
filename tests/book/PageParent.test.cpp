// The parents' page on its real scene file: the item pairs mirroring the
// settings, each toggle's click, setting and event, the music fade, the
// stored settings surviving the app being closed from the page, and the way
// out to the cover, the shelf, the credits and the store.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/BookLinks.h"
#include "Classes/PageParent.h"
#include "Classes/SceneManager.h"
#include "Classes/SoundManager.h"
#include "desktop/bridge/HostRecorder.h"
#include "engine/gfx/Texture.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"
#include "tests/book/PageDriver.h"

using book::testkit::AnalyticsLog;
using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::EffectLog;
using book::testkit::hostWasAskedExactly;
using book::testkit::inFreshProcess;
using book::testkit::openScene;
using book::testkit::QuietLinks;

namespace {

SceneManager* manager() { return SceneManager::getInstance(); }
SoundManager* sound() { return SoundManager::getInstance(); }

// A name the page has not bound gives null and reads as not shown, so a missing item fails the
// check that expects it to be visible.
bool shows(PageParent* page, const char* item) {
    vesu::Node* node = page->getMember(item);
    return node && node->isVisible();
}

// Filled by position throughout these tests, so the order of the fields matters: {true, false,
// true, false} means music on, effects off, narration on and turning by buttons. dragTurning holds
// the manager's manual-flip flag.
struct Settings {
    bool music, effects, narration, dragTurning;
};

// Asks the manager anew on each call, in the field order of Settings; a Settings value kept from
// before a toggle does not follow the change.
Settings current() {
    return {manager()->getBGMEnabled(), manager()->getSFXEnabled(), manager()->getVoiceEnabled(),
            manager()->getManualFlipPage()};
}

// Goes to the manager and not through the page's toggles, so the values can be put in place before
// the page exists.
void setAll(const Settings& s) {
    manager()->setBGMEnabled(s.music);
    manager()->setSFXEnabled(s.effects);
    manager()->setVoiceEnabled(s.narration);
    manager()->setManualFlipPage(s.dragTurning);
}

// Exactly one item of each pair shows: the one that switches to the other mode.
void expectItemsMirror(PageParent* page, const Settings& s) {
    // The Off item must equal the setting and the On item must differ from it. With music on,
    // bgmOff has to show and bgmOn has to be hidden; a pair with both items showing, or neither,
    // fails one of the two checks whatever the setting is.
    EXPECT_EQ(shows(page, "bgmOff"), s.music);
    EXPECT_NE(shows(page, "bgmOn"), s.music);
    EXPECT_EQ(shows(page, "sfxOff"), s.effects);
    EXPECT_NE(shows(page, "sfxOn"), s.effects);
    EXPECT_EQ(shows(page, "voiceOff"), s.narration);
    EXPECT_NE(shows(page, "voiceOn"), s.narration);
    // The turning pair follows the same rule: while dragging is on, the item offered is the one
    // that changes to buttons.
    EXPECT_EQ(shows(page, "buttonControl"), s.dragTurning);
    EXPECT_NE(shows(page, "flipControl"), s.dragTurning);
}

}  // namespace

TEST(PageParent, ItsItemsMirrorTheSettingsItOpensWith) {
    // All on, all off, then a mixed set in which neighbouring settings differ, so an item that
    // follows the setting next to its own is caught.
    for (Settings settings : {Settings{true, true, true, true}, Settings{false, false, false, false},
                              Settings{true, false, true, false}}) {
        // A new data folder and a new process for each set keep the values stored in one round
        // from reaching the next.
        DataFolder data;
        inFreshProcess([&] {
            BookHarness book(data.path());
            book.launch();
            // The settings have to go in between the launch and the switch to the page. openScene
            // does both in one call and leaves no room for this, so its steps are written out
            // here.
            setAll(settings);
            manager()->switchPage(SceneList::PageParent, TransitionList::None, false);
            book.step(2);
            auto* page = dynamic_cast<PageParent*>(book::testkit::runningLayer());
            // A failed ASSERT returns from this lambda, which keeps the null page from being used
            // below.
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(PageParent::getInstance(), page);
            expectItemsMirror(page, settings);
        });
    }
}

TEST(PageParent, EachToggleClicksFirstThenSwitchesItsPairAndItsSettingAndLogsItsEvent) {
    // `after` is the full state expected once the toggle has run, not just the one setting it
    // changes, so a toggle that disturbs another setting fails as well.
    struct Case {
        const char* what;
        void (PageParent::*toggle)();
        Settings after;
        bool clickHeard;  // the click plays before the change, under the effects switch as it was
        const char* event;
    };
    // In this order, from every setting on.
    const Case cases[] = {
        {"music off", &PageParent::bgmOff, {false, true, true, true}, true, "Change BGM Setting: Off"},
        {"music on", &PageParent::bgmOn, {true, true, true, true}, true, "Change BGM Setting: On"},
        {"effects off", &PageParent::sfxOff, {true, false, true, true}, true, "Change SFX Setting: Off"},
        {"effects on", &PageParent::sfxOn, {true, true, true, true}, false, "Change SFX Setting: On"},
        {"narration off", &PageParent::voiceOff, {true, true, false, true}, true, "Change Voice Setting: Off"},
        {"narration on", &PageParent::voiceOn, {true, true, true, true}, true, "Change Voice Setting: On"},
        {"button turning", &PageParent::buttonControl, {true, true, true, false}, true,
         "Change Page Type Setting: Button"},
        {"drag turning", &PageParent::flipControl, {true, true, true, true}, true,
         "Change Page Type Setting: Flip"},
    };
    // One page in one process serves all the cases because they build on each other: "effects on"
    // starts from the state "effects off" left. The first row expects music alone to be off, which
    // holds only when an empty data folder starts with all four settings on.
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageParent* page = openScene<PageParent>(book, SceneList::PageParent);
        ASSERT_NE(page, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Both logs are made anew for each case, so the counts below belong to this one
            // toggle, and their destructors run before the next case begins.
            EffectLog effects;
            AnalyticsLog analytics;
            (page->*c.toggle)();
            // Turning effects off is still heard, since the click comes while they are on: count
            // 1. Turning them on is silent, since the click comes while they are off: count 0.
            EXPECT_EQ(effects.count(ui_parent), c.clickHeard ? 1u : 0u);
            Settings now = current();
            EXPECT_EQ(now.music, c.after.music);
            EXPECT_EQ(now.effects, c.after.effects);
            EXPECT_EQ(now.narration, c.after.narration);
            EXPECT_EQ(now.dragTurning, c.after.dragTurning);
            expectItemsMirror(page, c.after);
            // Comparing the whole list also fails on a second event. An entry is the call, a space
            // and the event's name, as in "logEvent Change BGM Setting: Off".
            EXPECT_EQ(analytics.events, (std::vector<std::string>{std::string("logEvent ") + c.event}));
        }
    });
}

TEST(PageParent, MusicOffFadesTheMusicOutAndMusicOnStartsTheMenuMusic) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageParent* page = openScene<PageParent>(book, SceneList::PageParent);
        ASSERT_NE(page, nullptr);
        // A track other than the menu music, so that the last check can tell a newly started menu
        // track from the old one coming back.
        sound()->playBGM(music_hutan);
        book.advance(2.0f);
        ASSERT_TRUE(sound()->isBGMPlaying(music_hutan));

        page->bgmOff();
        // Checked before any time passes: the fade has to begin within the call to bgmOff itself.
        EXPECT_TRUE(sound()->isFading()) << "faded, not cut";
        book.advance(2.0f);
        EXPECT_FALSE(sound()->isBGMPlaying(-1));
        // Asks for a different track while the setting is off. The silence must come from the
        // setting, not just from the fade that has ended.
        sound()->playBGM(music_kontes);
        EXPECT_FALSE(sound()->isBGMPlaying(-1)) << "later scenes stay silent";

        page->bgmOn();
        book.advance(2.0f);
        EXPECT_TRUE(sound()->isBGMPlaying(music_vesu_intro)) << "the menu music, even from silence";
    });
}

TEST(PageParent, MusicOnWhileTheMenuMusicStillFadesOutStartsNothing) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageParent* page = openScene<PageParent>(book, SceneList::PageParent);
        ASSERT_NE(page, nullptr);
        // Clears whatever plays first, so that the menu music is the running track on the next
        // line with no time passing in between.
        sound()->stopBGM(false);
        sound()->playBGM(music_vesu_intro);
        ASSERT_TRUE(sound()->isBGMPlaying(music_vesu_intro));
        page->bgmOff();
        // Half a second falls inside the fade, which the test above finds finished after 2 s. So
        // bgmOn meets a menu track that is still on its way out.
        book.advance(0.5f);
        page->bgmOn();
        // The setting changes at once even though no music starts; the two are checked apart.
        EXPECT_TRUE(manager()->getBGMEnabled());
        book.advance(2.0f);
        EXPECT_FALSE(sound()->isBGMPlaying(-1)) << "the fade ends in silence until a scene starts its music";
    });
}

TEST(PageParent, ChangesSurviveTheAppBeingClosedFromThePage) {
    // The one folder is shared by all three processes and is the sole thing that carries the
    // settings from one to the next.
    DataFolder data;
    // Each process ends on the page, without another scene change.
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageParent* page = openScene<PageParent>(book, SceneList::PageParent);
        ASSERT_NE(page, nullptr);
        // Through the screen, as a parent does: the item names its selector in the scene file.
        vesu::Point music = book::testkit::PageDriver::screenPointOf(page->getMember("bgmOff"));
        book.tap(music.x, music.y);
        // The tap has to have reached the item, or the next process would be checking a change
        // that was not made.
        ASSERT_FALSE(manager()->getBGMEnabled());
        page->sfxOff();
        page->voiceOff();
        page->buttonControl();
    });
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageParent* page = openScene<PageParent>(book, SceneList::PageParent);
        ASSERT_NE(page, nullptr);
        // Read before any toggle is touched, so these are the stored values.
        Settings restarted = current();
        EXPECT_FALSE(restarted.music);
        EXPECT_FALSE(restarted.effects);
        EXPECT_FALSE(restarted.narration);
        EXPECT_FALSE(restarted.dragTurning);
        expectItemsMirror(page, restarted);
        // Two of the four are switched back and two are left off. The third process must then find
        // a mix, which shows that the settings are stored independently of each other.
        page->bgmOn();
        page->flipControl();
    });
    inFreshProcess([&] {
        BookHarness book(data.path());
        // Launches without opening the parents' page, so the stored values have to be in force
        // without that page's help.
        book.launch();
        Settings restarted = current();
        EXPECT_TRUE(restarted.music);
        EXPECT_FALSE(restarted.effects);
        EXPECT_FALSE(restarted.narration);
        EXPECT_TRUE(restarted.dragTurning);
    });
}

TEST(PageParent, ItsButtonsLeadHomeToTheShelfAndToTheCreditsEachWithItsSound) {
    struct Case {
        void (PageParent::*press)();
        int sound;
        SceneList target;
    };
    const Case cases[] = {
        {&PageParent::pressedHome, ui_home, SceneList::MainMenu},
        {&PageParent::pressedNext, ui_next_prev, SceneList::Library},
        {&PageParent::pressedBack, ui_back, SceneList::Credit},
    };
    // Each button gets its own process because pressing it leaves the page, and the next one needs
    // the page open again.
    for (const Case& c : cases) {
        DataFolder data;
        inFreshProcess([&] {
            BookHarness book(data.path());
            PageParent* page = openScene<PageParent>(book, SceneList::PageParent);
            ASSERT_NE(page, nullptr);
            // Made once the page is open, so effects from the launch and the opening stay out of
            // the list.
            EffectLog effects;
            (page->*c.press)();
            // The full list is compared: one press, one effect, and no other effect beside it.
            EXPECT_EQ(effects.ids, (std::vector<int>{c.sound}));
            // No step is taken after the press, so the manager has to name the target as the
            // current scene straight away, before the turn has played out.
            EXPECT_EQ(manager()->getCurrentScene(), c.target);
        });
    }
}

TEST(PageParent, TheRateButtonOpensTheStoreListing) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        // Has to be alive before the button is pressed, or the desktop would open the link for
        // real.
        QuietLinks quiet;
        PageParent* page = openScene<PageParent>(book, SceneList::PageParent);
        ASSERT_NE(page, nullptr);
        EffectLog effects;
        AnalyticsLog analytics;
        // Drops the calls recorded during launch and opening, so the request found below was made
        // by rateBook.
        HostRecorder::clear();
        page->rateBook();
        EXPECT_EQ(effects.ids, (std::vector<int>{ui_parent}));
        EXPECT_TRUE(hostWasAskedExactly("openURL " + BookLinks::storeListing()));
        EXPECT_EQ(analytics.events, (std::vector<std::string>{"logEvent Button rate pressed"}));
    });
}

TEST(PageParent, TheRateButtonSpeaksTheChosenLanguage) {
    for (applicationLanguage language : {Indonesian, English}) {
        DataFolder data;
        inFreshProcess([&] {
            BookHarness book(data.path());
            // The language is set before the switch to the page, so it is already in force when
            // the page puts up its button image.
            PageParent* page = openScene<PageParent>(book, SceneList::PageParent, language);
            ASSERT_NE(page, nullptr);
            auto* rate = dynamic_cast<vesu::MenuItemImage*>(page->getMember("rateButton"));
            ASSERT_NE(rate, nullptr);
            ASSERT_NE(rate->getNormalImage(), nullptr);
            // Looks for the file name within the path, so the folder it was loaded from does not
            // matter.
            EXPECT_NE(rate->getNormalImage()->getTexture()->getPath().find(
                          language == Indonesian ? "rate_button_ina.png" : "rate_button_eng.png"),
                      std::string::npos);
        });
    }
}
