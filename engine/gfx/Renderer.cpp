#include "engine/gfx/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

#include "engine/base/Log.h"
#include "engine/gfx/Texture.h"

namespace vesu {

namespace {

std::vector<uint64_t>& liveSerials() {
    // Never destroyed: textures in static caches ask about it during exit.
    static auto* serials = new std::vector<uint64_t>();
    return *serials;
}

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
    auto& serials = liveSerials();
    serials.erase(std::remove(serials.begin(), serials.end(), serial_), serials.end());
    if (sdl_) SDL_DestroyRenderer(sdl_);  // frees every device texture made here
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
    dropPushedTargets("beginFrame");
    stats_ = FrameStats{};
    levels_.back().clipped = false;
    applyClip();
    clear(clearColor);
}

void Renderer::clear(Color4B color) {
    if (!sdl_) return;
    SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(sdl_);
}

bool Renderer::prepareDraw(const Texture* texture, BlendMode mode, bool opaqueVertices, SDL_Texture*& device) {
    device = nullptr;
    if (!sdl_) return false;
    if (texture) {
        if (texture == levels_.back().texture) {
            Log::error("RENDER: a render target cannot be drawn into itself; draw dropped");
            return false;
        }
        device = texture->getDeviceTexture(*this);
        if (!device) return false;
        const bool copy = mode == BlendMode::Normal && opaqueVertices && texture->isOpaque();
        SDL_SetTextureBlendMode(device, copy ? SDL_BLENDMODE_NONE : toSdl(mode));
    } else {
        SDL_SetRenderDrawBlendMode(sdl_, toSdl(mode));
    }
    return true;
}

void Renderer::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, BlendMode mode) {
    if (!validMesh(vertices, vertexCount, "drawTriangles")) return;
    SDL_Texture* device = nullptr;
    if (vertexCount == 0 || !prepareDraw(texture, mode, opaqueVertices(vertices, vertexCount), device)) return;
    submitSplitting(device, texture, vertices, vertexCount, nullptr, vertexCount);
}

void Renderer::submit(SDL_Texture* device, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount) {
    // The vertex array is handed over as it is, through strides: no copy per call.
    SDL_RenderGeometryRaw(sdl_, device, &vertices->x, kStride, reinterpret_cast<const SDL_Color*>(&vertices->r),
                          kStride, &vertices->u, kStride, vertexCount, indices, indices ? indexCount : 0,
                          indices ? int(sizeof(int)) : 0);
    ++stats_.drawCalls;
    stats_.triangles += indexCount / 3;
}

void Renderer::drawIndexedTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                                    const int* indices, int indexCount, BlendMode mode) {
    if (!vertices || !indices || vertexCount < 0 || indexCount < 0 || indexCount % 3 != 0) {
        Log::error("RENDER: drawIndexedTriangles dropped: %d vertices, %d indices (need a multiple of 3)",
                   vertexCount, indexCount);
        return;
    }
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount) {
            Log::error("RENDER: drawIndexedTriangles dropped: index %d is %d, outside 0..%d", i, indices[i],
                       vertexCount - 1);
            return;
        }
    }
    SDL_Texture* device = nullptr;
    if (indexCount == 0 || !prepareDraw(texture, mode, opaqueVertices(vertices, vertexCount), device)) return;
    submitSplitting(device, texture, vertices, vertexCount, indices, indexCount);
}

