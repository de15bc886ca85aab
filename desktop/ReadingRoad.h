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
struct RoadStop {
    using Player = void (*)(PagePlay& page);
    using Test = bool (*)(PagePlay& page);

    SceneList scene;
    Player play = nullptr;          // the page's game; null: nothing to play (its narration completes it)
    const char* button = "nextButton";
    bool curls = true;
    bool replays = false;
    Test isComplete = nullptr;
    Player leave = nullptr;
};

// The book's road, in reading order: the title card, the cover, the
// dedication, the story pages by their next pages (Page9b after Page9,
// Page13b from Page13), the moral page and the shelf; then from the cover
// the parent page and the credits. A scene the book does not build yet is
// skipped. Engine thread only (the table itself is constant).
const std::vector<RoadStop>& readingRoad();

}  // namespace vesu::desktop
