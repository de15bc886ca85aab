/*
 * Turns linear progress between two keyframes into eased progress, and looks up curves by their
 * scene-file names. The parameter reaches just the curves that take one.
 */
#include "engine/scenefile/KeyframeEasing.h"

#include "engine/actions/Easing.h"
#include "engine/base/NamedValue.h"

namespace vesu {

namespace {
const NamedValue<KeyframeEasing::Curve> kCurveNames[] = {
    {"linear", KeyframeEasing::Curve::Linear},         {"instant", KeyframeEasing::Curve::Instant},
    {"in", KeyframeEasing::Curve::In},                 {"out", KeyframeEasing::Curve::Out},
    {"inOut", KeyframeEasing::Curve::InOut},           {"elasticOut", KeyframeEasing::Curve::ElasticOut},
    {"sineInOut", KeyframeEasing::Curve::SineInOut},   {"backOut", KeyframeEasing::Curve::BackOut},
};
}  // namespace

float KeyframeEasing::apply(float t) const {
    // Both ends are pinned before the curve is chosen, so a keyframe's own value is met exactly.
    // Instant depends on this: its case below gives 0, and the jump to 1 comes from here.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (curve) {
        case Curve::Linear: return t;
        case Curve::Instant: return 0.0f;
        case Curve::In: return easeIn(t, parameter);
        case Curve::Out: return easeOut(t, parameter);
        case Curve::InOut: return easeInOut(t, parameter);
        case Curve::ElasticOut: return easeElasticOut(t, parameter);
        case Curve::SineInOut: return easeSineInOut(t);
        case Curve::BackOut: return easeBackOut(t);
    }
    // Reached only if curve holds a value outside the enum.
    return t;
}

bool KeyframeEasing::curveFromName(const std::string& name, Curve& out) { return valueForName(kCurveNames, name, out); }

float KeyframeEasing::defaultParameter(Curve curve) {
    switch (curve) {
        case Curve::In:
        case Curve::Out:
        case Curve::InOut: return 2.0f;
        case Curve::ElasticOut: return 0.3f;
        // The remaining curves ignore the parameter in apply().
        default: return 0.0f;
    }
}

}  // namespace vesu
