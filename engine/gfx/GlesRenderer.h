#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gfx/Renderer.h"

namespace vesu {

class GlesContextLife;

// The OpenGL ES 2.0 back-end: draws into whatever GL ES 2 context is current
// on the engine thread when it is made (a phone host's GL view, an SDL window's
// ES context, an EGL pbuffer in tests). The output is that context's default
// framebuffer, of the size the host gives; render targets are framebuffer
// objects over textures. Blend modes are shader and blend-state pairs with the
// software back-end's equations (straight alpha); texels are sampled
// bilinearly (nearest for textures that are not smooth); outline edges are
// anti-aliased by the same coverage rule as the software back-end, so both
// give the same picture within a few levels. Textures are uploaded once and
// kept until their picture changes or the context goes.
//
// The renderer never makes, makes current or swaps the context: the host does.
// Engine thread only, with the context current whenever a method is called.
class GlesRenderer : public Renderer {
public:
    // Null (logged) when no GL ES 2 context is current, a side is below 1 or
    // above Image::kMaxSide, or the shaders do not compile.
    [[nodiscard]] static std::unique_ptr<GlesRenderer> createOnCurrentContext(int width, int height);
    ~GlesRenderer() override;

    // The default framebuffer's new size (the host's surface changed). Sides below 1 are refused (logged).
    void setOutputSize(int width, int height);

    // The context is gone (the host lost its surface): every GL handle made
    // here (programs, buffers, textures, framebuffers) is forgotten without
    // being deleted, and every texture makes a new device copy at its next
    // draw (pictures from their files or pixels; render targets come back
    // transparent and say so through Texture::isContentLost). Drawing does
    // nothing until adoptCurrentContext succeeds.
    void abandonContext();
    // After abandonContext: makes the shaders again on the context now
    // current. False (logged) when none is current or the shaders fail.
    bool adoptCurrentContext();
    [[nodiscard]] bool hasContext() const { return ready_; }

protected:
    GlesRenderer();
    // Deletes every GL object made here (the context is still current) and
    // stops drawing; a subclass that owns the context calls it before destroying it.
    void releaseContextObjects();
    PixelSize outputSize() const override { return output_; }
    // Deletes the GL objects of copies dropped since the last frame.
    void beginOutput() override;
    void finishFrame() override;
    std::unique_ptr<DeviceTexture> makeDeviceTexture(const Texture& texture) override;

private:
    struct Programs;
    struct GlVertex;

    bool makeGlObjects();

    bool isReady() const override { return ready_; }
    bool countsDeviceDraws() const override { return true; }
    void clearTarget(Color4B color) override;
    bool drawMesh(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                  const uint8_t* outlineEdges, BlendMode mode) override;
    bool drawQuadList(const Texture* texture, const Vertex* corners, int quadCount, BlendMode mode) override;
    bool bindTarget(Texture* target) override;
    void applyClip() override;
    Image readTarget() override;

    // Appends a convex polygon (3 corners, or 4 of a parallelogram) to the batch:
    // its outline edges (bit k: corner k to k + 1) pushed out half a pixel, each
    // GL vertex carrying its distances to them, so the fragment shader gives
    // edge pixels their coverage as the software back-end does. Corners on an
    // inner edge stay where they are, so neighbours meet without a gap.
    void addPolygon(const Vertex* corners, int count, unsigned outline);
    void addPlain(const Vertex* corners, int count);
    void startBatch();
    // Draws the batch with `texture` (null: untextured) and `mode`: the plain
    // triangles, then the anti-aliased polygons. False when the texture failed.
    bool flush(const Texture* texture, BlendMode mode);
    // Triangles kept in the order they came: runs of one kind, plain (indices
    // into solid_) or anti-aliased (vertices of fringe_).
    struct Run {
        bool smooth;
        std::size_t begin, end;
    };
    void extendRun(bool smooth);
    void pointAt(const Vertex* vertices);
    void drawSolidIndices(std::size_t begin, std::size_t count);
    void drawSmooth(const GlVertex* vertices, std::size_t count);
    void useProgram(bool smooth, bool textured);
    // A BlendMode, or -1 for none (opaque pixels copied).
    void useBlend(int blend);
    [[nodiscard]] bool currentTargetOpaque() const;

    PixelSize output_;
    int outputFramebuffer_ = 0;  // the host's default framebuffer, as bound when the context was adopted
    bool ready_ = false;
    std::shared_ptr<GlesContextLife> life_;
    std::unique_ptr<Programs> programs_;
    // The current draw: triangles split by pixel centres, and anti-aliased polygons.
    std::vector<Vertex> solid_;
    std::vector<uint32_t> solidIndices_;
    std::vector<uint16_t> shortIndices_;
    bool wideIndices_ = false;   // GL_OES_element_index_uint
    bool bgraTextures_ = false;  // GL_EXT_texture_format_BGRA8888
    std::vector<GlVertex> fringe_;
    std::vector<Run> runs_;
    std::vector<GlVertex> ordered_;
    PixelSize targetSize_;
};

}  // namespace vesu
