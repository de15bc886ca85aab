// The shelf of other books on its real scene file, with the catalogue served
// by the project's own catalogue server: the shelves, backgrounds and
// scrolling for short and long lists, the books' places, the buttons by the
// installed app and the link, the new badges, the back button's two targets,
// and the shelf after every fault of the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/CatalogueLinks.h"
#include "Classes/CatalogueServer.h"
#include "Classes/CatalogueUpdate.h"
#include "Classes/Library.h"
#include "Classes/LibraryLayout.h"
#include "Classes/PageParent.h"
#include "Classes/SceneManager.h"
#include "Classes/SoundManager.h"
#include "Classes/VisibleRect.h"
#include "desktop/bridge/DesktopServices.h"
#include "desktop/bridge/HostRecorder.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Texture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "tests/book/BookHarness.h"
#include "tests/book/CatalogueFixture.h"
#include "tests/book/FreshProcess.h"
#include "tests/book/LocalCatalogueServer.h"
#include "tests/book/PageDriver.h"

using book::testkit::AnalyticsLog;
using book::testkit::BookHarness;
using book::testkit::catalogueOf;
using book::testkit::DataFolder;
using book::testkit::EffectLog;
using book::testkit::entry;
using book::testkit::hostWasAsked;
using book::testkit::hostWasAskedExactly;
using book::testkit::inFreshProcess;
using book::testkit::launchAgainst;
using book::testkit::LocalCatalogueServer;
using book::testkit::PageDriver;
using book::testkit::QuietLinks;
using book::testkit::ServerFolder;
using book::testkit::stepUntilLogged;
using book::testkit::writeFile;
using vesu::Point;
using vesu::testkit::LogCapture;
namespace fs = std::filesystem;

namespace {

SceneManager* manager() { return SceneManager::getInstance(); }

// A null sprite or one without a texture gives an empty path, which contains none of the picture
// names searched for, so callers need not check first.
std::string pathOf(vesu::Sprite* sprite) {
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
}

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What the shelf's book layer holds, by picture.
struct Shelf {
    // Sprites and buttons are borrowed from the shelf's nodes, so a Shelf is a snapshot to be used
    // only while that page is alive. A book whose cover is not shown has no entry, so positions in
    // this list may differ from book indices.
    std::vector<vesu::Sprite*> covers;  // by tag = the book's index
    std::vector<vesu::MenuItemImage*> buttons;
    int readButtons = 0, downloadButtons = 0, plates = 0, badges = 0;

