/*
 * Maps points and rectangles through a 2x3 matrix and builds new matrices by composition. The
 * translated, rotated and scaled methods go through concat() with the new step on the right, so
 * that step reaches a point before the existing transform does. Each returns a new value and
 * leaves this one unchanged.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace vesu {

AffineTransform AffineTransform::translation(float x, float y) {
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

Point AffineTransform::apply(Point p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

// Rotation can make any corner the extreme one, so four are mapped: a quarter turn takes the box
// (0, 0, 4, 2) to about (-2, 0, 2, 4).
Rect AffineTransform::apply(const Rect& r) const {
    Point corners[4] = {apply(Point(r.getMinX(), r.getMinY())), apply(Point(r.getMaxX(), r.getMinY())),
                        apply(Point(r.getMinX(), r.getMaxY())), apply(Point(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    AffineTransform r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

// The offset passes through this transform: a scale of 2 translated by x = 3 has tx = 6.
AffineTransform AffineTransform::translated(float x, float y) const {
    return concat(translation(x, y));
}

AffineTransform AffineTransform::rotated(float radians) const {
    AffineTransform r;
    float s = std::sin(radians), co = std::cos(radians);
    r.a = co;
    r.b = s;
    r.c = -s;
    r.d = co;
    return concat(r);
}

AffineTransform AffineTransform::scaled(float sx, float sy) const {
    AffineTransform s;
    s.a = sx;
    s.d = sy;
    return concat(s);
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    if (det == 0.0f || !std::isfinite(det)) return identity();
    AffineTransform r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // Undoes the offset in inverted axes: scale 2 with tx = 10 gives (0 - 2 * 10) / 4 = -5.
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
}

}  // namespace vesu
