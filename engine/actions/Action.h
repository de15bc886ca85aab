#pragma once

#include "engine/base/Ref.h"

namespace vesu {

class Node;

// Something a node does over time. The action manager calls step(dt) every
// frame until isDone(); subclasses describe the change through update(t).
// An action runs on one target at a time; clone() gives a fresh copy.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Binds the action to its target and resets its progress.
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is removed; the target is forgotten.
    virtual void stop();
    [[nodiscard]] virtual bool isDone() const { return true; }
    // Advances by dt seconds.
    virtual void step(float dt) {}
    // Applies progress t, 0 at the start and 1 at the end (some easings overshoot).
    virtual void update(float t) {}
    // A new action with the same settings, autoreleased.
    [[nodiscard]] virtual Action* clone() const = 0;

    [[nodiscard]] Node* getTarget() const { return target_; }
    [[nodiscard]] Node* getOriginalTarget() const { return originalTarget_; }
    void setTarget(Node* target) { target_ = target; }
    [[nodiscard]] int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

private:
    Node* target_ = nullptr;          // NOTE: not retained; the action manager guards the target
    Node* originalTarget_ = nullptr;  // kept after stop() so the manager can find it
    int tag_ = kInvalidTag;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return duration_; }
    // A negative or NaN duration is logged and taken as 0 (the action ends at once).
    void setDuration(float seconds);

protected:
    FiniteTimeAction() = default;

private:
    float duration_ = 0.0f;
};

// Runs over its duration: update(t) gets elapsed / duration, reaching exactly 1.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    [[nodiscard]] bool isDone() const override { return elapsed_ >= getDuration(); }
    void step(float dt) override;
    [[nodiscard]] float getElapsed() const { return elapsed_; }

protected:
    ActionInterval() = default;
    bool initWithDuration(float seconds);

private:
    float elapsed_ = 0.0f;
    bool firstTick_ = true;
};

// Happens at once, on the first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    [[nodiscard]] bool isDone() const override { return done_; }
    void step(float dt) override;

protected:
    ActionInstant() = default;

private:
    bool done_ = false;
};

}  // namespace vesu