    // Sorts the children of the book layer into buttons, found inside a Menu, and sprites, found
    // inside the other nodes. Without a library or a book layer everything stays empty, so a test
    // fails on its counts instead of crashing here.
    explicit Shelf(Library* shelf) {
        if (!shelf || !shelf->getBookLayer()) return;
        for (vesu::Node* part : shelf->getBookLayer()->getChildren()) {
            if (dynamic_cast<vesu::Menu*>(part)) {
                for (vesu::Node* item : part->getChildren()) addButton(dynamic_cast<vesu::MenuItemImage*>(item));
                continue;
            }
            for (vesu::Node* child : part->getChildren()) addSprite(dynamic_cast<vesu::Sprite*>(child));
        }
    }
    void addButton(vesu::MenuItemImage* item) {
        if (!item) return;
        buttons.push_back(item);
        std::string picture = pathOf(item->getNormalImage());
        // A button with neither picture is still listed in buttons but raises no counter, so the
        // two counters need not add up to the list's size.
        readButtons += holds(picture, "button_read_normal") ? 1 : 0;
        downloadButtons += holds(picture, "library_plat_download") ? 1 : 0;
    }
    void addSprite(vesu::Sprite* sprite) {
        std::string picture = pathOf(sprite);
        if (holds(picture, "library_plat_available")) {
            ++plates;
        } else if (holds(picture, "library_notif")) {
            ++badges;
        } else if (sprite) {
            covers.push_back(sprite);
        }
    }
    // Found by tag, not by position. Null means that this book shows no cover, so tests check for
    // it before using the result.
    [[nodiscard]] vesu::Sprite* cover(int index) const {
        for (vesu::Sprite* sprite : covers)
            if (sprite->getTag() == index) return sprite;
        return nullptr;
    }
    // Null for a book that carries a plate in place of a button.
    [[nodiscard]] vesu::MenuItemImage* button(int index) const {
        for (vesu::MenuItemImage* item : buttons)
            if (item->getTag() == index) return item;
        return nullptr;
    }
};

// n books, each with its cover on the server.
struct ServedBooks {
    std::vector<std::string> entries;
    std::vector<std::string> covers;
    explicit ServedBooks(int books) {
        // IDs and cover names count from 1 while tags count from 0, so the sprite tagged 4 shows
        // cover5.png.
        for (int id = 1; id <= books; ++id) {
            covers.push_back("cover" + std::to_string(id) + ".png");
            entries.push_back(entry(id, covers.back()));
        }
    }
    [[nodiscard]] std::vector<std::string> coversCompleted() const {
        std::vector<std::string> lines;
        // Covers past kMaxCovers are not fetched, so a line awaited for one of them would never be
        // logged. With 33 books the list ends at cover30.
        for (size_t i = 0; i < covers.size() && i < size_t(CatalogueUpdate::kMaxCovers); ++i)
            lines.push_back(covers[i] + " completed");
        return lines;
    }
};

// The parents' page, then its shelf button, as a parent goes.
Library* openShelfFromTheParentsPage(BookHarness& book) {
    // The shelf is reached through its button as in use and not opened directly, so the back
    // button has the parents' page to return to.
    manager()->switchPage(SceneList::PageParent, TransitionList::None, false);
    book.step(2);
    PageParent* parents = PageParent::getInstance();
    // Null tells the caller that the parents' page did not come up; tests assert on the result or
    // read the shelf through Shelf, which accepts null.
    if (!parents) return nullptr;
    parents->pressedNext();
    book.advance(1.2f);  // the shelf slides in; touches reach it once it is the running scene
    return Library::getInstance();
}

// Serves n books from the project's server, boots the book in a fresh
// process, waits for every cover and runs body(book, shelf) on the shelf
// opened from the parents' page.
template <typename Body>
void onShelfOf(int books, Body body, int frameWidth = 1366, int frameHeight = 768, vesu::Size cover = {24, 18}) {
    // The folders and the server belong to the parent and stay up for the child's whole run. The
    // child leaves through _exit, so its copies of them are not destroyed there and the folders
    // are still in place for the parent.
    ServedBooks served(books);
    ServerFolder folder(catalogueOf(served.entries), served.covers, int(cover.width), int(cover.height));
    LocalCatalogueServer server(folder.path());
    DataFolder data;
    inFreshProcess([&] {
        // Created before the launch, since the lines reporting finished covers are awaited in this
        // log.
        LogCapture log;
        BookHarness book(data.path(), frameWidth, frameHeight);
        launchAgainst(book, log, server.url(), served.coversCompleted());
        Library* library = openShelfFromTheParentsPage(book);
        // A failed ASSERT returns from this lambda only; the child then exits with failure, and
        // inFreshProcess reports that to the test.
        ASSERT_NE(library, nullptr);
        body(book, library);
    });
}

// The finger goes down at one design point, moves once to another and lifts there.
void drag(BookHarness& book, Point from, Point to) {
    // Design points are turned into the frame's pixels first, so the same drag moves the wall
    // equally far on a screen of any size.
    Point a = PageDriver::pixelsOf(from);
    Point b = PageDriver::pixelsOf(to);
    book.touchBegin(0, a.x, a.y);
    book.touchMove(0, b.x, b.y);
    book.touchEnd(0, b.x, b.y);
}

// A point on the wall right of the books, where no button is.
constexpr float kWallX = 1250;

}  // namespace

