#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/BlendMode.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/PixelRect.h"
#include "engine/gfx/SoftwareRasterizer.h"
#include "engine/gfx/Vertex.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace vesu {

class Texture;

// Draws textured, coloured triangles into the output (a window or an
// off-screen surface, see WindowRenderer and OffscreenRenderer) or into a
// render-target texture pushed on top of it. Hardware back-ends hand the
// triangles to SDL_RenderGeometry; on SDL's software renderer the engine
// draws them itself (SoftwareRasterizer: bilinear sampling, anti-aliased
// outlines) into its own copy of the output and of every target, and SDL
// only shows the finished frame.
//
// Coordinates are pixels of the current target, origin top-left, y down; the
// caller maps its own units (design size, y up) to these. Colours are straight
// alpha; see BlendMode for the blend equations. A frame is
//   beginFrame(clear) ... draw / pushTarget ... popTarget ... [readPixels] endFrame()
// and drawing outside begin/end works too (render-to-texture at load time).
// Each draw call hands every triangle to SDL at once: submit a whole mesh per
// call, not a triangle at a time. Engine thread only.
class Renderer {
public:
    struct FrameStats {
        int drawCalls = 0;
        int triangles = 0;
    };

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual ~Renderer();

    // False if the back-end could not be made; every call is then a no-op.
    [[nodiscard]] bool isValid() const { return sdl_ != nullptr; }
    // SDL's driver name ("software", "opengl", ...).
    [[nodiscard]] const std::string& getBackendName() const { return backendName_; }
    // Pixel size of the output (window drawable or surface).
    [[nodiscard]] PixelSize getOutputSize() const;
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
    // outline; the software back-end anti-aliases those edges (a pixel where
    // two outline edges of different triangles meet gets an approximate
    // coverage). Triangles of a mesh (and of drawTriangles) meet without seams
    // along the other edges.
    void drawIndexedTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount, BlendMode mode, const uint8_t* outlineEdges = nullptr);
    // A quad whose 4 corners go round it in order, from any corner, either
    // winding (e.g. top-left, top-right, bottom-right, bottom-left); counted as
    // two triangles, its four sides anti-aliased on the software back-end.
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
    // target). Read the output before endFrame: a window's back buffer is
    // undefined after presenting. Empty image (logged) on failure.
    [[nodiscard]] Image readPixels();

    // Drops targets left pushed (logged) and shows the frame (window) or
    // finishes drawing into the surface (off-screen).
    void endFrame();

    // Lost-context recovery: every texture makes a new device copy the next
    // time it is drawn (render targets come back transparent).
    void invalidateTextures() { ++generation_; }

    [[nodiscard]] FrameStats getFrameStats() const { return stats_; }

    // For Texture: the SDL renderer, this renderer's process-unique serial and
    // its texture generation.
    [[nodiscard]] SDL_Renderer* getSDLRenderer() const { return sdl_; }
    [[nodiscard]] uint64_t getSerial() const { return serial_; }
    [[nodiscard]] uint32_t getGeneration() const { return generation_; }
    // True while the renderer with this serial exists.
    [[nodiscard]] static bool isLive(uint64_t serial);
    // Fills a target device texture with transparent black, keeping the current target.
    bool clearTexture(SDL_Texture* texture);

protected:
    Renderer();
    // Takes ownership of `renderer` (null marks this renderer invalid).
    void attach(SDL_Renderer* renderer);
    // Destroys the SDL renderer; back-ends call it before freeing what it draws into.
    void detach();
    virtual void present() {}
    // True for a window: the software back-end then shows its finished frame through SDL.
    [[nodiscard]] virtual bool showsOutput() const { return false; }

private:
    struct TargetLevel {
        Texture* texture = nullptr;  // null: the output
        bool clipped = false;
        PixelRect clip;
    };

    // `opaqueVertices`: every vertex alpha is 255, so an opaque texture drawn
    // Normal can be copied rather than blended (the same pixels, faster).
    bool prepareDraw(const Texture* texture, BlendMode mode, bool opaqueVertices, SDL_Texture*& device);
    void applyCurrentTarget();
    void applyClip();
    void dropPushedTargets(const char* when);
    void submit(SDL_Texture* device, const Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    void countDraw(int triangles);
    // The software back-end: its source picture, its current canvas and clip.
    bool prepareSoftwareDraw(const Texture* texture, RasterSource& source);
    [[nodiscard]] RasterTarget rasterTarget();
    void drawSoftwareMesh(const Texture* texture, const Vertex* vertices, const int* indices, int indexCount,
                          const uint8_t* outlineEdges, BlendMode mode);
    [[nodiscard]] Image readSoftwarePixels();
    void showSoftwareOutput();

    SDL_Renderer* sdl_ = nullptr;
    bool software_ = false;
    std::vector<int> quadIndices_;
    // The software back-end's output, and the SDL texture a window shows it through.
    Image output_;
    SDL_Texture* shown_ = nullptr;
    std::string backendName_;
    uint64_t serial_ = 0;
    uint32_t generation_ = 1;
    std::vector<TargetLevel> levels_;
    FrameStats stats_;
};

}  // namespace vesu
