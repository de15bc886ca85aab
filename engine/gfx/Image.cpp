/*
 * Turns encoded pictures into tightly packed RGBA pixels and back, and edits those pixels in
 * place. Loading from a file reads all its bytes and hands them to the memory loader, which checks
 * the header's size, then sends PNG data to libpng and the rest to SDL2_image. Saving encodes into
 * a string through a small in-memory SDL stream, and only a complete result goes to the file
 * writer. Failures on either path are logged and come back as an empty image or false. The pixel
 * methods rely on the buffer holding exactly width * height * 4 bytes, which the constructors
 * establish.
 */
#include "engine/gfx/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/gfx/FileBytes.h"
#include "engine/gfx/ImageHeader.h"
#include "engine/platform/FileUtils.h"

namespace vesu {

namespace {

void initCodecsOnce() {
    // The initialiser of a local static runs once, even if several threads arrive together.
    static const bool done = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)done;
}

std::string lowerExtension(const std::string& path) {
    std::size_t dot = path.find_last_of('.');
    std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder name: "shots.v2/frame" has no extension,
    // while "shots/Frame.PNG" gives "png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot + 1);
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which plain char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

// An SDL stream that appends what the encoders write to a string, so a
// picture is whole in memory before any of it reaches a file.
SDL_RWops* memorySink(std::string& out) {
    // The stream keeps a bare pointer to the string, so the string must outlive it. Whoever closes
    // the stream frees it.
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink) return nullptr;
    sink->type = SDL_RWOPS_UNKNOWN;
    sink->hidden.unknown.data1 = &out;
    sink->hidden.unknown.data2 = nullptr;  // the write position
    sink->size = [](SDL_RWops* rw) -> Sint64 { return Sint64(static_cast<std::string*>(rw->hidden.unknown.data1)->size()); };
    sink->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
        auto* bytes = static_cast<std::string*>(rw->hidden.unknown.data1);
        // The position is a plain number stored in the pointer field; it is never dereferenced.
        Sint64 position = Sint64(reinterpret_cast<std::uintptr_t>(rw->hidden.unknown.data2));
        Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? position : Sint64(bytes->size());
        // SDL_SetError returns -1, which is also SDL's failure value for a seek, and the position
        // stays where it was. With 10 bytes written, an offset of -4 from the end moves to 6,
        // while -11 fails.
        if (base + offset < 0) return SDL_SetError("seek before the start");
        rw->hidden.unknown.data2 = reinterpret_cast<void*>(std::uintptr_t(base + offset));
        return base + offset;
    };
    sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    sink->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        auto* bytes = static_cast<std::string*>(rw->hidden.unknown.data1);
        std::size_t position = reinterpret_cast<std::uintptr_t>(rw->hidden.unknown.data2);
        std::size_t total = size * count;
        // The string grows only when the write passes its end, so seeking back overwrites earlier
        // bytes. With 10 bytes held, writing 4 at position 8 grows it to 12, and writing 4 at
        // position 0 leaves it at 10. A gap left by seeking past the end is filled with zeros.
        if (bytes->size() < position + total) bytes->resize(position + total);
        std::memcpy(&(*bytes)[position], data, total);
        rw->hidden.unknown.data2 = reinterpret_cast<void*>(std::uintptr_t(position + total));
        return count;
    };
    sink->close = [](SDL_RWops* rw) -> int {
        // Frees the stream alone; the string and its bytes stay with the caller.
        SDL_FreeRW(rw);
        return 0;
    };
    return sink;
}

// The limit itself is allowed: a side of 8192 passes, 8193 does not.
bool isOversize(int width, int height) { return width > Image::kMaxSide || height > Image::kMaxSide; }

void logOversize(const std::string& name, int width, int height) {
    Log::error("IMAGE: %s is %d x %d pixels, larger than %d on a side; refused", name.c_str(), width, height,
               Image::kMaxSide);
}

bool isPng(const void* data, std::size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested first, so the comparison never reads past a shorter buffer.
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

// libpng's simplified reader keeps its errors and warnings to itself (no
// stderr): they are logged here, with the file's name.
Image decodePng(const void* data, std::size_t size, const std::string& name) {
    png_image png{};
    // libpng refuses the structure unless the version is filled in before reading begins.
    png.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> pixels;
    bool decoded = png_image_begin_read_from_memory(&png, data, size) != 0;
    if (decoded) {
        // Must be set before PNG_IMAGE_SIZE, which computes the byte count from the format. It
        // also makes libpng convert palette, grey and 16-bit pictures to 8-bit RGBA.
        png.format = PNG_FORMAT_RGBA;
        if (isOversize(int(png.width), int(png.height)) || png.width == 0 || png.height == 0) {
            logOversize(name, int(png.width), int(png.height));
            // Stopping between begin and finish leaves libpng's read state allocated, so it is
            // released by hand.
            png_image_free(&png);
            return {};
        }
        pixels.resize(PNG_IMAGE_SIZE(png));
        // The row stride of 0 means rows without padding, as Image stores them.
        decoded = png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr) != 0;
    }
    if (!decoded) {
        Log::error("IMAGE: cannot decode %s: %s", name.c_str(), png.message);
        png_image_free(&png);
        return {};
    }
    if (png.warning_or_error & PNG_IMAGE_WARNING) Log::info("IMAGE: %s: %s", name.c_str(), png.message);
    return Image(int(png.width), int(png.height), std::move(pixels));
}

