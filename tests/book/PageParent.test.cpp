// The parents' page on its real scene file: the item pairs mirroring the
// settings, each row's words in the reader's language, each toggle's click,
// setting and event, the music fade, the stored settings surviving the app
// being closed from the page, and the way out to the cover, the shelf, the
// credits and the store.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/BookLinks.h"
#include "Classes/MainMenuScene.h"
#include "Classes/PageParent.h"
#include "Classes/SceneManager.h"
#include "Classes/SoundManager.h"
#include "desktop/bridge/HostRecorder.h"
#include "engine/gfx/Texture.h"
#include "engine/scene/Label.h"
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
using book::testkit::PageDriver;
using book::testkit::QuietLinks;

namespace {

SceneManager* manager() { return SceneManager::getInstance(); }
SoundManager* sound() { return SoundManager::getInstance(); }

// A member the page lacks counts as not shown, so a missing item is noticed only in the state in
// which it should show.
bool shows(PageParent* page, const char* item) {
    vesu::Node* node = page->getMember(item);
    return node && node->isVisible();
}

// The tests fill this by position, as in {true, false, true, true} for effects off, so the order
// of the fields must stay as it is.
struct Settings {
    bool music, effects, narration, dragTurning;
};

// Read from the manager and not from the page, so that the items on screen can be checked against
// the settings themselves.
Settings current() {
    return {manager()->getBGMEnabled(), manager()->getSFXEnabled(), manager()->getVoiceEnabled(),
            manager()->getManualFlipPage()};
}

// Goes past the page's toggles: no click, no event and no item changes. Call it before the page
// opens, so that the page finds these settings.
void setAll(const Settings& s) {
    manager()->setBGMEnabled(s.music);
    manager()->setSFXEnabled(s.effects);
    manager()->setVoiceEnabled(s.narration);
    manager()->setManualFlipPage(s.dragTurning);
}

// Exactly one item of each pair shows: the one that switches to the other mode.
void expectItemsMirror(PageParent* page, const Settings& s) {
    // An item is named after what pressing it does, so with music on it is bgmOff that shows and
    // bgmOn that is hidden. The turning pair works alike: buttonControl shows while pages turn by
    // dragging.
    EXPECT_EQ(shows(page, "bgmOff"), s.music);
    EXPECT_NE(shows(page, "bgmOn"), s.music);
    EXPECT_EQ(shows(page, "sfxOff"), s.effects);
    EXPECT_NE(shows(page, "sfxOn"), s.effects);
    EXPECT_EQ(shows(page, "voiceOff"), s.narration);
    EXPECT_NE(shows(page, "voiceOn"), s.narration);
    EXPECT_EQ(shows(page, "buttonControl"), s.dragTurning);
    EXPECT_NE(shows(page, "flipControl"), s.dragTurning);
}

// A row's words as a parent reads them.
struct Words {
    const char* english;
    const char* indonesian;
    // Any language other than Indonesian reads the English words.
    [[nodiscard]] std::string in(applicationLanguage language) const {
        return language == Indonesian ? indonesian : english;
    }
};
const Words kMusic{"Music", "Musik"};
const Words kEffects{"Sound effects", "Efek suara"};
const Words kNarration{"Narration", "Narasi"};
// The line breaks belong to the expected text, since the label's whole string is compared.
const Words kTurnByDrag{"Turn pages by\ndragging the corner", "Balik halaman dengan\nmenarik sudutnya"};
const Words kTurnByButtons{"Turn pages with\nthe arrow buttons", "Balik halaman dengan\ntombol panah"};

// A missing or hidden label gives a marker in place of its words, so a failed comparison prints
// the reason and a hidden label cannot pass by its text alone.
std::string wordsOf(PageParent* page, const char* label) {
    auto* text = dynamic_cast<vesu::Label*>(page->getMember(label));
    if (!text) return "<no label>";
    return text->isVisible() ? text->getString() : "<hidden>";
}

// The turning row's words depend on the setting at the moment of the call, so the page must
// already have followed the last switch.
void expectWords(PageParent* page, applicationLanguage language) {
    EXPECT_EQ(wordsOf(page, "musicLabel"), kMusic.in(language));
    EXPECT_EQ(wordsOf(page, "sfxLabel"), kEffects.in(language));
    EXPECT_EQ(wordsOf(page, "voiceLabel"), kNarration.in(language));
    EXPECT_EQ(wordsOf(page, "pageTurnLabel"),
              (manager()->getManualFlipPage() ? kTurnByDrag : kTurnByButtons).in(language));
}

// The box of a node of the page in the page's own space.
vesu::Rect boxOf(vesu::Node* page, vesu::Node* node) {
    // getBoundingBox() is in the space of the node's parent, and nodes of one row may have
    // different parents. Two opposite corners are therefore taken through world space into the
    // page's space, where boxes can be compared. The node needs a parent.
    const vesu::Rect box = node->getBoundingBox();
    const vesu::Point a = page->convertToNodeSpace(node->getParent()->convertToWorldSpace(box.origin));
    const vesu::Point b =
        page->convertToNodeSpace(node->getParent()->convertToWorldSpace(vesu::Point(box.getMaxX(), box.getMaxY())));
    // Corners may swap sides on the way, for instance under a mirrored parent: a = (300, 50) and b
    // = (200, 90) still give the origin (200, 50) and the size 100 x 40.
    return vesu::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Searches depth first, the root included, and returns the first match, so a name used twice
// yields the earlier node. It reaches nodes, such as the row icons, by their node name instead of
// through getMember().
vesu::Node* named(vesu::Node* root, const std::string& name) {
    if (root->getName() == name) return root;
    for (vesu::Node* child : root->getChildren())
        if (vesu::Node* found = named(child, name)) return found;
    return nullptr;
}

}  // namespace

// Both languages run in one process, one after the other, so the second round also shows that the
// page takes up a language changed since it was last open.
TEST(PageParent, EachRowSaysWhatItsSwitchDoesInTheLanguageChosenOnTheCover) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        book.launch();
        // Lets the splash give way to the cover, which the loop expects to find running.
        book.advance(3.0f + 1.1f);
        for (applicationLanguage language : {Indonesian, English}) {
            SCOPED_TRACE(language == Indonesian ? "Indonesian" : "English");
            // On the cover, as a reader does: the language, then the parents' button.
            auto* cover = PageDriver::running<MainMenuScene>();
            ASSERT_NE(cover, nullptr);
            book.advance(8.0f);  // the cover's intro
            pages.tap(cover->getMember(language == Indonesian ? "indonesianButton" : "englishButton"));
            book.advance(1.2f);
            ASSERT_EQ(manager()->getApplicationLanguage(), language);
            pages.tap(cover->getMember("pageParentButton"));
            book.advance(2.0f);
            auto* page = PageDriver::running<PageParent>();
            ASSERT_NE(page, nullptr);
            expectWords(page, language);

            // The page-turning row's words follow its switch, both ways.
            for (int turn = 0; turn < 2; ++turn) {
                // `dragging` is the mode before the tap, so the words expected afterwards are
                // those of the other mode: true leads to kTurnByButtons. Two taps bring the
                // setting back to where it began, and the next language starts from the same mode.
                const bool dragging = manager()->getManualFlipPage();
                pages.tap(page->getMember(dragging ? "buttonControl" : "flipControl"));
                book.step();
                ASSERT_NE(manager()->getManualFlipPage(), dragging);
                EXPECT_EQ(wordsOf(page, "pageTurnLabel"), (dragging ? kTurnByButtons : kTurnByDrag).in(language));
            }
            // Home leads to the cover, where the next round looks for its language button.
            page->pressedHome();
            book.advance(2.0f);
        }
    });
}

