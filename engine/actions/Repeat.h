#pragma once

#include "engine/actions/Action.h"

namespace vesu {

// Runs an action a number of times, each lap starting from the state the
// previous one left; its duration is times x the action's. Every lap gets its
// final update(1) exactly once, so n laps of MoveBy end exactly n offsets
// away. Zero times does nothing and ends at once. Engine thread only.
class Repeat : public ActionInterval {
public:
    // Returns null (with a log line) for a null action.
    // NOTE: the repeat keeps one reference to the action.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat() = default;
    ~Repeat() override;
    bool init(FiniteTimeAction* action, unsigned times);

    [[nodiscard]] Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] unsigned getTimes() const { return times_; }
    [[nodiscard]] unsigned getLapsDone() const { return lapsDone_; }

private:
    // Starts the lap if needed and applies progress t; false when the action
    // stopped or restarted this repeat.
    bool updateLap(float t);

    FiniteTimeAction* action_ = nullptr;  // retained
    unsigned times_ = 0;
    unsigned lapsDone_ = 0;
    bool lapStarted_ = false;
    unsigned runs_ = 0;  // changes on every start and stop
};

}  // namespace vesu
