#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Point.h"

namespace vesu {

// Moves the target by an offset over a duration, from wherever it is when the
// action starts; at the end the position is exactly start + offset.
// Engine thread only.
class MoveBy : public ActionInterval {
public:
    // Returns null only when out of memory.
    static MoveBy* create(float duration, const Point& offset);
    MoveBy() = default;
    bool init(float duration, const Point& offset);

    [[nodiscard]] MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Point offset_;
    Point start_;
};

}  // namespace vesu