// Compares boxes in the page's space, row by row. Both turning modes are opened in both languages
// because the last row has different words in each of the four combinations.
TEST(PageParent, EachRowsWordsFitBetweenItsIconAndItsSwitchInEitherLanguage) {
    struct Row {
        const char* label;
        const char* icon;
        const char* onItem;
        const char* offItem;
    };
    const Row rows[] = {
        {"musicLabel", "icon_music", "bgmOff", "bgmOn"},
        {"sfxLabel", "icon_sfx", "sfxOff", "sfxOn"},
        {"voiceLabel", "icon_voice", "voiceOff", "voiceOn"},
        {"pageTurnLabel", "icon_page", "buttonControl", "flipControl"},
    };
    // The least free space, in the page's own units, on either side of the words.
    const float gap = 8;
    for (applicationLanguage language : {English, Indonesian}) {
        for (bool dragging : {true, false}) {
            DataFolder data;
            inFreshProcess([&] {
                BookHarness book(data.path());
                book.launch();
                book.step();
                manager()->setApplicationLanguage(language);
                manager()->setManualFlipPage(dragging);
                manager()->switchPage(SceneList::PageParent, TransitionList::None, false);
                book.step(2);
                auto* page = PageDriver::running<PageParent>();
                ASSERT_NE(page, nullptr);
                for (const Row& row : rows) {
                    SCOPED_TRACE(std::string(row.label) + (language == Indonesian ? " in Indonesian" : " in English") +
                                 (dragging ? ", dragging" : ", buttons"));
                    vesu::Node* label = page->getMember(row.label);
                    vesu::Node* icon = named(page, row.icon);
                    ASSERT_TRUE(label && icon);
                    const vesu::Rect words = boxOf(page, label);
                    const vesu::Rect iconBox = boxOf(page, icon);
                    // An empty label would have a box without width, which could meet the limits
                    // below while showing nothing.
                    EXPECT_GT(words.size.width, 0);
                    EXPECT_GE(words.getMinX(), iconBox.getMaxX() + gap);
                    // The words may be as tall as the row, which is the span of the icon and both
                    // items together: an icon from 100 to 150 and items from 90 to 140 allow 90 to
                    // 150.
                    float low = iconBox.getMinY(), high = iconBox.getMaxY();
                    // Both items are measured although one of them is hidden, since a press brings
                    // the other one up beside the same words.
                    for (const char* item : {row.onItem, row.offItem}) {
                        const vesu::Rect itemBox = boxOf(page, page->getMember(item));
                        EXPECT_LE(words.getMaxX(), itemBox.getMinX() - gap) << item;
                        low = std::min(low, itemBox.getMinY());
                        high = std::max(high, itemBox.getMaxY());
                    }
                    EXPECT_GE(words.getMinY(), low);
                    EXPECT_LE(words.getMaxY(), high);
                }
            });
        }
    }
}

