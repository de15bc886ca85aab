#pragma once

#include <cstddef>
#include <string>

#include "engine/gfx/Image.h"

namespace vesu {

// Decodes a JPEG reduced by libjpeg's own scaling (1/2, 1/4 or 1/8 on each
// side, whichever is the largest not beyond `factor`), so a picture far
// larger than it will be shown never stands whole in memory: an 8192 x 8192
// picture at 1/8 needs about 3 MB, not 192. The result is then reduced the
// rest of the way (Image::reducedBy) to be at least `factor` times smaller
// on each side, as Image::reducedBy(factor) would make it, though its pixels
// differ slightly (libjpeg scales in its own transform). Any thread.
class ReducedJpegDecoder {
public:
    // An empty image (logged, naming `name`) for bytes that are not a whole
    // JPEG, or one larger than Image::kMaxSide on a side.
    [[nodiscard]] static Image decode(const void* data, std::size_t size, int factor, const std::string& name);
};

}  // namespace vesu
