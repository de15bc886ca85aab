/*
 * Shared helpers for graphics tests: reading and writing whole files as bytes, making simple
 * pictures and rectangle vertices, and comparing colours with a tolerance. The functions are
 * inline so that several test files can include the header.
 */
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/gfx/Image.h"
#include "engine/gfx/Vertex.h"
#include "tests/support/TempFolder.h"

namespace vesu::testkit {

using TempDir = TempFolder;

// Replaces what the file held before; an empty vector leaves an empty file.
inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Image solidImage(int width, int height, Color4B color) {
    Image image(width, height);
    image.fill(color);
    return image;
}

// A picture of four solid quadrants: red top-left, green top-right,
// blue bottom-left, white bottom-right (each side even).
inline Image quadrantImage(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With an odd side the extra column or row would go to the right or bottom: a width of
            // 7 splits into 3 and 4.
            const bool right = x >= width / 2, bottom = y >= height / 2;
            Color4B c = !bottom ? (right ? Color4B(0, 255, 0, 255) : Color4B(255, 0, 0, 255))
                                : (right ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 255, 255));
            image.setPixel(x, y, c);
        }
    }
    return image;
}

// The four corners of an axis-aligned rectangle (clockwise from top-left)
// showing the whole texture.
inline std::vector<Vertex> rectCorners(float x0, float y0, float x1, float y1, Color4B c = {255, 255, 255, 255}) {
    return {Vertex{x0, y0, 0, 0, c.r, c.g, c.b, c.a}, Vertex{x1, y0, 1, 0, c.r, c.g, c.b, c.a},
            Vertex{x1, y1, 1, 1, c.r, c.g, c.b, c.a}, Vertex{x0, y1, 0, 1, c.r, c.g, c.b, c.a}};
}

// The tolerance applies to each channel separately, alpha included, so all four may be off by that
// much at once.
inline bool near(Color4B a, Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

}  // namespace vesu::testkit

namespace vesu {
// Lets gtest print colours in failure messages.
inline std::ostream& operator<<(std::ostream& out, Color4B c) {
    // Without int() the 8-bit channels would print as characters instead of numbers.
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace vesu