TEST(PageParent, ItsItemsMirrorTheSettingsItOpensWith) {
    // All on and all off catch an item that never changes. In the mixed set neighbouring settings
    // differ, which catches a pair that follows the setting next to its own.
    for (Settings settings : {Settings{true, true, true, true}, Settings{false, false, false, false},
                              Settings{true, false, true, false}}) {
        DataFolder data;
        inFreshProcess([&] {
            BookHarness book(data.path());
            book.launch();
            // Set after the launch, which brings back stored settings, and before the switch, so
            // that the page finds them as it opens.
            setAll(settings);
            manager()->switchPage(SceneList::PageParent, TransitionList::None, false);
            book.step(2);
            auto* page = dynamic_cast<PageParent*>(book::testkit::runningLayer());
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(PageParent::getInstance(), page);
            expectItemsMirror(page, settings);
        });
    }
}

// The cases run on one page and build on each other: each `after` lists all four settings, so a
// toggle that also disturbs another setting fails. None is set beforehand; the test relies on a
// new data folder starting with all four on.
TEST(PageParent, EachToggleClicksFirstThenSwitchesItsPairAndItsSettingAndLogsItsEvent) {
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
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageParent* page = openScene<PageParent>(book, SceneList::PageParent);
        ASSERT_NE(page, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // New logs for each case, so that the click and the event counted below belong to this
            // toggle alone.
            EffectLog effects;
            AnalyticsLog analytics;
            (page->*c.toggle)();
            // Turning effects off is still heard, because the click comes while they are on.
            // Turning them on is silent, because the click comes while they are off.
            EXPECT_EQ(effects.count(ui_parent), c.clickHeard ? 1u : 0u);
            Settings now = current();
            EXPECT_EQ(now.music, c.after.music);
            EXPECT_EQ(now.effects, c.after.effects);
            EXPECT_EQ(now.narration, c.after.narration);
            EXPECT_EQ(now.dragTurning, c.after.dragTurning);
            expectItemsMirror(page, c.after);
            // The whole list is compared, so a second event or one from another setting fails too.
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
        // A track other than the menu music, so that the last check can tell the menu music
        // starting from the old track coming back.
        sound()->playBGM(music_hutan);
        book.advance(2.0f);
        ASSERT_TRUE(sound()->isBGMPlaying(music_hutan));

        page->bgmOff();
        // Asked before any frame passes, while a fade has only begun; the two seconds that follow
        // let it run out.
        EXPECT_TRUE(sound()->isFading()) << "faded, not cut";
        book.advance(2.0f);
        EXPECT_FALSE(sound()->isBGMPlaying(-1));
        // With the setting off a request for music must start nothing, whichever scene makes it.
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
        sound()->stopBGM(false);
        sound()->playBGM(music_vesu_intro);
        ASSERT_TRUE(sound()->isBGMPlaying(music_vesu_intro));
        page->bgmOff();
        // Half a second leaves the fade under way; the test above allows two seconds for it to
        // end.
        book.advance(0.5f);
        page->bgmOn();
        // The setting changes at once even though no music starts, so a scene opened later may
        // play its own.
        EXPECT_TRUE(manager()->getBGMEnabled());
        book.advance(2.0f);
        EXPECT_FALSE(sound()->isBGMPlaying(-1)) << "the fade ends in silence until a scene starts its music";
    });
}

