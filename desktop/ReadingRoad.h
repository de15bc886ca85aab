#pragma once

#include <vector>

#include "Classes/SceneManager.h"

namespace vesu::desktop {

class PagePlay;

// One stop of the read-through's road: a scene, how a child plays it and how
// it is left for the next stop.
//
// A page is ready to play once its intro has ended (story pages and the cover;
// other scenes at once) and complete when it can be turned (story pages: the
// corner is up or the next button shows; other scenes: when ready, unless
// `isComplete` says otherwise). A game whose next move depends on what the
// page did with the last (`replays`) has its player called again each time
// the hand is idle until the page is complete. It is left by a curl of its corner when the
// pages turn by finger and `curls` is set, else by a tap on its member
// `button`; with neither (the title card) it hands over by itself. `leave`
// replaces all of that for a page that is left its own way.
//
// The road goes on past the forward reading: backward through the book
// (`turnsBack`: the left edge curled over, or the back button), then every
// page opened from the page browser (`leavesByBrowser`: the next stop's
// thumbnail tapped). A stop `reachedByJump` is switched to by the book's
// scene switch, not turned to. Each part of the road (`part`) has its own
// contact sheet.
struct RoadStop {
    using Player = void (*)(PagePlay& page);
    using Test = bool (*)(PagePlay& page);
    enum class Part { Forward, Backward, Browser };

    SceneList scene;
    Player play = nullptr;          // the page's game; null: nothing to play (its narration completes it)
    const char* button = "nextButton";
    bool curls = true;
    bool replays = false;
    Test isComplete = nullptr;
    Player leave = nullptr;
    Part part = Part::Forward;
    bool turnsBack = false;
    bool leavesByBrowser = false;
    bool reachedByJump = false;
};

// "forward", "backward", "browser": the part's name in picture names.
const char* nameOf(RoadStop::Part part);

// The book's road, in reading order: the title card, the cover (on a first
// run its tutorial runs: the cover is turned at once, with no tap first), the
// dedication, the story pages by their next pages (Page9b after Page9,
// Page13b from Page13), the moral page and the shelf; then from the cover
// (now played) the parent page and the credits. Then backward from Page17 to
// the cover, and from Page2 through the browser to Page1 and on to Page17. A
// scene the book does not build yet is skipped. Engine thread only (the
// table itself is constant).
const std::vector<RoadStop>& readingRoad();

}  // namespace vesu::desktop
