/*
 * A 2D float pair with component-wise arithmetic, used by value; the operators do no range checks.
 */
#pragma once

#include <cmath>

namespace vesu {

struct Point {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Point() = default;
    constexpr Point(float px, float py) : x(px), y(py) {}

    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    // Dividing by zero gives infinities or NaN, which isFinite() detects.
    constexpr Point operator/(float s) const { return {x / s, y / s}; }
    Point& operator+=(Point o) { x += o.x; y += o.y; return *this; }
    Point& operator-=(Point o) { x -= o.x; y -= o.y; return *this; }
    // Compares exactly, without a tolerance, so a point holding NaN differs even from itself.
    constexpr bool operator==(Point o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Point o) const { return !(*this == o); }

    // The squares can overflow: components near 1e20 give an infinite length.
    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
    [[nodiscard]] float distance(Point o) const { return (*this - o).length(); }
    [[nodiscard]] bool isFinite() const { return std::isfinite(x) && std::isfinite(y); }
};

}  // namespace vesu
