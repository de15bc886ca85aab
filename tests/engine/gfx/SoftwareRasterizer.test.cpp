// The software back-end's drawing, checked against pixel values worked out by hand.
#include "engine/gfx/SoftwareRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/gfx/PixelOps.h"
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

// Polygons no fixed-point step can follow: all but flat (a cell of a curled
// page seen edge-on, whose texture steps 4e5 texels a pixel), far beyond any
// target, or with corners that are not numbers. Each is drawn pixel by pixel
// or dropped: under the undefined-behaviour sanitizer nothing overflows, and
// no pixel outside the corners' bounds is touched. The picture holds one
// colour, so whatever a pixel samples it shows that colour (blended over the
// background by its alpha and coverage) or is left alone.
TEST_F(SoftwareRasterizerTest, DegeneratePolygonsDrawOnlyTheirPictureWithinTheirBoundsOrNothing) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN(), kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<Vertex> corners;
        unsigned smoothEdges;
        bool drawsSomething;
    };
    const Case cases[] = {
        {"a curled cell seen edge-on",
         {{835.98822f, 705.110229f, 0.734375f, 0.964285672f, 255, 255, 255, 60},
          {817.806274f, 690.28479f, 0.75f, 0.964285672f, 255, 255, 255, 60},
          {863.379333f, 727.444702f, 0.734375f, 0.946428537f, 251, 251, 251, 60}},
         0x5, true},
        {"near flat and long, colour varying",
         {{700.2f, 700.5f, 0, 0, 0, 0, 0, 255},
          {1000.3f, 700.5001f, 1, 1, 255, 255, 255, 255},
          {850.25f, 700.50006f, 0.2f, 0.9f, 0, 255, 0, 120}},
         0x7, false},
        {"near flat, upright", {{760.5f, 690, 0, 0}, {760.50001f, 730, 1, 0}, {760.5f, 740, 0.5f, 1}}, 0x0, false},
        {"far beyond the target",
         {{-1e7f, -1e7f, 0, 0}, {1e7f, -1e7f, 1, 0}, {1e7f, 1e7f, 1, 1}, {-1e7f, 1e7f, 0, 1}}, 0xF, true},
        {"far enough to overflow", {{-1e30f, -1e30f, 0, 0}, {1e30f, -1e30f, 1, 0}, {0, 1e30f, 0.5f, 1}}, 0x7, false},
        {"tiny texture steps from a huge one",
         {{-1e9f, 700, 0, 0}, {1e9f, 700, 1, 0}, {0, 740, 0.5f, 1e-9f}}, 0x0, true},
        {"a corner not a number", {{700, 700, 0, 0}, {kNaN, 700, 1, 0}, {800, 760, 1, 1}}, 0x7, false},
        {"an infinite corner", {{700, 700, 0, 0}, {800, kInf, 1, 0}, {800, 760, 1, 1}}, 0x7, false},
        {"a texture coordinate not a number", {{700, 700, kNaN, 0}, {800, 700, 1, 0}, {800, 760, 1, 1}}, 0x7, false},
        {"a quad with two corners in one place",
         {{700, 700, 0, 0}, {800, 700, 1, 0}, {800, 760, 1, 1}, {700, 700, 0, 0}}, 0xF, true},
    };
    const Color4B paint(40, 160, 220, 255), background(10, 20, 30, 255);
    Image picture(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) picture.setPixel(x, y, paint);
    for (const Case& c : cases) {
        for (bool smooth : {true, false}) {
            Image canvas(1024, 768);
            for (int y = 0; y < 768; ++y)
                for (int x = 0; x < 1024; ++x) canvas.setPixel(x, y, background);
            SoftwareRasterizer::drawPolygon(RasterTarget{&canvas, PixelRect{0, 0, 1024, 768}, true},
                                            RasterSource{&picture, smooth, true}, c.corners.data(),
                                            int(c.corners.size()), c.smoothEdges, BlendMode::Normal);
            float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
            for (const Vertex& v : c.corners) {
                minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
                minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
            }
            const bool tinted = std::any_of(c.corners.begin(), c.corners.end(), [](const Vertex& v) {
                return v.r != 255 || v.g != 255 || v.b != 255;
            });
            int drawn = 0, wrong = 0, outside = 0;
            for (int y = 0; y < 768; ++y)
                for (int x = 0; x < 1024; ++x) {
                    const Color4B p = canvas.getPixel(x, y);
                    if (p == background) continue;
                    ++drawn;
                    if (float(x) + 1 < minX - 1 || float(x) > maxX + 1 || float(y) + 1 < minY - 1 || float(y) > maxY + 1)
                        ++outside;
                    // Untinted: the background mixed with the paint by one fraction in every channel.
                    // Tinted: each channel at most the larger of the two.
                    const float f[3] = {(p.r - 10) / 30.0f, (p.g - 20) / 140.0f, (p.b - 30) / 190.0f};
                    const bool mixed = tinted ? p.r <= 40 && p.g <= 160 && p.b <= 220
                                              : std::fabs(f[0] - f[1]) < 0.05f && std::fabs(f[1] - f[2]) < 0.05f &&
                                                    f[0] > -0.05f && f[0] < 1.05f;
                    if (!mixed) ++wrong;
                }
            EXPECT_EQ(outside, 0) << c.name;
            EXPECT_EQ(wrong, 0) << c.name << (smooth ? ", bilinear" : ", nearest");
            EXPECT_EQ(drawn > 0, c.drawsSomething) << c.name << (smooth ? ", bilinear" : ", nearest") << ": " << drawn;
        }
    }
}

