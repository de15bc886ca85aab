// The software back-end's drawing, checked against pixel values worked out by hand.
#include "engine/gfx/SoftwareRasterizer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/AutoreleasePool.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/gfx/Texture.h"
#include "tests/engine/gfx/GfxTestSupport.h"

namespace vesu {
namespace {

const Color4B kBlack(0, 0, 0, 255);

// Red steps from 0 to 200 left to right, green from 0 to 200 top to bottom.
Texture* twoByTwo(bool smooth) {
    Image image(2, 2);
    image.setPixel(0, 0, Color4B(0, 0, 0, 255));
    image.setPixel(1, 0, Color4B(200, 0, 0, 255));
    image.setPixel(0, 1, Color4B(0, 200, 0, 255));
    image.setPixel(1, 1, Color4B(200, 200, 0, 255));
    Texture* texture = Texture::createWithImage(image);
    texture->setSmooth(smooth);
    return texture;
}

Image drawOnBlack(int w, int h, const Texture* texture, const Vertex* quad, BlendMode mode = BlendMode::Normal) {
    auto renderer = OffscreenRenderer::create(w, h);
    renderer->beginFrame(kBlack);
    renderer->drawQuad(texture, quad, mode);
    Image frame = renderer->readPixels();
    renderer->endFrame();
    return frame;
}

class SoftwareRasterizerTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::current().drain(); }
};

// Scaled to 4 x 4, pixel centres fall at texel positions 0.25, 0.75, 1.25 and
// 1.75: the first and last clamp to the edge texel, the middle two mix the
// texels a quarter and three quarters of the way (0, 50, 150, 200). Nearest
// sampling takes the texel under each centre (0, 0, 200, 200).
TEST_F(SoftwareRasterizerTest, AScaledPictureIsSampledBilinearlyOrNearest) {
    const int smooth[4] = {0, 50, 150, 200}, nearest[4] = {0, 0, 200, 200};
    for (bool isSmooth : {true, false}) {
        const Image frame = drawOnBlack(4, 4, twoByTwo(isSmooth), testkit::rectCorners(0, 0, 4, 4).data());
        const int* expected = isSmooth ? smooth : nearest;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(frame.getPixel(x, y), Color4B(uint8_t(expected[x]), uint8_t(expected[y]), 0, 255))
                    << (isSmooth ? "smooth " : "nearest ") << x << "," << y;
    }
}

// A white square turned 45 degrees on black, corners (8, 4), (12, 8), (8, 12),
// (4, 8): the edge x + y = 12 passes through the centre (7.5, 4.5) of pixel
// (7, 4), which it covers by half; (6, 4) lies 0.7 pixel outside, (8, 8) well inside.
TEST_F(SoftwareRasterizerTest, ATurnedQuadsEdgePixelsAreCoveredByHalf) {
    const Vertex square[4] = {{8, 4, 0, 0}, {12, 8, 1, 0}, {8, 12, 1, 1}, {4, 8, 0, 1}};
    const Image frame = drawOnBlack(16, 16, nullptr, square);
    EXPECT_NEAR(frame.getPixel(7, 4).r, 128, 1);
    EXPECT_NEAR(frame.getPixel(8, 4).r, 128, 1);  // on the edge y - x = -4, inside the other
    EXPECT_EQ(frame.getPixel(6, 4), kBlack);
    EXPECT_EQ(frame.getPixel(8, 8), Color4B(255, 255, 255, 255));
    EXPECT_EQ(frame.getPixel(8, 3), kBlack);
    // The coverage adds up to the square's area, 32 pixels.
    double covered = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) covered += frame.getPixel(x, y).r / 255.0;
    EXPECT_NEAR(covered, 32.0, 0.5);
}

