#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/gfx/DeviceTexture.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/PixelRect.h"

namespace vesu {

class Renderer;

// A reference-counted picture that can be drawn. Three kinds:
//  - from a file: decoded at creation (so its size is known with no renderer),
//    re-decoded from the file whenever the device copy must be rebuilt; it may
//    be decoded reduced (a picture drawn much smaller than its pixels): it then
//    holds fewer pixels but keeps the file's size as its content size, so the
//    sprites drawing it keep their size and texture rects;
//  - from an Image: keeps the pixels for rebuilding;
//  - a render target: created empty (transparent) with a whole-pixel size; its
//    content lives only in the device copy and is lost when that is dropped.
// The device copy (a DeviceTexture, whatever the back-end keeps) is made lazily
// by the first renderer that draws it or pushes it as a target, and can be
// dropped and remade (lost context).
// Engine thread only.
class Texture : public Ref {
public:
    // Each returns an autoreleased texture, or null (logged) on failure:
    // a missing, corrupt or oversize file; an empty image; a target side that is
    // below 1 pixel once fractions are dropped, or above Image::kMaxSide.
    [[nodiscard]] static Texture* createFromFile(const std::string& path);
    [[nodiscard]] static Texture* createWithImage(Image image);
    // An opaque target has no alpha channel (reads back 255, draws as a copy):
    // use it for whole-screen captures, which then draw faster in software.
    [[nodiscard]] static Texture* createRenderTarget(float width, float height, bool opaque = false);

    // The same, for callers that want the reference themselves (the texture
    // cache): construct with `new Texture`, call one of these, release on false.
    // `reduction` > 1 decodes the file that many times smaller on each side.
    bool initWithFile(const std::string& path, int reduction = 1);

    // A picture file decoded and converted to the device format, so that the
    // engine thread only has to upload it. Made by prepareFile() on any thread.
    struct Prepared {
        std::string path;
        PixelSize size;      // of the pixels held
        PixelSize fileSize;  // of the picture in its file
        int reduction = 1;
        bool opaque = false;
        std::vector<uint8_t> devicePixels;  // empty when the file did not decode (logged)
    };
    [[nodiscard]] static Prepared prepareFile(const std::string& path, int reduction = 1);
    // A file texture from a prepared picture; false for one that did not decode.
    bool initWithPrepared(Prepared prepared);
    bool initWithImage(Image image);
    bool initRenderTarget(float width, float height, bool opaque = false);

    Texture() = default;
    ~Texture() override;

    [[nodiscard]] int getPixelWidth() const { return size_.width; }
    [[nodiscard]] int getPixelHeight() const { return size_.height; }
    [[nodiscard]] PixelSize getPixelSize() const { return size_; }
    // In points: the pixel size, but for a file decoded reduced, whose content is the file's size.
    [[nodiscard]] Size getContentSize() const {
        const PixelSize& size = reduction_ > 1 ? fileSize_ : size_;
        return Size(float(size.width), float(size.height));
    }
    // How many times smaller than its file a file texture was decoded (1: not reduced).
    [[nodiscard]] int getReduction() const { return reduction_; }
    // The file it was decoded from; empty for image and target textures.
    [[nodiscard]] const std::string& getPath() const { return path_; }
    [[nodiscard]] bool isRenderTarget() const { return renderTarget_; }
    // Every pixel has alpha 255 (measured for file and image textures; chosen
    // for targets). Lets the renderer copy instead of blend where that is the
    // same, and keeps such textures in the output's format.
    [[nodiscard]] bool isOpaque() const { return opaque_; }

    // Smooth (bilinear) or pixelated (nearest) sampling when scaled or turned.
    // Smooth by default, on every back-end.
    void setSmooth(bool smooth);
    [[nodiscard]] bool isSmooth() const { return smooth_; }

    // Replaces the pixels of an image texture (size may change). False (logged)
    // for file or target textures and for an empty image.
    bool setImage(Image image);

    // Drops the device copy; the next draw makes a new one (a target comes back
    // transparent).
    void releaseDeviceTexture();
    // Re-decodes a file texture from its file (its size follows the file) and
    // drops the device copy; other kinds only drop the device copy. False
    // (logged) if the file no longer decodes; the texture then draws nothing.
    bool reload();
    [[nodiscard]] bool hasDeviceTexture() const { return device_ != nullptr || softwareCopy_; }
    // A render target whose content was lost with its device copy (a lost
    // context, releaseDeviceTexture, another renderer): it draws transparent
    // until its owner draws into it again (pushing it as a target clears this).
    [[nodiscard]] bool isContentLost() const;
    // For Renderer: the target is being drawn into.
    void noteDrawnInto() { contentLost_ = false; }

    // The device copy for `renderer`, made now (and the picture uploaded) if
    // missing, stale, made by another renderer or changed by setImage. Owned
    // by the texture; made by renderer.createDeviceTexture, so the renderer
    // knows its concrete type. Null (logged once) if it cannot be made.
    DeviceTexture* getDeviceCopy(Renderer& renderer) const;
    // The software back-end's copy, with the same life: the pixels to sample
    // (RGBA, the texture's own), or a render target's canvas (transparent when
    // made; alpha 255 throughout for an opaque target). Owned by the texture;
    // valid until its copy is dropped. Null (logged once) if it cannot be made.
    Image* getSoftwareImage(Renderer& renderer) const;

private:
    enum class Kind { File, Pixels, Target };

    bool createDevice(Renderer& renderer) const;
    [[nodiscard]] bool isCopyCurrent(const Renderer& renderer) const;
    [[nodiscard]] uint32_t deviceFormat() const;
    bool uploadPixels(Renderer& renderer) const;

public:
    // The SDL pixel format prepared decodes are converted to (for SDL's renderers, their texture format).
    [[nodiscard]] static uint32_t preparedFormat(bool opaque);

private:
    // `image` in the device format for its opacity; empty (logged) on failure.
    [[nodiscard]] static std::vector<uint8_t> devicePixelsOf(const Image& image, bool opaque, const std::string& path);
    void forgetDevice() const;
    // The file's pixels `reduction` times smaller; `fileSize` gets the file's own size. Empty (logged) on failure.
    [[nodiscard]] static Image decodeFile(const std::string& path, int reduction, PixelSize& fileSize);
    // This file texture's pixels decoded again, as it was first decoded.
    [[nodiscard]] Image decodeAgain() const;
    // The prepared pixels back in RGBA for the software back-end; drops them. Empty (logged) on failure.
    [[nodiscard]] Image pixelsOfDeviceCopy() const;

    Kind kind_ = Kind::Pixels;
    std::string path_;
    PixelSize size_;
    PixelSize fileSize_;  // a file texture's, as the file gives it
    int reduction_ = 1;
    bool renderTarget_ = false;
    bool smooth_ = true;
    bool opaque_ = false;
    // Pixels waiting for upload (file textures drop them once uploaded).
    mutable Image pixels_;
    // Or, for a prepared file, the same already in the device format.
    mutable std::vector<uint8_t> devicePixels_;
    mutable bool broken_ = false;

    mutable std::unique_ptr<DeviceTexture> device_;
    // setImage changed the pixels since the device copy was uploaded.
    mutable bool pixelsChanged_ = false;
    mutable bool contentLost_ = false;
    // The software copy is pixels_ itself, or canvas_ for a target.
    mutable bool softwareCopy_ = false;
    mutable Image canvas_;
    mutable uint64_t deviceRenderer_ = 0;
    mutable uint32_t deviceGeneration_ = 0;
};

}  // namespace vesu
