/*
 * Checks each call and keeps the state that back-ends share, then passes the work to their virtual
 * methods. levels_ is a stack whose bottom entry stands for the output and whose top entry is the
 * current target with its clip; applyClip reads that top entry, so the stack must be up to date
 * before it is called. Draws are counted only when the back-end reports success. A global list of
 * live renderers lets a texture ask by serial whether its renderer still exists.
 */
#include "engine/gfx/Renderer.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/gfx/Texture.h"

namespace vesu {

namespace {

// Every live renderer by serial. Never destroyed: textures in static caches ask about it during exit.
std::vector<std::pair<uint64_t, const Renderer*>>& liveRenderers() {
    static auto* live = new std::vector<std::pair<uint64_t, const Renderer*>>();
    return *live;
}

// Counts from 1, which leaves 0 free to mean "no renderer" in findLive.
uint64_t nextSerial() {
    static uint64_t last = 0;
    return ++last;
}

const Renderer* findLive(uint64_t serial) {
    if (serial == 0) return nullptr;
    for (const auto& [s, renderer] : liveRenderers())
        if (s == serial) return renderer;
    return nullptr;
}

// A count of 0 passes; the caller then returns without logging.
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
    liveRenderers().emplace_back(serial_, this);
    // The output's level is never popped, so levels_.back() is valid for the renderer's whole
    // life.
    levels_.push_back(TargetLevel{});
}

Renderer::~Renderer() {
    // Comes before the serial is removed, so a texture released here still finds this renderer
    // live. If the back-end's destructor has already called it, there is nothing left to pop.
    releaseTargets();
    auto& live = liveRenderers();
    live.erase(std::remove_if(live.begin(), live.end(), [&](const auto& entry) { return entry.first == serial_; }),
               live.end());
}

bool Renderer::isLive(uint64_t serial) { return findLive(serial) != nullptr; }

uint32_t Renderer::generationOf(uint64_t serial) {
    const Renderer* renderer = findLive(serial);
    // generation_ starts at 1, so 0 stands apart from a new renderer's generation.
    return renderer ? renderer->generation_ : 0;
}

// Drops the references taken by pushTarget but does not touch the device binding; a caller that
// goes on drawing must bind the output again, as dropPushedTargets does.
void Renderer::releaseTargets() {
    while (levels_.size() > 1) {
        releaseAndClear(levels_.back().texture);
        levels_.pop_back();
    }
}

std::unique_ptr<DeviceTexture> Renderer::createDeviceTexture(const Texture& texture) {
    if (!isReady()) return nullptr;
    return makeDeviceTexture(texture);
}

PixelSize Renderer::getTargetSize() const {
    const Texture* target = levels_.back().texture;
    return target ? target->getPixelSize() : getOutputSize();
}

void Renderer::beginFrame(Color4B clearColor) {
    dropPushedTargets("beginFrame");
    stats_ = FrameStats{};
    // Cleared before applyClip below, so the device does not keep the last frame's scissor.
    levels_.back().clipped = false;
    if (!isReady()) return;
    beginOutput();
    applyClip();
    clear(clearColor);
}

void Renderer::clear(Color4B color) {
    if (isReady()) clearTarget(color);
}

bool Renderer::drawable(const Texture* texture) const {
    if (!isReady()) return false;
    // The null test matters: at the output level the target is null too, and an untextured draw
    // would otherwise be refused as drawing into itself.
    if (texture && texture == levels_.back().texture) {
        Log::error("RENDER: a render target cannot be drawn into itself; draw dropped");
        return false;
    }
    return true;
}

void Renderer::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, BlendMode mode) {
    if (!validMesh(vertices, vertexCount, "drawTriangles") || vertexCount == 0 || !drawable(texture)) return;
    // Null indices tell the back-end to take the vertices in threes, so the vertex count also
    // serves as the index count.
    if (drawMesh(texture, vertices, vertexCount, nullptr, vertexCount, nullptr, mode)) countDraw(vertexCount / 3);
}

