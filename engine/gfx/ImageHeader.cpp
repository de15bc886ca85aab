/*
 * Reads a picture's width and height straight from raw header bytes by trying a PNG, JPEG, GIF and
 * BMP parser in turn until one accepts the data. A parser matches its format's signature before it
 * reads a size field, and it writes width and height only on the path that returns true, so a
 * failed attempt leaves the caller's values alone. Length checks come before the bytes they guard.
 */
#include "engine/gfx/ImageHeader.h"

#include <cstdlib>
#include <cstring>

namespace vesu {

namespace {

uint32_t bigEndian16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint32_t littleEndian16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
int32_t littleEndian32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

// Sizes beyond int are reported as INT_MAX-like large values so they are refused.
int clampToInt(uint32_t value) { return value > 0x7fffffffu ? 0x7fffffff : int(value); }

}  // namespace

bool ImageHeader::readSize(const uint8_t* data, std::size_t size, int& width, int& height) {
    if (!data) return false;
    return readPng(data, size, width, height) || readJpeg(data, size, width, height) ||
           readGif(data, size, width, height) || readBmp(data, size, width, height);
}

bool ImageHeader::readPng(const uint8_t* data, std::size_t size, int& width, int& height) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    // The 24 bytes are the 8-byte signature, the chunk's length and type (4 each), then width and
    // height (4 each).
    if (size < 24 || std::memcmp(data, signature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    width = clampToInt(bigEndian32(data + 16));
    height = clampToInt(bigEndian32(data + 20));
    return true;
}

// Walks the marker segments up to the first start-of-frame, which holds the size.
bool ImageHeader::readJpeg(const uint8_t* data, std::size_t size, int& width, int& height) {
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8) return false;
    std::size_t pos = 2;
    while (pos + 4 <= size) {
        if (data[pos] != 0xff) return false;
        uint8_t marker = data[pos + 1];
        if (marker == 0xff) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd9)) {  // segments without a length
            pos += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker, so a segment at 2 with length 16
        // is followed by one at 2 + 2 + 16 = 20.
        uint32_t length = bigEndian16(data + pos + 2);
        // C4, C8 and CC fall inside the range but do not start a frame.
        bool startOfFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (startOfFrame) {
            // Marker, length and one precision byte precede the size, and height comes before
            // width.
            if (pos + 9 > size) return false;
            height = int(bigEndian16(data + pos + 5));
            width = int(bigEndian16(data + pos + 7));
            return true;
        }
        if (length < 2) return false;
        pos += 2 + length;
    }
    return false;
}

bool ImageHeader::readGif(const uint8_t* data, std::size_t size, int& width, int& height) {
    if (size < 10 || (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0)) return false;
    width = int(littleEndian16(data + 6));
    height = int(littleEndian16(data + 8));
    return true;
}

bool ImageHeader::readBmp(const uint8_t* data, std::size_t size, int& width, int& height) {
    if (size < 26 || data[0] != 'B' || data[1] != 'M') return false;
    int32_t infoSize = littleEndian32(data + 14);
    if (infoSize == 12) {  // the old OS/2 header: 16-bit sizes
        width = int(littleEndian16(data + 18));
        height = int(littleEndian16(data + 20));
        return true;
    }
    if (infoSize < 40) return false;
    int32_t w = littleEndian32(data + 18);
    int32_t h = littleEndian32(data + 22);  // negative: rows stored top-down
    // A negative width becomes a huge one, which a side limit then refuses.
    width = w < 0 ? 0x7fffffff : int(w);
    // Negating INT32_MIN would overflow, so it takes the huge value too; -480 simply becomes 480.
    height = h == INT32_MIN ? 0x7fffffff : std::abs(h);
    return true;
}

}  // namespace vesu
