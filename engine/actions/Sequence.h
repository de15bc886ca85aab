#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace vesu {

// Runs actions one after the other; its duration is the sum of theirs. Each
// child starts from the state the previous one left, gets its final
// update(1) exactly once, even when one frame spans several children, and
// instant children fire exactly once. A child that stops the sequence (by
// removing or destroying the target) ends it there. Progress only moves
// forward: an easing that swings back does not rewind finished children.
// Engine thread only.
class Sequence : public ActionInterval {
public:
    // Returns null (with a log line) for an empty list or a null child.
    // NOTE: the sequence keeps one reference to each child.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Sequence::create({MoveBy::create(...), CallFunc::create(...)}).
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    Sequence() = default;
    ~Sequence() override;
    bool init(const std::vector<FiniteTimeAction*>& actions);

    [[nodiscard]] Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] std::size_t getActionCount() const { return actions_.size(); }

private:
    // Starts the current child if needed and applies progress t to it; false
    // when the child stopped or restarted this sequence.
    bool updateCurrent(float t);

    std::vector<FiniteTimeAction*> actions_;  // retained
    std::vector<float> ends_;                 // when each child ends, from the sequence's start
    std::size_t current_ = 0;
    bool currentStarted_ = false;
    unsigned runs_ = 0;  // changes on every start and stop
};

}  // namespace vesu
