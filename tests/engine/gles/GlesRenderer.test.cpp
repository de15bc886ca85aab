// The GL ES back-end against the software one: the same scenes drawn through
// both give the same picture (every channel within 8 on 99 % of the pixels,
// within 64 everywhere). GL ES runs on Mesa's surfaceless EGL (llvmpipe), so no
// display is needed. VESU_TEST_SHOTS=<folder> keeps both pictures of each case.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/gfx/GlesRenderer.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/gfx/Texture.h"
#include "engine/particles/ParticleFlower.h"
#include "engine/render/Grid3D.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TransitionPageTurn.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/PixelProbe.h"
#include "tests/support/AppDriver.h"
#include "tests/support/EglContext.h"

using namespace vesu;
using testkit::AppDriver;

namespace {

constexpr int kWidth = 480, kHeight = 270;

// Soft detail with sharp rings and a translucent rim, so sampling and blending show.
Image paintedPicture(int w, int h, bool translucentRim) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float r = std::hypot(float(x - w / 2), float(y - h / 2)) / float(h);
            const uint8_t ring = uint8_t(127.5f + 127.5f * std::cos(r * 18.0f));
            const bool rim = translucentRim && (x < 6 || y < 6 || x >= w - 6 || y >= h - 6);
            image.setPixel(x, y, Color4B(uint8_t(x * 255 / w), ring, uint8_t(y * 255 / h), rim ? 90 : 255));
        }
    return image;
}

Sprite* spriteOf(const Image& image) { return Sprite::createWithTexture(Texture::createWithImage(image)); }

struct Agreement {
    double withinEight = 0;  // share of pixels whose every channel is within 8
    int worst = 0;           // the largest channel difference anywhere
    long drawn = 0;          // pixels of the software picture that differ from its top-left corner
};

Agreement compare(const Image& soft, const Image& gles) {
    Agreement a;
    long near = 0;
    const Color4B corner = soft.getPixel(0, 0);
    for (int y = 0; y < soft.getHeight(); ++y)
        for (int x = 0; x < soft.getWidth(); ++x) {
            const int d = testkit::channelDistance(soft.getPixel(x, y), gles.getPixel(x, y));
            if (d <= 8) ++near;
            a.worst = std::max(a.worst, d);
            if (testkit::channelDistance(soft.getPixel(x, y), corner) > 8) ++a.drawn;
        }
    a.withinEight = double(near) / (double(soft.getWidth()) * soft.getHeight());
    return a;
}

void curl(Grid3D* grid, float amount) {
    for (int j = 0; j <= grid->getRows(); ++j)
        for (int i = 0; i <= grid->getColumns(); ++i) {
            const Point p{float(i), float(j)};
            grid->setVertex(p, TransitionPageTurn::curl(grid->originalVertex(p), amount, grid->getDesignSize()));
        }
}

Scene* turnedSprites() {
    Scene* scene = Scene::create();
    Sprite* background = spriteOf(paintedPicture(kWidth, kHeight, false));
    background->setAnchorPoint(Point(0, 0));
    scene->addChild(background);
    Sprite* turned = spriteOf(paintedPicture(90, 60, true));
    turned->setPosition(160, 140);
    turned->setRotation(33);
    turned->setScale(1.7f);
    scene->addChild(turned);
    Sprite* shrunk = spriteOf(paintedPicture(200, 120, false));
    shrunk->setPosition(380, 90);
    shrunk->setRotation(-12);
    shrunk->setScaleX(0.45f);
    shrunk->setScaleY(0.6f);
    shrunk->setOpacity(170);
    scene->addChild(shrunk);
    Sprite* pixelated = spriteOf(paintedPicture(24, 16, false));
    pixelated->getTexture()->setSmooth(false);
    pixelated->setPosition(400, 210);
    pixelated->setScale(3.0f);
    scene->addChild(pixelated);
    return scene;
}

Scene* curledPage() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(40, 60, 90, 255)));
    Node* page = Node::create();
    Sprite* picture = spriteOf(paintedPicture(kWidth, kHeight, false));
    picture->setAnchorPoint(Point(0, 0));
    page->addChild(picture);
    scene->addChild(page);
    Grid3D* grid = Grid3D::create(32, 18);
    page->setGrid(grid);
    grid->setActive(true);
    grid->setPaperBack(true);
    curl(grid, 0.4f);
    Grid3D::Shadow shadow;
    shadow.start = Point(300, 0);
    shadow.end = Point(480, 200);
    shadow.away = Point(-0.74f, 0.67f);
    shadow.width = 30;
    shadow.opacity = 96;
    grid->setShadow(shadow);
    return scene;
}

