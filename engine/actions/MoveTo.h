#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Point.h"

namespace vesu {

// Moves the target from wherever it is when the action starts to a position;
// at the end the position is exactly that position. Engine thread only.
class MoveTo : public ActionInterval {
public:
    // Returns null only when out of memory.
    static MoveTo* create(float duration, const Point& position);
    MoveTo() = default;
    bool init(float duration, const Point& position);

    [[nodiscard]] MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Point end_;
    Point start_;
};

}  // namespace vesu
