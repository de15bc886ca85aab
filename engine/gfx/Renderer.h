#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/BlendMode.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/DeviceTexture.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/PixelRect.h"
#include "engine/gfx/Vertex.h"

namespace vesu {

class Texture;

// Draws textured, coloured triangles into the output or into a render-target
// texture pushed on top of it. This is the interface every caller uses; the
// back-end is chosen where the renderer is made: SdlRenderer's two forms
// (OffscreenRenderer, WindowRenderer: SDL's renderers, with the engine's own
// SoftwareRasterizer on SDL's software one) and GlesRenderer (whatever GL ES 2
// context is current). This class checks every call and keeps the target
// stack, the clips and the frame statistics; back-ends only draw.
//
// Coordinates are pixels of the current target, origin top-left, y down; the
// caller maps its own units (design size, y up) to these. Colours are straight
// alpha; see BlendMode for the blend equations. A frame is
//   beginFrame(clear) ... draw / pushTarget ... popTarget ... [readPixels] endFrame()
// and drawing outside begin/end works too (render-to-texture at load time).
// Each draw call hands the whole mesh to the back-end at once: submit a whole
// mesh per call, not a triangle at a time. Engine thread only.
class Renderer {
public:
    struct FrameStats {
        int drawCalls = 0;
        int triangles = 0;
        // Pictures sent to the device since beginFrame (made or changed textures).
        int textureUploads = 0;
        // Draws the back-end issued for them (GL ES: a call with both plain and
        // anti-aliased triangles is two; the SDL back-ends count one per call).
        int deviceDrawCalls = 0;
    };

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual ~Renderer();

    // False if the back-end could not be made (or has no context); every call is then a no-op.
    [[nodiscard]] bool isValid() const { return isReady(); }
    // The back-end's name ("software", "opengl", "gles2", ...).
    [[nodiscard]] const std::string& getBackendName() const { return backendName_; }
    // Pixel size of the output (window drawable, surface or default framebuffer).
    [[nodiscard]] PixelSize getOutputSize() const { return outputSize(); }
    // Pixel size of the current target: the top pushed texture, else the output.
    [[nodiscard]] PixelSize getTargetSize() const;

    // Starts a frame: drops targets left pushed (logged), clears the clip and
    // the frame statistics, and clears the output to `clear`.
    void beginFrame(Color4B clear);
    // Fills the whole current target with `color` (alpha written as given), ignoring the clip.
    void clear(Color4B color);