TEST(Library, ShelvesBackgroundsAndTheScrollRangeFollowTheNumberOfBooks) {
    struct Case {
        int books;
        std::vector<float> shelfYs;
        std::vector<float> backgroundYs;
        // Kept with its sign turned: -657 means that the wall's y must stay below 657. Zero stands
        // for a wall that does not scroll.
        float scrollLimit;
    };
    // Three books fit the shelf already in the scene. Four need a second row and so one more
    // shelf; ten need four rows and three more, 270 apart in the wall's units. The wall is shown
    // at half size, so a row is 135 points on screen, and the two rows between four and ten books
    // move the limit by 270, from -387 to -657.
    const Case cases[] = {
        {3, {}, {}, 0},
        // The limit lets the last row's buttons rise 20 points above the screen's bottom (LibraryLayout).
        {4, {90}, {-768}, -387},
        {10, {90, -180, -450}, {-768}, -657},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.books);
        onShelfOf(c.books, [&](BookHarness&, Library* library) {
            vesu::Node* root = library->getMember("m_sprRoot");
            vesu::Node* firstShelf = library->getMember("m_rakTemplate");
            ASSERT_TRUE(root && firstShelf);
            EXPECT_EQ(library->getBookLayer()->getParent(), root);
            EXPECT_EQ(library->getBookLayer()->getZOrder(), 2);
            // The layer hangs in a wall shown at half size, and the factor of 2 cancels that, so
            // positions inside the layer are in the screen's design points.
            EXPECT_FLOAT_EQ(library->getBookLayer()->getScale(), 2.0f);

            std::vector<float> shelfYs, backgroundYs;
            // Holds only the shelves added below the first one, which is why three books give an
            // empty list.
            for (vesu::Sprite* shelf : library->getShelves()) {
                shelfYs.push_back(shelf->getPositionY());
                EXPECT_FLOAT_EQ(shelf->getPositionX(), firstShelf->getPositionX());
                EXPECT_EQ(shelf->getParent(), root);
            }
            for (vesu::Sprite* wall : library->getBackgrounds()) {
                backgroundYs.push_back(wall->getPositionY());
                // Half of the wall's 2732 units, so the tile stands centred under it.
                EXPECT_FLOAT_EQ(wall->getPositionX(), 1366);
            }
            EXPECT_EQ(shelfYs, c.shelfYs);
            EXPECT_EQ(backgroundYs, c.backgroundYs);
            EXPECT_FLOAT_EQ(library->getScrollLimit(), c.scrollLimit);
            Shelf shelf(library);
            EXPECT_EQ(shelf.covers.size(), size_t(c.books));
            EXPECT_EQ(shelf.buttons.size(), size_t(c.books));
            EXPECT_EQ(shelf.badges, c.books) << "every book arrived during this run";
        });
    }
}

// The wall, its tiles, the shelves and the sign are double-size pictures shown
// at half size: on a screen of the design's size they are decoded at half
// size, on one of twice its pixels at full size, and their sprites keep the
// pictures' sizes in points either way.
TEST(Library, TheWallsPicturesAreDecodedAtTheSizeTheScreenShowsThem) {
    struct Case {
        // How many times smaller than the file the picture is decoded: 2 turns 2732 x 1536 into
        // 1366 x 768 pixels, 1 keeps it whole.
        int frameWidth, frameHeight, reduction;
    };
    for (const Case& c : {Case{1366, 768, 2}, Case{2732, 1536, 1}}) {
        SCOPED_TRACE(c.frameWidth);
        onShelfOf(
            4,
            [&](BookHarness&, Library* library) {
                auto* root = dynamic_cast<vesu::Sprite*>(library->getMember("m_sprRoot"));
                auto* shelf = dynamic_cast<vesu::Sprite*>(library->getMember("m_rakTemplate"));
                ASSERT_TRUE(root && shelf);
                ASSERT_EQ(library->getBackgrounds().size(), 1u);
                vesu::Sprite* tile = library->getBackgrounds().front();
                // The tile uses the wall's own texture, so a longer shelf does not hold the large
                // picture twice.
                EXPECT_EQ(tile->getTexture(), root->getTexture());
                // The size in points stays that of the file at either reduction; if it followed
                // the decoded pixels, the layout would shift with the screen.
                EXPECT_EQ(root->getContentSize(), vesu::Size(2732, 1536));
                EXPECT_EQ(tile->getContentSize(), vesu::Size(2732, 1536));
                EXPECT_EQ(root->getTexture()->getPixelSize(),
                          (vesu::PixelSize{2732 / c.reduction, 1536 / c.reduction}));
                EXPECT_EQ(shelf->getContentSize(), vesu::Size(960, 220));
                EXPECT_EQ(shelf->getTexture()->getReduction(), c.reduction);
            },
            c.frameWidth, c.frameHeight);
    }
}

TEST(Library, BooksStandThreeToAShelfWithTheirButtonsBelow) {
    onShelfOf(10, [](BookHarness&, Library* library) {
        Shelf shelf(library);
        ASSERT_NE(shelf.cover(4), nullptr);
        // Index 4 is row 1, column 1: x = 190 + 150 = 340 and y = 240 - 135 = 105. Its button
        // stands 69 points lower, at 36.
        EXPECT_EQ(shelf.cover(4)->getPosition(), Point(340, 105));
        EXPECT_FLOAT_EQ(shelf.cover(4)->getScale(), 0.5f);
        ASSERT_NE(shelf.button(4), nullptr);
        EXPECT_EQ(shelf.button(4)->getPosition(), Point(340, 36));
        EXPECT_EQ(shelf.cover(0)->getPosition(), Point(190, 240));
        // Index 9 opens row 3, so y = 240 - 3 x 135 = -165, with x back at the first column's 190.
        EXPECT_EQ(shelf.cover(9)->getPosition(), Point(190, -165));
        EXPECT_TRUE(holds(pathOf(shelf.cover(4)), "/cover5.png")) << "the fifth book's cover";
    });
}

