// The moral page (its banana game, the rate button by language, the store
// link, the way on to the shelf) and the credits (the two links by bounding
// box, the social links, the way on to the parents' page), on their real
// scene files.
#include <gtest/gtest.h>

#include <string>

#include "Classes/BookLinks.h"
#include "Classes/Credit.h"
#include "Classes/Library.h"
#include "Classes/PageMoral.h"
#include "Classes/SceneManager.h"
#include "Classes/SoundManager.h"
#include "desktop/bridge/HostRecorder.h"
#include "desktop/bridge/LinkOpener.h"
#include "engine/gfx/Texture.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"
#include "tests/book/PageDriver.h"

using book::testkit::AnalyticsLog;
using book::testkit::BookHarness;
using book::testkit::burstsWith;
using book::testkit::DataFolder;
using book::testkit::EffectLog;
using book::testkit::hostWasAskedExactly;
using book::testkit::inFreshProcess;
using book::testkit::openScene;
using book::testkit::PageDriver;
using book::testkit::QuietLinks;
using vesu::Point;

namespace {

// Steps until the moral page's intro has ended.
void finishIntro(BookHarness& book, PageMoral* page) {
    // Gives up after 300 frames (5 s) without a report, so a test that must be sure asserts
    // getIsIntroDone() itself.
    for (int frame = 0; frame < 60 * 5 && !page->getIsIntroDone(); ++frame) book.step();
}

// Looks a node up by the name the scene file gave it. A node of another type comes back as null,
// just like a missing one.
template <typename T>
T* member(vesu::SceneOwner* owner, const char* name) {
    return dynamic_cast<T*>(owner->getMember(name));
}

// The node's bounding-box centre on screen, in surface pixels.
Point onScreen(vesu::Node* node) { return PageDriver::screenPointOf(node); }

// The place is worked out at the moment of the tap, so a node that has moved since is still hit.
void tap(BookHarness& book, vesu::Node* node) {
    Point at = onScreen(node);
    book.tap(at.x, at.y);
}

// Counts the recorded host calls that begin with "openURL "; rfind from position 0 can match only
// at the start. Calls add up until HostRecorder::clear().
int openedLinks() {
    int links = 0;
    for (const std::string& asked : HostRecorder::calls()) links += asked.rfind("openURL ", 0) == 0 ? 1 : 0;
    return links;
}

}  // namespace

TEST(BookLinks, EveryAddressIsAWebLinkTheDesktopOpens) {
    for (const std::string& url : {BookLinks::webSite(), BookLinks::booksPage(), BookLinks::facebookPage(),
                                   BookLinks::twitterPage(), BookLinks::storeListing()})
        EXPECT_TRUE(LinkOpener::isOpenable(url)) << url;
    EXPECT_EQ(BookLinks::booksPage(), BookLinks::webSite() + "/books.php");
    const std::string listing = "/store/apps/details?id=com.kavro.vesutarvok&hl=en";
    // Only the end of the address is compared: the app's id and the language of the listing.
    EXPECT_EQ(BookLinks::storeListing().substr(BookLinks::storeListing().size() - listing.size()), listing);
}

// ---- the moral page ----

TEST(PageMoral, ShowsTheMoralAndTheRatePictureOfTheChosenLanguage) {
    // One row per language: the text that must show, the one that must not, and the file of the
    // rate picture.
    struct Case {
        applicationLanguage language;
        const char* shown;
        const char* hidden;
        const char* picture;
    };
    for (const Case& c : {Case{Indonesian, "textI", "textE", "rate_button_ina.png"},
                          Case{English, "textE", "textI", "rate_button_eng.png"}}) {
        // Each language gets its own folder and process, so neither settings nor the singletons
        // carry over from the row before.
        DataFolder data;
        inFreshProcess([&] {
            BookHarness book(data.path());
            PageMoral* page = openScene<PageMoral>(book, SceneList::PageMoral, c.language);
            ASSERT_NE(page, nullptr);
            EXPECT_TRUE(member<vesu::Node>(page, c.shown)->isVisible());
            EXPECT_FALSE(member<vesu::Node>(page, c.hidden)->isVisible());
            auto* rate = member<vesu::MenuItemImage>(page, "rateButton");
            // The pressed look is checked too, or the button could change language under the
            // finger.
            for (vesu::Sprite* picture : {rate->getNormalImage(), rate->getSelectedImage()}) {
                ASSERT_NE(picture, nullptr);
                ASSERT_NE(picture->getTexture(), nullptr);
                // The path may carry folders in front, so the file name is searched for inside it.
                EXPECT_NE(picture->getTexture()->getPath().find(c.picture), std::string::npos)
                    << picture->getTexture()->getPath();
                // The right file is not enough: a rectangle left from another picture would show
                // only a part of it or the wrong part.
                const vesu::Rect& region = picture->getTextureRect();
                EXPECT_EQ(region.origin, Point(0, 0));
                EXPECT_EQ(region.size.width, 318);
                EXPECT_EQ(region.size.height, 74);
            }
        });
    }
}

