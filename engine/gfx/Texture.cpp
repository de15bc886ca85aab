/*
 * Turns files, images and blank targets into drawable textures, and builds, refreshes or drops the
 * copy a renderer draws from. The init methods only settle kind, size and opacity and hold the
 * pixels; getDeviceCopy() or getSoftwareImage() makes the copy when a renderer first asks. Each
 * copy is stamped with the serial and generation of its renderer, and a mismatch leads through
 * forgetDevice() to a rebuild from the held pixels or the file. A build that fails sets broken_,
 * which stops further attempts until setImage() or a successful reload() clears it.
 */
#include "engine/gfx/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Log.h"
#include "engine/gfx/Renderer.h"

namespace vesu {

namespace {

// Alpha is the fourth byte of each RGBA pixel, so the scan reads bytes 3, 7, 11 and so on and
// stops at the first that is not 255. An image without bytes would count as opaque, so callers
// rule out empty images first.
bool allOpaque(const Image& image) {
    const uint8_t* p = image.getPixels();
    for (std::size_t i = 3; i < image.getByteCount(); i += 4)
        if (p[i] != 255) return false;
    return true;
}

// Shared by the three create functions: `init` fills in the new texture. On failure the creation
// reference is released here; on success it goes to the autorelease pool, so a caller who wants to
// keep the texture must retain it.
template <typename Init>
Texture* createAutoreleased(Init init) {
    Texture* texture = new (std::nothrow) Texture();
    if (!texture) return nullptr;
    if (!init(*texture)) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

}  // namespace

Texture* Texture::createFromFile(const std::string& path) {
    return createAutoreleased([&](Texture& t) { return t.initWithFile(path); });
}

Texture* Texture::createWithImage(Image image) {
    return createAutoreleased([&](Texture& t) { return t.initWithImage(std::move(image)); });
}

Texture* Texture::createRenderTarget(float width, float height, bool opaque) {
    return createAutoreleased([&](Texture& t) { return t.initRenderTarget(width, height, opaque); });
}

Image Texture::decodeFile(const std::string& path, int reduction, PixelSize& fileSize) {
    Image image = Image::loadFromFile(path);
    // Taken before the reduction, because getContentSize() reports the file's own size for a
    // reduced texture.
    fileSize = {image.getWidth(), image.getHeight()};
    if (reduction > 1) return image.reducedBy(reduction);
    return image;  // moved, not copied
}

// The file size goes into a local and is dropped: this runs while a copy is being rebuilt, and the
// texture's recorded sizes must not move then. Only reload() adopts a new size.
Image Texture::decodeAgain() const {
    PixelSize fileSize;
    return decodeFile(path_, reduction_, fileSize);
}

// Works on its arguments and a local result alone, with no texture or renderer involved, which is
// what lets a worker thread run it. If decoding or conversion fails, devicePixels stays empty, and
// initWithPrepared() takes that as failure.
Texture::Prepared Texture::prepareFile(const std::string& path, int reduction) {
    Prepared prepared;
    prepared.path = path;
    prepared.reduction = std::max(reduction, 1);
    Image image = decodeFile(path, prepared.reduction, prepared.fileSize);
    if (image.isEmpty()) return prepared;  // Image has logged the file
    prepared.size = {image.getWidth(), image.getHeight()};
    prepared.opaque = allOpaque(image);
    prepared.devicePixels = devicePixelsOf(image, prepared.opaque, path);
    return prepared;
}

bool Texture::initWithPrepared(Prepared prepared) {
    if (prepared.devicePixels.empty()) return false;
    kind_ = Kind::File;
    path_ = std::move(prepared.path);
    size_ = prepared.size;
    fileSize_ = prepared.fileSize;
    reduction_ = prepared.reduction;
    opaque_ = prepared.opaque;
    // pixels_ stays empty for a prepared texture. createDevice() uploads these bytes as they are,
    // and getSoftwareImage() converts them back to RGBA.
    devicePixels_ = std::move(prepared.devicePixels);
    return true;
}

bool Texture::initWithFile(const std::string& path, int reduction) {
    reduction_ = std::max(reduction, 1);
    Image image = decodeFile(path, reduction_, fileSize_);
    if (image.isEmpty()) return false;  // Image has logged the file
    kind_ = Kind::File;
    path_ = path;
    size_ = {image.getWidth(), image.getHeight()};
    opaque_ = allOpaque(image);
    pixels_ = std::move(image);
    return true;
}

bool Texture::initWithImage(Image image) {
    if (image.isEmpty()) {
        Log::error("TEXTURE: cannot make a texture from an empty image");
        return false;
    }
    kind_ = Kind::Pixels;
    size_ = {image.getWidth(), image.getHeight()};
    opaque_ = allOpaque(image);
    pixels_ = std::move(image);
    return true;
}

bool Texture::initRenderTarget(float width, float height, bool opaque) {
    // Whole pixels: fractions are dropped. NaN fails both comparisons below.
    const float w = std::trunc(width), h = std::trunc(height);
    // Written as a negated test so that NaN is refused too. A width of 100.9 becomes 100 and
    // passes; 0.9 becomes 0 and is refused.
    if (!(w >= 1.0f && h >= 1.0f) || w > float(Image::kMaxSide) || h > float(Image::kMaxSide)) {
        Log::error("TEXTURE: render target of %g x %g pixels refused (each side must be 1 to %d)", double(width),
                   double(height), Image::kMaxSide);
        return false;
    }
    kind_ = Kind::Target;
    renderTarget_ = true;
    opaque_ = opaque;
    size_ = {int(w), int(h)};
    return true;
}

Texture::~Texture() { forgetDevice(); }

void Texture::setSmooth(bool smooth) {
    smooth_ = smooth;
    if (device_) device_->setSmooth(smooth);
}

bool Texture::setImage(Image image) {
    if (kind_ != Kind::Pixels || image.isEmpty()) {
        Log::error("TEXTURE: setImage needs an image texture and a non-empty image");
        return false;
    }
    // Read before opaque_ is overwritten. The device format follows from opacity, so a copy can be
    // refilled in place only if both size and opacity stay the same: a 64 x 64 opaque image
    // replaced by a 64 x 64 one with alpha needs a new copy.
    const bool wasOpaque = opaque_;
    opaque_ = allOpaque(image);
    const bool sameLayout = image.getWidth() == size_.width && image.getHeight() == size_.height && wasOpaque == opaque_;
    size_ = {image.getWidth(), image.getHeight()};
    pixels_ = std::move(image);
    broken_ = false;
    if (device_ && sameLayout)
        pixelsChanged_ = true;  // sent at the next draw, by the renderer that draws it
    else
        forgetDevice();
    return true;
}

void Texture::releaseDeviceTexture() { forgetDevice(); }

bool Texture::reload() {
    forgetDevice();
    // Pixels prepared from the earlier file contents would otherwise be uploaded in place of the
    // new ones, since createDevice() looks at them first. Swapping with an empty vector also gives
    // the memory back, which clear() would not.
    std::vector<uint8_t>().swap(devicePixels_);
    if (kind_ != Kind::File) return true;
    Image image = decodeFile(path_, reduction_, fileSize_);
    if (image.isEmpty()) {
        broken_ = true;
        pixels_ = Image();
        return false;
    }
    broken_ = false;
    size_ = {image.getWidth(), image.getHeight()};
    opaque_ = allOpaque(image);
    pixels_ = std::move(image);
    return true;
}

uint32_t Texture::preparedFormat(bool opaque) {
    // RGB888 is the off-screen output's own format: opaque pictures are copied
    // into it without conversion.
    return opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
}

uint32_t Texture::deviceFormat() const { return preparedFormat(opaque_); }

// Both numbers must match: the serial tells renderers apart, and the generation changes while the
// serial stays when one renderer's copies become invalid.
bool Texture::isCopyCurrent(const Renderer& renderer) const {
    return deviceRenderer_ == renderer.getSerial() && deviceGeneration_ == renderer.getGeneration();
}

// Loss is noticed in two ways: forgetDevice() has already set the flag, or the copy is still held
// but its renderer has moved to another generation. The second case reports the loss before any
// draw has replaced the stale copy.
bool Texture::isContentLost() const {
    if (!renderTarget_) return false;
    const bool hasCopy = device_ || softwareCopy_;
    return contentLost_ || (hasCopy && Renderer::generationOf(deviceRenderer_) != deviceGeneration_);
}

DeviceTexture* Texture::getDeviceCopy(Renderer& renderer) const {
    if (device_ && isCopyCurrent(renderer)) {
        // If the refill fails, the copy is dropped and this call returns null. broken_ is not set
        // here, so the next call tries to build a fresh copy.
        if (pixelsChanged_ && !uploadPixels(renderer)) forgetDevice();
        pixelsChanged_ = false;
        return device_.get();
    }
    // Reached with no copy, or with one of another renderer or generation; the old one goes before
    // anything new is made.
    forgetDevice();
    if (broken_ || !renderer.isValid()) return nullptr;
    if (!createDevice(renderer)) broken_ = true;
    return device_.get();
}

// Tries the sources in order of cost: pixels already held, then prepared pixels converted back,
// then the file decoded again. The returned pointer is to a member of this texture, so no pixels
// are copied.
Image* Texture::getSoftwareImage(Renderer& renderer) const {
    if (softwareCopy_ && isCopyCurrent(renderer)) return renderTarget_ ? &canvas_ : &pixels_;
    forgetDevice();
    if (broken_ || !renderer.isValid()) return nullptr;
    if (renderTarget_) {
        canvas_ = Image(size_.width, size_.height);
        if (opaque_) canvas_.fill(Color4B(0, 0, 0, 255));
    } else {
        // A picture decoded ahead is turned back into its pixels rather than decoded again.
        if (pixels_.isEmpty() && !devicePixels_.empty()) pixels_ = pixelsOfDeviceCopy();
        if (pixels_.isEmpty() && kind_ == Kind::File) pixels_ = decodeAgain();
        // The pixels must fit the recorded size, which sprites already rely on. If a 64 x 64 file
        // has become 128 x 128 on disk, the texture stops drawing until reload() adopts the new
        // size.
        if (pixels_.isEmpty() || pixels_.getWidth() != size_.width || pixels_.getHeight() != size_.height) {
            if (!pixels_.isEmpty()) Log::error("TEXTURE: %s changed size on disk; reload it first", path_.c_str());
            broken_ = true;
            return nullptr;
        }
    }
    softwareCopy_ = true;
    deviceRenderer_ = renderer.getSerial();
    deviceGeneration_ = renderer.getGeneration();
    return renderTarget_ ? &canvas_ : &pixels_;
}

// Stamps the new copy, then fills it from the prepared pixels, the held pixels or the file. Each
// failed fill drops the copy again, so device_ is never left set without its picture. A target has
// nothing to upload and returns early.
bool Texture::createDevice(Renderer& renderer) const {
    device_ = renderer.createDeviceTexture(*this);
    if (!device_) return false;  // the renderer has logged it
    deviceRenderer_ = renderer.getSerial();
    deviceGeneration_ = renderer.getGeneration();
    pixelsChanged_ = false;
    if (renderTarget_) return true;

    if (!devicePixels_.empty()) {
        const bool uploaded = device_->upload(devicePixels_.data(), deviceFormat());
        std::vector<uint8_t>().swap(devicePixels_);  // the file is the backing copy
        if (uploaded) {
            renderer.countUpload();
            return true;
        }
        Log::error("TEXTURE: cannot upload pixels of %s", path_.c_str());
        forgetDevice();
        return false;
    }
    if (pixels_.isEmpty() && kind_ == Kind::File) pixels_ = decodeAgain();
    if (pixels_.isEmpty() || pixels_.getWidth() != size_.width || pixels_.getHeight() != size_.height) {
        if (!pixels_.isEmpty()) Log::error("TEXTURE: %s changed size on disk; reload it first", path_.c_str());
        forgetDevice();
        return false;
    }
    if (!uploadPixels(renderer)) {
        forgetDevice();
        return false;
    }
    // An image texture keeps its pixels, as there is no file to decode them from again.
    if (kind_ == Kind::File) pixels_ = Image();  // the file is the backing copy
    return true;
}

std::vector<uint8_t> Texture::devicePixelsOf(const Image& image, bool opaque, const std::string& path) {
    // Converted to the device format once, so drawing never converts.
    std::vector<uint8_t> converted(image.getByteCount());
    // Source and destination both use four bytes a pixel with no padding between rows, so one
    // pitch and one buffer size serve for both.
    const int pitch = image.getWidth() * 4;
    if (SDL_ConvertPixels(image.getWidth(), image.getHeight(), SDL_PIXELFORMAT_RGBA32, image.getPixels(), pitch,
                          preparedFormat(opaque), converted.data(), pitch) != 0) {
        Log::error("TEXTURE: cannot convert pixels%s%s: %s", path.empty() ? "" : " of ", path.c_str(), SDL_GetError());
        return {};
    }
    return converted;
}

// The format is worked out from opaque_, which must still be the value the pixels were prepared
// with. If conversion fails, the empty image makes getSoftwareImage() decode the file instead.
Image Texture::pixelsOfDeviceCopy() const {
    std::vector<uint8_t> rgba(devicePixels_.size());
    const int pitch = size_.width * 4;
    const bool converted = SDL_ConvertPixels(size_.width, size_.height, deviceFormat(), devicePixels_.data(), pitch,
                                             SDL_PIXELFORMAT_RGBA32, rgba.data(), pitch) == 0;
    std::vector<uint8_t>().swap(devicePixels_);  // one copy of the picture is held, not two
    if (converted) return Image(size_.width, size_.height, std::move(rgba));
    Log::error("TEXTURE: cannot convert the pixels of %s back: %s", path_.c_str(), SDL_GetError());
    return Image();
}

// Needs device_ to be set. It passes RGBA, unlike the prepared pixels, which are uploaded in the
// device format. On failure the copy is left in place, and the callers drop it.
bool Texture::uploadPixels(Renderer& renderer) const {
    if (!device_->upload(pixels_.getPixels(), SDL_PIXELFORMAT_RGBA32)) {
        Log::error("TEXTURE: cannot upload pixels%s%s", path_.empty() ? "" : " of ", path_.c_str());
        return false;
    }
    renderer.countUpload();
    return true;
}

// Drops whichever copy exists and is harmless when there is none. A target counts as lost only if
// it had a copy, so a new one that was never drawn is not reported. Zeroing the stamp leaves the
// texture tied to no renderer.
void Texture::forgetDevice() const {
    // The copy knows whether its device still exists and frees only what does.
    if (renderTarget_ && (device_ || softwareCopy_)) contentLost_ = true;
    device_.reset();
    pixelsChanged_ = false;
    if (softwareCopy_) {
        canvas_ = Image();
        if (kind_ == Kind::File) pixels_ = Image();  // the file is the backing copy
        softwareCopy_ = false;
    }
    deviceRenderer_ = 0;
    deviceGeneration_ = 0;
}

}  // namespace vesu
