#pragma once

#include "engine/actions/Action.h"

namespace vesu {

// Runs an action again and again until it is stopped; it never reports done.
// Time left over when a lap ends goes into the next lap, so laps stay in step
// with the clock. A lap of zero duration runs once per frame.
// It has no duration, so it cannot go inside a Sequence, Spawn or Repeat.
// Engine thread only.
class RepeatForever : public Action {
public:
    // Returns null (with a log line) for a null action.
    // NOTE: keeps one reference to the action.
    static RepeatForever* create(ActionInterval* action);
    RepeatForever() = default;
    ~RepeatForever() override;
    bool init(ActionInterval* action);

    [[nodiscard]] RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    [[nodiscard]] bool isDone() const override { return false; }
    void step(float dt) override;
    [[nodiscard]] ActionInterval* getInnerAction() const { return action_; }

private:
    ActionInterval* action_ = nullptr;  // retained
    unsigned runs_ = 0;                 // changes on every start and stop
};

}  // namespace vesu