// The caller keeps ownership of `decoded`; only a surface made here by conversion is freed here.
Image imageFromSurface(SDL_Surface* decoded, const std::string& name) {
    // PNGs with alpha usually decode straight to RGBA; only other layouts are converted.
    const bool ready = decoded->format->format == SDL_PIXELFORMAT_RGBA32;
    SDL_Surface* rgba = ready ? decoded : SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        Log::error("IMAGE: cannot convert %s to RGBA: %s", name.c_str(), SDL_GetError());
        return {};
    }
    std::vector<uint8_t> pixels(std::size_t(rgba->w) * std::size_t(rgba->h) * 4);
    const std::size_t rowBytes = std::size_t(rgba->w) * 4;
    // SDL requires some surfaces, such as RLE ones, to be locked before their pixels are read.
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied singly because a surface's pitch may include padding: 3 pixels take 12
        // bytes, yet the pitch could be 16.
        std::memcpy(pixels.data() + std::size_t(y) * rowBytes,
                    static_cast<const uint8_t*>(rgba->pixels) + std::size_t(y) * std::size_t(rgba->pitch), rowBytes);
    }
    SDL_UnlockSurface(rgba);
    Image image(rgba->w, rgba->h, std::move(pixels));
    if (!ready) SDL_FreeSurface(rgba);
    return image;
}

}  // namespace

Image::Image(int width, int height) {
    // Returning before the sides are set leaves 0 x 0 with no pixels, so a negative side is never
    // stored.
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    pixels_.assign(std::size_t(width) * std::size_t(height) * 4, 0);
}

Image::Image(int width, int height, std::vector<uint8_t> rgba) {
    // A 2 x 3 picture needs exactly 24 bytes. Two zero sides with no bytes is a legitimate empty
    // picture and is not logged.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        if (width != 0 || height != 0 || !rgba.empty())
            Log::error("IMAGE: %d x %d pixels do not match %zu bytes; empty image", width, height, rgba.size());
        return;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
}

Image Image::loadFromFile(const std::string& path) {
    std::string bytes;
    std::string why;
    if (!FileBytes::read(path, bytes, why)) {
        Log::error("IMAGE: cannot open %s: %s", path.c_str(), why.c_str());
        return {};
    }
    return loadFromMemory(bytes.data(), bytes.size(), path);
}

Image Image::loadFromMemory(const void* data, std::size_t size, const std::string& name) {
    // The upper bound is there because SDL_RWFromConstMem takes the size as an int.
    if (!data || size == 0 || size > std::size_t(INT32_MAX)) {
        Log::error("IMAGE: cannot decode %s: no data", name.c_str());
        return {};
    }
    int headerWidth = 0, headerHeight = 0;
    // An unreadable header does not reject the data; it only skips this early check and leaves the
    // verdict to the decoder.
    if (ImageHeader::readSize(static_cast<const uint8_t*>(data), size, headerWidth, headerHeight) &&
        isOversize(headerWidth, headerHeight)) {
        logOversize(name, headerWidth, headerHeight);
        return {};
    }
    // The choice goes by the leading bytes, so a PNG under another extension still takes this
    // path.
    if (isPng(data, size)) return decodePng(data, size, name);
    initCodecsOnce();
    // The final 1 makes SDL2_image close the stream, on failure too. The stream reads `data` in
    // place without copying it.
    SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(data, int(size)), 1);
    if (!decoded) {
        Log::error("IMAGE: cannot decode %s: %s", name.c_str(), IMG_GetError());
        return {};
    }
    // Formats without a header reader here are checked after decoding.
    if (isOversize(decoded->w, decoded->h) || decoded->w == 0 || decoded->h == 0) {
        if (isOversize(decoded->w, decoded->h))
            logOversize(name, decoded->w, decoded->h);
        else
            Log::error("IMAGE: cannot decode %s: picture has no pixels", name.c_str());
        SDL_FreeSurface(decoded);
        return {};
    }
    Image image = imageFromSurface(decoded, name);
    SDL_FreeSurface(decoded);
    return image;
}