void Renderer::drawIndexedTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                                    const int* indices, int indexCount, BlendMode mode, const uint8_t* outlineEdges) {
    if (!vertices || !indices || vertexCount < 0 || indexCount < 0 || indexCount % 3 != 0) {
        Log::error("RENDER: drawIndexedTriangles dropped: %d vertices, %d indices (need a multiple of 3)",
                   vertexCount, indexCount);
        return;
    }
    // The whole list is checked before anything is drawn, so one bad index never leaves half a
    // mesh on the target.
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount) {
            Log::error("RENDER: drawIndexedTriangles dropped: index %d is %d, outside 0..%d", i, indices[i],
                       vertexCount - 1);
            return;
        }
    }
    if (indexCount == 0 || !drawable(texture)) return;
    if (drawMesh(texture, vertices, vertexCount, indices, indexCount, outlineEdges, mode)) countDraw(indexCount / 3);
}

void Renderer::drawQuad(const Texture* texture, const Vertex* corners, BlendMode mode) {
    drawQuads(texture, corners, 1, mode);
}

void Renderer::drawQuads(const Texture* texture, const Vertex* corners, int quadCount, BlendMode mode) {
    if (!corners || quadCount < 0) {
        Log::error("RENDER: drawQuads dropped: %d quads%s", quadCount, corners ? "" : " at null");
        return;
    }
    if (quadCount == 0 || !drawable(texture)) return;
    if (drawQuadList(texture, corners, quadCount, mode)) countDraw(quadCount * 2);
}

void Renderer::countDraw(int triangles) {
    ++stats_.drawCalls;
    // Back-ends that return true from countsDeviceDraws add their own through countDeviceDraw;
    // adding one here would count them twice.
    if (!countsDeviceDraws()) ++stats_.deviceDrawCalls;
    stats_.triangles += triangles;
}

bool Renderer::pushTarget(Texture* target) {
    if (!isReady()) return false;
    if (!target || !target->isRenderTarget()) {
        Log::error("RENDER: pushTarget refused: %s", target ? "the texture is not a render target" : "no texture");
        return false;
    }
    // Bound before the stack changes. On failure the top level is still the previous target, so
    // binding it again and applying its clip restores the device, and no reference has been taken.
    if (!bindTarget(target)) {
        bindTarget(levels_.back().texture);
        applyClip();
        return false;
    }
    // Balanced by releaseAndClear in popTarget or releaseTargets.
    target->retain();
    target->noteDrawnInto();
    levels_.push_back(TargetLevel{target, false, PixelRect{}});
    applyClip();
    return true;
}

void Renderer::popTarget() {
    if (levels_.size() <= 1) {
        Log::error("RENDER: popTarget with no target pushed");
        return;
    }
    // Done even when the back-end is not ready, so references and depth stay balanced; only the
    // device calls below are skipped.
    releaseAndClear(levels_.back().texture);
    levels_.pop_back();
    if (!isReady()) return;
    bindTarget(levels_.back().texture);
    applyClip();
}

void Renderer::setClipRect(const PixelRect& rect) {
    TargetLevel& level = levels_.back();
    level.clipped = true;
    // Negative sizes become 0: a width of -5 gives an empty clip, which draws nothing, unlike
    // clipped = false, which draws everywhere. The rectangle is stored in the level, so popTarget
    // can bring it back.
    level.clip = PixelRect{rect.x, rect.y, std::max(0, rect.width), std::max(0, rect.height)};
    if (isReady()) applyClip();
}

void Renderer::clearClipRect() {
    levels_.back().clipped = false;
    if (isReady()) applyClip();
}

Image Renderer::readPixels() {
    if (!isReady()) return {};
    return readTarget();
}

void Renderer::endFrame() {
    if (!isReady()) return;
    // Leaves the output bound before finishFrame runs.
    dropPushedTargets("endFrame");
    finishFrame();
}

void Renderer::dropPushedTargets(const char* when) {
    if (levels_.size() <= 1) return;
    // Logged before releaseTargets, while levels_ still holds the number of forgotten targets.
    Log::error("RENDER: %s with %d render target(s) still pushed; popping them", when, int(levels_.size()) - 1);
    releaseTargets();
    if (!isReady()) return;
    bindTarget(nullptr);
    applyClip();
}

}  // namespace vesu
