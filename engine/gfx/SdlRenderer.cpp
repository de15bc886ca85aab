/*
 * Draws the engine's meshes and quads through one of two paths, which attach picks once from the
 * SDL backend's name and software_ then records. On hardware, deviceOf finds the SDL texture,
 * prepareDraw sets its blending and submit hands over the triangles. On the software path,
 * SoftwareRasterizer writes into output_ or the bound target's image, and finishFrame copies
 * output_ to a window. Both paths take target and clip from currentLevel. The attach call must
 * precede drawing, and detach ends the life of the device textures made here.
 */
#include "engine/gfx/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/base/Log.h"
#include "engine/gfx/QuadShape.h"
#include "engine/gfx/SoftwareRasterizer.h"
#include "engine/gfx/Texture.h"

namespace vesu {

// Whether the SDL renderer still exists: its textures are freed with it, so a
// device copy outliving it must not free its own.
struct SdlRenderer::Life {
    bool alive = true;
};

namespace {

SDL_BlendMode toSdl(BlendMode mode) { return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// Position, colour and texture coordinates are interleaved in Vertex, so one stride serves all
// three.
constexpr int kStride = int(sizeof(Vertex));

// A single alpha of 254 is enough to return false and keep blending on; an empty list counts as
// opaque.
bool opaqueVertices(const Vertex* vertices, int count) {
    for (int i = 0; i < count; ++i)
        if (vertices[i].a != 255) return false;
    return true;
}

}  // namespace

// A texture's copy as an SDL texture, in the format Texture prepares decodes in.
class SdlDeviceTexture : public DeviceTexture {
public:
    SdlDeviceTexture(SDL_Texture* texture, uint32_t format, std::shared_ptr<const bool> alive)
        : texture_(texture), format_(format), alive_(std::move(alive)) {}
    ~SdlDeviceTexture() override {
        // Once detach has run, SDL_DestroyRenderer has already freed the texture, and destroying
        // it again would touch freed memory.
        if (*alive_) SDL_DestroyTexture(texture_);
    }