// A busy picture drawn at its own size off the pixel grid, at twice and at
// four times its size, at offsets of 64ths of a pixel, plain, tinted and translucent: every
// pixel is the word forms' bilinear sample at its centre's 16.16 texel
// position (taps clamped to the picture), blended by the word forms.
TEST_F(SoftwareRasterizerTest, UprightSpansAtOneTwoAndFourTimesGiveTheWordFormsBytes) {
    constexpr int kW = 37, kH = 6;
    Image picture(kW, kH);
    uint32_t seed = 5;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t r = next();
            picture.setPixel(x, y, Color4B(uint8_t(r >> 8), uint8_t(r >> 16), uint8_t(r >> 24), uint8_t(120 + (r & 127))));
        }
    auto texel = [&](int x, int y) {
        return pixels::load(picture.getPixels() + (size_t(std::clamp(y, 0, kH - 1)) * kW + size_t(std::clamp(x, 0, kW - 1))) * 4);
    };
    for (int scale : {1, 2, 4}) {
        for (int offset : {0, 5, 16, 23, 32, 47, 59}) {
            for (uint8_t alpha : {uint8_t(255), uint8_t(140)}) {
                const float shift = float(offset) / 64.0f, x1 = shift + float(kW * scale), y1 = shift + float(kH * scale);
                const Vertex quad[4] = {{shift, shift, 0, 0, 255, 255, 255, alpha},
                                        {x1, shift, 1, 0, 255, 255, 255, alpha},
                                        {x1, y1, 1, 1, 255, 255, 255, alpha},
                                        {shift, y1, 0, 1, 255, 255, 255, alpha}};
                Image canvas(kW * scale + 2, kH * scale + 2);
                for (int y = 0; y < canvas.getHeight(); ++y)
                    for (int x = 0; x < canvas.getWidth(); ++x) canvas.setPixel(x, y, Color4B(uint8_t(x * 9), 40, uint8_t(y * 30), 255));
                const Image before = canvas;
                SoftwareRasterizer::drawPolygon(RasterTarget{&canvas, PixelRect{0, 0, canvas.getWidth(), canvas.getHeight()}, true},
                                                RasterSource{&picture, true, false}, quad, 4, 0, BlendMode::Normal);
                int checked = 0;
                for (int y = 1; y < kH * scale; ++y)
                    for (int x = 1; x < kW * scale; ++x) {
                        // The pixel centre's texel position, less half a texel, in 16.16: exact here.
                        auto fixed = [&](int px) { return (2 * (px * 64 - offset) + 64) * 512 / scale - 32768; };
                        const int32_t s = fixed(x), t = fixed(y);
                        const int tx = s >> 16, ty = t >> 16;
                        const uint32_t sample = pixels::bilinearWords(texel(tx, ty), texel(tx + 1, ty), texel(tx, ty + 1),
                                                                      texel(tx + 1, ty + 1), uint32_t(s >> 8) & 0xFF,
                                                                      uint32_t(t >> 8) & 0xFF);
                        const uint32_t dest = pixels::load(before.getPixels() + (size_t(y) * size_t(canvas.getWidth()) + size_t(x)) * 4);
                        const uint32_t source = alpha == 255 ? sample : pixels::modulate(sample, 0x00FFFFFFu | uint32_t(alpha) << 24);
                        uint8_t want[4];
                        pixels::store(want, pixels::blendNormal(dest, source, 255) | 0xFF000000u);
                        const Color4B got = canvas.getPixel(x, y);
                        ASSERT_EQ(got, Color4B(want[0], want[1], want[2], want[3]))
                            << "scale " << scale << ", offset " << offset << "/64, alpha " << int(alpha) << ", pixel " << x << "," << y;
                        ++checked;
                    }
                EXPECT_GT(checked, kW * kH * scale * scale / 2);
            }
        }
    }
}

