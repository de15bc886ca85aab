#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "desktop/ScriptEvent.h"

namespace vesu::desktop {

// Hands out a script's events as the run's clock reaches them. The host asks
// once before each frame; an event is due when its time is at most the clock
// (within a microsecond, so 1.85 s is due at frame 111 of a 1/60 s clock and
// not a frame late because 111 * (1 / 60.0) rounds to just below 1.85).
// Any thread (plain data).
class ScriptPlayer {
public:
    ScriptPlayer() = default;
    explicit ScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

    // The events due by `clock` seconds that were not handed out yet, in script order.
    [[nodiscard]] std::vector<ScriptEvent> takeDue(double clock);
    // The time of the next event not handed out yet; infinity when there is none.
    [[nodiscard]] double nextTime() const;
    // True once every event has been handed out (at once for an empty script).
    [[nodiscard]] bool isFinished() const { return next_ >= events_.size(); }

private:
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace vesu::desktop