bool Image::encode(const std::string& path, std::string& out, int jpegQuality) const {
    // Cleared up front so that the early refusals also leave nothing from a previous call in
    // `out`.
    out.clear();
    if (isEmpty()) {
        Log::error("IMAGE: not saving %s: the image is empty", path.c_str());
        return false;
    }
    const std::string ext = lowerExtension(path);
    const bool png = ext == "png";
    const bool jpeg = ext == "jpg" || ext == "jpeg";
    if (!png && !jpeg) {
        Log::error("IMAGE: not saving %s: only .png, .jpg and .jpeg are written", path.c_str());
        return false;
    }
    initCodecsOnce();
    // The surface borrows pixels_ rather than copying it, so freeing the surface leaves the
    // image's buffer alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_,
                                                              32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_RWops* sink = surface ? memorySink(out) : nullptr;
    if (!sink) {
        Log::error("IMAGE: cannot save %s: %s", path.c_str(), SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    // The 1 hands the sink over to be closed by the encoder, so it must not be touched or freed
    // afterwards. Quality is held to 1..100: 0 becomes 1 and 250 becomes 100.
    int result = png ? IMG_SavePNG_RW(surface, sink, 1)
                     : IMG_SaveJPG_RW(surface, sink, 1, std::clamp(jpegQuality, 1, 100));
    SDL_FreeSurface(surface);
    if (result != 0 || out.empty()) {
        Log::error("IMAGE: cannot save %s: %s", path.c_str(), IMG_GetError());
        // A failed encoder may already have written part of the picture, which must not reach the
        // caller.
        out.clear();
        return false;
    }
    return true;
}

bool Image::saveToFile(const std::string& path, int jpegQuality) const {
    std::string bytes;
    if (!encode(path, bytes, jpegQuality)) return false;
    return FileUtils::getInstance().getFileWriter().write(path, bytes);  // which logs why not
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    // Pixels are counted row by row, 4 bytes each: in a picture 10 wide, (3, 2) starts at byte (2
    // * 10 + 3) * 4 = 92.
    const uint8_t* p = pixels_.data() + (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Image::setPixel(int x, int y, Color4B color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = pixels_.data() + (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

void Image::fill(Color4B color) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = color.r;
        pixels_[i + 1] = color.g;
        pixels_[i + 2] = color.b;
        pixels_[i + 3] = color.a;
    }
}

void Image::flipVertically() {
    const std::size_t rowBytes = std::size_t(width_) * 4;
    std::vector<uint8_t> row(rowBytes);
    // The two indices meet in the middle, so an odd middle row stays put: with 5 rows, 0 swaps
    // with 4 and 1 with 3. An empty image starts with bottom at -1 and does nothing.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels_.data() + std::size_t(top) * rowBytes;
        uint8_t* b = pixels_.data() + std::size_t(bottom) * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
}

Image Image::reducedBy(int factor) const {
    if (factor <= 1 || isEmpty()) return *this;
    // Rounding up keeps the leftover pixels: 10 wide by a factor of 4 gives 3 columns, covering 4,
    // 4 and 2 source pixels.
    const int width = (width_ + factor - 1) / factor, height = (height_ + factor - 1) / factor;
    Image reduced(width, height);
    uint8_t* out = reduced.pixels_.data();
    for (int y = 0; y < height; ++y) {
        const int y0 = y * factor, y1 = std::min(y0 + factor, height_);
        for (int x = 0; x < width; ++x, out += 4) {
            // The last block is cut at the picture's edge, so no row is read past its end.
            const int x0 = x * factor, x1 = std::min(x0 + factor, width_);
            uint32_t r = 0, g = 0, b = 0, a = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* in = pixels_.data() + (std::size_t(sy) * std::size_t(width_) + std::size_t(x0)) * 4;
                for (int sx = x0; sx < x1; ++sx, in += 4) {
                    r += uint32_t(in[0]) * in[3];
                    g += uint32_t(in[1]) * in[3];
                    b += uint32_t(in[2]) * in[3];
                    a += in[3];
                }
            }
            // The pixels really in this block, fewer than factor * factor at the right and bottom
            // edges, so the alpha there is not diluted.
            const uint32_t count = uint32_t((x1 - x0) * (y1 - y0));
            // Also avoids dividing by zero below; the loop header still moves `out` on to the next
            // pixel.
            if (a == 0) continue;  // transparent black, as the image starts
            // Dividing by the alpha sum undoes the weighting, and adding half the divisor rounds
            // to nearest. One opaque red and one clear green pixel give r = (65025 + 127) / 255 =
            // 255 and g = 0, with alpha (255 + 1) / 2 = 128: half-transparent pure red.
            out[0] = uint8_t((r + a / 2) / a);
            out[1] = uint8_t((g + a / 2) / a);
            out[2] = uint8_t((b + a / 2) / a);
            out[3] = uint8_t((a + count / 2) / count);
        }
    }
    return reduced;
}

}  // namespace vesu