TEST(Library, TheWallScrollsOnlyStrictlyInsideItsRange) {
    struct Case {
        int books;
        int frameWidth, frameHeight;
    };
    // The second surface has twice the pixels of the design: the wall still follows the finger.
    for (const Case& c : {Case{10, 1366, 768}, Case{10, 2732, 1536}, Case{4, 1366, 768}, Case{3, 1366, 768}}) {
        SCOPED_TRACE(std::to_string(c.books) + " books at " + std::to_string(c.frameWidth));
        onShelfOf(c.books, [&](BookHarness& book, Library* library) {
            vesu::Node* root = library->getMember("m_sprRoot");
            ASSERT_FLOAT_EQ(root->getPositionY(), 384);
            drag(book, Point(kWallX, 300), Point(kWallX, 400));
            // With four books the wall may only move between 384 and 387, so this drag of 100
            // leaves the range and is dropped whole. With three there is no range at all.
            if (c.books <= 4) {
                EXPECT_FLOAT_EQ(root->getPositionY(), 384) << "nothing scrolls";
                return;
            }
            EXPECT_FLOAT_EQ(root->getPositionY(), 484);
            // The drags build on each other: 484 + 65 = 549, then + 107 = 656, the last whole
            // value below the limit of 657. Changing one of them shifts every number after it.
            drag(book, Point(kWallX, 300), Point(kWallX, 365));
            EXPECT_FLOAT_EQ(root->getPositionY(), 549);
            drag(book, Point(kWallX, 300), Point(kWallX, 407));
            EXPECT_FLOAT_EQ(root->getPositionY(), 656);
            drag(book, Point(kWallX, 300), Point(kWallX, 301));
            EXPECT_FLOAT_EQ(root->getPositionY(), 656) << "657 is outside; the move is ignored, not clamped";
            // 271 points down from 656 is 385, one above the lower end, so the next drag of a
            // single point already leaves the range.
            drag(book, Point(kWallX, 400), Point(kWallX, 129));
            EXPECT_FLOAT_EQ(root->getPositionY(), 385);
            drag(book, Point(kWallX, 400), Point(kWallX, 399));
            EXPECT_FLOAT_EQ(root->getPositionY(), 385) << "384 is outside too";
        }, c.frameWidth, c.frameHeight);
    }
}

// However many books, the wall rises until the last row's buttons stand
// whole on the screen, 20 points above its bottom, and no further.
TEST(Library, TheLastRowsButtonsCanBeScrolledWhollyOnScreen) {
    struct Case {
        int books;
        int frameWidth, frameHeight;
    };
    for (const Case& c : {Case{4, 1366, 768}, Case{7, 1366, 768}, Case{10, 1366, 768}, Case{10, 2340, 1080}}) {
        SCOPED_TRACE(std::to_string(c.books) + " books at " + std::to_string(c.frameWidth));
        onShelfOf(c.books, [&](BookHarness& book, Library* library) {
            vesu::Node* root = library->getMember("m_sprRoot");
            const vesu::Rect screen = VisibleRect::getVisibleRect();
            // A move that would leave the range is ignored whole, so the wall is brought to its
            // limit in ever finer steps. With ten books at 1366 x 768 it goes from 384 by fifties
            // to 634, by tens to 654 and by ones to 656.
            for (float step : {50.0f, 10.0f, 1.0f}) {
                // The loop normally ends when a drag no longer moves the wall; the bound only
                // keeps a wall without a limit from running on for ever.
                for (int guard = 0; guard < 200; ++guard) {
                    const float before = root->getPositionY();
                    drag(book, Point(kWallX, screen.getMidY()), Point(kWallX, screen.getMidY() + step));
                    if (root->getPositionY() == before) break;
                }
            }
            Shelf shelf(library);
            ASSERT_EQ(shelf.buttons.size(), size_t(c.books));
            // Starts at the top edge, so the first button below it already replaces the value.
            float lowest = screen.getMaxY();
            for (vesu::MenuItemImage* button : shelf.buttons) {
                const vesu::Rect box = button->getBoundingBox();
                // A bounding box is given in the parent's coordinates, so its lower corner is
                // converted through the menu before it is compared with the screen.
                lowest = std::min(lowest, button->getParent()->convertToWorldSpace(box.origin).y);
            }
            // The lowest button must end 20 to 22 points above the bottom edge: the limit itself
            // is not reached, and the finest step is one point. The 0.01 allows for rounding.
            EXPECT_GE(lowest, screen.getMinY() + 20 - 0.01f) << "the wall stopped at " << root->getPositionY();
            EXPECT_LE(lowest, screen.getMinY() + 22) << "and no higher than the margin asks";
        }, c.frameWidth, c.frameHeight);
    }
}

