#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/Color.h"

namespace vesu {

// A decoded picture in memory: RGBA, 4 bytes per pixel, rows top-down, no row
// padding, straight alpha. A plain value (copyable, movable); needs no renderer.
// Decoding and saving go through SDL2_image. Engine thread (or any thread that
// owns the object; nothing here is shared).
class Image {
public:
    // Pictures larger than this on either side are refused when decoding.
    static constexpr int kMaxSide = 8192;

    Image() = default;
    // A transparent-black picture; an empty one if a side is <= 0.
    Image(int width, int height);
    // Takes width * height * 4 bytes; an empty picture (logged) if the size disagrees.
    Image(int width, int height, std::vector<uint8_t> rgba);

    // Decodes PNG, JPEG, GIF, BMP and the other formats SDL2_image reads.
    // On a missing, unreadable, corrupt or oversize file: an empty image and
    // one log line naming the file. The oversize check reads the size from the
    // PNG/JPEG/GIF/BMP header before decoding, so no large buffer is allocated.
    [[nodiscard]] static Image loadFromFile(const std::string& path);
    // Same from bytes in memory; `name` only labels the log line.
    [[nodiscard]] static Image loadFromMemory(const void* data, std::size_t size, const std::string& name);

    // Encodes PNG (alpha kept) for a path ending ".png", JPEG (alpha dropped)
    // for ".jpg"/".jpeg", case-insensitive, into out. False (logged, out
    // empty) for an empty image, another extension or an encoder error.
    bool encode(const std::string& path, std::string& out, int jpegQuality = 90) const;
    // Encodes as above, whole in memory, then writes the file through the
    // file layer's atomic writer (FileUtils::getFileWriter), so a failed
    // write leaves the old file as it was. False (logged) when either fails.
    bool saveToFile(const std::string& path, int jpegQuality = 90) const;

    [[nodiscard]] bool isEmpty() const { return width_ == 0 || height_ == 0; }
    [[nodiscard]] int getWidth() const { return width_; }
    [[nodiscard]] int getHeight() const { return height_; }
    [[nodiscard]] const uint8_t* getPixels() const { return pixels_.data(); }
    [[nodiscard]] uint8_t* getPixels() { return pixels_.data(); }
    [[nodiscard]] std::size_t getByteCount() const { return pixels_.size(); }

    // Out-of-range reads return transparent black; out-of-range writes are ignored.
    [[nodiscard]] Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, Color4B color);
    void fill(Color4B color);
    // Swaps rows top and bottom (for callers holding bottom-up data).
    void flipVertically();
    // The picture `factor` times smaller on each side (sides rounded up): each
    // pixel the average of a factor x factor block, colours weighted by their
    // alpha so transparent pixels lend no colour. A copy for a factor of 1 or
    // less; an empty image stays empty.
    [[nodiscard]] Image reducedBy(int factor) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace vesu
