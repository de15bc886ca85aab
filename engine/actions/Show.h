#pragma once

#include "engine/actions/Action.h"

namespace vesu {

// Makes the target visible at once. Engine thread only.
class Show : public ActionInstant {
public:
    // Returns null only when out of memory.
    static Show* create();
    Show() = default;
    bool init() { return true; }

    [[nodiscard]] Show* clone() const override;
    void update(float t) override;
};

}  // namespace vesu
