/*
 * Runs the corner hint as a small state machine: step counts the wait, then moves the corner out
 * and back through scripted curls, and rest checks the same conditions so frames keep coming while
 * it moves.
 */
#include "Classes/misc/CornerHint.h"

#include "Classes/misc/TurnablePage.h"
#include "engine/base/Log.h"
#include "engine/director/Scheduler.h"

void CornerHint::reset(const vesu::Point& rest) {
    restX_ = rest.x;
    hintCurlX = restX_;
    hintCurlY = rest.y;
    hintIdleTime = 0;
    hintCurlReturning = false;
}

float CornerHint::rest(const TurnablePage& page, bool manualFlip) const {
    if (!manualFlip || !page.isPageComplete() || page.getIsOnChoosePage())
        return vesu::Scheduler::kUntilInput;
    if (hintIdleTime <= kWaitSeconds) return kWaitSeconds - hintIdleTime;
    if (page.curlArea >= 0) return vesu::Scheduler::kUntilInput;  // a finger holds the page
    return 0;
}

void CornerHint::step(TurnablePage& page, float dt, bool manualFlip, bool logTurns) {
    if (!manualFlip || !page.isPageComplete() || page.getIsOnChoosePage()) return;
    if (hintIdleTime <= kWaitSeconds) {
        hintIdleTime += dt;
        return;
    }
    // Scripted curls put curlArea back to kNoCurl, so the hint's own steps don't trip this test.
    if (page.curlArea >= 0) return;
    if (hintCurlReturning) {
        hintCurlX += kStep;
        page.curlPage(vesu::Point(hintCurlX, hintCurlY), true);
        // Strict test: the return ends at restX_ + 2, where the next lift starts.
        if (hintCurlX > restX_) {
            hintCurlReturning = false;
            hintIdleTime = 0;
        }
        if (logTurns) vesu::Log::info("flipDirection");
    } else {
        hintCurlX -= kStep;
        page.curlPage(vesu::Point(hintCurlX, hintCurlY), true);
        // From restX_, the 21st step reaches restX_ - 42 and reverses.
        if (hintCurlX < restX_ - kTravel) hintCurlReturning = true;
        if (logTurns) vesu::Log::info("!!!!flipDirection");
    }
}
