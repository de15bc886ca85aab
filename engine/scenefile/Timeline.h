#pragma once

#include <string>
#include <vector>

#include "engine/scenefile/SelectorResolver.h"
#include "engine/scenefile/TimelineTrack.h"

namespace vesu {

// One named timeline of a scene file: its length, the keyframe tracks of its
// nodes, the callback keyframes and the timeline that follows it. Plain data
// filled by the reader and played by a TimelinePlayer. Engine thread only.
struct Timeline {
    struct Callback {
        double time = 0.0;
        std::string selector;
        // Empty when the owner refused the name (the keyframe then does nothing).
        SelectorResolver::TimelineHandler handler;
    };

    std::string name;
    double duration = 0.0;
    // The timeline run when this one completes; empty for none.
    std::string next;
    std::vector<TimelineTrack> tracks;
    // In time order.
    std::vector<Callback> callbacks;
};

}  // namespace vesu
