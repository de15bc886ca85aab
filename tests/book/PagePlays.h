#pragma once

#include <string>

#include "engine/base/Point.h"

namespace vesu {
class Node;
}

namespace book::testkit {

class BookHarness;
class PageDriver;

// How a child plays the games of the running page, step by step, with the
// fingers of a BookHarness: the board puzzle, the fruit search, the stones,
// the weeds and the cutting board. Each returns once its moves are made;
// the page's own animations may still run.
class PagePlays {
public:
    // Page8: picks up the board under the board `number`'s centre (the page
    // chooses) and drops it on that board's own place. Returns the number of
    // the board the page picked up, 0 when it picked none.
    static int placeBoard(BookHarness& book, int number);
    // Page8: all boards onto their places, each after the hinted one has arrived.
    static void placeAllBoards(BookHarness& book);
    // Page9b: a touch on each fruit.
    static void findAllFruits(BookHarness& book, PageDriver& pages);
    // Page10: a tap on the stone (a throw with no drag), then 1 s for it to fly off.
    static void throwStone(BookHarness& book, PageDriver& pages, const std::string& name);
    static void throwAllStones(BookHarness& book, PageDriver& pages);
    // Page11: holds weed `name`, pulls it 150 points up and lets go.
    static void pullWeed(BookHarness& book, const std::string& name);
    static void pullAllWeeds(BookHarness& book);
    // Page13b: one stroke from left of the food into its middle and out again.
    static void strokeThrough(BookHarness& book, const std::string& food);
    // Page13b: five strokes on each food, waiting for the next one to come in.
    static void cutAllFoods(BookHarness& book);

    // The point `offset` design points from the node's position, in surface pixels.
    [[nodiscard]] static vesu::Point pixelsFromPosition(vesu::Node* node, vesu::Point offset);
    // Steps while the page's timeline `name` runs (at most `limit` seconds).
    static void waitWhileRunning(BookHarness& book, const std::string& name, float limit = 20.0f);
};

}  // namespace book::testkit
