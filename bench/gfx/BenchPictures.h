#pragma once

#include <cmath>
#include <cstdint>

#include "engine/gfx/Image.h"

namespace vesu::bench {

// A picture with smooth gradients, soft shapes and some grain, so PNG and
// JPEG work about as hard as on painted book art.
inline Image paintedPicture(int width, int height, bool withAlpha) {
    Image image(width, height);
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 29);
            const float fx = float(x) / float(width), fy = float(y) / float(height);
            const float wave = 0.5f + 0.5f * std::sin(fx * 12.0f + fy * 7.0f);
            const uint8_t r = uint8_t(std::fmin(255.0f, 90 + 120 * fx + 30 * wave + float(grain)));
            const uint8_t g = uint8_t(std::fmin(255.0f, 60 + 150 * fy * wave + float(grain)));
            const uint8_t b = uint8_t(std::fmin(255.0f, 200 - 100 * fx * fy + float(grain)));
            const float dx = fx - 0.5f, dy = fy - 0.5f;
            const uint8_t a = withAlpha ? uint8_t(std::fmax(0.0f, 255.0f - 900.0f * (dx * dx + dy * dy))) : 255;
            image.setPixel(x, y, Color4B(r, g, b, a));
        }
    }
    return image;
}

}  // namespace vesu::bench
