#include "desktop/ReadingRoad.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/MainMenuScene.h"
#include "Classes/Page13b.h"
#include "Classes/Page8.h"
#include "Classes/PageMoral.h"
#include "desktop/PagePlay.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/TimelinePlayer.h"

namespace vesu::desktop {

namespace {

// ---- the page players: what a child does on each page ----

void playCover(PagePlay& page) {
    page.tap("tarvok");
    page.tap("bird");
    page.tap("leafRect");
}

// On a first run the tutorial's hand shows the way: the child turns the cover
// straight away (by its corner or its play button), with no tap to end the
// tutorial first. Later the cover's characters are played.
void playCoverUnlessFirstRun(PagePlay& page) {
    auto* cover = page.pageAs<MainMenuScene>();
    TimelinePlayer* timelines = cover ? cover->getAnimationManager() : nullptr;
    if (timelines && timelines->getRunningSequenceName() == "Tutorial") return;
    playCover(page);
}

void playPage1(PagePlay& page) {
    page.tap("leaf");
    page.tap("pond01");
    page.tap("bird02");
    page.tap("branch");
}

void playPage2(PagePlay& page) { page.drag("crown", "crownPos"); }

void playPage3(PagePlay& page) {
    page.tap("ombrakan");
    page.pause(2.2f);  // her line has ended before her sister's starts
    page.tap("ombrasi");
}

void playPage4(PagePlay& page) {
    for (const char* torch : {"torch01", "torch02", "torch03", "torch04"}) page.tap(torch);
    page.tap("broom");
    page.tap("cat");
}

void playPage5(PagePlay& page) { page.tap("ombrasi"); }

void playPage6(PagePlay& page) { page.tap("ombrasi"); }

void playPage7(PagePlay& page) {
    page.tap("king");
    page.tap("ombrakan");
}

std::string numbered(const char* stem, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d", stem, n);
    return name;
}

// The board the page picks up under a touch at `at`: the last one left there.
int boardUnder(PagePlay& page, const std::vector<int>& left, const Point& at) {
    int picked = 0;
    for (int n : left)  // in the page's order
        if (Node* board = page.member(numbered("board", n)); board && board->getBoundingBox().containsPoint(at))
            picked = n;
    return picked;
}

// One board a call: a touch on the one put out at the pickup point, once it
// is there, and the board the page picks up there onto its own place.
void playPage8(PagePlay& page) {
    auto* page8 = page.pageAs<Page8>();
    if (!page8 || page8->getRemainingBoards().empty()) return page.pause(0.5f);
    std::vector<int> left = page8->getRemainingBoards();
    std::sort(left.begin(), left.end());
    for (int n : left) {
        Node* board = page.member(numbered("board", n));
        if (!board || board->getPosition() != page8->getPickupPoint()) continue;
        Rect box = board->getBoundingBox();
        int picked = boardUnder(page, left, Point(box.getMidX(), box.getMidY()));
        if (picked) return page.dragPicked(numbered("board", n), numbered("board", picked), numbered("boardPos", picked));
    }
    page.pause(0.2f);  // the next board is still on its way
}

void playPage9(PagePlay& page) {
    page.tap("tarvok");
    page.tap("tupai");
}

void playPage9b(PagePlay& page) {
    for (const char* fruit : {"duren", "banana", "salak", "strawberry"}) page.tap(fruit);
}

void playPage10(PagePlay& page) {
    for (const char* stone : {"stoneDL01", "stoneDL02", "stoneUL01", "stoneUL02", "stoneUL03", "stoneUR01",
                              "stoneUR02", "stoneUR03", "stoneDR01", "stoneDR02"}) {
        page.tap(stone);
        page.pause(1.0f);  // it flies off
    }
}

void playPage11(PagePlay& page) {
    for (int n = 1; n <= 5; ++n) page.pull(numbered("weed", n), Point(0, 150), 1.0f);
}

void leavePage13(PagePlay& page) { page.tap("talenan"); }

bool atOnce(PagePlay&) { return true; }  // Page13 never completes: it is left by its cutting board

// One stroke a call on the food on the board, once it has come in.
void playPage13b(PagePlay& page) {
    static const char* const foods[Page13b::kFoods] = {"carrotUncut", "meatUncut", "oniUncut"};
    auto* cutting = page.pageAs<Page13b>();
    if (!cutting || cutting->isCuttingDone()) return page.pause(0.5f);
    int stage = cutting->getCutStage();
    Node* before = stage > 0 ? page.member(foods[stage - 1]) : nullptr;
    TimelinePlayer* timelines = cutting->getAnimationManager();
    bool comingIn = timelines && (timelines->isRunning("Meat") || timelines->isRunning("Onion"));
    if (comingIn || (before && before->getNumberOfRunningActions() > 0)) return page.pause(0.2f);
    page.strokeThrough(foods[stage], 40);
}

void playPage16(PagePlay& page) { page.tap("tarvok"); }

void playPage17(PagePlay& page) {
    for (const char* flower : {"flower01", "flower02", "flower03"}) page.tap(flower);
}

// The hero is touched for the banana, and the banana is fed to him.
void playMoral(PagePlay& page) {
    Node* hero = page.member("tarvok");
    Node* banana = page.member("banana");
    if (!hero || !banana || !hero->isVisible()) return page.pause(0.5f);
    if (!banana->isVisible()) {
        page.tap("tarvok");
        page.pause(0.3f);
    } else {
        page.drag("banana", "tarvokMouth");
        page.pause(0.7f);
    }
}

bool isBananaEaten(PagePlay& page) {
    Node* hero = page.member("tarvok");
    return hero && !hero->isVisible();
}

RoadStop byItself(SceneList scene) {
    RoadStop stop{scene};
    stop.button = nullptr;
    stop.curls = false;
    return stop;
}

RoadStop story(SceneList scene, RoadStop::Player play = nullptr) {
    RoadStop stop{scene};
    stop.play = play;
    return stop;
}

// A game played one move a call (RoadStop::replays).
RoadStop game(SceneList scene, RoadStop::Player play) {
    RoadStop stop = story(scene, play);
    stop.replays = true;
    return stop;
}

RoadStop byButton(SceneList scene, const char* button) {
    RoadStop stop{scene};
    stop.button = button;
    stop.curls = false;
    return stop;
}

// Turned back as soon as its intro has ended: by the left edge or the back button.
RoadStop back(SceneList scene) {
    RoadStop stop{scene};
    stop.part = RoadStop::Part::Backward;
    stop.isComplete = atOnce;
    stop.turnsBack = true;
    stop.button = "prevButton";
    return stop;
}

// Left by the next stop's thumbnail in the page browser.
RoadStop browsed(SceneList scene) {
    RoadStop stop{scene};
    stop.part = RoadStop::Part::Browser;
    stop.isComplete = atOnce;
    stop.leavesByBrowser = true;
    return stop;
}

RoadStop jumpedTo(RoadStop stop) {
    stop.reachedByJump = true;
    return stop;
}

}  // namespace

const char* nameOf(RoadStop::Part part) {
    switch (part) {
        case RoadStop::Part::Forward: return "forward";
        case RoadStop::Part::Backward: return "backward";
        case RoadStop::Part::Browser: return "browser";
    }
    return "";
}

const std::vector<RoadStop>& readingRoad() {
    using S = SceneList;
    static const std::vector<RoadStop> road = [] {
        RoadStop cover = story(S::MainMenu, playCoverUnlessFirstRun);
        cover.button = "playButton";
        RoadStop coverAgain = byButton(S::MainMenu, "pageParentButton");
        coverAgain.play = playCover;
        RoadStop backAtTheCover = byItself(S::MainMenu);
        backAtTheCover.part = RoadStop::Part::Backward;
        RoadStop endOfTheBrowsing = browsed(S::Page17);
        endOfTheBrowsing.leavesByBrowser = false;
        RoadStop page13 = story(S::Page13);
        page13.isComplete = atOnce;
        page13.leave = leavePage13;
        RoadStop moral = game(S::PageMoral, playMoral);
        moral.isComplete = isBananaEaten;
        moral.button = "nextButton";
        moral.curls = false;
        return std::vector<RoadStop>{
            byItself(S::SplashScreen), cover, story(S::Page0),
            story(S::Page1, playPage1), story(S::Page2, playPage2), story(S::Page3, playPage3),
            story(S::Page4, playPage4), story(S::Page5, playPage5), story(S::Page6, playPage6),
            story(S::Page7, playPage7), game(S::Page8, playPage8), story(S::Page9, playPage9),
            story(S::Page9b, playPage9b), story(S::Page10, playPage10), story(S::Page11, playPage11),
            story(S::Page12), page13, game(S::Page13b, playPage13b), story(S::Page14), story(S::Page15),
            story(S::Page16, playPage16), story(S::Page17, playPage17), moral, byButton(S::Library, "btn_Back"),
            coverAgain, byButton(S::PageParent, "creditButton"), byItself(S::Credit),
            // Backward through the book, the way a child leafs back.
            jumpedTo(back(S::Page17)), back(S::Page16), back(S::Page15), back(S::Page14), back(S::Page13b),
            back(S::Page13), back(S::Page12), back(S::Page11), back(S::Page10), back(S::Page9b), back(S::Page9),
            back(S::Page8), back(S::Page7), back(S::Page6), back(S::Page5), back(S::Page4), back(S::Page3),
            back(S::Page2), back(S::Page1), back(S::Page0), backAtTheCover,
            // Every page opened from the browser: page 1 from page 2, then each page from the one before.
            jumpedTo(browsed(S::Page2)), browsed(S::Page1), browsed(S::Page2), browsed(S::Page3), browsed(S::Page4),
            browsed(S::Page5), browsed(S::Page6), browsed(S::Page7), browsed(S::Page8), browsed(S::Page9),
            browsed(S::Page10), browsed(S::Page11), browsed(S::Page12), browsed(S::Page13), browsed(S::Page14),
            browsed(S::Page15), browsed(S::Page16), endOfTheBrowsing,
        };
    }();
    return road;
}

}  // namespace vesu::desktop