// A picture sampled nearest, drawn at its own size off the pixel grid: each
// pixel shows the texel under its centre (copied whole, rows at a time).
TEST_F(SoftwareRasterizerTest, ANearestPictureOffTheGridShowsTheTexelUnderEachPixelCentre) {
    constexpr int kW = 21, kH = 5;
    Image picture(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) picture.setPixel(x, y, Color4B(uint8_t(x * 12), uint8_t(y * 50), uint8_t(x ^ y), 255));
    for (float shift : {0.3f, 0.7f, 0.5f}) {
        Image canvas(kW + 2, kH + 2);
        const float x1 = shift + kW, y1 = shift + kH;
        const Vertex quad[4] = {{shift, shift, 0, 0}, {x1, shift, 1, 0}, {x1, y1, 1, 1}, {shift, y1, 0, 1}};
        SoftwareRasterizer::drawPolygon(RasterTarget{&canvas, PixelRect{0, 0, kW + 2, kH + 2}, true},
                                        RasterSource{&picture, false, true}, quad, 4, 0, BlendMode::Normal);
        for (int y = 1; y < kH; ++y)
            for (int x = 1; x < kW; ++x) {
                const int tx = int(std::floor(float(x) + 0.5f - shift)), ty = int(std::floor(float(y) + 0.5f - shift));
                ASSERT_EQ(canvas.getPixel(x, y), picture.getPixel(tx, ty)) << "shift " << shift << ", pixel " << x << "," << y;
            }
    }
}

// A picture wider than 1526 texels (a capture of a 2048-pixel screen) drawn
// mirrored, so that every span is sampled rather than copied: each column
// shows its own texel, however far along the picture it lies.
TEST_F(SoftwareRasterizerTest, AMirroredWidePictureShowsEveryColumnsTexel) {
    constexpr int kWidth = 2048;
    Image picture(kWidth, 2);
    auto texel = [](int x) { return Color4B(uint8_t(x & 0xFF), uint8_t(x >> 8), uint8_t(x * 7), 255); };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < kWidth; ++x) picture.setPixel(x, y, texel(x));
    for (bool smooth : {false, true}) {
        Image canvas(kWidth, 2);
        const Vertex mirrored[4] = {{0, 0, 1, 0}, {float(kWidth), 0, 0, 0}, {float(kWidth), 2, 0, 1}, {0, 2, 1, 1}};
        SoftwareRasterizer::drawPolygon(RasterTarget{&canvas, PixelRect{0, 0, kWidth, 2}, true},
                                        RasterSource{&picture, smooth, true}, mirrored, 4, 0, BlendMode::Normal);
        int wrong = 0;
        for (int x = 0; x < kWidth; ++x)
            if (!testkit::near(canvas.getPixel(x, 0), texel(kWidth - 1 - x), smooth ? 1 : 0) && ++wrong < 5)
                ADD_FAILURE() << (smooth ? "bilinear" : "nearest") << ": column " << x;
        EXPECT_EQ(wrong, 0) << (smooth ? "bilinear" : "nearest");
    }
}