Scene* textLabels() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(250, 244, 230, 255)));
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    Label* title = Label::create("Tarvok dan Putri Ombrasi", font, 30);
    title->setColor(Color3B(60, 30, 20));
    title->setPosition(240, 200);
    scene->addChild(title);
    Label* small = Label::create("Once upon a time, far beyond the hills...", font, 15);
    small->setColor(Color3B(20, 40, 120));
    small->setPosition(230, 120);
    small->setRotation(-8);
    scene->addChild(small);
    return scene;
}

Scene* particles() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(20, 20, 40, 255)));
    ParticleFlower* flower = ParticleFlower::create(120);
    flower->setRandomSeed(7);
    flower->setPosition(240, 135);
    scene->addChild(flower);
    return scene;
}

// A picture drawn into one render target, that target turned into a second,
// and the second shown: the capture of the curl and the blur's cut work so.
Scene* targetIntoTarget() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(200, 210, 190, 255)));
    RenderTexture* first = RenderTexture::create(160, 100);
    Sprite* picture = spriteOf(paintedPicture(160, 100, true));
    picture->setAnchorPoint(Point(0, 0));
    first->beginWithClear(Color4B(0, 0, 0, 0));
    first->visitNode(picture);
    first->end();
    RenderTexture* second = RenderTexture::create(240, 180);
    Sprite* copy = Sprite::createWithTexture(first->getSprite()->getTexture());
    copy->setPosition(120, 90);
    copy->setRotation(20);
    second->beginWithClear(Color4B(255, 255, 255, 255));
    second->visitNode(copy);
    second->end();
    second->setPosition(240, 135);
    second->setScale(0.9f);
    scene->addChild(second);
    return scene;
}

// Clipping through the renderer's scissor: the same clip rect on both back-ends.
class ClippedNode : public Node {
public:
    static ClippedNode* create() {
        auto* node = new ClippedNode();
        node->init();
        node->autorelease();
        return node;
    }
    void visit(Renderer& renderer, const DrawState& state) override {
        renderer.setClipRect(PixelRect{100, 60, 230, 120});
        Node::visit(renderer, state);
        renderer.clearClipRect();
    }
};

Scene* clipped() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
    ClippedNode* clip = ClippedNode::create();
    Sprite* turned = spriteOf(paintedPicture(200, 160, false));
    turned->setPosition(220, 130);
    turned->setRotation(40);
    clip->addChild(turned);
    scene->addChild(clip);
    return scene;
}

struct Case {
    const char* name;
    std::function<Scene*()> build;
};

const Case kCases[] = {
    {"turned_sprites", turnedSprites}, {"curled_page", curledPage},       {"text", textLabels},
    {"particles", particles},          {"target_into_target", targetIntoTarget}, {"clipped", clipped},
};

class GlesBackEnd : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        context_ = testkit::EglContext::create(kWidth, kHeight, &why);
        if (!context_) GTEST_SKIP() << "no GL ES 2 context: " << why;
        gles_ = GlesRenderer::createOnCurrentContext(kWidth, kHeight);
        ASSERT_NE(gles_, nullptr);
    }

    // The scene built and drawn with `renderer` from its first frame (render
    // textures are drawn while it is built).
    static Image draw(const Case& c, Renderer* renderer) {
        AppDriver::Options options;
        options.frameWidth = kWidth;
        options.frameHeight = kHeight;
        options.draw = true;
        AppDriver app(options);
        Renderer* own = Director::getInstance()->getRenderer();
        if (renderer) Director::getInstance()->setRenderer(renderer);
        app.run(c.build());
        app.step(20);
        Image shot = app.screenshot();
        Director::getInstance()->setRenderer(own);
        return shot;
    }

    std::unique_ptr<testkit::EglContext> context_;
    std::unique_ptr<GlesRenderer> gles_;
};

// Software left, GL ES right, for looking at.
Image sideBySide(const Image& left, const Image& right) {
    Image both(left.getWidth() + right.getWidth(), std::max(left.getHeight(), right.getHeight()));
    for (int y = 0; y < left.getHeight(); ++y)
        for (int x = 0; x < left.getWidth(); ++x) both.setPixel(x, y, left.getPixel(x, y));
    for (int y = 0; y < right.getHeight(); ++y)
        for (int x = 0; x < right.getWidth(); ++x) both.setPixel(left.getWidth() + x, y, right.getPixel(x, y));
    return both;
}

void expectAlike(const Image& soft, const Image& gles, const std::string& name) {
    ASSERT_EQ(gles.getWidth(), soft.getWidth()) << name;
    ASSERT_EQ(gles.getHeight(), soft.getHeight()) << name;
    const Agreement a = compare(soft, gles);
    std::printf("%-20s within 8: %.4f %%, worst %d, drawn %ld pixels\n", name.c_str(), 100.0 * a.withinEight, a.worst,
                a.drawn);
    EXPECT_GT(a.drawn, kWidth * kHeight / 50) << name << ": the case drew almost nothing";
    EXPECT_GE(a.withinEight, 0.99) << name;
    EXPECT_LE(a.worst, 64) << name;
}

}  // namespace

