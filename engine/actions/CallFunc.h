#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace vesu {

// Calls a function once, at the moment the action is reached.
// Engine thread only; the function runs on it.
class CallFunc : public ActionInstant {
public:
    // Returns null (with a log line) for an empty function.
    static CallFunc* create(std::function<void()> callback);
    CallFunc() = default;
    bool init(std::function<void()> callback);

    [[nodiscard]] CallFunc* clone() const override;
    void update(float t) override;

private:
    std::function<void()> callback_;
};

}  // namespace vesu
