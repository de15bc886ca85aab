#include "engine/render/Grid3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/director/Director.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Texture.h"
#include "engine/render/TransitionPageTurn.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/PixelProbe.h"
#include "tests/support/AppDriver.h"
#include "tests/support/LogCapture.h"

using namespace vesu;
using testkit::AppDriver;
using testkit::LogCapture;

namespace {

const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);

AppDriver::Options screen(int frameWidth, int frameHeight, float designWidth = 0, float designHeight = 0) {
    AppDriver::Options options;
    options.frameWidth = frameWidth;
    options.frameHeight = frameHeight;
    options.designWidth = designWidth;
    options.designHeight = designHeight;
    options.draw = true;
    return options;
}

// A picture with detail everywhere: a 16-pixel checker of two colours with a
// gradient, so a shifted or stretched copy would not match.
Sprite* checkerSprite(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool odd = ((x / 16) + (y / 16)) % 2 != 0;
            image.setPixel(x, y, Color4B(uint8_t(x * 255 / w), odd ? 200 : 40, uint8_t(y * 255 / h), 255));
        }
    Sprite* sprite = Sprite::createWithTexture(Texture::createWithImage(image));
    sprite->setAnchorPoint(Point(0, 0));
    return sprite;
}

// A page: a checker background with a smaller, offset child, so the grid must
// capture the node with its children where they appear on screen.
Node* page(float w, float h) {
    Node* node = Node::create();
    node->addChild(checkerSprite(int(w), int(h)));
    LayerColor* box = LayerColor::create(kBlue, w / 5, h / 5);
    box->setPosition(w * 0.6f, h * 0.2f);
    node->addChild(box);
    return node;
}

Grid3D* attachGrid(Node* node, int columns, int rows) {
    Grid3D* grid = Grid3D::create(columns, rows);
    node->setGrid(grid);
    grid->setActive(true);
    return grid;
}

void forEachPoint(Grid3D* grid, const std::function<void(const Point&)>& visit) {
    for (int j = 0; j <= grid->getRows(); ++j)
        for (int i = 0; i <= grid->getColumns(); ++i) visit(Point(float(i), float(j)));
}

}  // namespace

TEST(Grid3D, UnmovedVerticesCoverTheDesignScreenFromBottomLeft) {
    AppDriver app(screen(683, 384, 1366, 768));  // the design size, not the frame's
    Grid3D* grid = Grid3D::create(Size(64, 56));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getGridSize(), Size(64, 56));
    EXPECT_FALSE(grid->isActive());
    EXPECT_EQ(grid->originalVertex(Point(0, 0)), Vec3(0, 0, 0));
    EXPECT_EQ(grid->originalVertex(Point(64, 56)), Vec3(1366, 768, 0));
    const Vec3 v = grid->originalVertex(Point(3, 7));
    EXPECT_FLOAT_EQ(v.x, 3 * 1366.0f / 64);
    EXPECT_FLOAT_EQ(v.y, 7 * 768.0f / 56);

    grid->setVertex(Point(3, 7), Vec3(1, 2, 3));
    EXPECT_EQ(grid->vertex(Point(3, 7)), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(grid->originalVertex(Point(3, 7)).x, 3 * 1366.0f / 64);
    grid->resetVertices();
    EXPECT_EQ(grid->vertex(Point(3, 7)), grid->originalVertex(Point(3, 7)));

    // The whole grid at once, row by row: point (i, j) at j * (columns + 1) + i.
    std::vector<Vec3> vertices = grid->getOriginalVertices();
    ASSERT_EQ(vertices.size(), size_t(65 * 57));
    EXPECT_EQ(vertices[7 * 65 + 3], grid->originalVertex(Point(3, 7)));
    std::vector<uint8_t> lights(vertices.size(), 255);
    vertices[7 * 65 + 3] = Vec3(4, 5, 6);
    lights[7 * 65 + 3] = 90;
    EXPECT_TRUE(grid->setVertices(vertices, lights));
    EXPECT_EQ(grid->vertex(Point(3, 7)), Vec3(4, 5, 6));
    EXPECT_EQ(grid->light(Point(3, 7)), 90);
    EXPECT_EQ(grid->vertex(Point(7, 3)), grid->originalVertex(Point(7, 3)));
    EXPECT_EQ(grid->light(Point(7, 3)), 255);
}

TEST(Grid3D, PerspectiveLeavesTheFlatPlaneAndEnlargesWhatIsRaised) {
    AppDriver app(screen(1366, 768));
    Grid3D* grid = Grid3D::create(4, 4);
    const Point flat = grid->project(Vec3(1366, 768, 0));
    EXPECT_FLOAT_EQ(flat.x, 1366);
    EXPECT_FLOAT_EQ(flat.y, 768);
    // Half way to the eye, distances from the centre double.
    const float half = Grid3D::kCameraDistance * 768 / 2;
    const Point raised = grid->project(Vec3(683 + 100, 384 - 50, half));
    EXPECT_NEAR(raised.x, 683 + 200, 0.01);
    EXPECT_NEAR(raised.y, 384 - 100, 0.01);
}

