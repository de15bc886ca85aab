/*
 * Turns meshes, quads and clears into drawing on the current target, by one of two paths chosen in
 * attach. The hardware path sets SDL's target, clip and blend state and submits geometry to it;
 * the software path rasterizes into an Image, which endFrame passes to SDL if the back-end shows
 * its output. Both share the levels_ stack, whose bottom entry has a null texture, stands for the
 * output and is never popped. Pushed entries hold a reference to their texture, so the retain on
 * push must be matched by a release on the way off the stack.
 */
#include "engine/gfx/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/base/Log.h"
#include "engine/gfx/SoftwareRasterizer.h"
#include "engine/gfx/Texture.h"

namespace vesu {

namespace {

std::vector<uint64_t>& liveSerials() {
    // Never destroyed: textures in static caches ask about it during exit.
    static auto* serials = new std::vector<uint64_t>();
    return *serials;
}

// Counts up from 1 and does not reuse a number, so a serial kept from a destroyed renderer cannot
// match a newer one, and 0 can mean no renderer.
uint64_t nextSerial() {
    static uint64_t last = 0;
    return ++last;
}

SDL_BlendMode toSdl(BlendMode mode) { return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

constexpr int kStride = int(sizeof(Vertex));

bool opaqueVertices(const Vertex* vertices, int count) {
    for (int i = 0; i < count; ++i)
        if (vertices[i].a != 255) return false;
    return true;
}

bool validMesh(const Vertex* vertices, int count, const char* what) {
    if (!vertices || count < 0 || count % 3 != 0) {
        Log::error("RENDER: %s dropped: %d vertices%s (need a multiple of 3)", what, count,
                   vertices ? "" : " at null");
        return false;
    }
    return true;
}

}  // namespace

Renderer::Renderer() : serial_(nextSerial()) {
    liveSerials().push_back(serial_);
    levels_.push_back(TargetLevel{});
}

Renderer::~Renderer() { detach(); }

bool Renderer::isLive(uint64_t serial) {
    const auto& serials = liveSerials();
    return serial != 0 && std::find(serials.begin(), serials.end(), serial) != serials.end();
}

// The driver name decides which drawing path is used from here on. If SDL cannot give a name, it
// stays empty and the hardware path is taken.
void Renderer::attach(SDL_Renderer* renderer) {
    sdl_ = renderer;
    if (!sdl_) return;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl_, &info) == 0 && info.name) backendName_ = info.name;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    software_ = backendName_ == "software";
}

void Renderer::detach() {
    // Release pushed targets while we are still live, so they free their device copies.
    while (levels_.size() > 1) {
        releaseAndClear(levels_.back().texture);
        levels_.pop_back();
    }
    // The serial goes before the SDL renderer does, so isLive already answers false by the time
    // the device textures are freed.
    auto& serials = liveSerials();
    serials.erase(std::remove(serials.begin(), serials.end(), serial_), serials.end());
    if (sdl_) SDL_DestroyRenderer(sdl_);  // frees every device texture made here
    shown_ = nullptr;
    sdl_ = nullptr;
}

PixelSize Renderer::getOutputSize() const {
    PixelSize size;
    if (sdl_) SDL_GetRendererOutputSize(sdl_, &size.width, &size.height);
    return size;
}

PixelSize Renderer::getTargetSize() const {
    const Texture* target = levels_.back().texture;
    return target ? target->getPixelSize() : getOutputSize();
}

void Renderer::beginFrame(Color4B clearColor) {
    // Targets must be dropped first so that the clip reset and the clear below reach the output
    // and not a leftover texture.
    dropPushedTargets("beginFrame");
    if (software_) {
        const PixelSize size = getOutputSize();
        if (output_.getWidth() != size.width || output_.getHeight() != size.height)
            output_ = Image(size.width, size.height);
    }
    stats_ = FrameStats{};
    levels_.back().clipped = false;
    applyClip();
    clear(clearColor);
}

void Renderer::clear(Color4B color) {
    if (!sdl_) return;
    if (software_) {
        const RasterTarget target = rasterTarget();
        if (target.image) SoftwareRasterizer::clear(*target.image, color, target.opaque);
        return;
    }
    SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(sdl_);
}

bool Renderer::prepareDraw(const Texture* texture, BlendMode mode, bool opaqueVertices, SDL_Texture*& device) {
    device = nullptr;
    if (!sdl_) return false;
    if (texture) {
        // Only the current target is compared, so a target further down the stack can still be
        // drawn as a texture.
        if (texture == levels_.back().texture) {
            Log::error("RENDER: a render target cannot be drawn into itself; draw dropped");
            return false;
        }
        device = texture->getDeviceTexture(*this);
        if (!device) return false;
        const bool copy = mode == BlendMode::Normal && opaqueVertices && texture->isOpaque();
        // SDL keeps the blend mode on the texture, so it is set again for each draw. One
        // translucent vertex in the batch is enough to lose the copy mode.
        SDL_SetTextureBlendMode(device, copy ? SDL_BLENDMODE_NONE : toSdl(mode));
    } else {
        SDL_SetRenderDrawBlendMode(sdl_, toSdl(mode));
    }
    return true;
}

