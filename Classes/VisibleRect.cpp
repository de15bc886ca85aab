/*
 * Reads the surface's visible origin and size into one shared rectangle and derives the edge,
 * corner and centre points from it. Each getter calls lazyInit first, so callers need no set-up
 * call of their own. Once a size is stored, later changes of the surface are not picked up.
 */
#include "Classes/VisibleRect.h"

#include "engine/director/Surface.h"

using vesu::Point;
using vesu::Rect;

Rect VisibleRect::rect_;

void VisibleRect::lazyInit() {
    // A zero size marks the rectangle as unread, so a surface that still reports 0 x 0 is asked
    // again on the next call.
    if (rect_.size.width == 0.0f && rect_.size.height == 0.0f) {
        const vesu::Surface& surface = vesu::Surface::shared();
        rect_.origin = surface.getVisibleOrigin();
        rect_.size = surface.getVisibleSize();
    }
}

Rect VisibleRect::getVisibleRect() {
    lazyInit();
    return rect_;
}

vesu::Size VisibleRect::size() {
    lazyInit();
    return rect_.size;
}

Point VisibleRect::left() {
    lazyInit();
    return {rect_.origin.x, rect_.origin.y + rect_.size.height / 2};
}

Point VisibleRect::right() {
    lazyInit();
    return {rect_.origin.x + rect_.size.width, rect_.origin.y + rect_.size.height / 2};
}

Point VisibleRect::top() {
    lazyInit();
    return {rect_.origin.x + rect_.size.width / 2, rect_.origin.y + rect_.size.height};
}

Point VisibleRect::bottom() {
    lazyInit();
    return {rect_.origin.x + rect_.size.width / 2, rect_.origin.y};
}

// Halves are added to the origin, which need not be zero: origin (0, 40) with size 960 x 560 gives
// (480, 320).
Point VisibleRect::center() {
    lazyInit();
    return {rect_.origin.x + rect_.size.width / 2, rect_.origin.y + rect_.size.height / 2};
}

Point VisibleRect::leftTop() {
    lazyInit();
    return {rect_.origin.x, rect_.origin.y + rect_.size.height};
}

Point VisibleRect::rightTop() {
    lazyInit();
    return {rect_.origin.x + rect_.size.width, rect_.origin.y + rect_.size.height};
}

Point VisibleRect::leftBottom() {
    lazyInit();
    return rect_.origin;
}

Point VisibleRect::rightBottom() {
    lazyInit();
    return {rect_.origin.x + rect_.size.width, rect_.origin.y};
}
