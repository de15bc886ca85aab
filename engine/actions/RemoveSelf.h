#pragma once

#include "engine/actions/Action.h"

namespace vesu {

// Removes the target from its parent with clean-up, which also stops the
// target's actions (this one and any sequence holding it). An effect ends
// itself with it. Engine thread only.
class RemoveSelf : public ActionInstant {
public:
    // Returns null only when out of memory.
    static RemoveSelf* create();
    RemoveSelf() = default;
    bool init() { return true; }

    [[nodiscard]] RemoveSelf* clone() const override;
    void update(float t) override;
};

}  // namespace vesu
