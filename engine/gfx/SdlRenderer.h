#pragma once

#include <memory>
#include <vector>

#include "engine/gfx/Image.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SoftwareRasterizer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace vesu {

// The back-end over an SDL_Renderer (see WindowRenderer and OffscreenRenderer,
// which make one). Hardware renderers get the triangles through
// SDL_RenderGeometry; on SDL's software renderer the engine draws them itself
// (SoftwareRasterizer: bilinear sampling, anti-aliased outlines) into its own
// copy of the output and of every target, and SDL only shows the finished frame.
// Engine thread only.
class SdlRenderer : public Renderer {
public:
    ~SdlRenderer() override;

    // The SDL renderer (null when it could not be made).
    [[nodiscard]] SDL_Renderer* getSDLRenderer() const { return sdl_; }

protected:
    SdlRenderer() = default;
    // Takes ownership of `renderer` (null marks this renderer invalid).
    void attach(SDL_Renderer* renderer);
    // Destroys the SDL renderer; back-ends call it before freeing what it draws into.
    void detach();
    virtual void present() {}
    // True for a window: the software back-end then shows its finished frame through SDL.
    [[nodiscard]] virtual bool showsOutput() const { return false; }

private:
    struct Life;

    bool isReady() const override { return sdl_ != nullptr; }
    PixelSize outputSize() const override;
    void beginOutput() override;
    void clearTarget(Color4B color) override;
    bool drawMesh(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                  const uint8_t* outlineEdges, BlendMode mode) override;
    bool drawQuadList(const Texture* texture, const Vertex* corners, int quadCount, BlendMode mode) override;
    bool bindTarget(Texture* target) override;
    void applyClip() override;
    Image readTarget() override;
    void finishFrame() override;
    std::unique_ptr<DeviceTexture> makeDeviceTexture(const Texture& texture) override;

    // `opaqueVertices`: every vertex alpha is 255, so an opaque texture drawn
    // Normal can be copied rather than blended (the same pixels, faster).
    bool prepareDraw(const Texture* texture, BlendMode mode, bool opaqueVertices, SDL_Texture*& device);
    void submit(SDL_Texture* device, const Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    [[nodiscard]] SDL_Texture* deviceOf(const Texture& texture);
    bool clearTexture(SDL_Texture* texture);
    // The software back-end: its source picture, its current canvas and clip.
    bool prepareSoftwareDraw(const Texture* texture, RasterSource& source);
    [[nodiscard]] RasterTarget rasterTarget();
    bool drawSoftwareMesh(const Texture* texture, const Vertex* vertices, const int* indices, int indexCount,
                          const uint8_t* outlineEdges, BlendMode mode);
    bool drawSoftwareQuads(const Texture* texture, const Vertex* corners, int quadCount, BlendMode mode);
    [[nodiscard]] Image readSoftwarePixels();
    void showSoftwareOutput();

    SDL_Renderer* sdl_ = nullptr;
    bool software_ = false;
    std::shared_ptr<Life> life_;
    std::vector<int> quadIndices_;
    // The software back-end's output, and the SDL texture a window shows it through.
    Image output_;
    SDL_Texture* shown_ = nullptr;
};

}  // namespace vesu