// Covers of the demo catalogue's size (260 x 208) on two rows, all new: the
// second row's covers and badges stay below the first row's buttons, and the
// buttons still lie under the covers and badges (the sprites are drawn last).
TEST(Library, TheSecondRowKeepsOffTheFirstRowsButtons) {
    onShelfOf(6, [](BookHarness&, Library* library) {
        Shelf shelf(library);
        ASSERT_EQ(shelf.buttons.size(), 6u);
        std::vector<vesu::Sprite*> secondRow;
        // Picks the second row by height. Below 200 leaves out the first row, whose covers stand
        // at 240; above 56 leaves out plates, which stand near the buttons' 36. Second-row covers
        // are at 105. A change to the row spacing needs new bounds here.
        for (vesu::Node* part : library->getBookLayer()->getChildren())
            if (!dynamic_cast<vesu::Menu*>(part))
                for (vesu::Node* child : part->getChildren())
                    if (auto* sprite = dynamic_cast<vesu::Sprite*>(child); sprite && sprite->getPositionY() < 200)
                        if (sprite->getPositionY() > 36 + 20) secondRow.push_back(sprite);  // covers and badges, not plates
        EXPECT_EQ(secondRow.size(), 6u) << "three covers and three badges";
        for (int first = 0; first < 3; ++first) {
            // Each box is in its own parent's coordinates, so the comparison holds as long as the
            // menu and the sprites' node share one origin and scale.
            const vesu::Rect button = shelf.button(first)->getBoundingBox();
            for (vesu::Sprite* sprite : secondRow)
                EXPECT_FALSE(sprite->getBoundingBox().intersectsRect(button))
                    << "a second-row picture at (" << sprite->getPositionX() << ", " << sprite->getPositionY()
                    << ") lies over book " << first << "'s button at " << button.getMinY() << " to " << button.getMaxY();
        }
        const auto& parts = library->getBookLayer()->getChildren();
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_NE(dynamic_cast<vesu::Menu*>(parts[0]), nullptr) << "the buttons are drawn first";
    }, 1366, 768, vesu::Size(260, 208));
}