TEST(Grid3D, BadGridPointsAndVerticesAreRefusedWithALogLine) {
    AppDriver app(screen(1366, 768));
    Grid3D* grid = Grid3D::create(4, 3);
    LogCapture log;
    EXPECT_EQ(grid->originalVertex(Point(5, 0)), Vec3());
    EXPECT_EQ(grid->vertex(Point(0, -1)), Vec3());
    grid->setVertex(Point(NAN, 0), Vec3(1, 1, 1));
    grid->setVertex(Point(1, 1), Vec3(1, NAN, 0));
    EXPECT_EQ(log.count("GRID:"), 4u);
    EXPECT_EQ(grid->vertex(Point(1, 1)), grid->originalVertex(Point(1, 1)));

    // A whole grid with a count that does not fit, or one coordinate not finite, changes nothing.
    const std::vector<Vec3> unmoved = grid->getOriginalVertices();
    const std::vector<uint8_t> lights(unmoved.size(), 100);
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        std::vector<Vec3> vertices = unmoved;
        vertices.back() = Vec3(1, 2, 3);
        vertices[6].z = bad;
        EXPECT_FALSE(grid->setVertices(vertices, lights)) << bad;
    }
    EXPECT_FALSE(grid->setVertices(std::vector<Vec3>(unmoved.size() - 1), lights));
    EXPECT_FALSE(grid->setVertices(unmoved, std::vector<uint8_t>(unmoved.size() + 1, 100)));
    EXPECT_EQ(log.count("GRID:"), 9u);
    EXPECT_EQ(grid->vertex(Point(4, 3)), grid->originalVertex(Point(4, 3)));
    EXPECT_EQ(grid->light(Point(4, 3)), 255);
}

TEST(Grid3D, GridsWithoutCellsAreRefused) {
    AppDriver app(screen(1366, 768));
    const Size bad[] = {{0, 0}, {0, 5}, {5, 0}, {-1, 4}, {0.5f, 3}, {NAN, 2}, {2000, 2}};
    for (const Size& size : bad) {
        LogCapture log;
        EXPECT_EQ(Grid3D::create(size), nullptr) << size.width << " x " << size.height;
        EXPECT_EQ(log.lines().size(), 1u) << size.width << " x " << size.height;
    }
}

// The frame is drawn at design scale 1 and at half scale (a 1366 x 768 design
// on a 683 x 384 frame): either way a flat grid must give back the plain picture.
class FlatGrid : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(FlatGrid, DrawsTheSamePictureAsThePlainNode) {
    const auto [frameWidth, frameHeight] = GetParam();
    AppDriver app(screen(frameWidth, frameHeight, 1366, 768));
    Scene* scene = Scene::create();
    Node* node = page(1366, 768);
    node->setPosition(-40, 25);  // the grid follows the node's place on screen
    scene->addChild(node);
    app.run(scene);
    const Image plain = app.screenshot();

    attachGrid(node, 64, 56);
    const Image gridded = app.screenshot();
    testkit::keepShot(plain, "flat_plain_" + std::to_string(frameWidth));
    testkit::keepShot(gridded, "flat_grid_" + std::to_string(frameWidth));
    ASSERT_EQ(gridded.getWidth(), frameWidth);
    const long pixels = long(frameWidth) * frameHeight;
    EXPECT_LT(testkit::countDifferent(plain, gridded, 8), pixels / 200) << "more than 0.5% of pixels differ";
    EXPECT_GT(testkit::countDifferent(plain, gridded, 8), -1);
}

INSTANTIATE_TEST_SUITE_P(Scales, FlatGrid, ::testing::Values(std::make_pair(1366, 768), std::make_pair(683, 384)));