// Translucent triangles sharing an edge: every pixel is blended exactly once,
// so the quad comes out even, with no seam along its diagonal. No edge is
// marked as outline, so no pixel is partly covered either.
TEST_F(SoftwareRasterizerTest, MeshTrianglesMeetWithoutSeams) {
    auto renderer = OffscreenRenderer::create(20, 20);
    const Vertex corners[4] = {{2.3f, 1.7f, 0, 0, 255, 255, 255, 128}, {17.9f, 3.1f, 0, 0, 255, 255, 255, 128},
                               {15.2f, 18.4f, 0, 0, 255, 255, 255, 128}, {1.1f, 16.6f, 0, 0, 255, 255, 255, 128}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    renderer->beginFrame(kBlack);
    renderer->drawIndexedTriangles(nullptr, corners, 4, indices, 6, BlendMode::Normal);
    const Image frame = renderer->readPixels();
    renderer->endFrame();
    int inside = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const Color4B p = frame.getPixel(x, y);
            if (p == kBlack) continue;
            ++inside;
            EXPECT_EQ(p, Color4B(128, 128, 128, 255)) << x << "," << y;
        }
    EXPECT_GT(inside, 200);
}

// Outline edges of a mesh are smoothed, inner ones are not: the same two
// triangles with their outer edges marked get partly covered pixels along the
// outline only.
TEST_F(SoftwareRasterizerTest, OnlyMarkedOutlineEdgesAreSmoothed) {
    const Vertex corners[4] = {{2.5f, 2.5f}, {17.5f, 2.5f}, {17.5f, 17.5f}, {2.5f, 17.5f}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    const uint8_t outline[2] = {0x3, 0x6};  // edges 0-1, 1-2 and 2-3, 3-0
    auto renderer = OffscreenRenderer::create(20, 20);
    renderer->beginFrame(kBlack);
    renderer->drawIndexedTriangles(nullptr, corners, 4, indices, 6, BlendMode::Normal, outline);
    const Image frame = renderer->readPixels();
    renderer->endFrame();
    EXPECT_NEAR(frame.getPixel(2, 10).r, 128, 1);   // the left edge halves its column
    EXPECT_NEAR(frame.getPixel(10, 17).r, 128, 1);  // and the bottom edge its row
    const int corner = frame.getPixel(2, 2).r;      // partly covered (the two triangles share it)
    EXPECT_GT(corner, 0);
    EXPECT_LT(corner, 255);
    EXPECT_EQ(frame.getPixel(9, 9).r, 255);         // the diagonal passes here, unmarked
    EXPECT_EQ(frame.getPixel(10, 10).r, 255);
}

// Additive drawing adds the texel times its alpha and clamps at 255.
TEST_F(SoftwareRasterizerTest, AdditiveBlendingAddsAndClamps) {
    auto renderer = OffscreenRenderer::create(4, 4);
    renderer->beginFrame(Color4B(100, 200, 20, 255));
    const auto quad = testkit::rectCorners(0, 0, 4, 4, Color4B(120, 120, 120, 128));
    renderer->drawQuad(nullptr, quad.data(), BlendMode::Additive);
    const Color4B p = renderer->readPixels().getPixel(1, 1);
    renderer->endFrame();
    EXPECT_NEAR(p.r, 160, 1);
    EXPECT_EQ(p.g, 255);
    EXPECT_NEAR(p.b, 80, 1);
}

// Spans are clipped to the target: a quad reaching far outside draws only inside.
TEST_F(SoftwareRasterizerTest, DrawingIsClippedToTheClipRect) {
    Image canvas(10, 10);
    RasterTarget target{&canvas, PixelRect{2, 3, 4, 5}, false};
    const Vertex huge[4] = {{-1e6f, -1e6f, 0, 0, 10, 20, 30, 255},
                            {1e6f, -1e6f, 1, 0, 10, 20, 30, 255},
                            {1e6f, 1e6f, 1, 1, 10, 20, 30, 255},
                            {-1e6f, 1e6f, 0, 1, 10, 20, 30, 255}};
    SoftwareRasterizer::drawPolygon(target, RasterSource{}, huge, 4, 0xF, BlendMode::Normal);
    int drawn = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (canvas.getPixel(x, y).a != 0) {
                ++drawn;
                EXPECT_TRUE(x >= 2 && x < 6 && y >= 3 && y < 8) << x << "," << y;
            }
    EXPECT_EQ(drawn, 20);
}

}  // namespace
}  // namespace vesu