TEST(Library, EachBookCarriesTheButtonOrPlateItsAppAndLinkCall) {
    // Books 1 and 3 are installed; 3 has no link, 4 a link that is no web page, 5 a package that is no package name.
    std::vector<std::string> entries = {
        entry(1, "cover1.png"),
        entry(2, "cover2.png"),
        R"({"ID": "3", "TITLE": "Three", "IMG_URL": "cover3.png", "LINK_URL": null, "PACKAGE_NAME": "com.example.book3"})",
        R"({"ID": "4", "TITLE": "Four", "IMG_URL": "cover4.png", "LINK_URL": "intent:#Intent;end", "PACKAGE_NAME": "com.example.book4"})",
        R"({"ID": "5", "TITLE": "Five", "IMG_URL": "cover5.png", "LINK_URL": "https://books.example/5", "PACKAGE_NAME": "com.example.book5;x"})",
        R"({"ID": "6", "TITLE": "Six", "IMG_URL": "cover6.png", "LINK_URL": "https://books.example/6"})",
    };
    // Only the covers and their log lines are used from here; the catalogue is built from the
    // hand-written entries above.
    ServedBooks books(6);
    ServerFolder folder(catalogueOf(entries), books.covers);
    LocalCatalogueServer server(folder.path());
    DataFolder data;
    inFreshProcess([&] {
        LogCapture log;
        QuietLinks quiet;
        BookHarness book(data.path());
        // Set before the shelf opens, because the choice between a read button, a download button
        // and a plate is made while it is built.
        DesktopServices::get().setInstalledApps({"com.example.book1", "com.example.book3"});
        launchAgainst(book, log, server.url(), books.coversCompleted());
        // Drops the calls made during the launch, so the two checks on what the host was asked
        // speak of the shelf alone.
        HostRecorder::clear();
        Library* library = openShelfFromTheParentsPage(book);
        Shelf shelf(library);
        ASSERT_EQ(shelf.covers.size(), 6u);
        // Book 1 can be read, books 2, 5 and 6 can be downloaded, and books 3 and 4 get plates,
        // six in all. Being installed does not help book 3, as it has no link.
        EXPECT_EQ(shelf.readButtons, 1);
        EXPECT_EQ(shelf.downloadButtons, 3);
        EXPECT_EQ(shelf.plates, 2) << "no link, and a link that is no web or store page";
        EXPECT_TRUE(holds(pathOf(shelf.button(0)->getNormalImage()), "button_read_normal"));
        EXPECT_EQ(shelf.button(2), nullptr) << "installed but without a link: coming soon";
        EXPECT_EQ(shelf.button(3), nullptr);
        // The log counts from 0, so 2 is the third book.
        EXPECT_TRUE(log.contains("ADDING COMING SOON INDICATOR TO: 2"));
        EXPECT_FALSE(hostWasAsked("com.example.book5;x")) << "a malformed package is never handed over";
        // Book 6 names no package, and that absence must not reach the host as the text "null".
        EXPECT_FALSE(hostWasAsked("isAppInstalled null"));

        struct Click {
            int book;
            std::vector<std::string> asked;  // the host's calls after the query
            // Null when the click must log no event, as for a book that is opened because it is
            // installed.
            const char* event;
        };
        // An installed book is opened by its package, the others by their link. Book 5's malformed
        // package is kept from the host but does appear in the event, and a missing package is
        // logged as null.
        const Click clicks[] = {
            {0, {"openApp com.example.book1"}, nullptr},
            {1, {"openURL http://books.example/2"}, "logEvent Open App from Library: com.example.book2"},
            {4, {"openURL https://books.example/5"}, "logEvent Open App from Library: com.example.book5;x"},
            {5, {"openURL https://books.example/6"}, "logEvent Open App from Library: null"},
        };
        for (const Click& click : clicks) {
            SCOPED_TRACE(click.book);
            HostRecorder::clear();
            AnalyticsLog analytics;
            // Runs the button's action directly, without a touch, so it works for buttons that lie
            // below the screen too.
            shelf.button(click.book)->activate();
            std::vector<std::string> asked = HostRecorder::calls();
            // A click may ask once more whether the app is installed, and a book without a usable
            // package skips that question. Removing it only when it comes first keeps the
            // comparison strict about the calls after it.
            if (!asked.empty() && asked.front().rfind("isAppInstalled ", 0) == 0) asked.erase(asked.begin());
            EXPECT_EQ(asked, click.asked);
            EXPECT_EQ(analytics.events,
                      click.event ? std::vector<std::string>{click.event} : std::vector<std::string>{});
        }
        EXPECT_EQ(manager()->getCurrentScene(), SceneList::Library) << "the shelf stays while the host opens";
    });
}

TEST(Library, TheLinksHandedToTheHostAreWebOrStoreLinksAndPackageNames) {
    for (const char* link : {"http://books.example/a", "HTTPS://books.example", "market://details?id=com.a.b"})
        EXPECT_TRUE(CatalogueLinks::isWebOrStoreLink(link)) << link;
    for (const char* link : {"", "null", "http://", "intent:#Intent;end", "file:///etc/passwd", "javascript:x",
                             "https://books.example/a b", "https://books.example/\n", "content://x/y"})
        EXPECT_FALSE(CatalogueLinks::isWebOrStoreLink(link)) << link;
    // With its eight leading characters this link is 4104 long; it is otherwise well formed, so
    // length alone gets it refused.
    EXPECT_FALSE(CatalogueLinks::isWebOrStoreLink("https://" + std::string(4096, 'a')));
    // A package name needs at least two parts joined by single dots. Digits and underscores are
    // fine inside a part, as in Book_2, but a part may not begin with a digit, as in com.1a.
    for (const char* name : {"com.kavro.kancil", "a.b", "org.example.Book_2"})
        EXPECT_TRUE(CatalogueLinks::isPackageName(name)) << name;
    for (const char* name : {"", "null", "com", "com.", ".com.a", "com..a", "com.1a", "com.a-b", "com.a;b", "com.a b"})
        EXPECT_FALSE(CatalogueLinks::isPackageName(name)) << name;
}

