#pragma once

#include "engine/actions/Action.h"

namespace vesu {

// Base of the ease actions: runs an inner action over the same duration but
// feeds it eased progress (see Easing.h). Engine thread only.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] ActionInterval* getInnerAction() const { return inner_; }
    // The eased progress for progress t.
    [[nodiscard]] virtual float ease(float t) const = 0;

protected:
    ActionEase() = default;
    // False (with a log line) for a null action. NOTE: keeps one reference to it.
    bool initWithAction(ActionInterval* action);

private:
    ActionInterval* inner_ = nullptr;  // retained
};

}  // namespace vesu