    // Replaces the whole texture. `pixels` must be tightly packed at four bytes a pixel: a texture
    // 64 wide is read in rows of 256 bytes.
    bool upload(const uint8_t* pixels, uint32_t format) override {
        int w = 0, h = 0;
        SDL_QueryTexture(texture_, nullptr, nullptr, &w, &h);
        const int pitch = w * 4;
        if (format == format_) return report(SDL_UpdateTexture(texture_, nullptr, pixels, pitch) == 0);
        // Converted to the device format here, so drawing never converts.
        std::vector<uint8_t> converted(std::size_t(pitch) * std::size_t(h));
        // The && keeps a failed conversion from being uploaded, and leaves its error for report to
        // log.
        return report(SDL_ConvertPixels(w, h, format, pixels, pitch, format_, converted.data(), pitch) == 0 &&
                      SDL_UpdateTexture(texture_, nullptr, converted.data(), pitch) == 0);
    }
    void setSmooth(bool smooth) override {
        SDL_SetTextureScaleMode(texture_, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    [[nodiscard]] SDL_Texture* get() const { return texture_; }

private:
    static bool report(bool ok) {
        if (!ok) Log::error("TEXTURE: cannot upload pixels: %s", SDL_GetError());
        return ok;
    }

    SDL_Texture* texture_;
    uint32_t format_;
    // Shares ownership of the flag, so it can still be read after the renderer itself is gone.
    std::shared_ptr<const bool> alive_;
};

// Does no SDL work if a back-end has already called detach, since sdl_ is null by then.
SdlRenderer::~SdlRenderer() { detach(); }

void SdlRenderer::attach(SDL_Renderer* renderer) {
    sdl_ = renderer;
    if (!sdl_) return;
    // Each attach gets a fresh flag; copies from an earlier device keep their own, which stays
    // false.
    life_ = std::make_shared<Life>();
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl_, &info) == 0 && info.name) setBackendName(info.name);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    software_ = getBackendName() == "software";
}

void SdlRenderer::detach() {
    // Release pushed targets while we are still live, so they free their device copies.
    releaseTargets();
    // The flag must be false for copies still held by textures, because the next call frees what
    // they point to.
    if (life_) life_->alive = false;
    if (sdl_) SDL_DestroyRenderer(sdl_);  // frees every device texture made here
    // Only the pointer is dropped: this texture belonged to the renderer and went with it.
    shown_ = nullptr;
    sdl_ = nullptr;
}

PixelSize SdlRenderer::outputSize() const {
    PixelSize size;
    if (sdl_) SDL_GetRendererOutputSize(sdl_, &size.width, &size.height);
    return size;
}

void SdlRenderer::beginOutput() {
    if (!software_) return;
    const PixelSize size = outputSize();
    // Reallocated only when the size changes; otherwise the previous frame's pixels stay until
    // something clears or covers them.
    if (output_.getWidth() != size.width || output_.getHeight() != size.height) output_ = Image(size.width, size.height);
}

// Both paths clear the whole target and ignore the clip. In software, an opaque target is filled
// with alpha 255 whatever color.a says.
void SdlRenderer::clearTarget(Color4B color) {
    if (software_) {
        const RasterTarget target = rasterTarget();
        if (target.image) SoftwareRasterizer::clear(*target.image, color, target.opaque);
        return;
    }
    SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(sdl_);
}

std::unique_ptr<DeviceTexture> SdlRenderer::makeDeviceTexture(const Texture& texture) {
    const uint32_t format = Texture::preparedFormat(texture.isOpaque());
    const PixelSize size = texture.getPixelSize();
    const int access = texture.isRenderTarget() ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* device = SDL_CreateTexture(sdl_, format, access, size.width, size.height);
    if (!device) {
        Log::error("TEXTURE: cannot create a %d x %d device texture%s%s: %s", size.width, size.height,
                   texture.getPath().empty() ? "" : " for ", texture.getPath().c_str(), SDL_GetError());
        return nullptr;
    }
    // An aliasing pointer: it points at the bool but keeps the whole Life object allocated.
    auto copy = std::make_unique<SdlDeviceTexture>(device, format, std::shared_ptr<const bool>(life_, &life_->alive));
    copy->setSmooth(texture.isSmooth());
    SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
    // A new target texture has undefined contents, so it starts transparent. If that fails, `copy`
    // goes out of scope and frees the SDL texture.
    if (texture.isRenderTarget() && !clearTexture(device)) return nullptr;
    return copy;
}

SDL_Texture* SdlRenderer::deviceOf(const Texture& texture) {
    // The cast relies on the copy held for this renderer having come from makeDeviceTexture.
    auto* copy = static_cast<SdlDeviceTexture*>(texture.getDeviceCopy(*this));
    return copy ? copy->get() : nullptr;
}

// SDL takes geometry blending from the texture when there is one and from the renderer's draw
// state otherwise, so the mode goes to one or the other. It is set on every draw because the same
// texture may be drawn with another mode next. False means the texture has no device copy and
// nothing should be submitted.
bool SdlRenderer::prepareDraw(const Texture* texture, BlendMode mode, bool opaqueVertices, SDL_Texture*& device) {
    device = nullptr;
    if (texture) {
        device = deviceOf(*texture);
        if (!device) return false;
        const bool copy = mode == BlendMode::Normal && opaqueVertices && texture->isOpaque();
        SDL_SetTextureBlendMode(device, copy ? SDL_BLENDMODE_NONE : toSdl(mode));
    } else {
        SDL_SetRenderDrawBlendMode(sdl_, toSdl(mode));
    }
    return true;
}

bool SdlRenderer::drawMesh(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                           int indexCount, const uint8_t* outlineEdges, BlendMode mode) {
    // Only this path uses outlineEdges; hardware draws ignore it.
    if (software_) return drawSoftwareMesh(texture, vertices, indices, indexCount, outlineEdges, mode);
    SDL_Texture* device = nullptr;
    if (!prepareDraw(texture, mode, opaqueVertices(vertices, vertexCount), device)) return false;
    submit(device, vertices, vertexCount, indices, indexCount);
    return true;
}

// Vertex must keep r, g, b, a as four adjacent bytes, and x, y and u, v as adjacent floats, since
// SDL reads them in place. With null indices, the count and index size are 0 and SDL takes the
// vertices three by three.
void SdlRenderer::submit(SDL_Texture* device, const Vertex* vertices, int vertexCount, const int* indices,
                         int indexCount) {
    // The vertex array is handed over as it is, through strides: no copy per call.
    SDL_RenderGeometryRaw(sdl_, device, &vertices->x, kStride, reinterpret_cast<const SDL_Color*>(&vertices->r),
                          kStride, &vertices->u, kStride, vertexCount, indices, indices ? indexCount : 0,
                          indices ? int(sizeof(int)) : 0);
}

namespace {

constexpr int kQuadSplit[6] = {0, 1, 2, 0, 2, 3};

// Rectangles that do not meet give a width or height of 0, never a negative one.
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

bool SdlRenderer::drawQuadList(const Texture* texture, const Vertex* corners, int quadCount, BlendMode mode) {
    if (software_) return drawSoftwareQuads(texture, corners, quadCount, mode);
    SDL_Texture* device = nullptr;
    if (!prepareDraw(texture, mode, opaqueVertices(corners, quadCount * 4), device)) return false;
    quadIndices_.resize(std::size_t(quadCount) * 6);
    // Quad 1 becomes 4, 5, 6 and 4, 6, 7: two triangles sharing the diagonal between its first and
    // third corners.
    for (int q = 0; q < quadCount; ++q)
        for (int k = 0; k < 6; ++k) quadIndices_[std::size_t(q) * 6 + k] = q * 4 + kQuadSplit[k];
    submit(device, corners, quadCount * 4, quadIndices_.data(), quadCount * 6);
    return true;
}

bool SdlRenderer::drawSoftwareQuads(const Texture* texture, const Vertex* corners, int quadCount, BlendMode mode) {
    RasterSource source;
    if (!prepareSoftwareDraw(texture, source)) return false;
    const RasterTarget target = rasterTarget();
    for (int q = 0; q < quadCount; ++q) {
        const Vertex* c = corners + q * 4;
        // The rasterizer derives its texture and colour gradients from the first three corners, so
        // four corners can go in one call only when the fourth follows from them. 0xF marks all
        // four sides as outline.
        if (isParallelogram(c) && uniformColour(c)) {
            SoftwareRasterizer::drawPolygon(target, source, c, 4, 0xF, mode);
            continue;
        }
        // Split on the same diagonal as kQuadSplit. It is side 2 of the first half and side 0 of
        // the second; were it smoothed, both halves would cover it partly and the background would
        // show through as a seam.
        const Vertex first[3] = {c[0], c[1], c[2]}, second[3] = {c[0], c[2], c[3]};
        SoftwareRasterizer::drawPolygon(target, source, first, 3, kFirstHalfOutline, mode);
        SoftwareRasterizer::drawPolygon(target, source, second, 3, kSecondHalfOutline, mode);
    }
    return true;
}

bool SdlRenderer::drawSoftwareMesh(const Texture* texture, const Vertex* vertices, const int* indices, int indexCount,
                                   const uint8_t* outlineEdges, BlendMode mode) {
    RasterSource source;
    if (!prepareSoftwareDraw(texture, source)) return false;
    const RasterTarget target = rasterTarget();
    // Leftover indices are dropped: a count of 7 draws the triangles at 0 and 3. Without indices,
    // indexCount counts vertices.
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const Vertex triangle[3] = {vertices[indices ? indices[i] : i], vertices[indices ? indices[i + 1] : i + 1],
                                    vertices[indices ? indices[i + 2] : i + 2]};
        SoftwareRasterizer::drawPolygon(target, source, triangle, 3, outlineEdges ? outlineEdges[i / 3] : 0u, mode);
    }
    return true;
}

// No texture is a valid draw in plain vertex colours. A texture without an image returns false
// instead, or the rasterizer would paint it as untextured.
bool SdlRenderer::prepareSoftwareDraw(const Texture* texture, RasterSource& source) {
    source = RasterSource{};
    if (!texture) return true;
    source.image = texture->getSoftwareImage(*this);
    source.smooth = texture->isSmooth();
    source.opaque = texture->isOpaque();
    return source.image != nullptr;
}

RasterTarget SdlRenderer::rasterTarget() {
    const TargetLevel& level = currentLevel();
    RasterTarget target;
    target.image = level.texture ? level.texture->getSoftwareImage(*this) : &output_;
    target.opaque = level.texture ? level.texture->isOpaque() : true;
    if (!target.image) return target;
    const PixelRect whole{0, 0, target.image->getWidth(), target.image->getHeight()};
    // The rasterizer bounds its writes by the clip alone, so the clip must lie within the image.
    // On a 100 x 50 image, a clip at (90, -5) of 20 x 20 becomes (90, 0) of 10 x 15.
    target.clip = level.clipped ? intersect(level.clip, whole) : whole;
    return target;
}

// Null selects the output. The software path binds nothing, as rasterTarget looks up the current
// level for each draw; it only checks that the target has an image.
bool SdlRenderer::bindTarget(Texture* target) {
    if (software_) {
        if (target && !target->getSoftwareImage(*this)) {
            Log::error("RENDER: pushTarget failed: no canvas for the target");
            return false;
        }
        return true;
    }
    SDL_Texture* device = target ? deviceOf(*target) : nullptr;
    if ((target && !device) || SDL_SetRenderTarget(sdl_, device) != 0) {
        Log::error("RENDER: pushTarget failed: %s", target && !device ? "no device texture" : SDL_GetError());
        return false;
    }
    return true;
}

void SdlRenderer::applyClip() {
    // In software, rasterTarget applies the clip instead.
    if (software_) return;
    const TargetLevel& level = currentLevel();
    if (!level.clipped) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        return;
    }
    // SDL treats an empty clip rect as "no clip"; a one-pixel rect outside the
    // target keeps "draw nothing" meaning nothing.
    SDL_Rect rect{level.clip.x, level.clip.y, level.clip.width, level.clip.height};
    if (rect.w == 0 || rect.h == 0) rect = SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(sdl_, &rect);
}

Image SdlRenderer::readTarget() {
    if (software_) return readSoftwarePixels();
    const PixelSize size = getTargetSize();
    Image image(size.width, size.height);
    // The emptiness test comes first, so SDL is never given an empty buffer to fill.
    if (image.isEmpty() ||
        SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, image.getPixels(), size.width * 4) != 0) {
        Log::error("RENDER: readPixels of %d x %d failed: %s", size.width, size.height, SDL_GetError());
        return {};
    }
    return image;
}

