#pragma once

namespace vesu {

// How drawn pixels combine with the target. Colours are straight (not
// premultiplied) alpha everywhere in this layer; with s the source colour
// (texel times vertex colour) and d the target:
//   Normal:   d.rgb = s.rgb * s.a + d.rgb * (1 - s.a),   d.a = s.a + d.a * (1 - s.a)
//   Additive: d.rgb = s.rgb * s.a + d.rgb (clamped),     d.a unchanged
// These are SDL's built-in BLEND and ADD modes, the only ones every SDL
// back-end (the software one included) supports, so both back-ends agree.
enum class BlendMode { Normal, Additive };

}  // namespace vesu
