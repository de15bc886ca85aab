#include "desktop/ReadingRoad.h"

#include "desktop/PagePlay.h"

namespace vesu::desktop {

namespace {

// ---- the page players: what a child does on each page ----

void playCover(PagePlay& page) {
    page.tap("tarvok");
    page.tap("bird");
    page.tap("leafRect");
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

RoadStop byButton(SceneList scene, const char* button) {
    RoadStop stop{scene};
    stop.button = button;
    stop.curls = false;
    return stop;
}

// A scene still being built: it comes with its own entry (its game and its way out).
RoadStop notYet(SceneList scene) { return byItself(scene); }

}  // namespace

const std::vector<RoadStop>& readingRoad() {
    using S = SceneList;
    static const std::vector<RoadStop> road = [] {
        RoadStop cover = story(S::MainMenu, playCover);
        cover.button = "playButton";
        return std::vector<RoadStop>{
            byItself(S::SplashScreen), cover, story(S::Page0),
            story(S::Page1, playPage1), story(S::Page2, playPage2), story(S::Page3, playPage3),
            story(S::Page4, playPage4), story(S::Page5, playPage5), story(S::Page6), story(S::Page7),
            story(S::Page8), story(S::Page9), story(S::Page9b), story(S::Page10), story(S::Page11),
            story(S::Page12), story(S::Page13), story(S::Page13b), story(S::Page14), story(S::Page15),
            story(S::Page16), story(S::Page17), notYet(S::PageMoral), notYet(S::Library),
            byButton(S::MainMenu, "pageParentButton"), notYet(S::PageParent), notYet(S::Credit),
        };
    }();
    return road;
}

}  // namespace vesu::desktop
