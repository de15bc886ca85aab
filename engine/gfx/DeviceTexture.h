#pragma once

#include <cstdint>

namespace vesu {

// A texture's copy on a renderer's device (an SDL texture, a GL texture and
// its framebuffer): opaque to Texture, made by Renderer::makeDeviceTexture for
// one texture and owned by it. A copy whose device is gone (its renderer
// destroyed, its GL context lost) frees nothing when destroyed. Engine thread only.
class DeviceTexture {
public:
    DeviceTexture() = default;
    DeviceTexture(const DeviceTexture&) = delete;
    DeviceTexture& operator=(const DeviceTexture&) = delete;
    virtual ~DeviceTexture() = default;

    // Replaces the whole picture (the texture's pixel size) with `pixels`,
    // width * 4 bytes a row, rows top-down, in the SDL pixel format `format`
    // (SDL_PIXELFORMAT_RGBA32, or the format Texture prepares decodes in).
    // False (logged) on failure.
    virtual bool upload(const uint8_t* pixels, uint32_t format) = 0;
    // Bilinear (true) or nearest sampling.
    virtual void setSmooth(bool smooth) = 0;
};

}  // namespace vesu
