/*
 * Draws small scenes through the Renderer interface, reads the pixels back and compares them with
 * colours worked out by hand. Most tests use an OffscreenRenderer and follow one path: create
 * textures, begin a frame or push a render target, draw quads or triangles, then call readPixels
 * while that output or target is still current. The window back-ends are checked by drawing one
 * reference scene on each and comparing it with the offscreen result. Textures belong to the
 * autorelease pool, which has to be drained once a test is done with them.
 */
#include "engine/gfx/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/gfx/GlesWindowRenderer.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/WindowRenderer.h"
#include "tests/engine/gfx/GfxTestSupport.h"
#include "tests/support/LogCapture.h"

namespace vesu {
namespace {

using testkit::LogCapture;
using testkit::rectCorners;

// The quadrant pictures hold red at the top left, green at the top right, blue at the bottom left
// and white at the bottom right. Frames are mostly cleared to grey, which is none of these, so an
// untouched pixel can be told from a drawn one.
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);
const Color4B kGrey(40, 40, 40, 255);

// Googletest builds a new fixture for each test, so every test starts with its own 40 x 30
// renderer and no clip or pushed target left over from another.
class OffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = OffscreenRenderer::create(40, 30);
        ASSERT_NE(renderer, nullptr);
    }
    // Runs before the fixture's members are destroyed, so textures held only by the pool are
    // released while the renderer still exists.
    void TearDown() override { AutoreleasePool::current().drain(); }

    // Googletest's ASSERT macros need a function returning void, so a null texture is recorded
    // here with EXPECT and the pointer handed on unchanged.
    Texture* made(Texture* texture) {
        EXPECT_NE(texture, nullptr);
        return texture;
    }

    std::unique_ptr<OffscreenRenderer> renderer;
};

