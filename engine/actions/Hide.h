#pragma once

#include "engine/actions/Action.h"

namespace vesu {

// Makes the target invisible at once. Engine thread only.
class Hide : public ActionInstant {
public:
    // Returns null only when out of memory.
    static Hide* create();
    Hide() = default;
    bool init() { return true; }

    [[nodiscard]] Hide* clone() const override;
    void update(float t) override;
};

}  // namespace vesu
