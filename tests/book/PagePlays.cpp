/*
 * Turns the moves of each mini-game into touches of finger 0 on the harness's surface, stepping
 * the book between moves so that the page sees a travelling finger. Targets are found by member
 * name on the running page, and their places are converted from the node's parent space to surface
 * pixels before they are touched. The page's own answer decides how some plays go on, such as
 * which board was picked up, while loops that wait on the page have an upper bound so that a stuck
 * page cannot hang a test.
 */
#include "tests/book/PagePlays.h"

#include <cstdio>

#include "Classes/Page8.h"
#include "engine/scene/Sprite.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "tests/book/BookHarness.h"
#include "tests/book/PageDriver.h"

using vesu::Point;

namespace book::testkit {

namespace {

// Pads to two digits, as the scene's member names do: ("board", 3) gives "board03". The buffer
// holds 31 characters, and snprintf cuts off a longer name.
std::string numbered(const char* stem, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d", stem, n);
    return name;
}

// Expects the finger to be down at `from` already, so it counts from 1. The last move has t = 1
// and lands on `to`; with 12 steps each move covers a twelfth of the way and takes one frame.
void moveInSteps(BookHarness& book, Point from, Point to, int steps) {
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps);
        book.touchMove(0, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        book.step();
    }
}

}  // namespace

Point PagePlays::pixelsFromPosition(vesu::Node* node, Point offset) {
    // A node's position is given in its parent's space. Adding the offset before the conversion
    // makes it follow the parent's scale and rotation too.
    Point at = node->getPosition() + offset;
    return PageDriver::pixelsOf(node->getParent() ? node->getParent()->convertToWorldSpace(at) : at);
}

int PagePlays::placeBoard(BookHarness& book, int number) {
    auto* page = dynamic_cast<Page8*>(PageDriver::runningPage());
    vesu::Node* wanted = PageDriver::member(numbered("board", number));
    if (!page || !wanted) return 0;
    Point from = PageDriver::screenPointOf(wanted);
    book.touchBegin(0, from.x, from.y);
    book.step();
    vesu::Sprite* picked = page->getSelectedBoard();
    int pickedNumber = 0;
    // The page may pick another board than the one asked for, so the picked sprite is matched
    // against the bound members to learn its number.
    for (int n = 1; n <= Page8::kBoards && picked; ++n)
        if (PageDriver::member(numbered("board", n)) == picked) pickedNumber = n;
    if (!pickedNumber) {
        // Lifts the finger even though no board was picked, so the next play does not begin with a
        // touch still down.
        book.touchEnd(0, from.x, from.y);
        return 0;
    }
    // Moves by the distance between the two centres instead of going to the place itself. If the
    // finger took the board 10 pixels beside its centre, it ends 10 pixels beside the place and
    // the board still lands on it.
    Point to = from + (PageDriver::screenPointOf(PageDriver::member(numbered("boardPos", pickedNumber))) -
                       PageDriver::screenPointOf(picked));
    moveInSteps(book, from, to, 12);
    book.touchEnd(0, to.x, to.y);
    return pickedNumber;
}

void PagePlays::placeAllBoards(BookHarness& book) {
    // A try can fail or place another board, so there are three tries for each board. Page and
    // remaining list are read again every time, and the loop ends early once the list is empty.
    for (int tries = 0; tries < 3 * Page8::kBoards; ++tries) {
        auto* page = dynamic_cast<Page8*>(PageDriver::runningPage());
        if (!page || page->getRemainingBoards().empty()) return;
        book.advance(1.05f);  // the hinted board arrives at the pickup point
        placeBoard(book, page->getRemainingBoards().front());
    }
}

void PagePlays::findAllFruits(BookHarness& book, PageDriver& pages) {
    for (const char* fruit : {"duren", "banana", "salak", "strawberry"}) {
        pages.tap(PageDriver::member(fruit));
        book.step();
    }
}

void PagePlays::throwStone(BookHarness& book, PageDriver& pages, const std::string& name) {
    pages.tap(PageDriver::member(name));
    book.advance(1.0f);
}

void PagePlays::throwAllStones(BookHarness& book, PageDriver& pages) {
    for (const char* stone : {"stoneDL01", "stoneDL02", "stoneUL01", "stoneUL02", "stoneUL03", "stoneUR01",
                              "stoneUR02", "stoneUR03", "stoneDR01", "stoneDR02"})
        throwStone(book, pages, stone);
}

void PagePlays::pullWeed(BookHarness& book, const std::string& name) {
    vesu::Node* weed = PageDriver::member(name);
    if (!weed) return;
    Point from = PageDriver::screenPointOf(weed);
    book.touchBegin(0, from.x, from.y);
    // Worked out while the weed is still in the ground. Its 150 points are beyond the 100 at which
    // the page lets the weed go.
    Point away = pixelsFromPosition(weed, Point(0, 150));
    moveInSteps(book, from, away, 6);
    // Gives the weed time to spring to the finger before it is thrown.
    book.advance(1.0f);
    book.touchEnd(0, away.x, away.y);
    book.step();
}

void PagePlays::pullAllWeeds(BookHarness& book) {
    for (int n = 1; n <= 5; ++n) pullWeed(book, numbered("weed", n));
}

void PagePlays::strokeThrough(BookHarness& book, const std::string& food) {
    vesu::Node* node = PageDriver::member(food);
    if (!node) return;
    vesu::Rect box = node->getBoundingBox();
    auto onScreen = [node](Point local) {
        return PageDriver::pixelsOf(node->getParent() ? node->getParent()->convertToWorldSpace(local)
                                                      : local);
    };
    // Starts 40 points left of the box and returns there, so the finger enters the food once per
    // stroke, which makes one cut.
    Point outside = onScreen(Point(box.getMinX() - 40, box.getMidY()));
    Point middle = onScreen(Point(box.getMidX(), box.getMidY()));
    book.touchBegin(0, outside.x, outside.y);
    moveInSteps(book, outside, middle, 3);
    moveInSteps(book, middle, outside, 3);
    book.touchEnd(0, outside.x, outside.y);
    book.step();
}

void PagePlays::cutAllFoods(BookHarness& book) {
    const char* foods[] = {"carrotUncut", "meatUncut", "oniUncut"};
    const char* comesIn[] = {"Meat", "Onion", nullptr};
    for (int f = 0; f < 3; ++f) {
        for (int cut = 0; cut < 5; ++cut) strokeThrough(book, foods[f]);
        // No food follows the onion, so it returns right after the last stroke and leaves the
        // page's closing animation to the caller.
        if (!comesIn[f]) return;
        book.advance(1.05f);  // the fade, after which the next food's timeline starts
        waitWhileRunning(book, comesIn[f]);
    }
}

void PagePlays::waitWhileRunning(BookHarness& book, const std::string& name, float limit) {
    // Counts 1/60 s for each step. It returns at once if the timeline has not started yet, so
    // callers must first let the start come, as cutAllFoods does with its 1.05 s.
    for (float t = 0; t < limit; t += 1.0f / 60.0f) {
        StoryPage* page = PageDriver::runningPage();
        if (!page || !page->getAnimationManager() || !page->getAnimationManager()->isRunning(name)) return;
        book.step();
    }
}

}  // namespace book::testkit