TEST(PageMoral, TheButtonsWaitForTheIntroAndRatingOpensTheStoreListing) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        QuietLinks quiet;
        AnalyticsLog analytics;
        PageMoral* page = openScene<PageMoral>(book, SceneList::PageMoral);
        ASSERT_NE(page, nullptr);
        auto* next = member<vesu::MenuItemImage>(page, "nextButton");
        auto* prev = member<vesu::MenuItemImage>(page, "prevButton");
        // Both ways off the page are closed until the intro ends, so the same two buttons are read
        // before and after it.
        EXPECT_FALSE(next->isEnabled());
        EXPECT_FALSE(prev->isEnabled());
        finishIntro(book, page);
        ASSERT_TRUE(page->getIsIntroDone());
        EXPECT_TRUE(next->isEnabled());
        EXPECT_TRUE(prev->isEnabled());

        EffectLog effects;
        // Drops what the host was asked while the page opened, so that the check below sees the
        // rating alone.
        HostRecorder::clear();
        page->rateBook();
        EXPECT_EQ(effects.count(ui_book), 1u);
        EXPECT_TRUE(hostWasAskedExactly("openURL " + BookLinks::storeListing()));
        EXPECT_EQ(analytics.count("logEvent Button rate pressed"), 1u);
    });
}

TEST(PageMoral, OnToTheShelfMarksItAsReachedFromTheEndAndBackLeadsToTheLastPage) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageMoral* page = openScene<PageMoral>(book, SceneList::PageMoral);
        ASSERT_NE(page, nullptr);
        finishIntro(book, page);
        // The scene manager names the new scene at once; no frame has to be stepped between the
        // press and the check.
        page->pressedNext();
        EXPECT_EQ(SceneManager::getInstance()->getCurrentScene(), SceneList::Library);
        ASSERT_NE(Library::getInstance(), nullptr);
        EXPECT_TRUE(Library::getInstance()->getIsFromEndScene()) << "its back button leads to the cover";
    });
    // A second process, because the first has already left the page and both ways have to start
    // from it.
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageMoral* page = openScene<PageMoral>(book, SceneList::PageMoral);
        ASSERT_NE(page, nullptr);
        finishIntro(book, page);
        EffectLog effects;
        page->pressedBack();
        EXPECT_EQ(effects.count(ui_back), 1u);
        EXPECT_EQ(SceneManager::getInstance()->getCurrentScene(), SceneList::Page17);
        // The press also turns its own button off, which keeps a second tap from leaving the page
        // twice.
        EXPECT_FALSE(member<vesu::MenuItemImage>(page, "prevButton")->isEnabled());
    });
}

TEST(PageMoral, TouchingTheHeroBringsOutTheBananaOnceWithASparkle) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageMoral* page = openScene<PageMoral>(book, SceneList::PageMoral);
        ASSERT_NE(page, nullptr);
        finishIntro(book, page);
        auto* banana = member<vesu::Sprite>(page, "banana");
        auto* nodeRoot = member<vesu::Node>(page, "nodeRoot");
        // The banana starts hidden, so the tap on the hero is what brings it out.
        ASSERT_FALSE(banana->isVisible());
        EffectLog effects;
        tap(book, member<vesu::Node>(page, "tarvok"));
        EXPECT_TRUE(banana->isVisible());
        book.step(2);
        EXPECT_EQ(effects.count(sfx_cring), 1u);
        EXPECT_EQ(burstsWith(nodeRoot, "ccbResources/Particle"), 1) << "the stars at the banana";
        // The log keeps its count over both taps: 1 after the first and still 1 here means that
        // the second made no sound.
        tap(book, member<vesu::Node>(page, "tarvok"));
        book.step(2);
        EXPECT_EQ(effects.count(sfx_cring), 1u) << "with the banana out, touching the hero does nothing";
    });
}