// Three processes share one data folder, so whatever a later one finds must have been stored by an
// earlier one.
TEST(PageParent, ChangesSurviveTheAppBeingClosedFromThePage) {
    DataFolder data;
    // Each process ends on the page, without another scene change.
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageParent* page = openScene<PageParent>(book, SceneList::PageParent);
        ASSERT_NE(page, nullptr);
        // Through the screen, as a parent does: the item names its selector in the scene file.
        vesu::Point music = book::testkit::PageDriver::screenPointOf(page->getMember("bgmOff"));
        book.tap(music.x, music.y);
        // Checked without stepping a frame: the tap alone must have reached the toggle.
        ASSERT_FALSE(manager()->getBGMEnabled());
        page->sfxOff();
        page->voiceOff();
        page->buttonControl();
    });
    inFreshProcess([&] {
        BookHarness book(data.path());
        // PageDriver::open() would not do here, because its manualFlip defaults to true and would
        // overwrite the stored turning mode. openScene() sets only the language.
        PageParent* page = openScene<PageParent>(book, SceneList::PageParent);
        ASSERT_NE(page, nullptr);
        Settings restarted = current();
        EXPECT_FALSE(restarted.music);
        EXPECT_FALSE(restarted.effects);
        EXPECT_FALSE(restarted.narration);
        EXPECT_FALSE(restarted.dragTurning);
        expectItemsMirror(page, restarted);
        // Two settings go back on and two stay off, so the last process can tell stored changes
        // from settings that were all reset or all left alone.
        page->bgmOn();
        page->flipControl();
    });
    inFreshProcess([&] {
        BookHarness book(data.path());
        book.launch();
        // Read straight after the launch, with no page opened: the stored settings must be back
        // before any scene asks for them.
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
    // A process for each button, since a press leaves the page and the next case needs it open
    // again.
    for (const Case& c : cases) {
        DataFolder data;
        inFreshProcess([&] {
            BookHarness book(data.path());
            PageParent* page = openScene<PageParent>(book, SceneList::PageParent);
            ASSERT_NE(page, nullptr);
            EffectLog effects;
            (page->*c.press)();
            // Exactly one effect and no other; the list starts empty because the log is made after
            // the page has opened.
            EXPECT_EQ(effects.ids, (std::vector<int>{c.sound}));
            // The manager names the new scene as soon as the button is pressed, so no frame is
            // needed before the check.
            EXPECT_EQ(manager()->getCurrentScene(), c.target);
        });
    }
}

TEST(PageParent, TheRateButtonOpensTheStoreListing) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        // Must be in place before the press, which would otherwise start the desktop's real
        // opener.
        QuietLinks quiet;
        PageParent* page = openScene<PageParent>(book, SceneList::PageParent);
        ASSERT_NE(page, nullptr);
        EffectLog effects;
        AnalyticsLog analytics;
        // Drops the calls recorded while the book started, so that the address found below comes
        // from this press.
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
            PageParent* page = openScene<PageParent>(book, SceneList::PageParent, language);
            ASSERT_NE(page, nullptr);
            auto* rate = dynamic_cast<vesu::MenuItemImage*>(page->getMember("rateButton"));
            ASSERT_NE(rate, nullptr);
            ASSERT_NE(rate->getNormalImage(), nullptr);
            // The picture is told by its file name within the texture's path, so the folder it is
            // loaded from does not matter. The language is set before the page opens, and no
            // switch on the open page is tried here.
            EXPECT_NE(rate->getNormalImage()->getTexture()->getPath().find(
                          language == Indonesian ? "rate_button_ina.png" : "rate_button_eng.png"),
                      std::string::npos);
        });
    }
}
