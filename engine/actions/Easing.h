#pragma once

namespace vesu {

// Easing curves: each maps progress t in [0, 1] to eased progress, with
// exactly 0 at t <= 0 and exactly 1 at t >= 1 so eased actions end where they
// would without easing. Between the ends some curves overshoot (elastic,
// back). The ease actions use these, and so can anything that plays a
// timeline by itself. Pure functions; any thread may call them.

// t^rate: starts slowly. rate must be above 0.
[[nodiscard]] float easeIn(float t, float rate);
// t^(1/rate): ends slowly. rate must be above 0.
[[nodiscard]] float easeOut(float t, float rate);
// easeIn for the first half, its mirror for the second. rate must be above 0.
[[nodiscard]] float easeInOut(float t, float rate);
// Overshoots and settles like a spring; period is the swing length (0.3 is lively).
[[nodiscard]] float easeElasticOut(float t, float period);
[[nodiscard]] float easeSineInOut(float t);
// Runs about 10% past the end and comes back.
[[nodiscard]] float easeBackOut(float t);

}  // namespace vesu
