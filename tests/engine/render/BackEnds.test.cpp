// The window back-ends (SDL's renderer on a graphics card, GL ES in the window)
// and the off-screen software back-end draw a turned, scaled sprite and a curled
// page alike. Needs a display (scripts/test runs it under Xvfb with
// VESU_DISPLAY_TESTS=1); skipped otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/director/Director.h"
#include "engine/gfx/GlesWindowRenderer.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/WindowRenderer.h"
#include "engine/render/Grid3D.h"
#include "engine/render/TransitionPageTurn.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/PixelProbe.h"
#include "tests/support/AppDriver.h"

using namespace vesu;
using testkit::AppDriver;

namespace {

constexpr int kWidth = 480, kHeight = 270;

// Soft detail everywhere: smooth gradients with a ring, so sampling shows.
Image paintedPicture(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float r = std::hypot(float(x - w / 2), float(y - h / 2)) / float(h);
            // The cosine maps to 0..255, which just fits a byte. With r measured in picture
            // heights, a ring repeats about every 0.35 of the height, some 94 pixels at height
            // 270: soft enough that small sampling differences stay small.
            const uint8_t ring = uint8_t(127.5f + 127.5f * std::cos(r * 18.0f));
            image.setPixel(x, y, Color4B(uint8_t(x * 255 / w), ring, uint8_t(y * 255 / h), 255));
        }
    return image;
}

Sprite* spriteOf(const Image& image) { return Sprite::createWithTexture(Texture::createWithImage(image)); }

struct Difference {
    double mean = 0;          // mean channel difference
    double farShare = 0;      // share of pixels more than 24 levels apart in some channel
};

// Walks a's pixels and reads b at the same coordinates, so both pictures need the same size. Alpha
// does not count towards the mean.
Difference compare(const Image& a, const Image& b) {
    Difference d;
    double sum = 0;
    long far = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x) {
            const Color4B p = a.getPixel(x, y), q = b.getPixel(x, y);
            sum += (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b)) / 3.0;
            if (testkit::channelDistance(p, q) > 24) ++far;
        }
    const double pixels = double(a.getWidth()) * a.getHeight();
    d.mean = sum / pixels;
    d.farShare = double(far) / pixels;
    return d;
}

// SDL's hardware renderer draws outlines aliased: only they differ much. The
// GL ES window anti-aliases them as the software back-end does.
struct WindowKind {
    std::unique_ptr<Renderer> (*make)(const WindowOptions&);
    double meanAtMost;
    double farShareBelow;
};

const WindowKind kWindowKinds[] = {
    {[](const WindowOptions& o) -> std::unique_ptr<Renderer> { return WindowRenderer::create(o); }, 1.5, 0.01},
    {[](const WindowOptions& o) -> std::unique_ptr<Renderer> { return GlesWindowRenderer::create(o); }, 0.5, 0.001},
};

}  // namespace

TEST(BackEnds, ATurnedSpriteAndACurledPageLookTheSameOnAWindowAndOffScreen) {
    const char* enabled = std::getenv("VESU_DISPLAY_TESTS");
    if (!enabled || std::string(enabled) != "1") GTEST_SKIP() << "set VESU_DISPLAY_TESTS=1 with a display (xvfb-run)";
    unsetenv("SDL_VIDEODRIVER");
    AppDriver::Options options;
    options.frameWidth = kWidth;
    options.frameHeight = kHeight;
    options.draw = true;
    AppDriver app(options);
    Scene* scene = Scene::create();
    Node* page = Node::create();
    Sprite* background = spriteOf(paintedPicture(kWidth, kHeight));
    background->setAnchorPoint(Point(0, 0));
    page->addChild(background);
    Sprite* turned = spriteOf(paintedPicture(90, 60));
    turned->setPosition(160, 140);
    turned->setRotation(33);
    turned->setScale(1.7f);
    page->addChild(turned);
    scene->addChild(page);
    app.run(scene);

    WindowOptions windowOptions;
    windowOptions.width = kWidth;
    windowOptions.height = kHeight;
    windowOptions.resizable = false;
    windowOptions.vsync = false;
    Renderer* offscreen = Director::getInstance()->getRenderer();
    auto both = [&](Renderer& window, const WindowKind& kind, const char* name) {
        Director::getInstance()->setRenderer(offscreen);
        const Image soft = app.screenshot();
        Director::getInstance()->setRenderer(&window);
        const Image card = app.screenshot();
        Director::getInstance()->setRenderer(offscreen);
        testkit::keepShot(soft, std::string("backends_") + name + "_software");
        testkit::keepShot(card, std::string("backends_") + name + "_" + window.getBackendName());
        EXPECT_EQ(card.getWidth(), soft.getWidth());
        const Difference d = compare(soft, card);
        EXPECT_LT(d.mean, kind.meanAtMost) << name << " on " << window.getBackendName();
        EXPECT_LT(d.farShare, kind.farShareBelow) << name << " on " << window.getBackendName();
    };
    Grid3D* grid = Grid3D::create(32, 18);
    ASSERT_NE(grid, nullptr);
    grid->retain();  // taken off the page and put back for each window
    for (const WindowKind& kind : kWindowKinds) {
        const std::unique_ptr<Renderer> window = kind.make(windowOptions);
        ASSERT_NE(window, nullptr);
        if (window->getBackendName() == "software") continue;  // no hardware renderer here
        page->setGrid(nullptr);
        both(*window, kind, "turned_sprite");
        page->setGrid(grid);
        grid->setActive(true);
        grid->setPaperBack(true);
        for (int j = 0; j <= grid->getRows(); ++j)
            for (int i = 0; i <= grid->getColumns(); ++i) {
                const Point p{float(i), float(j)};
                grid->setVertex(p, TransitionPageTurn::curl(grid->originalVertex(p), 0.4f, grid->getDesignSize()));
            }
        both(*window, kind, "curled_page");
        Director::getInstance()->setRenderer(offscreen);
    }
    page->setGrid(nullptr);
    grid->release();
}
