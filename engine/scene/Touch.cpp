/*
 * Shifts the current positions to the previous ones before storing new ones, so a delta covers
 * just the last move.
 */
#include "engine/scene/Touch.h"

namespace vesu {

void Touch::begin(Point view, Point location) {
    view_ = previousView_ = view;
    location_ = previous_ = start_ = location;
}

void Touch::moveTo(Point view, Point location) {
    previousView_ = view_;
    previous_ = location_;
    view_ = view;
    location_ = location;
}

}  // namespace vesu
