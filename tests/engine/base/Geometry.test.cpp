/*
 * Checks rectangle tests and affine transforms against small cases worked out by hand. Edges count
 * as inside for points and as contact for rectangles, and transforms are built by chaining calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/AffineTransform.h"
#include "engine/base/Rect.h"

using namespace vesu;

TEST(Rect, ContainmentIncludesEdges) {
    Rect r(10, 20, 100, 50);
    struct Case { Point p; bool inside; };
    const Case cases[] = {
        {{10, 20}, true},  {{110, 70}, true}, {{60, 45}, true}, {{110, 20}, true},
        {{9.99f, 30}, false}, {{50, 70.01f}, false}, {{-1, -1}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
}

// x = 10 is the right edge of the first and the left edge of the second, so they touch. The last
// rectangle ends at y = -1, one short of it.
TEST(Rect, IntersectionCountsTouchingEdges) {
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.intersectsRect(Rect(5, 5, 10, 10)));
    EXPECT_TRUE(r.intersectsRect(Rect(10, 0, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(10.5f, 0, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(0, -6, 5, 5)));
}

// The scale goes first: (1, 1) becomes (2, 3), then moves to (12, 3). The other order would give x
// = 22.
TEST(AffineTransform, ConcatAppliesRightOperandFirst) {
    AffineTransform t = AffineTransform::translation(10, 0).scaled(2, 3);
    Point p = t.apply(Point(1, 1));
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 3);
}

TEST(AffineTransform, RotationIsCounterClockwise) {
    Point p = AffineTransform::identity().rotated(float(M_PI / 2)).apply(Point(1, 0));
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);
}

TEST(AffineTransform, InverseUndoes) {
    AffineTransform t = AffineTransform::translation(5, -3).rotated(0.7f).scaled(2, 0.5f);
    Point p = t.inverted().apply(t.apply(Point(4, 9)));
    EXPECT_NEAR(p.x, 4, 1e-4);
    EXPECT_NEAR(p.y, 9, 1e-4);
    // A scale of 0 has no inverse; the result must still be finite and leave x at 3.
    AffineTransform singular = AffineTransform::identity().scaled(0, 1);
    Point q = singular.inverted().apply(Point(3, 3));
    EXPECT_FLOAT_EQ(q.x, 3);
}

// The corners land at x = 0, 1.414, 0 and -1.414, so the box is 2.828 wide and centred on 0.
TEST(AffineTransform, BoundingBoxOfRotatedRect) {
    Rect box = AffineTransform::identity().rotated(float(M_PI / 4)).apply(Rect(0, 0, 2, 2));
    EXPECT_NEAR(box.size.width, 2 * std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(box.getMidX(), 0, 1e-5);
}