// Texels times a vertex colour, blended over a busy translucent background,
// as the blend equations give them worked out in floating point: spans of
// odd and even widths, texels copied one to one (a picture of many colours)
// and sampled at twice the size (one colour, so sampling cannot move it).
TEST_F(SoftwareRasterizerTest, TintedAndTranslucentSpansFollowTheBlendEquations) {
    struct Case {
        BlendMode mode;
        Color4B colour, texel;
        bool sourceOpaque;
    };
    const Case cases[] = {
        {BlendMode::Normal, {255, 255, 255, 255}, {200, 100, 50, 255}, true},
        {BlendMode::Normal, {180, 180, 180, 60}, {200, 100, 50, 255}, true},    // the print through the paper
        {BlendMode::Normal, {246, 241, 228, 255}, {255, 255, 255, 255}, true},  // lit paper
        {BlendMode::Normal, {255, 255, 255, 255}, {90, 200, 250, 140}, false},  // a soft sprite
        {BlendMode::Normal, {200, 120, 40, 100}, {90, 200, 250, 140}, false},
        {BlendMode::Normal, {10, 250, 128, 255}, {255, 0, 77, 0}, false},       // clear texels leave it
        {BlendMode::Additive, {255, 255, 255, 255}, {90, 200, 250, 140}, false},
        {BlendMode::Additive, {200, 120, 40, 100}, {250, 250, 250, 255}, true},
    };
    auto expected = [](const Case& c, Color4B texel, Color4B d) {
        auto tinted = [](double t, double c) { return t * c / 255.0; };
        const double sa = tinted(c.sourceOpaque ? 255 : texel.a, c.colour.a) / 255.0;
        const double s[3] = {tinted(texel.r, c.colour.r), tinted(texel.g, c.colour.g), tinted(texel.b, c.colour.b)};
        const double dest[3] = {double(d.r), double(d.g), double(d.b)};
        double out[4];
        for (int k = 0; k < 3; ++k)
            out[k] = c.mode == BlendMode::Normal ? s[k] * sa + dest[k] * (1 - sa) : std::min(255.0, dest[k] + s[k] * sa);
        out[3] = c.mode == BlendMode::Normal ? sa * 255 + d.a * (1 - sa) : d.a;
        return Color4B(uint8_t(std::lround(out[0])), uint8_t(std::lround(out[1])), uint8_t(std::lround(out[2])),
                       uint8_t(std::lround(out[3])));
    };
    auto background = [](int x, int y) { return Color4B(uint8_t(x * 37), uint8_t(y * 53), uint8_t(x * y * 11), uint8_t(90 + x * 13)); };
    for (const Case& c : cases) {
        for (int width : {1, 2, 5, 8}) {
            for (bool scaled : {false, true}) {
                Image texture(scaled ? width : width * 2, 2);
                for (int y = 0; y < texture.getHeight(); ++y)
                    for (int x = 0; x < texture.getWidth(); ++x)
                        texture.setPixel(x, y, scaled ? c.texel
                                                      : Color4B(uint8_t(c.texel.r - x * 9), uint8_t(c.texel.g + y * 40),
                                                                uint8_t(c.texel.b ^ (x * 16)), c.texel.a));
                Image canvas(12, 4);
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 12; ++x) canvas.setPixel(x, y, background(x, y));
                const Image before = canvas;
                // Texels 0..width of the picture (every texel of the scaled one, stretched twice).
                const float u1 = scaled ? 1.0f : 0.5f, x1 = 1.0f + float(width) * (scaled ? 2.0f : 1.0f);
                const Color4B k = c.colour;
                const Vertex quad[4] = {{1, 1, 0, 0, k.r, k.g, k.b, k.a},
                                        {x1, 1, u1, 0, k.r, k.g, k.b, k.a},
                                        {x1, 3, u1, 1, k.r, k.g, k.b, k.a},
                                        {1, 3, 0, 1, k.r, k.g, k.b, k.a}};
                SoftwareRasterizer::drawPolygon(RasterTarget{&canvas, PixelRect{0, 0, 12, 4}, false},
                                                RasterSource{&texture, true, c.sourceOpaque}, quad, 4, 0, c.mode);
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 12; ++x) {
                        const bool inside = y >= 1 && y < 3 && x >= 1 && x < int(x1);
                        const Color4B texel = inside ? texture.getPixel(scaled ? (x - 1) / 2 : x - 1, y - 1) : Color4B();
                        const Color4B want = inside ? expected(c, texel, before.getPixel(x, y)) : before.getPixel(x, y);
                        const Color4B got = canvas.getPixel(x, y);
                        EXPECT_TRUE(testkit::near(got, want, 1))
                            << "case " << (&c - cases) << ", width " << width << (scaled ? " scaled" : "") << ", pixel "
                            << x << "," << y << ": " << int(got.r) << " " << int(got.g) << " " << int(got.b) << " "
                            << int(got.a) << ", want " << int(want.r) << " " << int(want.g) << " " << int(want.b)
                            << " " << int(want.a);
                    }
            }
        }
    }
}

}  // namespace
}  // namespace vesu