TEST(Library, BooksThatArrivedDuringThisRunWearTheNewBadgeUntilTheRestart) {
    ServedBooks three(3);
    ServedBooks four(4);
    // All four covers are on the server from the start while the first catalogue lists three, so
    // the fourth book can be published later by replacing index.json alone.
    ServerFolder folder(catalogueOf(three.entries), four.covers);
    LocalCatalogueServer server(folder.path());
    DataFolder data;
    // The three child processes share one data folder, so each stands for a restart of the same
    // installation. What must carry over between them has to be on disk.
    inFreshProcess([&] {
        LogCapture log;
        BookHarness book(data.path());
        launchAgainst(book, log, server.url(), three.coversCompleted());
        Library* library = openShelfFromTheParentsPage(book);
        EXPECT_EQ(Shelf(library).badges, 3);
        library->pressedBack();
        // Lets the page change run to its end before the shelf is opened again.
        book.advance(1.5f);
        library = openShelfFromTheParentsPage(book);
        Shelf again(library);
        EXPECT_EQ(again.badges, 3) << "on every visit";
        ASSERT_NE(again.cover(0), nullptr);
    });
    // Done in the parent between two runs, so the next start finds a catalogue with one book more.
    writeFile(folder.path() + "/index.json", catalogueOf(four.entries));
    inFreshProcess([&] {
        LogCapture log;
        BookHarness book(data.path());
        // The first three covers are cached from the run before, so the fourth is the only one to
        // wait for.
        launchAgainst(book, log, server.url(), {"cover4.png completed"});
        Shelf shelf(openShelfFromTheParentsPage(book));
        ASSERT_EQ(shelf.covers.size(), 4u);
        EXPECT_EQ(shelf.badges, 1) << "only the fourth book is new; the cached ones are not after a restart";
        EXPECT_TRUE(log.contains("ADDING NEW INDICATOR TO: 3"));
    });
    inFreshProcess([&] {
        LogCapture log;
        BookHarness book(data.path());
        // No cover is awaited, since all four are in the data folder by now.
        launchAgainst(book, log, server.url());
        Shelf shelf(openShelfFromTheParentsPage(book));
        EXPECT_EQ(shelf.covers.size(), 4u);
        EXPECT_EQ(shelf.badges, 0) << "the fourth book arrived in the run before";
    });
}

TEST(Library, BackLeadsToTheCoverFromTheEndOfTheBookElseToTheParentsPage) {
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        // Launched without a catalogue server and on a new data folder, so there are no books to
        // show and the empty shelf gets tested along the way.
        book.launch();
        Library* library = openShelfFromTheParentsPage(book);
        ASSERT_NE(library, nullptr);
        EXPECT_FALSE(library->getIsFromEndScene());
        EXPECT_TRUE(library->getBookLayer()->getChildren().empty()) << "no catalogue yet: an empty shelf";
        EffectLog effects;
        library->pressedBack();
        EXPECT_EQ(effects.ids, (std::vector<int>{ui_back}));
        // Read straight after the press, with no frame stepped: the manager names the new page
        // before the transition has run.
        EXPECT_EQ(manager()->getCurrentScene(), SceneList::PageParent);

        book.advance(1.5f);
        manager()->switchPage(SceneList::Library, TransitionList::PageTurn, false);
        // Fetched again because switchPage has made a new shelf; the old pointer belongs to the
        // page left before.
        library = Library::getInstance();
        library->setIsFromEndScene(true);
        library->pressedBack();
        EXPECT_EQ(manager()->getCurrentScene(), SceneList::MainMenu);
        // The mark serves for one press only. If it stayed set, a later visit from the parents'
        // page would lead back to the cover.
        EXPECT_FALSE(library->getIsFromEndScene());
    });
}