TEST_F(GlesBackEnd, DrawsEveryCaseAsTheSoftwareBackEndDoes) {
    for (const Case& c : kCases) {
        const Image soft = draw(c, nullptr);
        const Image gles = draw(c, gles_.get());
        testkit::keepShot(sideBySide(soft, gles), std::string("gles_") + c.name);
        expectAlike(soft, gles, c.name);
    }
}

// A steady frame sends no picture again; a lost context brings every picture
// back from its source (a file decoded again, an image's pixels) and tells the
// owner of a render target that its content must be drawn again.
TEST_F(GlesBackEnd, PicturesAreUploadedOnceAndComeBackAfterTheContextIsLost) {
    const std::string path = testkit::tempPath("gles_picture.png");
    ASSERT_TRUE(paintedPicture(120, 90, true).saveToFile(path));
    AppDriver::Options options;
    options.frameWidth = kWidth;
    options.frameHeight = kHeight;
    options.draw = true;
    AppDriver app(options);
    Renderer* own = Director::getInstance()->getRenderer();
    Director::getInstance()->setRenderer(gles_.get());

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(30, 40, 50, 255)));
    Sprite* fromFile = Sprite::createWithTexture(Texture::createFromFile(path));
    fromFile->setPosition(120, 135);
    fromFile->setRotation(15);
    scene->addChild(fromFile);
    Sprite* fromImage = spriteOf(paintedPicture(80, 80, false));
    fromImage->setPosition(400, 200);
    scene->addChild(fromImage);
    RenderTexture* target = RenderTexture::create(100, 100);
    Sprite* inTarget = spriteOf(paintedPicture(100, 100, true));
    inTarget->setAnchorPoint(Point(0, 0));
    inTarget->retain();  // drawn again after frames have drained the autorelease pool
    auto drawTarget = [&] {
        target->beginWithClear(Color4B(0, 0, 0, 0));
        target->visitNode(inTarget);
        target->end();
    };
    drawTarget();
    target->setPosition(330, 80);
    scene->addChild(target);
    app.run(scene);
    const Image before = app.screenshot();
    EXPECT_EQ(gles_->getFrameStats().textureUploads, 0) << "a steady frame uploads nothing";
    EXPECT_LE(gles_->getFrameStats().drawCalls, 4) << "one call per sprite and layer";

    Texture* targetTexture = target->getSprite()->getTexture();
    EXPECT_FALSE(targetTexture->isContentLost());
    gles_->abandonContext();
    context_->destroy();
    EXPECT_FALSE(gles_->adoptCurrentContext()) << "no context is current now";
    std::string why;
    context_ = testkit::EglContext::create(kWidth, kHeight, &why);
    ASSERT_NE(context_, nullptr) << why;
    ASSERT_TRUE(gles_->adoptCurrentContext());
    EXPECT_TRUE(targetTexture->isContentLost());

    const Image targetLost = app.screenshot();
    EXPECT_EQ(gles_->getFrameStats().textureUploads, 2) << "the file and the image, sent again";
    EXPECT_GT(testkit::countDifferent(before, targetLost, 8), 5000) << "the lost target shows transparent";
    drawTarget();
    EXPECT_FALSE(targetTexture->isContentLost());
    const Image after = app.screenshot();
    EXPECT_EQ(testkit::countDifferent(before, after, 1), 0);
    inTarget->release();
    Director::getInstance()->setRenderer(own);
    std::remove(path.c_str());
}

// Two renderers on two contexts share a texture while each keeps one of its
// own: the shared one takes a new copy on each, and the copy it drops while
// the other context is current leaves that context's objects alone.
TEST_F(GlesBackEnd, TwoContextsDrawASharedTextureInTurn) {
    std::string why;
    auto otherContext = testkit::EglContext::create(kWidth, kHeight, &why);
    ASSERT_NE(otherContext, nullptr) << why;
    auto other = GlesRenderer::createOnCurrentContext(kWidth, kHeight);
    ASSERT_NE(other, nullptr);
    // Owned here: no director drains an autorelease pool in this test.
    auto* kept = new Texture();
    auto* shared = new Texture();
    ASSERT_TRUE(kept->initWithImage(paintedPicture(64, 64, false)));
    ASSERT_TRUE(shared->initWithImage(paintedPicture(32, 32, false)));
    auto quad = [](float x) {
        return std::array<Vertex, 4>{Vertex{x, 10, 0, 0}, Vertex{x + 64, 10, 1, 0}, Vertex{x + 64, 74, 1, 1},
                                     Vertex{x, 74, 0, 1}};
    };
    // `kept` only on the second context, drawn there before the shared texture
    // drops its copy on the first: both contexts number their textures from 1.
    auto frame = [&](testkit::EglContext& context, GlesRenderer& renderer, bool drawKept) {
        EXPECT_TRUE(context.makeCurrent());
        renderer.beginFrame(Color4B(0, 0, 0, 255));
        if (drawKept) renderer.drawQuad(kept, quad(10).data(), BlendMode::Normal);
        renderer.drawQuad(shared, quad(100).data(), BlendMode::Normal);
        Image shot = renderer.readPixels();
        renderer.endFrame();
        return shot;
    };
    frame(*context_, *gles_, false);
    const Image first = frame(*otherContext, *other, true);
    const Image again = frame(*otherContext, *other, true);
    EXPECT_EQ(testkit::countDifferent(first, again, 0), 0) << "the kept texture is whole";
    EXPECT_GT(testkit::countDifferent(first, Image(kWidth, kHeight), 8), 64 * 64);
    kept->release();
    shared->release();
    other.reset();
    EXPECT_TRUE(context_->makeCurrent());
}

