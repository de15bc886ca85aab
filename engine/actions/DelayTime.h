#pragma once

#include "engine/actions/Action.h"

namespace vesu {

// Does nothing for a duration; a pause inside a sequence. Engine thread only.
class DelayTime : public ActionInterval {
public:
    // Returns null only when out of memory.
    static DelayTime* create(float duration);
    DelayTime() = default;
    bool init(float duration) { return initWithDuration(duration); }

    [[nodiscard]] DelayTime* clone() const override;
};

}  // namespace vesu
