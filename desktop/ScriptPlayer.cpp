/*
 * Walks the events with one index that only moves forward, so no event is handed out twice.
 */
#include "desktop/ScriptPlayer.h"

#include <limits>

namespace vesu::desktop {

namespace {
constexpr double kClockTolerance = 1e-6;
}

double ScriptPlayer::nextTime() const {
    return next_ < events_.size() ? events_[next_].time : std::numeric_limits<double>::infinity();
}

std::vector<ScriptEvent> ScriptPlayer::takeDue(double clock) {
    // Stops at the first event that is not due, so a later time holds back the events listed after
    // it.
    std::vector<ScriptEvent> due;
    while (next_ < events_.size() && events_[next_].time <= clock + kClockTolerance) due.push_back(events_[next_++]);
    return due;
}

}  // namespace vesu::desktop