// The demo catalogue cached by a first run, then each fault of the server:
// the parents' page still leads to a shelf with what the catalogue says.
TEST(Library, TheShelfSurvivesEveryFaultOfTheServer) {
    const std::string demo = VESU_CATALOGUE_DEMO_DIR;
    DataFolder cached;
    {
        // This server lives only inside the block, so it is gone before the faulty ones start.
        LocalCatalogueServer server(demo);
        inFreshProcess([&] {
            LogCapture log;
            BookHarness book(cached.path());
            launchAgainst(book, log, server.url(),
                          {"kancil.png completed", "moon-kite.png completed", "brave-hen.png completed",
                           "star-fisher.png completed", "tree-house.png completed"});
            Shelf shelf(openShelfFromTheParentsPage(book));
            EXPECT_EQ(shelf.covers.size(), 5u);
            EXPECT_EQ(shelf.badges, 5);
            // Four downloads and one plate account for all five books.
            EXPECT_EQ(shelf.downloadButtons, 4);
            EXPECT_EQ(shelf.plates, 1) << "the tree house is coming soon";
        });
    }
    struct Case {
        const char* fault;
        bool answered;  // the catalogue's answer arrives before the shelf opens
        // The log lines to wait for before the shelf is opened; empty where no new cover is due.
        std::vector<std::string> awaited;
        size_t books, covers;
        int plates, badges;
    };
    // In the first ten rows the catalogue is absent or refused, so the five cached books stay,
    // with no badge because they came in an earlier run. The last three catalogues are accepted
    // and replace the cached one, and there only covers that arrived in this run are shown and
    // badged.
    const Case cases[] = {
        {"down", true, {}, 5, 5, 1, 0},
        {"404", true, {}, 5, 5, 1, 0},
        {"500", true, {}, 5, 5, 1, 0},
        {"stall", false, {}, 5, 5, 1, 0},
        {"huge", true, {}, 5, 5, 1, 0},
        {"trailing-text", true, {}, 5, 5, 1, 0},
        {"no-bracket", true, {}, 5, 5, 1, 0},
        {"not-json", true, {}, 5, 5, 1, 0},
        {"deep", true, {}, 5, 5, 1, 0},
        {"own-package", true, {}, 5, 5, 1, 0},
        {"traversal", true, {"fine.png completed"}, 9, 1, 0, 1},
        {"reserved", true, {"fine.png completed"}, 17, 1, 0, 1},
        {"null-links", true, {"nolink.png completed", "nothing.png completed", "web.png completed"}, 3, 3, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        DataFolder data;
        // Each fault starts from its own copy of the first run's folder, so a catalogue accepted
        // in one case cannot change the next. Overwriting lets the copy go into a folder that
        // already exists.
        fs::copy(cached.path(), data.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        LocalCatalogueServer server(demo, c.fault);
        inFreshProcess([&] {
            LogCapture log;
            BookHarness book(data.path());
            if (c.answered) {
                launchAgainst(book, log, server.url(), c.awaited);
            } else {
                // Set ahead of the launch, so that whatever the launch fetches is asked of this
                // server. No answer is due, so a few frames stand in for the wait.
                CatalogueServer::setBaseUrl(server.url());
                book.launch();
                book.step(10);
            }
            Library* library = openShelfFromTheParentsPage(book);
            ASSERT_NE(library, nullptr);
            Shelf shelf(library);
            EXPECT_EQ(library->getCatalogue().size(), c.books);
            EXPECT_EQ(shelf.covers.size(), c.covers);
            EXPECT_EQ(shelf.plates, c.plates);
            EXPECT_EQ(shelf.badges, c.badges);
            // Holds for every case: whichever catalogue ends up in use, this package must not be
            // among its books.
            for (const DLCListProperties& entry : library->getCatalogue())
                EXPECT_NE(entry.PACKAGE_NAME, "com.kavro.vesutarvok");
        });
    }
}

// The tiles added below the wall for long lists meet it top to bottom: the
// wall's last row must run on into its first as its rows run on into each other.
TEST(Library, TheWallPictureStacksWithoutASeam) {
    vesu::Image wall = vesu::Image::loadFromFile(std::string(VESU_ASSETS_DIR) +
                                                 "/ccbResources/Library/BG_library_new_retina.png");
    // Stops here if the picture did not load; the row averages below divide by its width.
    ASSERT_FALSE(wall.isEmpty());
    // The average change per pixel between two rows, summed over red, green and blue; alpha is
    // left out.
    auto rowDifference = [&](int a, int b) {
        double sum = 0;
        for (int x = 0; x < wall.getWidth(); ++x) {
            vesu::Color4B p = wall.getPixel(x, a), q = wall.getPixel(x, b);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
        return sum / wall.getWidth();
    };
    // The picture sets its own measure: the largest step between two neighbouring rows is what
    // already passes as part of the pattern.
    double largestInside = 0;
    for (int y = 0; y + 1 < wall.getHeight(); ++y) largestInside = std::max(largestInside, rowDifference(y, y + 1));
    // A tile's top row lies directly under the last row of the wall above it, so these two rows
    // must differ no more than neighbours inside the picture do.
    EXPECT_LE(rowDifference(wall.getHeight() - 1, 0), largestInside);
}

// Covers are fetched for the first thirty books; the ones after them stand
// in their places with the shelf's stand-in cover.
TEST(Library, BooksPastTheThirtyFetchedCoversStandWithTheDefaultCover) {
    onShelfOf(33, [](BookHarness&, Library* library) {
        Shelf shelf(library);
        EXPECT_EQ(library->getCatalogue().size(), 33u);
        EXPECT_EQ(shelf.covers.size(), 33u);
        ASSERT_NE(shelf.cover(5), nullptr);
        EXPECT_TRUE(holds(pathOf(shelf.cover(5)), "cover6.png"));
        // Indices 30 to 32 are the 31st to 33rd books, the first ones past the limit.
        for (int index : {30, 31, 32}) {
            ASSERT_NE(shelf.cover(index), nullptr) << index;
            EXPECT_TRUE(holds(pathOf(shelf.cover(index)), "cover_default")) << index;
            EXPECT_EQ(shelf.cover(index)->getPosition(), LibraryLayout::coverPosition(index)) << index;
        }
    });
}