namespace {

// SDL 2.26's software triangle code overflows on big triangles: the textured
// blitter once the bounding box area times the texture's longer side passes
// about 2^29 (a full-screen triangle of a 768-pixel-high picture crashed it),
// and both blitter and filler once corners lie millions of pixels away. Such
// triangles are split at their edge midpoints, dropping the pieces that miss
// the target, until each piece is within these bounds.
constexpr double kSoftwareTriangleBudget = double(1 << 28);
constexpr float kFarMargin = 8192.0f;  // corners may lie this far outside the target
constexpr int kMaxSplitDepth = 24;

double boxArea(const Vertex& a, const Vertex& b, const Vertex& c) {
    const float width = std::max({a.x, b.x, c.x}) - std::min({a.x, b.x, c.x});
    const float height = std::max({a.y, b.y, c.y}) - std::min({a.y, b.y, c.y});
    return double(width) * double(height);
}

uint8_t mixChannel(uint8_t a, uint8_t b) { return uint8_t((unsigned(a) + unsigned(b) + 1) / 2); }

Vertex midpoint(const Vertex& a, const Vertex& b) {
    return Vertex{(a.x + b.x) / 2,        (a.y + b.y) / 2,        (a.u + b.u) / 2,        (a.v + b.v) / 2,
                  mixChannel(a.r, b.r), mixChannel(a.g, b.g), mixChannel(a.b, b.b), mixChannel(a.a, b.a)};
}

struct SplitLimits {
    bool active = false;  // only the software back-end splits
    double maxArea = 0;   // <= 0: no area bound (untextured)
    float width = 0, height = 0;
};

SplitLimits splitLimits(bool software, PixelSize target, const Texture* texture) {
    SplitLimits limits;
    if (!software) return limits;
    limits.active = true;
    limits.width = float(target.width);
    limits.height = float(target.height);
    if (texture)
        limits.maxArea =
            kSoftwareTriangleBudget / double(std::max({texture->getPixelWidth(), texture->getPixelHeight(), 1}));
    return limits;
}

bool exceeds(const SplitLimits& limits, const Vertex& a, const Vertex& b, const Vertex& c) {
    if (!limits.active) return false;
    for (const Vertex* v : {&a, &b, &c}) {
        if (v->x < -kFarMargin || v->y < -kFarMargin || v->x > limits.width + kFarMargin ||
            v->y > limits.height + kFarMargin)
            return true;
    }
    return limits.maxArea > 0 && boxArea(a, b, c) > limits.maxArea;
}

bool missesTarget(const SplitLimits& limits, const Vertex& a, const Vertex& b, const Vertex& c) {
    return std::max({a.x, b.x, c.x}) < 0 || std::max({a.y, b.y, c.y}) < 0 ||
           std::min({a.x, b.x, c.x}) > limits.width || std::min({a.y, b.y, c.y}) > limits.height;
}

// NaN corners compare false everywhere: passed on unsplit, and SDL draws nothing for them.
void appendSplit(const Vertex& a, const Vertex& b, const Vertex& c, const SplitLimits& limits, int depth,
                 std::vector<Vertex>& out) {
    if (missesTarget(limits, a, b, c)) return;
    if (depth >= kMaxSplitDepth || !exceeds(limits, a, b, c)) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    const Vertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    appendSplit(a, ab, ca, limits, depth + 1, out);
    appendSplit(ab, b, bc, limits, depth + 1, out);
    appendSplit(ca, bc, c, limits, depth + 1, out);
    appendSplit(ab, bc, ca, limits, depth + 1, out);
}

// An axis-aligned rectangle in x, y: the case SDL's software renderer blits
// instead of rasterising when the two triangles share the 0-2 diagonal.
bool isAxisAlignedRect(const Vertex* c) {
    const bool flat = c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x;
    const bool turned = c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y;
    return flat || turned;
}

bool uniformColour(const Vertex* c) {
    for (int i = 1; i < 4; ++i)
        if (c[i].r != c[0].r || c[i].g != c[0].g || c[i].b != c[0].b || c[i].a != c[0].a) return false;
    return true;
}

// The blit reproduces textured triangles only when u follows x alone and v
// follows y alone (a quarter-turned picture comes out mirrored) and the
// picture spans some texels both ways (otherwise it fills with the vertex colour).
bool blitMapsTexture(const Vertex* c) {
    for (int i = 0; i < 4; ++i) {
        const Vertex& a = c[i];
        const Vertex& b = c[(i + 1) % 4];
        if (a.x == b.x && a.u != b.u) return false;
        if (a.y == b.y && a.v != b.v) return false;
    }
    return c[0].u != c[2].u && c[0].v != c[2].v;
}

constexpr int kBlitSplit[6] = {0, 1, 2, 0, 2, 3};

}  // namespace


void Renderer::submitSplitting(SDL_Texture* device, const Texture* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) {
    const SplitLimits limits = splitLimits(software_, getTargetSize(), texture);
    auto corner = [&](int i) -> const Vertex& { return vertices[indices ? indices[i] : i]; };
    bool oversize = false;
    for (int i = 0; limits.active && i + 2 < indexCount && !oversize; i += 3)
        oversize = exceeds(limits, corner(i), corner(i + 1), corner(i + 2));
    if (!oversize) {
        submit(device, vertices, vertexCount, indices, indexCount);
        return;
    }
    scratch_.clear();
    for (int i = 0; i + 2 < indexCount; i += 3) appendSplit(corner(i), corner(i + 1), corner(i + 2), limits, 0, scratch_);
    submit(device, scratch_.data(), int(scratch_.size()), nullptr, int(scratch_.size()));
}