TEST_F(OffscreenTest, TexturedQuadLandsOnTheExpectedPixels) {
    // Each quadrant is 2 x 2 texels and is drawn at twice its size, so it covers 4 x 4 pixels: red
    // x 10..13, green x 14..17.
    Texture* texture = made(Texture::createWithImage(testkit::quadrantImage(4, 4)));
    texture->setSmooth(false);  // whole texels, so every pixel is exact
    renderer->beginFrame(kGrey);
    // Drawn twice its size with its top-left at (10, 6): covers x 10..17, y 6..13.
    renderer->drawQuad(texture, rectCorners(10, 6, 18, 14).data(), BlendMode::Normal);
    const Image frame = renderer->readPixels();
    renderer->endFrame();

    ASSERT_EQ(frame.getWidth(), 40);
    ASSERT_EQ(frame.getHeight(), 30);
    struct Probe { int x, y; Color4B expected; };
    // The probes sit in pairs on both sides of each boundary (13 and 14, 9 and 10, 17 and 18), so
    // a shift by a single pixel fails.
    const Probe probes[] = {
        {10, 6, kRed},   {13, 9, kRed},    {14, 6, kGreen},  {17, 9, kGreen}, {10, 10, kBlue},
        {13, 13, kBlue}, {14, 10, kWhite}, {17, 13, kWhite}, {9, 6, kGrey},   {18, 6, kGrey},
        {10, 5, kGrey},  {10, 14, kGrey},  {0, 0, kGrey},    {39, 29, kGrey},
    };
    for (const Probe& p : probes) EXPECT_EQ(frame.getPixel(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST_F(OffscreenTest, RotatedTrianglesUseTheirTextureCoordinates) {
    // The quad's corners rotated by a quarter turn: the top-left texel (red)
    // shows at the top-right of the drawn square.
    Texture* texture = made(Texture::createWithImage(testkit::quadrantImage(8, 8)));
    std::vector<Vertex> quad = rectCorners(4, 4, 20, 20);
    // Kept aside because the loop overwrites corner 0 first, and corner 3 needs its old
    // coordinates at the end.
    const Vertex first = quad[0];
    for (int i = 0; i < 3; ++i) {
        quad[i].u = quad[i + 1].u;
        quad[i].v = quad[i + 1].v;
    }
    // Corner 3, the bottom left, now has (0, 0), so the red quadrant appears there, at pixel (7,
    // 16).
    quad[3].u = first.u;
    quad[3].v = first.v;
    // Now corner 0 (top-left) shows texel (1,0): the picture turned a quarter counter-clockwise.
    renderer->beginFrame(kGrey);
    renderer->drawQuad(texture, quad.data(), BlendMode::Normal);
    const Image frame = renderer->readPixels();
    // Pixel 7 has its centre at texel 1.75, so even bilinear sampling mixes only texels 1 and 2,
    // both inside the first quadrant of 0..3. That is why exact colours can be expected without
    // turning smoothing off.
    EXPECT_EQ(frame.getPixel(7, 7), kGreen);
    EXPECT_EQ(frame.getPixel(16, 7), kWhite);
    EXPECT_EQ(frame.getPixel(7, 16), kRed);
    EXPECT_EQ(frame.getPixel(16, 16), kBlue);
}

// Every quarter turn and mirror of the picture, with the corners starting at
// any of the four: the colour at each quadrant's centre is the texel its
// interpolated texture coordinates point at.
TEST_F(OffscreenTest, TurnedAndMirroredQuadsShowTheTexelsTheirCoordinatesName) {
    const Image picture = testkit::quadrantImage(8, 8);
    Texture* texture = made(Texture::createWithImage(picture));
    texture->setSmooth(false);
    const float baseU[4] = {0, 1, 1, 0}, baseV[4] = {0, 0, 1, 1};  // corners TL, TR, BR, BL
    const float px[4] = {4, 20, 20, 4}, py[4] = {4, 4, 20, 20};
    // Position and texture coordinates both follow the corner, so mirror and start change only the
    // order in which the corners are listed, and mirror also the winding. The 32 quads must
    // therefore show just four different pictures, one for each turn.
    for (int mirror = 0; mirror < 2; ++mirror) {
        for (int turn = 0; turn < 4; ++turn) {
            for (int start = 0; start < 4; ++start) {
                Vertex quad[4];
                for (int k = 0; k < 4; ++k) {
                    // With start 0 the corners are listed 0, 1, 2, 3, or 3, 2, 1, 0 when mirror is
                    // set; start moves the first one along.
                    const int corner = mirror ? (3 - k + start) % 4 : (k + start) % 4;
                    const int mapped = (corner + turn) % 4;
                    quad[k] = Vertex{px[corner], py[corner], baseU[mapped], baseV[mapped], 255, 255, 255, 255};
                }
                renderer->beginFrame(kGrey);
                renderer->drawQuad(texture, quad, BlendMode::Normal);
                const Image frame = renderer->readPixels();
                for (int qy = 0; qy < 2; ++qy) {
                    for (int qx = 0; qx < 2; ++qx) {
                        // Quadrant centre in 0..1 of the square; bilinear over its corners' uv.
                        const float s = 0.25f + 0.5f * float(qx), t = 0.25f + 0.5f * float(qy);
                        // Each corner is weighted by its closeness to the quadrant's centre; a
                        // position above 10 means the right or bottom side. For turn 1 and
                        // quadrant (0, 0) the weights are 0.5625, 0.1875, 0.0625 and 0.1875 from
                        // the top left clockwise, which gives u = 0.75 and v = 0.25: texel (6, 2),
                        // green.
                        float u = 0, v = 0;
                        for (int k = 0; k < 4; ++k) {
                            const float wx = px[k] > 10 ? s : 1 - s, wy = py[k] > 10 ? t : 1 - t;
                            const int mapped = (k + turn) % 4;
                            u += wx * wy * baseU[mapped];
                            v += wx * wy * baseV[mapped];
                        }
                        const Color4B expected = picture.getPixel(int(u * 8), int(v * 8));
                        EXPECT_EQ(frame.getPixel(4 + 4 + qx * 8, 4 + 4 + qy * 8), expected)
                            << "mirror " << mirror << " turn " << turn << " start " << start << " quadrant " << qx
                            << "," << qy;
                    }
                }
            }
        }
    }
}

TEST_F(OffscreenTest, GradientQuadsKeepTheirCornerColours) {
    std::vector<Vertex> quad = rectCorners(0, 0, 40, 30, kRed);
    // Only the bottom-right corner becomes blue; the other three stay red, so the colour has to
    // change across the quad.
    quad[2].r = 0;
    quad[2].b = 255;
    renderer->beginFrame(kGrey);
    // A null texture means the vertex colours are drawn on their own.
    renderer->drawQuad(nullptr, quad.data(), BlendMode::Normal);
    const Image frame = renderer->readPixels();
    // The probe lies a pixel and a half inside the corner, where the mix has already moved by a
    // few percent, hence the wide tolerance.
    EXPECT_TRUE(testkit::near(frame.getPixel(1, 1), kRed, 32)) << frame.getPixel(1, 1);
    EXPECT_TRUE(testkit::near(frame.getPixel(38, 28), kBlue, 32)) << frame.getPixel(38, 28);
    const Color4B middle = frame.getPixel(20, 15);  // a mix, not one flat fill
    EXPECT_GT(middle.r, 60) << middle;
    EXPECT_GT(middle.b, 40) << middle;
}

TEST_F(OffscreenTest, VertexColourTintsTheTexture) {
    // White is neutral when multiplied, so the pixel must come out as the vertex colour itself,
    // give or take one for rounding.
    Texture* texture = made(Texture::createWithImage(testkit::solidImage(2, 2, kWhite)));
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    renderer->drawQuad(texture, rectCorners(0, 0, 10, 10, Color4B(255, 128, 0, 255)).data(), BlendMode::Normal);
    EXPECT_TRUE(testkit::near(renderer->readPixels().getPixel(5, 5), Color4B(255, 128, 0, 255), 1));
}

TEST_F(OffscreenTest, AdditiveBlendingAdds) {
    Texture* texture = made(Texture::createWithImage(testkit::solidImage(2, 2, Color4B(50, 60, 70, 255))));
    renderer->beginFrame(Color4B(100, 50, 200, 255));
    renderer->drawQuad(nullptr, rectCorners(0, 0, 10, 10, Color4B(50, 50, 50, 255)).data(), BlendMode::Additive);
    renderer->drawQuad(texture, rectCorners(20, 0, 30, 10).data(), BlendMode::Additive);
    // Half alpha adds half the colour.
    renderer->drawQuad(nullptr, rectCorners(0, 20, 10, 30, Color4B(100, 100, 100, 128)).data(), BlendMode::Additive);
    const Image frame = renderer->readPixels();
    // Plain sums: 100 + 50, 50 + 50 and 200 + 50.
    EXPECT_TRUE(testkit::near(frame.getPixel(5, 5), Color4B(150, 100, 250, 255), 1)) << frame.getPixel(5, 5);
    // Blue would reach 200 + 70 = 270 and has to stop at 255 instead of wrapping round to 14.
    EXPECT_TRUE(testkit::near(frame.getPixel(25, 5), Color4B(150, 110, 255, 255), 1)) << frame.getPixel(25, 5);
    // The alpha scales what is added: 100 * 128 / 255 is about 50, the same step as the first quad
    // makes.
    EXPECT_TRUE(testkit::near(frame.getPixel(5, 25), Color4B(150, 100, 250, 255), 1)) << frame.getPixel(5, 25);
    EXPECT_EQ(frame.getPixel(35, 25), Color4B(100, 50, 200, 255));
}

TEST_F(OffscreenTest, NormalBlendingWithHalfAlphaMixes) {
    Texture* halfRed = made(Texture::createWithImage(testkit::solidImage(2, 2, Color4B(255, 0, 0, 128))));
    renderer->beginFrame(Color4B(0, 0, 255, 255));
    renderer->drawQuad(halfRed, rectCorners(0, 0, 10, 10).data(), BlendMode::Normal);
    renderer->drawQuad(nullptr, rectCorners(20, 0, 30, 10, Color4B(255, 0, 0, 128)).data(), BlendMode::Normal);
    // Texture alpha and vertex alpha multiply: 255 * 0.5 * 0.5.
    renderer->drawQuad(halfRed, rectCorners(0, 20, 10, 30, Color4B(255, 255, 255, 128)).data(), BlendMode::Normal);
    const Image frame = renderer->readPixels();
    // Red is 255 * 128 / 255 = 128, and the blue behind it keeps the remaining 127. The alpha must
    // have the same effect whether it comes from the texture or from the vertices.
    EXPECT_TRUE(testkit::near(frame.getPixel(5, 5), Color4B(128, 0, 127, 255), 2)) << frame.getPixel(5, 5);
    EXPECT_TRUE(testkit::near(frame.getPixel(25, 5), Color4B(128, 0, 127, 255), 2)) << frame.getPixel(25, 5);
    // Two alphas of 128 leave about 64 of 255, so red is 64 and blue 191; the extra multiplication
    // can round once more, so the tolerance is 3.
    EXPECT_TRUE(testkit::near(frame.getPixel(5, 25), Color4B(64, 0, 191, 255), 3)) << frame.getPixel(5, 25);
}

TEST_F(OffscreenTest, RenderTargetReadsBackTopDown) {
    // Fractional sizes are rounded down, here to 8 x 6.
    Texture* target = made(Texture::createRenderTarget(8.9f, 6.2f));
    // No frame has been begun: a target can be pushed, drawn into and read on its own.
    ASSERT_TRUE(renderer->pushTarget(target));
    EXPECT_EQ(renderer->getTargetSize(), (PixelSize{8, 6}));
    renderer->clear(Color4B(0, 0, 0, 0));
    // Different colours in the first and last rows make a picture read back upside down fail,
    // since row 0 would then be blue.
    renderer->drawQuad(nullptr, rectCorners(0, 0, 8, 2, kRed).data(), BlendMode::Normal);
    renderer->drawQuad(nullptr, rectCorners(0, 5, 8, 6, kBlue).data(), BlendMode::Normal);
    const Image back = renderer->readPixels();
    renderer->popTarget();

    ASSERT_EQ(back.getWidth(), 8);
    ASSERT_EQ(back.getHeight(), 6);
    EXPECT_EQ(back.getPixel(3, 0), kRed);
    EXPECT_EQ(back.getPixel(3, 1), kRed);
    // Row 2 lies just below the red strip and must still hold the transparent clear.
    EXPECT_EQ(back.getPixel(3, 2), Color4B(0, 0, 0, 0));
    EXPECT_EQ(back.getPixel(3, 5), kBlue);
    EXPECT_EQ(renderer->getTargetDepth(), 0);
    EXPECT_EQ(renderer->getTargetSize(), (PixelSize{40, 30}));
}

// Straight-alpha blending into a transparent target stores colour already
// multiplied by coverage (documented in docs/rendering.md).
TEST_F(OffscreenTest, TranslucentDrawingIntoATransparentTargetStoresScaledColour) {
    Texture* target = made(Texture::createRenderTarget(4, 4));
    ASSERT_TRUE(renderer->pushTarget(target));
    renderer->clear(Color4B(0, 0, 0, 0));
    renderer->drawQuad(nullptr, rectCorners(0, 0, 4, 4, Color4B(255, 0, 0, 128)).data(), BlendMode::Normal);
    const Color4B stored = renderer->readPixels().getPixel(1, 1);
    renderer->popTarget();
    // Red is stored as 255 * 128 / 255 = 128 beside alpha 128, not as the full 255 that was passed
    // in.
    EXPECT_TRUE(testkit::near(stored, Color4B(128, 0, 0, 128), 1)) << stored;
}

TEST_F(OffscreenTest, ATargetDrawnIntoThenDrawnShowsItsContent) {
    Texture* target = made(Texture::createRenderTarget(10, 10));
    renderer->beginFrame(kGrey);
    // Pushing in the middle of a frame sends the following calls to the target; the frame's own
    // pixels stay as they were until popTarget.
    ASSERT_TRUE(renderer->pushTarget(target));
    renderer->clear(Color4B(0, 0, 0, 0));
    renderer->drawQuad(nullptr, rectCorners(0, 0, 10, 5, kGreen).data(), BlendMode::Normal);  // top half
    renderer->popTarget();
    // The target has to be popped before it is drawn, because a target drawn into itself is
    // refused.
    renderer->drawQuad(target, rectCorners(20, 10, 30, 20).data(), BlendMode::Normal);
    const Image frame = renderer->readPixels();
    renderer->endFrame();

    EXPECT_EQ(frame.getPixel(25, 12), kGreen);  // top half of the drawn target
    EXPECT_EQ(frame.getPixel(25, 17), kGrey);   // its transparent half lets the frame show
    EXPECT_EQ(frame.getPixel(19, 12), kGrey);
    EXPECT_EQ(frame.getPixel(5, 2), kGrey);     // nothing leaked onto the output directly
}

TEST_F(OffscreenTest, NestedTargetsRestoreTheirParent) {
    Texture* outer = made(Texture::createRenderTarget(20, 20));
    Texture* inner = made(Texture::createRenderTarget(4, 4));
    ASSERT_TRUE(renderer->pushTarget(outer));
    renderer->clear(kBlue);
    ASSERT_TRUE(renderer->pushTarget(inner));
    renderer->clear(kRed);
    renderer->popTarget();
    // After one pop the outer target is current again, so the inner one can be drawn into it as an
    // ordinary texture.
    renderer->drawQuad(inner, rectCorners(0, 0, 4, 4).data(), BlendMode::Normal);
    const Image outerPixels = renderer->readPixels();
    renderer->popTarget();
    // A width of 20 proves that the read came from the outer target and not from the 40-pixel
    // output.
    EXPECT_EQ(outerPixels.getWidth(), 20);
    EXPECT_EQ(outerPixels.getPixel(1, 1), kRed);
    EXPECT_EQ(outerPixels.getPixel(10, 10), kBlue);
}

TEST_F(OffscreenTest, ClipRectLimitsDrawingAndIsPerTarget) {
    renderer->beginFrame(kGrey);
    // Covers x and y from 5 to 14; the end at 15 is exclusive, as the probes at 14 and 15 check.
    renderer->setClipRect(PixelRect{5, 5, 10, 10});
    Texture* target = made(Texture::createRenderTarget(6, 6));
    ASSERT_TRUE(renderer->pushTarget(target));
    EXPECT_FALSE(renderer->hasClipRect());
    renderer->clear(Color4B(0, 0, 0, 0));
    renderer->drawQuad(nullptr, rectCorners(0, 0, 6, 6, kGreen).data(), BlendMode::Normal);
    EXPECT_EQ(renderer->readPixels().getPixel(0, 0), kGreen);  // the output's clip does not apply here
    renderer->popTarget();
    // The output's clip was only set aside during the push and returns with the pop, without being
    // set again.
    EXPECT_TRUE(renderer->hasClipRect());
    renderer->drawQuad(nullptr, rectCorners(0, 0, 40, 30, kRed).data(), BlendMode::Normal);
    // An empty rectangle is still a clip: it lets nothing through, and does not mean that clipping
    // is off.
    renderer->setClipRect(PixelRect{0, 0, 0, 0});
    renderer->drawQuad(nullptr, rectCorners(0, 0, 40, 30, kBlue).data(), BlendMode::Normal);  // clipped away
    const Image frame = renderer->readPixels();
    EXPECT_EQ(frame.getPixel(5, 5), kRed);
    EXPECT_EQ(frame.getPixel(14, 14), kRed);
    EXPECT_EQ(frame.getPixel(4, 5), kGrey);
    EXPECT_EQ(frame.getPixel(15, 14), kGrey);
}

// A 64 x 56 grid with its corners at the unmoved positions draws the same
// picture as one quad; moving the grid's vertices moves its pixels.
TEST(RendererGrid, IndexedGridMatchesAQuadAndFollowsItsVertices) {
    // The sizes make every cell exactly 2 x 2 pixels, so all grid vertices fall on whole pixels
    // and the result can match the single quad exactly.
    constexpr int kColumns = 64, kRows = 56, kWidth = 128, kHeight = 112;
    auto renderer = OffscreenRenderer::create(kWidth, kHeight);
    ASSERT_NE(renderer, nullptr);
    Texture* texture = Texture::createWithImage(testkit::quadrantImage(kWidth, kHeight));
    ASSERT_NE(texture, nullptr);

    renderer->beginFrame(kGrey);
    renderer->drawQuad(texture, rectCorners(0, 0, kWidth, kHeight).data(), BlendMode::Normal);
    const Image asQuad = renderer->readPixels();

    std::vector<Vertex> vertices;
    // Both loops include their end, since 64 cells need 65 vertices in a row and 56 rows need 57.
    for (int j = 0; j <= kRows; ++j)
        for (int i = 0; i <= kColumns; ++i)
            vertices.push_back(Vertex{float(i * kWidth) / kColumns, float(j * kHeight) / kRows, float(i) / kColumns,
                                      float(j) / kRows, 255, 255, 255, 255});
    std::vector<int> indices;
    for (int j = 0; j < kRows; ++j) {
        for (int i = 0; i < kColumns; ++i) {
            // Vertices are stored row by row, 65 to a row, so the first cell has a = 0, b = 1, c =
            // 65 and d = 66. Its two triangles share the diagonal from a to d.
            const int a = j * (kColumns + 1) + i, b = a + 1, c = a + kColumns + 1, d = c + 1;
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    }
    renderer->beginFrame(kGrey);
    renderer->drawIndexedTriangles(texture, vertices.data(), int(vertices.size()), indices.data(),
                                   int(indices.size()), BlendMode::Normal);
    // 64 * 56 * 2 = 7168 triangles in one call. The quad of the previous frame is not included, so
    // beginFrame starts the counts again.
    EXPECT_EQ(renderer->getFrameStats().triangles, kColumns * kRows * 2);
    EXPECT_EQ(renderer->getFrameStats().drawCalls, 1);
    const Image asGrid = renderer->readPixels();
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) differing += asGrid.getPixel(x, y) != asQuad.getPixel(x, y);
    // No tolerance: a seam or a doubled pixel between cells would show up here.
    EXPECT_EQ(differing, 0);

    for (Vertex& v : vertices) v.x -= 20;  // shift the whole mesh left by 20 pixels
    renderer->beginFrame(kGrey);
    renderer->drawIndexedTriangles(texture, vertices.data(), int(vertices.size()), indices.data(),
                                   int(indices.size()), BlendMode::Normal);
    const Image shifted = renderer->readPixels();
    // Pixel 50 now shows what was at 70, past the middle at 64, while pixel 40 shows what was at
    // 60 and stays red.
    EXPECT_EQ(shifted.getPixel(50, 10), kGreen);  // red there before; green started at x 64
    EXPECT_EQ(shifted.getPixel(40, 10), kRed);
    // The mesh now ends at x 108, so pixel 123 keeps the clear colour.
    EXPECT_EQ(shifted.getPixel(kWidth - 5, 10), kGrey);
    // These tests have no fixture to drain the pool for them.
    AutoreleasePool::current().drain();
}

// Cases where SDL's software renderer, left to itself, crashes or draws
// something else: each must come out as the triangles describe.
TEST(SoftwareRenderer, BigTurnedAndDegenerateQuadsDrawAsDescribed) {
    auto renderer = OffscreenRenderer::create(1366, 768);
    ASSERT_NE(renderer, nullptr);
    Texture* tall = Texture::createWithImage(testkit::quadrantImage(64, 768));
    ASSERT_NE(tall, nullptr);
    tall->setSmooth(false);

    // Full screen, picture turned a quarter: rasterised, and big enough to
    // overflow SDL's triangle blitter unless split.
    std::vector<Vertex> turned = rectCorners(0, 0, 1366, 768);
    // From the top left clockwise the corners get (1, 0), (1, 1), (0, 1) and (0, 0), which puts
    // green, white, blue and red there in that order.
    const float u[4] = {1, 1, 0, 0}, v[4] = {0, 1, 1, 0};
    for (int k = 0; k < 4; ++k) {
        turned[k].u = u[k];
        turned[k].v = v[k];
    }
    renderer->beginFrame(kGrey);
    renderer->drawQuad(tall, turned.data(), BlendMode::Normal);
    Image frame = renderer->readPixels();
    EXPECT_EQ(frame.getPixel(100, 100), kGreen);
    EXPECT_EQ(frame.getPixel(1266, 100), kWhite);
    EXPECT_EQ(frame.getPixel(100, 668), kRed);
    EXPECT_EQ(frame.getPixel(1266, 668), kBlue);

    // The same picture as loose, slightly rotated triangles.
    std::vector<Vertex> tilted = rectCorners(-50, -50, 1416, 818);
    // Lowering only the right-hand corners shears the shape, so its top and bottom edges slope and
    // it is no longer an upright rectangle. It reaches 50 pixels past the screen on the left and
    // right, so the clipping is used as well.
    tilted[1].y += 30;
    tilted[2].y += 30;
    const std::vector<Vertex> triangles = {tilted[0], tilted[1], tilted[2], tilted[0], tilted[2], tilted[3]};
    renderer->beginFrame(kGrey);
    renderer->drawTriangles(tall, triangles.data(), 6, BlendMode::Normal);
    frame = renderer->readPixels();
    EXPECT_EQ(frame.getPixel(300, 200), kRed);
    EXPECT_EQ(frame.getPixel(1000, 600), kWhite);

    // One column of texels stretched over a rectangle: texture colour, not the vertex colour.
    std::vector<Vertex> column = rectCorners(0, 0, 100, 100);
    // With the same u at every corner the texture area has no width, yet v still runs from 0 to 1:
    // red in the upper half, blue in the lower.
    for (Vertex& c : column) c.u = 0.25f;
    renderer->beginFrame(kGrey);
    renderer->drawQuad(tall, column.data(), BlendMode::Normal);
    frame = renderer->readPixels();
    EXPECT_EQ(frame.getPixel(50, 20), kRed);
    EXPECT_EQ(frame.getPixel(50, 80), kBlue);
    AutoreleasePool::current().drain();
}

TEST_F(OffscreenTest, FarAwayCornersStillDrawAndNaNCornersDrawNothing) {
    Texture* picture = made(Texture::createWithImage(testkit::solidImage(8, 8, kGreen)));
    // Pixel (10, 10) is well inside this triangle, although two of its corners lie millions of
    // pixels away.
    const Vertex far[3] = {Vertex{0, 0, 0, 0, 255, 0, 0, 255}, Vertex{1e7f, 0, 1, 0, 255, 0, 0, 255},
                           Vertex{-5e6f, 3.3e6f, 0, 1, 255, 0, 0, 255}};
    renderer->beginFrame(kGrey);
    renderer->drawTriangles(nullptr, far, 3, BlendMode::Normal);
    EXPECT_EQ(renderer->readPixels().getPixel(10, 10), kRed);
    Vertex farWhite[3] = {far[0], far[1], far[2]};
    // The vertex colour multiplies the texture, so a red vertex would turn the green picture
    // black. White lets it through unchanged.
    for (Vertex& v : farWhite) v.g = v.b = 255;
    renderer->beginFrame(kGrey);
    renderer->drawTriangles(picture, farWhite, 3, BlendMode::Normal);
    EXPECT_EQ(renderer->readPixels().getPixel(10, 10), kGreen);

    Vertex broken[3] = {farWhite[0], farWhite[1], farWhite[2]};
    // One coordinate that is not a number drops the whole triangle, so the pixel keeps the grey of
    // the clear.
    broken[1].x = NAN;
    renderer->beginFrame(kGrey);
    renderer->drawTriangles(picture, broken, 3, BlendMode::Normal);
    EXPECT_EQ(renderer->readPixels().getPixel(10, 10), kGrey);
}

TEST_F(OffscreenTest, OpaquePicturesStillBlendWithTranslucentVertices) {
    Texture* opaque = made(Texture::createWithImage(testkit::solidImage(4, 4, kRed)));
    // Every pixel of the image has alpha 255, and the texture reports that as opaque.
    EXPECT_TRUE(opaque->isOpaque());
    renderer->beginFrame(Color4B(0, 0, 255, 255));
    // An opaque texture must not be simply copied when the vertices are translucent: 128 of red
    // over blue gives (128, 0, 127), where a copy would give pure red.
    renderer->drawQuad(opaque, rectCorners(0, 0, 10, 10, Color4B(255, 255, 255, 128)).data(), BlendMode::Normal);
    // The same holds for additive drawing, where the blue below has to remain: red plus blue is
    // (255, 0, 255).
    renderer->drawQuad(opaque, rectCorners(10, 0, 20, 10).data(), BlendMode::Additive);
    const Image frame = renderer->readPixels();
    EXPECT_TRUE(testkit::near(frame.getPixel(5, 5), Color4B(128, 0, 127, 255), 2)) << frame.getPixel(5, 5);
    EXPECT_EQ(frame.getPixel(15, 5), Color4B(255, 0, 255, 255));
}

TEST_F(OffscreenTest, OpaqueTargetsReadBackOpaque) {
    Texture* target = made(Texture::createRenderTarget(6, 6, true));
    EXPECT_TRUE(target->isOpaque());
    ASSERT_TRUE(renderer->pushTarget(target));
    // The clear asks for alpha 0, but an opaque target reads back as 255 whatever is written to
    // it.
    renderer->clear(Color4B(0, 0, 0, 0));
    renderer->drawQuad(nullptr, rectCorners(0, 0, 3, 6, Color4B(0, 255, 0, 128)).data(), BlendMode::Normal);
    const Image back = renderer->readPixels();
    renderer->popTarget();
    EXPECT_EQ(back.getPixel(4, 1), Color4B(0, 0, 0, 255));
    // The colour still blends by alpha: green at 128 over black gives 128, while the alpha stays
    // at 255.
    EXPECT_TRUE(testkit::near(back.getPixel(1, 1), Color4B(0, 128, 0, 255), 1)) << back.getPixel(1, 1);
}

TEST_F(OffscreenTest, CallerMistakesAreLoggedNoOps) {
    Texture* picture = made(Texture::createWithImage(testkit::solidImage(2, 2, kRed)));
    Texture* target = made(Texture::createRenderTarget(4, 4));
    std::vector<Vertex> quad = rectCorners(0, 0, 40, 30, kRed);
    // Index 7 lies past the four vertices passed with it.
    const int badIndex[] = {0, 1, 7};
    LogCapture log;
    renderer->beginFrame(kGrey);
    // Four vertices do not make whole triangles, so the entire call is refused and not just the
    // last vertex.
    renderer->drawTriangles(nullptr, quad.data(), 4, BlendMode::Normal);
    renderer->drawTriangles(nullptr, nullptr, 3, BlendMode::Normal);
    renderer->drawIndexedTriangles(nullptr, quad.data(), 4, badIndex, 3, BlendMode::Normal);
    renderer->drawQuad(nullptr, nullptr, BlendMode::Normal);
    EXPECT_FALSE(renderer->pushTarget(picture));
    EXPECT_FALSE(renderer->pushTarget(nullptr));
    renderer->popTarget();
    ASSERT_TRUE(renderer->pushTarget(target));
    renderer->drawQuad(target, quad.data(), BlendMode::Normal);  // into itself
    renderer->popTarget();
    // One line for each mistake: three bad triangle calls, a null quad, two refused pushes, a pop
    // with nothing pushed, and a target drawn into itself.
    EXPECT_EQ(log.lines().size(), 8u);
    // The quads cover the whole output, so any refused call that drew after all would turn this
    // pixel red.
    EXPECT_EQ(renderer->readPixels().getPixel(5, 5), kGrey);
    EXPECT_EQ(renderer->getTargetDepth(), 0);

    log.clear();
    ASSERT_TRUE(renderer->pushTarget(target));
    // endFrame pops what was left pushed and logs it once, so the next frame starts on the output
    // again.
    renderer->endFrame();  // left pushed
    EXPECT_EQ(renderer->getTargetDepth(), 0);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(target->getReferenceCount(), 1u);  // only the pool's: the renderer let go of it
}

TEST(OffscreenRenderer, RefusesImpossibleSizes) {
    LogCapture log;
    EXPECT_EQ(OffscreenRenderer::create(0, 10), nullptr);
    EXPECT_EQ(OffscreenRenderer::create(10, -1), nullptr);
    EXPECT_EQ(OffscreenRenderer::create(Image::kMaxSide + 1, 10), nullptr);
    // Zero, negative and just over the limit: each is refused with a single line.
    EXPECT_EQ(log.lines().size(), 3u);
}

// Draws one picture of everything the layer does, on any back-end.
Image drawReferenceScene(Renderer& renderer) {
    Texture* picture = Texture::createWithImage(testkit::quadrantImage(6, 6));
    picture->setSmooth(false);  // whole texels: the back-ends compared pixel for pixel
    Texture* target = Texture::createRenderTarget(12, 12);
    renderer.beginFrame(kGrey);
    renderer.pushTarget(target);
    renderer.clear(Color4B(0, 0, 0, 0));
    // The alpha of 200 leaves translucent pixels in the target, so drawing the target afterwards
    // also compares how each back-end stores and blends them.
    renderer.drawQuad(picture, rectCorners(0, 0, 12, 12, Color4B(255, 255, 255, 200)).data(), BlendMode::Normal);
    renderer.popTarget();
    renderer.drawQuad(target, rectCorners(2, 2, 14, 14).data(), BlendMode::Normal);
    // Overlaps both the target drawn before it and the additive picture drawn after it, so the
    // order of drawing matters to the result.
    renderer.drawQuad(nullptr, rectCorners(8, 8, 30, 20, Color4B(0, 90, 200, 128)).data(), BlendMode::Normal);
    renderer.drawQuad(picture, rectCorners(16, 4, 28, 16).data(), BlendMode::Additive);
    Image frame = renderer.readPixels();
    renderer.endFrame();
    // Done after endFrame, when the renderer is finished with both textures; otherwise they would
    // stay in the pool until the caller drained it.
    AutoreleasePool::current().drain();
    return frame;
}

// Counts every differing pixel but reports only the first five, to keep the output readable. It
// walks the size of the first image, so callers must check that both have the same size
// beforehand.
int countDiffering(const Image& a, const Image& b, int tolerance) {
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (!testkit::near(a.getPixel(x, y), b.getPixel(x, y), tolerance) && differing++ < 5)
                ADD_FAILURE() << x << "," << y << ": " << a.getPixel(x, y) << " vs " << b.getPixel(x, y);
    return differing;
}

TEST(WindowRenderer, DrawsTheSamePictureAsTheOffscreenBackEnd) {
    // SDL picks its video driver when video starts, so this has to come before the window is
    // created. The dummy driver needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowOptions options;
    options.width = 40;
    options.height = 30;
    options.hidden = true;
    options.vsync = false;
    auto window = WindowRenderer::create(options);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getOutputSize(), (PixelSize{40, 30}));
    auto offscreen = OffscreenRenderer::create(40, 30);
    ASSERT_NE(offscreen, nullptr);

    const Image fromWindow = drawReferenceScene(*window);
    const Image fromOffscreen = drawReferenceScene(*offscreen);
    ASSERT_EQ(fromWindow.getWidth(), 40);
    ASSERT_EQ(fromWindow.getByteCount(), fromOffscreen.getByteCount());
    // One step of difference in a channel is accepted as rounding.
    EXPECT_EQ(countDiffering(fromWindow, fromOffscreen, 1), 0);
    // Two blank frames would also agree, so one pixel inside the scene must differ from the clear
    // colour.
    EXPECT_NE(fromWindow.getPixel(20, 10), kGrey);  // the scene did draw
}

// Needs a display (scripts/test runs it under Xvfb with VESU_DISPLAY_TESTS=1):
// the hardware renderer, when there is one, and the GL ES window draw the
// reference scene like the software back-end.
TEST(WindowRenderer, HardwareRendererDrawsLikeTheOffscreenBackEnd) {
    const char* enabled = std::getenv("VESU_DISPLAY_TESTS");
    if (!enabled || std::string(enabled) != "1") GTEST_SKIP() << "set VESU_DISPLAY_TESTS=1 with a display";
    // The test above leaves the dummy driver set in the environment of the process, and a real
    // window could not open with it.
    unsetenv("SDL_VIDEODRIVER");
    WindowOptions options;
    options.width = 40;
    options.height = 30;
    options.vsync = false;
    auto offscreen = OffscreenRenderer::create(40, 30);
    const Image fromOffscreen = drawReferenceScene(*offscreen);
    // One window at a time: each draws with its own GL context current.
    std::unique_ptr<Renderer> (*const makers[])(const WindowOptions&) = {
        [](const WindowOptions& o) -> std::unique_ptr<Renderer> { return WindowRenderer::create(o); },
        [](const WindowOptions& o) -> std::unique_ptr<Renderer> { return GlesWindowRenderer::create(o); }};
    // The lambdas turn both kinds of window into the same base pointer, so one loop serves them.
    // The window is destroyed at the end of each pass, before the next is made.
    for (auto make : makers) {
        const std::unique_ptr<Renderer> window = make(options);
        ASSERT_NE(window, nullptr);
        // Comparing software drawing with itself would prove nothing about hardware, so that
        // window is passed over.
        if (window->getBackendName() == "software") continue;  // no hardware renderer here
        const Image fromWindow = drawReferenceScene(*window);
        ASSERT_EQ(fromWindow.getByteCount(), fromOffscreen.getByteCount());
        // GPUs may round blending differently, so the tolerance is 3 here instead of 1.
        EXPECT_EQ(countDiffering(fromWindow, fromOffscreen, 3), 0) << window->getBackendName();
    }
}

}  // namespace
}  // namespace vesu