void Renderer::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, BlendMode mode) {
    if (!validMesh(vertices, vertexCount, "drawTriangles") || vertexCount == 0) return;
    if (software_) {
        drawSoftwareMesh(texture, vertices, nullptr, vertexCount, nullptr, mode);
        return;
    }
    SDL_Texture* device = nullptr;
    if (!prepareDraw(texture, mode, opaqueVertices(vertices, vertexCount), device)) return;
    submit(device, vertices, vertexCount, nullptr, vertexCount);
}

// SDL reads x, y and u, v as pairs of floats and the colour as four bytes, so those members of
// Vertex must stay adjacent and in that order. With null indices the vertices are taken three at a
// time as they come, and indexCount then serves only for the triangle count.
void Renderer::submit(SDL_Texture* device, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount) {
    // The vertex array is handed over as it is, through strides: no copy per call.
    SDL_RenderGeometryRaw(sdl_, device, &vertices->x, kStride, reinterpret_cast<const SDL_Color*>(&vertices->r),
                          kStride, &vertices->u, kStride, vertexCount, indices, indices ? indexCount : 0,
                          indices ? int(sizeof(int)) : 0);
    countDraw(indexCount / 3);
}

void Renderer::drawIndexedTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                                    const int* indices, int indexCount, BlendMode mode, const uint8_t* outlineEdges) {
    if (!vertices || !indices || vertexCount < 0 || indexCount < 0 || indexCount % 3 != 0) {
        Log::error("RENDER: drawIndexedTriangles dropped: %d vertices, %d indices (need a multiple of 3)",
                   vertexCount, indexCount);
        return;
    }
    // All indices are checked before anything is drawn, so a bad one drops the call and not just
    // its triangle. drawSoftwareMesh relies on this, as it reads vertices through them unchecked.
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount) {
            Log::error("RENDER: drawIndexedTriangles dropped: index %d is %d, outside 0..%d", i, indices[i],
                       vertexCount - 1);
            return;
        }
    }
    if (indexCount == 0) return;
    if (software_) {
        drawSoftwareMesh(texture, vertices, indices, indexCount, outlineEdges, mode);
        return;
    }
    SDL_Texture* device = nullptr;
    if (!prepareDraw(texture, mode, opaqueVertices(vertices, vertexCount), device)) return;
    submit(device, vertices, vertexCount, indices, indexCount);
}