    // Draws vertexCount / 3 triangles. Texture null = plain vertex colours.
    // No-op (logged) for null vertices or a count that is negative or not a
    // multiple of 3; a texture that cannot be made on the device draws nothing.
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, BlendMode mode);
    // Draws indexCount / 3 triangles whose corners index `vertices`. Same failures,
    // plus an index outside 0..vertexCount-1 (the whole call is dropped).
    // `outlineEdges` (optional, one byte per triangle): bit k marks the edge
    // from the triangle's corner k to corner k + 1 as lying on the mesh's
    // outline; those edges are anti-aliased (a pixel where two outline edges
    // of different triangles meet gets an approximate coverage). Triangles of
    // a mesh (and of drawTriangles) meet without seams along the other edges.
    void drawIndexedTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount, BlendMode mode, const uint8_t* outlineEdges = nullptr);
    // A quad whose 4 corners go round it in order, from any corner, either
    // winding (e.g. top-left, top-right, bottom-right, bottom-left); counted as
    // two triangles, its four sides anti-aliased (not on SDL's hardware renderers).
    // Use this (or drawQuads) for sprites, layers and particles.
    void drawQuad(const Texture* texture, const Vertex* corners, BlendMode mode);
    // quadCount quads, 4 corners each as for drawQuad, in one draw call.
    void drawQuads(const Texture* texture, const Vertex* corners, int quadCount, BlendMode mode);

    // Makes `target` (a render-target texture) the current target and keeps a
    // reference to it until popped. Its content is kept (call clear to wipe it).
    // The clip starts off for the new target. False (logged, nothing pushed) for
    // null, a non-target texture, or a device failure.
    bool pushTarget(Texture* target);
    // Returns to the previous target and its clip. No-op (logged) with none pushed.
    void popTarget();
    [[nodiscard]] int getTargetDepth() const { return int(levels_.size()) - 1; }
    [[nodiscard]] Texture* getCurrentTarget() const { return levels_.back().texture; }

    // Scissor for the current target, in its pixels; an empty rect draws nothing.
    void setClipRect(const PixelRect& rect);
    void clearClipRect();
    [[nodiscard]] bool hasClipRect() const { return levels_.back().clipped; }

    // The current target's pixels as RGBA, rows top-down (row 0 = y 0 of the
    // target); the output and opaque targets read back with alpha 255. Read
    // the output before endFrame: a window's back buffer is undefined after
    // presenting. Empty image (logged) on failure.
    [[nodiscard]] Image readPixels();

    // Drops targets left pushed (logged) and shows the frame (window) or
    // finishes drawing (off-screen; a GL ES host swaps its buffers itself).
    void endFrame();

    // Lost-context recovery: every texture makes a new device copy the next
    // time it is drawn (render targets come back transparent).
    void invalidateTextures() { ++generation_; }

    [[nodiscard]] FrameStats getFrameStats() const { return stats_; }

    // For Texture: this renderer's process-unique serial and its texture generation.
    [[nodiscard]] uint64_t getSerial() const { return serial_; }
    [[nodiscard]] uint32_t getGeneration() const { return generation_; }
    // True while the renderer with this serial exists.
    [[nodiscard]] static bool isLive(uint64_t serial);
    // The generation of the live renderer with this serial; 0 when it is gone.
    [[nodiscard]] static uint32_t generationOf(uint64_t serial);
    // For Texture: a new device copy of `texture` (its pixel size; a render
    // target comes cleared, transparent or for an opaque one black), or null (logged).
    [[nodiscard]] std::unique_ptr<DeviceTexture> createDeviceTexture(const Texture& texture);
    // For Texture: a picture sent to the device, counted in the frame statistics.
    void countUpload() { ++stats_.textureUploads; }

protected:
    struct TargetLevel {
        Texture* texture = nullptr;  // null: the output
        bool clipped = false;
        PixelRect clip;
    };

    Renderer();
    // Drops pushed targets while this renderer is still live; back-ends call it
    // first in their destructor, before freeing what the targets are drawn on.
    void releaseTargets();
    void setBackendName(std::string name) { backendName_ = std::move(name); }
    [[nodiscard]] const TargetLevel& currentLevel() const { return levels_.back(); }
    // A back-end's own draw, when it issues more than one per call.
    void countDeviceDraw() { ++stats_.deviceDrawCalls; }
    // Back-ends that count their own draws say so; the others issue one per call.
    [[nodiscard]] virtual bool countsDeviceDraws() const { return false; }

    // The back-end's part. Every call comes checked: a ready back-end, valid
    // meshes with indices in range, no target drawn into itself.
    [[nodiscard]] virtual bool isReady() const = 0;
    [[nodiscard]] virtual PixelSize outputSize() const = 0;
    // At beginFrame, before the clear.
    virtual void beginOutput() {}
    virtual void clearTarget(Color4B color) = 0;
    // `indices` null: the vertices in threes. False when nothing could be drawn (the texture failed).
    virtual bool drawMesh(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                          int indexCount, const uint8_t* outlineEdges, BlendMode mode) = 0;
    virtual bool drawQuadList(const Texture* texture, const Vertex* corners, int quadCount, BlendMode mode) = 0;
    // Makes `target` (null: the output) the one drawn into; false (logged) on failure.
    virtual bool bindTarget(Texture* target) = 0;
    // Applies currentLevel()'s clip.
    virtual void applyClip() = 0;
    virtual Image readTarget() = 0;
    // At endFrame, targets popped.
    virtual void finishFrame() = 0;
    virtual std::unique_ptr<DeviceTexture> makeDeviceTexture(const Texture& texture) = 0;

private:
    void dropPushedTargets(const char* when);
    bool drawable(const Texture* texture) const;
    void countDraw(int triangles);

    std::string backendName_;
    uint64_t serial_ = 0;
    uint32_t generation_ = 1;
    std::vector<TargetLevel> levels_;
    FrameStats stats_;
};

}  // namespace vesu