TEST(Grid3D, MovedVerticesMovePixelsAndAnInactiveGridDrawsNormally) {
    AppDriver app(screen(1366, 768));
    Scene* scene = Scene::create();
    Node* node = Node::create();
    LayerColor* block = LayerColor::create(kRed, 200, 200);
    block->setPosition(400, 300);
    node->addChild(block);
    scene->addChild(node);
    app.run(scene);
    Grid3D* grid = attachGrid(node, 32, 16);
    forEachPoint(grid, [&](const Point& p) {
        Vec3 v = grid->originalVertex(p);
        v.x += 150;
        grid->setVertex(p, v);
    });
    Image shot = app.screenshot();
    // Block from design x 400..600, y 300..500 (pixel rows 268..468) now at 550..750.
    EXPECT_TRUE(testkit::near(shot.getPixel(450, 368), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(testkit::near(shot.getPixel(560, 368), kRed));
    EXPECT_TRUE(testkit::near(shot.getPixel(740, 368), kRed));
    EXPECT_TRUE(testkit::near(shot.getPixel(760, 368), Color4B(0, 0, 0, 255)));

    grid->setActive(false);
    shot = app.screenshot();
    EXPECT_TRUE(testkit::near(shot.getPixel(450, 368), kRed));
    EXPECT_TRUE(testkit::near(shot.getPixel(740, 368), Color4B(0, 0, 0, 255)));
}

TEST(Grid3D, ARaisedPartIsDrawnAboveTheFlatPart) {
    // Left half red, right half blue; the left half is folded over the right
    // one, raised towards the viewer. Its cells come first in the grid, so
    // without ordering by depth the flat blue half would cover them.
    AppDriver app(screen(1366, 768));
    Scene* scene = Scene::create();
    Node* node = Node::create();
    node->addChild(LayerColor::create(kRed, 683, 768));
    LayerColor* right = LayerColor::create(kBlue, 683, 768);
    right->setPosition(683, 0);
    node->addChild(right);
    scene->addChild(node);
    app.run(scene);
    Grid3D* grid = attachGrid(node, 32, 16);
    forEachPoint(grid, [&](const Point& p) {
        Vec3 v = grid->originalVertex(p);
        if (v.x < 683) grid->setVertex(p, Vec3(1366 - v.x, v.y, 20));
    });
    Image shot = app.screenshot();
    EXPECT_TRUE(testkit::near(shot.getPixel(1000, 384), kRed, 4));
    EXPECT_TRUE(testkit::near(shot.getPixel(300, 384), Color4B(0, 0, 0, 255)));
}

TEST(Grid3D, AReusedGridKeepsItsCapturedPicture) {
    AppDriver app(screen(200, 100));
    Scene* scene = Scene::create();
    Node* node = Node::create();
    LayerColor* fill = LayerColor::create(kRed);
    node->addChild(fill);
    scene->addChild(node);
    app.run(scene);
    Grid3D* grid = attachGrid(node, 4, 4);
    grid->setReuseGrid(true);
    EXPECT_TRUE(testkit::near(app.screenshot().getPixel(100, 50), kRed));
    fill->setColor(Color3B(0, 255, 0));
    EXPECT_TRUE(testkit::near(app.screenshot().getPixel(100, 50), kRed));
    grid->setReuseGrid(false);
    EXPECT_TRUE(testkit::near(app.screenshot().getPixel(100, 50), Color4B(0, 255, 0, 255)));
}

TEST(Grid3D, TheWholeGridIsOneDrawCall) {
    AppDriver app(screen(200, 100));
    Scene* scene = Scene::create();
    Node* node = Node::create();
    scene->addChild(node);
    app.run(scene);
    attachGrid(node, 64, 56);
    Renderer* renderer = Director::getInstance()->getRenderer();
    (void)app.screenshot();
    // On the software back-end the mesh is warped on the processor and shown
    // as one quad; elsewhere it is one indexed mesh.
    EXPECT_EQ(renderer->getFrameStats().drawCalls, 1);
    EXPECT_LE(renderer->getFrameStats().triangles, 64 * 56 * 2);
}

TEST(Grid3D, ACurledPageShowsWhatLiesBeneathWhereItLifted) {
    AppDriver app(screen(1366, 768));
    Scene* scene = testkit::solidScene(kBlue);
    Node* node = page(1366, 768);
    scene->addChild(node);
    app.run(scene);
    const Image flat = app.screenshot();
    Grid3D* grid = attachGrid(node, 64, 56);
    forEachPoint(grid, [&](const Point& p) {
        grid->setVertex(p, TransitionPageTurn::curl(grid->originalVertex(p), 0.35f, Size(1366, 768)));
    });
    const Image curled = app.screenshot();
    testkit::keepShot(curled, "grid_curl");
    EXPECT_EQ(curled.getPixel(1360, 760), kBlue);                  // the corner has lifted away
    EXPECT_EQ(curled.getPixel(20, 20), flat.getPixel(20, 20));     // the far corner lies flat
    // Somewhere between, the page rolled over itself: neither flat page nor blue.
    long moved = 0;
    for (int x = 0; x < 1366; x += 7)
        for (int y = 0; y < 768; y += 7)
            if (!testkit::near(curled.getPixel(x, y), flat.getPixel(x, y), 8) && curled.getPixel(x, y) != kBlue)
                ++moved;
    EXPECT_GT(moved, 500);
}
