#pragma once

#include "engine/base/Point.h"
#include "engine/base/Ref.h"

namespace vesu {

// One finger on the screen. Locations are in design space (origin bottom
// left, what the engine draws in); view locations are surface pixels
// (origin top left, as the host reports them).
class Touch : public Ref {
public:
    explicit Touch(int id) : id_(id) {}

    [[nodiscard]] int getId() const { return id_; }
    [[nodiscard]] Point getLocation() const { return location_; }
    [[nodiscard]] Point getPreviousLocation() const { return previous_; }
    [[nodiscard]] Point getStartLocation() const { return start_; }
    [[nodiscard]] Point getDelta() const { return location_ - previous_; }
    [[nodiscard]] Point getLocationInView() const { return view_; }
    [[nodiscard]] Point getPreviousLocationInView() const { return previousView_; }

    // The first position of a new touch: previous and start equal it.
    void begin(Point view, Point location);
    void moveTo(Point view, Point location);

private:
    int id_;
    Point location_, previous_, start_;
    Point view_, previousView_;
};

}  // namespace vesu
