#pragma once

#include <cstddef>
#include <cstdint>

namespace vesu {

// Reads a picture's pixel size from its file header without decoding it, so
// oversize pictures can be refused before any pixel buffer exists.
// Knows PNG, JPEG, GIF and BMP. Any thread.
class ImageHeader {
public:
    // True and the size when the bytes start with a known, readable header;
    // false when the format is unknown here or the header is cut short.
    static bool readSize(const uint8_t* data, std::size_t size, int& width, int& height);

private:
    static bool readPng(const uint8_t* data, std::size_t size, int& width, int& height);
    static bool readJpeg(const uint8_t* data, std::size_t size, int& width, int& height);
    static bool readGif(const uint8_t* data, std::size_t size, int& width, int& height);
    static bool readBmp(const uint8_t* data, std::size_t size, int& width, int& height);
};

}  // namespace vesu
