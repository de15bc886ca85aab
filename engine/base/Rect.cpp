/*
 * Edge-inclusive rectangle tests and a bounding union, worked out from minimum and maximum edges.
 */
#include "engine/base/Rect.h"

#include <algorithm>

namespace vesu {

bool Rect::containsPoint(Point p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& other) const {
    return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() ||
             getMaxY() < other.getMinY() || other.getMaxY() < getMinY());
}

Rect Rect::unionWith(const Rect& other) const {
    float minX = std::min(getMinX(), other.getMinX());
    float minY = std::min(getMinY(), other.getMinY());
    float maxX = std::max(getMaxX(), other.getMaxX());
    float maxY = std::max(getMaxY(), other.getMaxY());
    // Edges turn back into origin plus size: x spans 0 to 10 and 5 to 20 give x 0, width 20.
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace vesu
