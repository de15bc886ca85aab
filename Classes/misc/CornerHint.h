#pragma once

#include "engine/base/Point.h"

class TurnablePage;

// The slow lift of a complete page's corner that invites a child to turn it:
// after 4 s of waiting the corner is pulled 40 points in and let back, 2
// points a frame each way, then the wait starts again. It runs only in the
// page-turning mode by dragging, on a page marked complete, outside the
// choose-page mode, and never while a finger curls the page. The cover and
// every story page use it. Engine thread only.
class CornerHint {
public:
    static constexpr float kWaitSeconds = 4.0f;
    static constexpr float kTravel = 40.0f;
    static constexpr float kStep = 2.0f;

    // Back to its start: at the corner's resting point `rest`
    // (TurnablePage::restingPoint()), waiting, going out.
    void reset(const vesu::Point& rest);
    // One frame of `dt` seconds on `page`. `manualFlip` is the scene
    // manager's page-turning mode; `logTurns` writes the story pages' lines
    // at each turn of direction.
    void step(TurnablePage& page, float dt, bool manualFlip, bool logTurns);
    // How long step() can go without a frame (vesu::Scheduler::Rest): the rest
    // of the wait, 0 while the corner moves, kUntilInput while it cannot run.
    [[nodiscard]] float rest(const TurnablePage& page, bool manualFlip) const;

    float hintCurlX = 0;
    float hintCurlY = 0;
    float hintIdleTime = 0;
    bool hintCurlReturning = false;

private:
    float restX_ = 0;
};
