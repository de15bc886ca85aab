#pragma once

#include <string>

namespace vesu {

// How a timeline moves from one keyframe to the next: the curves of
// engine/actions/Easing.h, plus "instant" (hold the value, jump at the next
// keyframe). Pure value type; any thread.
struct KeyframeEasing {
    enum class Curve { Linear, Instant, In, Out, InOut, ElasticOut, SineInOut, BackOut };

    Curve curve = Curve::Linear;
    // The rate of In, Out and InOut (above 0), the period of ElasticOut.
    float parameter = 0.0f;

    // Eased progress for t in [0, 1]; Instant gives 0 until t reaches 1.
    [[nodiscard]] float apply(float t) const;

    // The curve for a scene-file name ("linear", "instant", "in", "out",
    // "inOut", "elasticOut", "sineInOut", "backOut"); false for any other.
    static bool curveFromName(const std::string& name, Curve& out);
    // The parameter a curve takes when the file gives none.
    [[nodiscard]] static float defaultParameter(Curve curve);
};

}  // namespace vesu