namespace {

constexpr int kQuadSplit[6] = {0, 1, 2, 0, 2, 3};

bool uniformColour(const Vertex* c) {
    for (int i = 1; i < 4; ++i)
        if (c[i].r != c[0].r || c[i].g != c[0].g || c[i].b != c[0].b || c[i].a != c[0].a) return false;
    return true;
}

// Opposite corners share their midpoint: an affine picture of a rectangle
// (every sprite, layer and particle), which the rasterizer fills in one piece.
bool isParallelogram(const Vertex* c) {
    // For corners (0,0), (10,0), (10,5), (0,5) the x sum is 0 + 10 - 10 - 0 = 0, so it passes;
    // moving the third corner to x = 12 gives 2 and the quad is split. The texture coordinates
    // must pass too, within a tighter limit.
    constexpr float kPixel = 1e-3f, kTexel = 1e-5f;
    return std::fabs(c[0].x + c[2].x - c[1].x - c[3].x) < kPixel &&
           std::fabs(c[0].y + c[2].y - c[1].y - c[3].y) < kPixel &&
           std::fabs(c[0].u + c[2].u - c[1].u - c[3].u) < kTexel &&
           std::fabs(c[0].v + c[2].v - c[1].v - c[3].v) < kTexel;
}

// Returns the overlap: {-5, 10, 20, 10} with {0, 0, 100, 15} gives x 0 to 15 and y 10 to 15, so
// {0, 10, 15, 5}. Rectangles that do not meet get a zero width or height, not a negative one.
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

void Renderer::drawQuad(const Texture* texture, const Vertex* corners, BlendMode mode) {
    drawQuads(texture, corners, 1, mode);
}

void Renderer::drawQuads(const Texture* texture, const Vertex* corners, int quadCount, BlendMode mode) {
    if (!corners || quadCount < 0) {
        Log::error("RENDER: drawQuads dropped: %d quads%s", quadCount, corners ? "" : " at null");
        return;
    }
    if (quadCount == 0) return;
    if (software_) {
        RasterSource source;
        if (!prepareSoftwareDraw(texture, source)) return;
        const RasterTarget target = rasterTarget();
        for (int q = 0; q < quadCount; ++q) {
            const Vertex* c = corners + q * 4;
            if (isParallelogram(c) && uniformColour(c)) {
                SoftwareRasterizer::drawPolygon(target, source, c, 4, 0xF, mode);
                continue;
            }
            // Bit k of the mask flags the side from corner k to the next. In the second triangle
            // side 0 is the shared diagonal, so its mask is 0x6, bits 1 and 2. The diagonal stays
            // unflagged in both, since it is not on the quad's outline.
            const Vertex first[3] = {c[0], c[1], c[2]}, second[3] = {c[0], c[2], c[3]};
            SoftwareRasterizer::drawPolygon(target, source, first, 3, 0x3, mode);   // edges 0-1 and 1-2
            SoftwareRasterizer::drawPolygon(target, source, second, 3, 0x6, mode);  // edges 2-3 and 3-0
        }
        countDraw(quadCount * 2);
        return;
    }
    SDL_Texture* device = nullptr;
    if (!prepareDraw(texture, mode, opaqueVertices(corners, quadCount * 4), device)) return;
    // The index buffer is a member, so its memory carries over between calls. Quad 1 gets 4, 5, 6,
    // 4, 6, 7.
    quadIndices_.resize(std::size_t(quadCount) * 6);
    for (int q = 0; q < quadCount; ++q)
        for (int k = 0; k < 6; ++k) quadIndices_[std::size_t(q) * 6 + k] = q * 4 + kQuadSplit[k];
    submit(device, corners, quadCount * 4, quadIndices_.data(), quadCount * 6);
}

// Draws triangles one by one on the software canvas, for both mesh calls. Null indices mean the
// vertices are used in order; the callers have already checked that the count is a multiple of 3
// and that indices are in range.
void Renderer::drawSoftwareMesh(const Texture* texture, const Vertex* vertices, const int* indices, int indexCount,
                                const uint8_t* outlineEdges, BlendMode mode) {
    RasterSource source;
    if (!prepareSoftwareDraw(texture, source)) return;
    const RasterTarget target = rasterTarget();
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const Vertex triangle[3] = {vertices[indices ? indices[i] : i], vertices[indices ? indices[i + 1] : i + 1],
                                    vertices[indices ? indices[i + 2] : i + 2]};
        // A triangle has one mask byte: i = 6 is the third triangle and reads outlineEdges[2].
        // Without masks no edge is marked.
        SoftwareRasterizer::drawPolygon(target, source, triangle, 3, outlineEdges ? outlineEdges[i / 3] : 0u, mode);
    }
    countDraw(indexCount / 3);
}

// Fills in what the rasterizer samples from. True with a null image means plain vertex colours;
// false means skip the draw, whether for an invalid renderer, a target drawn into itself or a
// texture with no picture.
bool Renderer::prepareSoftwareDraw(const Texture* texture, RasterSource& source) {
    source = RasterSource{};
    if (!sdl_) return false;
    if (!texture) return true;
    if (texture == levels_.back().texture) {
        Log::error("RENDER: a render target cannot be drawn into itself; draw dropped");
        return false;
    }
    source.image = texture->getSoftwareImage(*this);
    source.smooth = texture->isSmooth();
    source.opaque = texture->isOpaque();
    return source.image != nullptr;
}

// Works out canvas and clip afresh from the top level whenever it is called, which is why push,
// pop and clip changes send nothing to SDL in software mode.
RasterTarget Renderer::rasterTarget() {
    const TargetLevel& level = levels_.back();
    RasterTarget target;
    target.image = level.texture ? level.texture->getSoftwareImage(*this) : &output_;
    target.opaque = level.texture ? level.texture->isOpaque() : true;
    if (!target.image) return target;
    const PixelRect whole{0, 0, target.image->getWidth(), target.image->getHeight()};
    target.clip = level.clipped ? intersect(level.clip, whole) : whole;
    return target;
}

void Renderer::countDraw(int triangles) {
    ++stats_.drawCalls;
    stats_.triangles += triangles;
}

bool Renderer::pushTarget(Texture* target) {
    if (!sdl_) return false;
    if (!target || !target->isRenderTarget()) {
        Log::error("RENDER: pushTarget refused: %s", target ? "the texture is not a render target" : "no texture");
        return false;
    }
    if (software_) {
        if (!target->getSoftwareImage(*this)) {
            Log::error("RENDER: pushTarget failed: no canvas for the target");
            return false;
        }
        target->retain();
        levels_.push_back(TargetLevel{target, false, PixelRect{}});
        return true;
    }
    SDL_Texture* device = target->getDeviceTexture(*this);
    if (!device || SDL_SetRenderTarget(sdl_, device) != 0) {
        Log::error("RENDER: pushTarget failed: %s", device ? SDL_GetError() : "no device texture");
        // The failed attempt may have disturbed SDL's target, so the level still on top is applied
        // again.
        applyCurrentTarget();
        return false;
    }
    // Taken only once nothing can fail any more, so the refusals above have no reference to give
    // back.
    target->retain();
    levels_.push_back(TargetLevel{target, false, PixelRect{}});
    applyClip();
    return true;
}

