#pragma once

#include "engine/actions/ActionEase.h"

namespace vesu {

// Starts and ends slowly along half a cosine wave. Engine thread only.
class EaseSineInOut : public ActionEase {
public:
    // Returns null (with a log line) for a null action.
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut() = default;
    bool init(ActionInterval* action) { return initWithAction(action); }

    [[nodiscard]] EaseSineInOut* clone() const override;
    [[nodiscard]] float ease(float t) const override;
};

}  // namespace vesu