void Renderer::drawQuad(const Texture* texture, const Vertex* corners, BlendMode mode) {
    drawQuads(texture, corners, 1, mode);
}

void Renderer::drawQuads(const Texture* texture, const Vertex* corners, int quadCount, BlendMode mode) {
    if (!corners || quadCount < 0) {
        Log::error("RENDER: drawQuads dropped: %d quads%s", quadCount, corners ? "" : " at null");
        return;
    }
    SDL_Texture* device = nullptr;
    if (quadCount == 0 || !prepareDraw(texture, mode, opaqueVertices(corners, quadCount * 4), device)) return;
    if (software_) {
        drawQuadsSoftware(device, texture, corners, quadCount, mode);
        return;
    }
    quadIndices_.resize(std::size_t(quadCount) * 6);
    for (int q = 0; q < quadCount; ++q)
        for (int k = 0; k < 6; ++k) quadIndices_[std::size_t(q) * 6 + k] = q * 4 + kBlitSplit[k];
    submit(device, corners, quadCount * 4, quadIndices_.data(), quadCount * 6);
}

void Renderer::drawQuadsSoftware(SDL_Texture* device, const Texture* texture, const Vertex* corners, int quadCount,
                                 BlendMode mode) {
    const SplitLimits limits = splitLimits(true, getTargetSize(), texture);
    // Texture-less additive rectangles would be filled ignoring the blend mode,
    // and one-texel pictures lose the clip when blitted.
    const bool blitAllowed = texture ? texture->getPixelWidth() > 1 && texture->getPixelHeight() > 1
                                     : mode == BlendMode::Normal;
    scratch_.clear();
    for (int q = 0; q < quadCount; ++q) {
        const Vertex* c = corners + q * 4;
        const bool rect = isAxisAlignedRect(c);
        if (rect && blitAllowed && uniformColour(c) && (!texture || blitMapsTexture(c))) {
            for (int k : kBlitSplit) scratch_.push_back(c[k]);
        } else if (rect) {
            // Four triangles round the centre: no two of them form a rectangle,
            // so SDL rasterises them as given instead of taking its blit shortcut.
            const Vertex centre = midpoint(midpoint(c[0], c[2]), midpoint(c[1], c[3]));
            for (int k = 0; k < 4; ++k) appendSplit(centre, c[k], c[(k + 1) % 4], limits, 0, scratch_);
        } else {  // not a rectangle on screen: SDL rasterises it anyway
            appendSplit(c[0], c[1], c[2], limits, 0, scratch_);
            appendSplit(c[0], c[2], c[3], limits, 0, scratch_);
        }
    }
    submit(device, scratch_.data(), int(scratch_.size()), nullptr, int(scratch_.size()));
    stats_.triangles -= int(scratch_.size()) / 3 - quadCount * 2;  // count what the caller drew
}

bool Renderer::pushTarget(Texture* target) {
    if (!sdl_) return false;
    if (!target || !target->isRenderTarget()) {
        Log::error("RENDER: pushTarget refused: %s", target ? "the texture is not a render target" : "no texture");
        return false;
    }
    SDL_Texture* device = target->getDeviceTexture(*this);
    if (!device || SDL_SetRenderTarget(sdl_, device) != 0) {
        Log::error("RENDER: pushTarget failed: %s", device ? SDL_GetError() : "no device texture");
        applyCurrentTarget();
        return false;
    }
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
    if (!sdl_) return;
    const Texture* target = levels_.back().texture;
    SDL_SetRenderTarget(sdl_, target ? target->getDeviceTexture(*this) : nullptr);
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
    if (!sdl_) return;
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
    const PixelSize size = getTargetSize();
    Image image(size.width, size.height);
    if (image.isEmpty() ||
        SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, image.getPixels(), size.width * 4) != 0) {
        Log::error("RENDER: readPixels of %d x %d failed: %s", size.width, size.height, SDL_GetError());
        return {};
    }
    return image;
}

void Renderer::endFrame() {
    if (!sdl_) return;
    dropPushedTargets("endFrame");
    SDL_RenderFlush(sdl_);
    present();
}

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