void Renderer::popTarget() {
    if (levels_.size() <= 1) {
        Log::error("RENDER: popTarget with no target pushed");
        return;
    }
    releaseAndClear(levels_.back().texture);
    levels_.pop_back();
    applyCurrentTarget();
}

void Renderer::applyCurrentTarget() {
    if (!sdl_ || software_) return;
    const Texture* target = levels_.back().texture;
    SDL_SetRenderTarget(sdl_, target ? target->getDeviceTexture(*this) : nullptr);
    // SDL changes its clip along with the target, so the clip must be sent after it.
    applyClip();
}

void Renderer::setClipRect(const PixelRect& rect) {
    TargetLevel& level = levels_.back();
    level.clipped = true;
    level.clip = PixelRect{rect.x, rect.y, std::max(0, rect.width), std::max(0, rect.height)};
    applyClip();
}

void Renderer::clearClipRect() {
    levels_.back().clipped = false;
    applyClip();
}

void Renderer::applyClip() {
    if (!sdl_ || software_) return;
    const TargetLevel& level = levels_.back();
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

Image Renderer::readPixels() {
    if (!sdl_) return {};
    if (software_) return readSoftwarePixels();
    const PixelSize size = getTargetSize();
    Image image(size.width, size.height);
    if (image.isEmpty() ||
        SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, image.getPixels(), size.width * 4) != 0) {
        Log::error("RENDER: readPixels of %d x %d failed: %s", size.width, size.height, SDL_GetError());
        return {};
    }
    return image;
}

Image Renderer::readSoftwarePixels() {
    const RasterTarget target = rasterTarget();
    if (!target.image || target.image->isEmpty()) {
        Log::error("RENDER: readPixels failed: nothing drawn yet");
        return {};
    }
    Image copy = *target.image;
    if (target.opaque) {  // the output and opaque targets read back as they show: alpha 255
        uint8_t* p = copy.getPixels();
        // Alpha is the fourth byte of a pixel, so this touches bytes 3, 7, 11 and so on. It works
        // on the copy and leaves the canvas alone.
        for (std::size_t i = 3; i < copy.getByteCount(); i += 4) p[i] = 255;
    }
    return copy;
}

void Renderer::endFrame() {
    if (!sdl_) return;
    dropPushedTargets("endFrame");
    if (software_ && showsOutput()) showSoftwareOutput();
    SDL_RenderFlush(sdl_);
    present();
}

void Renderer::showSoftwareOutput() {
    const int w = output_.getWidth(), h = output_.getHeight();
    if (w < 1 || h < 1) return;
    int shownW = 0, shownH = 0;
    if (shown_) SDL_QueryTexture(shown_, nullptr, nullptr, &shownW, &shownH);
    // The texture is kept from frame to frame and remade only when the output changes size. If
    // making it fails, shown_ is null and the next frame tries again.
    if (!shown_ || shownW != w || shownH != h) {
        if (shown_) SDL_DestroyTexture(shown_);
        shown_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!shown_) {
            Log::error("RENDER: cannot show the frame: %s", SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(shown_, SDL_BLENDMODE_NONE);
    }
    SDL_UpdateTexture(shown_, nullptr, output_.getPixels(), w * 4);
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_RenderCopy(sdl_, shown_, nullptr, nullptr);
}

// Asks SDL which target to return to instead of using levels_, and puts it back even when the
// clear fails. The clip is sent again last because changing targets disturbs it.
bool Renderer::clearTexture(SDL_Texture* texture) {
    if (!sdl_ || !texture) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    bool ok = SDL_SetRenderTarget(sdl_, texture) == 0;
    if (ok) {
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
        ok = SDL_RenderClear(sdl_) == 0;
    }
    if (!ok) Log::error("RENDER: cannot clear a render target: %s", SDL_GetError());
    SDL_SetRenderTarget(sdl_, previous);
    applyClip();
    return ok;
}

// Recovers from pushes without a matching pop, giving back the references pushTarget took. SDL is
// told about the target once, after the loop, since only the final one matters.
void Renderer::dropPushedTargets(const char* when) {
    if (levels_.size() <= 1) return;
    Log::error("RENDER: %s with %d render target(s) still pushed; popping them", when, int(levels_.size()) - 1);
    while (levels_.size() > 1) {
        releaseAndClear(levels_.back().texture);
        levels_.pop_back();
    }
    applyCurrentTarget();
}

}  // namespace vesu