// Quads of one call overlap in the order given, whether their edges need
// anti-aliasing (fractional corners) or not (whole pixels): a few of each in
// turn, then many.
TEST_F(GlesBackEnd, QuadsOfOneCallOverlapInTheirOrder) {
    auto software = OffscreenRenderer::create(kWidth, kHeight);
    auto quad = [](float x, float y, float side, Color4B c) {
        std::array<Vertex, 4> q{Vertex{x, y}, Vertex{x + side, y}, Vertex{x + side, y + side}, Vertex{x, y + side}};
        for (Vertex& v : q) {
            v.r = c.r;
            v.g = c.g;
            v.b = c.b;
            v.a = c.a;
        }
        return q;
    };
    for (int count : {4, 24}) {
        std::vector<Vertex> corners;
        for (int i = 0; i < count; ++i) {
            const bool whole = i % 2 == 1;
            const Color4B colour = whole ? Color4B(30, 60, 220, 255) : Color4B(230, 40, 30, 255);
            const auto q = quad(20.0f + 15.0f * float(i) + (whole ? 0.0f : 0.4f), whole ? 40.0f : 30.3f, 40, colour);
            corners.insert(corners.end(), q.begin(), q.end());
        }
        Image shots[2];
        Renderer* renderers[2] = {software.get(), gles_.get()};
        for (int r = 0; r < 2; ++r) {
            renderers[r]->beginFrame(Color4B(255, 255, 255, 255));
            renderers[r]->drawQuads(nullptr, corners.data(), count, BlendMode::Normal);
            shots[r] = renderers[r]->readPixels();
            renderers[r]->endFrame();
        }
        expectAlike(shots[0], shots[1], std::to_string(count) + " quads");
    }
}

// A mesh outlined only round its rim, as a page grid is: its inner edges meet
// without a pixel between two triangles. The spokes of this fan run from one
// pixel centre to others, through many more on the way, where a triangle that
// moved a corner along a spoke while pushing its rim out would leave a hole.
TEST_F(GlesBackEnd, MeshTrianglesOutlinedOnTheRimMeetOnTheirInnerEdges) {
    const float cx = 240.5f, cy = 135.5f;
    const int reach[][2] = {{100, 10},  {90, 45},   {60, 80},    {20, 95},   {-30, 90},  {-70, 60},  {-100, 20},
                            {-95, -25}, {-70, -70}, {-30, -95},  {10, -100}, {55, -85},  {85, -55},  {105, -30}};
    const int spokes = int(std::size(reach));
    std::vector<Vertex> vertices{Vertex{cx, cy}};
    std::vector<int> indices;
    std::vector<uint8_t> outline;
    for (int i = 0; i < spokes; ++i) {
        vertices.push_back(Vertex{cx + float(reach[i][0]), cy + float(reach[i][1])});
        indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % spokes});
        outline.push_back(0x2);  // corner 1 to corner 2: the rim
    }
    auto software = OffscreenRenderer::create(kWidth, kHeight);
    Image shots[2];
    Renderer* renderers[2] = {software.get(), gles_.get()};
    for (int r = 0; r < 2; ++r) {
        renderers[r]->beginFrame(Color4B(0, 0, 0, 255));
        renderers[r]->drawIndexedTriangles(nullptr, vertices.data(), int(vertices.size()), indices.data(),
                                           int(indices.size()), BlendMode::Normal, outline.data());
        shots[r] = renderers[r]->readPixels();
        renderers[r]->endFrame();
    }
    expectAlike(shots[0], shots[1], "fan outlined on its rim");
}

TEST(GlesRenderer, IsNotMadeWithoutACurrentContext) {
    EXPECT_EQ(GlesRenderer::createOnCurrentContext(64, 64), nullptr);
}