Image SdlRenderer::readSoftwarePixels() {
    const RasterTarget target = rasterTarget();
    if (!target.image || target.image->isEmpty()) {
        Log::error("RENDER: readPixels failed: nothing drawn yet");
        return {};
    }
    // Works on a copy, so forcing alpha below leaves the canvas as drawn.
    Image copy = *target.image;
    if (target.opaque) {  // the output and opaque targets read back as they show: alpha 255
        uint8_t* p = copy.getPixels();
        for (std::size_t i = 3; i < copy.getByteCount(); i += 4) p[i] = 255;
    }
    return copy;
}

void SdlRenderer::finishFrame() {
    // The frame has to be queued before the flush and present. Without a window to show it, it
    // stays in output_, where readTarget can reach it.
    if (software_ && showsOutput()) showSoftwareOutput();
    SDL_RenderFlush(sdl_);
    present();
}

void SdlRenderer::showSoftwareOutput() {
    const int w = output_.getWidth(), h = output_.getHeight();
    if (w < 1 || h < 1) return;
    int shownW = 0, shownH = 0;
    if (shown_) SDL_QueryTexture(shown_, nullptr, nullptr, &shownW, &shownH);
    // The streaming texture is kept between frames and remade only when the output size changes.
    if (!shown_ || shownW != w || shownH != h) {
        if (shown_) SDL_DestroyTexture(shown_);
        shown_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!shown_) {
            Log::error("RENDER: cannot show the frame: %s", SDL_GetError());
            return;
        }
        // The frame replaces what is behind it, so alpha left in output_ has no effect on the
        // window.
        SDL_SetTextureBlendMode(shown_, SDL_BLENDMODE_NONE);
    }
    SDL_UpdateTexture(shown_, nullptr, output_.getPixels(), w * 4);
    // A target or clip still set would send the frame elsewhere or cut it off.
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_RenderCopy(sdl_, shown_, nullptr, nullptr);
}

bool SdlRenderer::clearTexture(SDL_Texture* texture) {
    // Device copies can be created while another target is being drawn to, so the current one is
    // remembered and put back.
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    bool ok = SDL_SetRenderTarget(sdl_, texture) == 0;
    if (ok) {
        // This colour need not be restored: clearTarget sets its own, and geometry carries vertex
        // colours.
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
        ok = SDL_RenderClear(sdl_) == 0;
    }
    if (!ok) Log::error("RENDER: cannot clear a render target: %s", SDL_GetError());
    SDL_SetRenderTarget(sdl_, previous);
    // Switching targets can reset SDL's clip rectangle, so the current level's clip is set again,
    // even after a failure.
    applyClip();
    return ok;
}

}  // namespace vesu
