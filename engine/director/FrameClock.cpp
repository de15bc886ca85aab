/*
 * Turns the gap between successive calls into a capped step, unless a fixed one is set.
 */
#include "engine/director/FrameClock.h"

#include <algorithm>

namespace vesu {

void FrameClock::start() {
    previous_ = Clock::now();
    started_ = true;
}

double FrameClock::nextStep() {
    if (fixedStep_ > 0) return fixedStep_;
    Clock::time_point now = Clock::now();
    if (!started_) {
        start();
        return 0;
    }
    double seconds = std::chrono::duration<double>(now - previous_).count();
    // Stored uncapped: after a 3 s stall the step is 0.25 and the other 2.75 s are dropped.
    previous_ = now;
    return std::clamp(seconds, 0.0, kMaxStepSeconds);
}

}  // namespace vesu
