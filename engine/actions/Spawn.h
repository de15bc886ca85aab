#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace vesu {

// Runs actions together; its duration is the longest of theirs. Each child
// gets its final update(1) exactly once, when its own duration has passed.
// A child that stops the spawn (by removing or destroying the target) ends
// it there. Engine thread only.
class Spawn : public ActionInterval {
public:
    // Returns null (with a log line) for an empty list, a null child or the
    // same action listed twice.
    // NOTE: the spawn keeps one reference to each child.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    Spawn() = default;
    ~Spawn() override;
    bool init(const std::vector<FiniteTimeAction*>& actions);

    [[nodiscard]] Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] std::size_t getActionCount() const { return children_.size(); }

private:
    struct Child {
        FiniteTimeAction* action = nullptr;  // retained
        bool finished = false;
    };
    std::vector<Child> children_;
    unsigned runs_ = 0;  // changes on every start and stop
};

}  // namespace vesu
