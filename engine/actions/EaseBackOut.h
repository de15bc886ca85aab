#pragma once

#include "engine/actions/ActionEase.h"

namespace vesu {

// Runs about 10% past the end and comes back to it. Engine thread only.
class EaseBackOut : public ActionEase {
public:
    // Returns null (with a log line) for a null action.
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut() = default;
    bool init(ActionInterval* action) { return initWithAction(action); }

    [[nodiscard]] EaseBackOut* clone() const override;
    [[nodiscard]] float ease(float t) const override;
};

}  // namespace vesu
