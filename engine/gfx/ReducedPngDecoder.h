#pragma once

#include <cstddef>
#include <string>

#include "engine/gfx/Image.h"

namespace vesu {

// Decodes a PNG `factor` times smaller on each side while its rows are read,
// so a picture far larger than it will be shown never stands whole in
// memory: an 8192 x 8192 picture reduced by 8 needs one row of it and the
// reduced image (about 4 MB), not 256 MB. The result equals decoding whole
// and Image::reducedBy(factor) for 8-bit pictures; 16-bit channels are cut
// to their high byte (no gamma conversion, so a linear-gamma picture comes
// out darker than the whole decode shows it). Interlaced PNGs (whose rows
// come in seven passes) are decoded whole and then reduced. Any thread; no
// shared state.
class ReducedPngDecoder {
public:
    // Larger factors are taken as this one (the sums of a block stay in 32 bits).
    static constexpr int kMaxFactor = 256;

    // An empty image (logged, naming `name`) for bytes that are not a whole
    // PNG, or one larger than Image::kMaxSide on a side.
    [[nodiscard]] static Image decode(const void* data, std::size_t size, int factor, const std::string& name);
};

}  // namespace vesu
