#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace vesu {

// Calls a function with the target node once, at the moment the action is
// reached. The function may remove or release the node.
// Engine thread only; the function runs on it.
class CallFuncN : public ActionInstant {
public:
    // Returns null (with a log line) for an empty function.
    static CallFuncN* create(std::function<void(Node*)> callback);
    CallFuncN() = default;
    bool init(std::function<void(Node*)> callback);

    [[nodiscard]] CallFuncN* clone() const override;
    void update(float t) override;

private:
    std::function<void(Node*)> callback_;
};

}  // namespace vesu