TEST(PageMoral, ABananaDroppedAwayGlidesHomeOneDroppedOnTheMouthIsEaten) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        PageDriver pages(book);
        PageMoral* page = openScene<PageMoral>(book, SceneList::PageMoral);
        ASSERT_NE(page, nullptr);
        finishIntro(book, page);
        auto* banana = member<vesu::Sprite>(page, "banana");
        auto* tarvok = member<vesu::Node>(page, "tarvok");
        auto* mouth = member<vesu::Node>(page, "tarvokMouth");
        // Kept from before the meal. Later the hero is moved to kGoneX, and his own position would
        // no longer lead to the spot where he stood.
        Point hero = onScreen(tarvok);
        tap(book, tarvok);
        book.step(2);
        // Read once the banana is out; this is the place it has to return to.
        const Point home = page->getBananaHome();
        ASSERT_EQ(banana->getPosition(), home);

        // Given in design units, turned into pixels for the drag, and away from the mouth.
        Point away = PageDriver::pixelsOf(Point(900, 500));
        pages.drag(onScreen(banana), away);
        EXPECT_FALSE(page->isDragging());
        // Still away right after the release, so the way home is a glide over time and not a jump;
        // 1.1 s cover its 1 s.
        EXPECT_NE(banana->getPosition(), home);
        book.advance(1.1f);
        EXPECT_NEAR(banana->getPosition().x, home.x, 0.5f) << "back home in 1 s";
        EXPECT_NEAR(banana->getPosition().y, home.y, 0.5f);

        // A new log, so that the sound of the banana coming out is not counted and the single
        // sfx_cring below belongs to the eating.
        EffectLog effects;
        pages.drag(onScreen(banana), onScreen(mouth));
        EXPECT_EQ(effects.count(sfx_cring), 1u);
        EXPECT_EQ(effects.count(sfx_hore), 1u);
        EXPECT_EQ(burstsWith(member<vesu::Node>(page, "nodeRoot"), "pg16/debris1.png"), 1);
        // The cast gives both entries the type Node*, without which the braced list would have no
        // common type. Eaten banana and hero are hidden and also parked at kGoneX, off their old
        // places.
        for (vesu::Node* gone : {static_cast<vesu::Node*>(banana), tarvok}) {
            EXPECT_FALSE(gone->isVisible());
            EXPECT_EQ(gone->getPositionX(), PageMoral::kGoneX);
        }
        // Time for the new figures to reach full opacity after they are shown.
        book.advance(0.6f);
        for (const char* changed : {"tarvokBig", "tarvokEye"}) {
            EXPECT_TRUE(member<vesu::Node>(page, changed)->isVisible()) << changed;
            EXPECT_EQ(member<vesu::Node>(page, changed)->getOpacity(), 255) << changed;
        }
        // A tap where the hero used to stand: the count stays at 1 and the banana stays hidden.
        book.tap(hero.x, hero.y);
        book.step(2);
        EXPECT_EQ(effects.count(sfx_cring), 1u) << "the game is over";
        EXPECT_FALSE(banana->isVisible());
    });
}

// ---- the credits ----

TEST(Credit, EachLinkPictureOpensItsPageAndATouchOnBothOpensOnlyTheWebSite) {
    enum class Where { WebSite, Books, Both, Elsewhere };
    struct Case {
        Where where;
        std::string opened;  // empty: nothing
    };
    // Four touches: one on each picture, one on both and one on neither. An empty address stands
    // for no link at all.
    for (const Case& c : {Case{Where::WebSite, BookLinks::webSite()}, Case{Where::Books, BookLinks::booksPage()},
                          Case{Where::Both, BookLinks::webSite()}, Case{Where::Elsewhere, ""}}) {
        DataFolder data;
        inFreshProcess([&] {
            BookHarness book(data.path());
            QuietLinks quiet;
            Credit* credit = openScene<Credit>(book, SceneList::Credit);
            ASSERT_NE(credit, nullptr);
            auto* site = member<vesu::Sprite>(credit, "kavroHomeButton");
            auto* books = member<vesu::Sprite>(credit, "vesuHomeButton");
            // The pictures lie apart in the scene file. Without that, the tap on the books picture
            // could hit the web site picture as well and the rows would prove nothing.
            ASSERT_FALSE(site->getBoundingBox().intersectsRect(books->getBoundingBox()));
            // The place for the last row, clear of both pictures; the other rows replace it.
            Point at = PageDriver::pixelsOf(Point(40, 500));
            if (c.where == Where::WebSite) at = onScreen(site);
            if (c.where == Where::Books) at = onScreen(books);
            if (c.where == Where::Both) {
                // The books picture goes 20 units to the right of the web site picture's position,
                // and the tap lands 10 pixels to the right of that picture's centre, aimed at the
                // overlap.
                books->setPosition(site->getPosition() + Point(20, 0));  // laid over each other
                at = onScreen(site) + Point(10, 0);
            }
            HostRecorder::clear();
            book.tap(at.x, at.y);
            // The count shows that no second link was opened, and the check after it shows which
            // one was. With both pictures hit, the web site wins and the count is still 1.
            EXPECT_EQ(openedLinks(), c.opened.empty() ? 0 : 1);
            if (!c.opened.empty()) {
                EXPECT_TRUE(hostWasAskedExactly("openURL " + c.opened));
            }
        });
    }
}

TEST(Credit, TheSocialButtonsOpenTheMakersPagesAndNextLeadsToTheParentsPage) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        QuietLinks quiet;
        Credit* credit = openScene<Credit>(book, SceneList::Credit);
        ASSERT_NE(credit, nullptr);
        EffectLog effects;
        // Cleared once for both presses, so the two requests stand side by side in the record.
        HostRecorder::clear();
        credit->pressedFacebook();
        credit->pressedTwitter();
        // One sound for each of the two buttons.
        EXPECT_EQ(effects.count(ui_parent), 2u);
        EXPECT_TRUE(hostWasAskedExactly("openURL " + BookLinks::facebookPage()));
        EXPECT_TRUE(hostWasAskedExactly("openURL " + BookLinks::twitterPage()));

        credit->pressedNext();
        EXPECT_EQ(effects.count(ui_next_prev), 1u);
        EXPECT_EQ(SceneManager::getInstance()->getCurrentScene(), SceneList::PageParent);
    });
}
