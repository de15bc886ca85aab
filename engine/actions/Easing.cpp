/*
 * Computes the easing curves. Each one asks atEnd() first, so the formulas see only progress
 * strictly between 0 and 1, and rounding in them cannot shift the ends.
 */
#include "engine/actions/Easing.h"

#include <cmath>

namespace vesu {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;  // gives the usual 10% overshoot

// True when t is at or beyond an end; `out` then holds that end.
bool atEnd(float t, float& out) {
    if (!(t > 0.0f)) {  // also catches NaN
        out = 0.0f;
        return true;
    }
    if (t >= 1.0f) {
        out = 1.0f;
        return true;
    }
    return false;
}

}  // namespace

float easeIn(float t, float rate) {
    float end;
    if (atEnd(t, end)) return end;
    return std::pow(t, rate);
}

float easeOut(float t, float rate) {
    float end;
    if (atEnd(t, end)) return end;
    return std::pow(t, 1.0f / rate);
}

float easeInOut(float t, float rate) {
    float end;
    if (atEnd(t, end)) return end;
    float twice = t * 2.0f;
    if (twice < 1.0f) return 0.5f * std::pow(twice, rate);
    // The first half turned about the midpoint: at rate 2, t = 0.75 gives 1 - 0.5 * 0.5^2 = 0.875.
    return 1.0f - 0.5f * std::pow(2.0f - twice, rate);
}

float easeElasticOut(float t, float period) {
    float end;
    if (atEnd(t, end)) return end;
    // The quarter-period shift starts the sine at -1, so the formula rises from 0; the power of 2
    // shrinks the swing to about 0.001 near t = 1.
    float shift = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * 2.0f * kPi / period) + 1.0f;
}

float easeSineInOut(float t) {
    float end;
    if (atEnd(t, end)) return end;
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}

float easeBackOut(float t) {
    float end;
    if (atEnd(t, end)) return end;
    // u runs from -1 to 0, which makes the result start at 0 and end at 1.
    float u = t - 1.0f;
    return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
}

}  // namespace vesu
