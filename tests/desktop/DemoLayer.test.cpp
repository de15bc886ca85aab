#include "desktop/demo/DemoLayer.h"

#include <gtest/gtest.h>

#include "desktop/demo/DemoArt.h"
#include "engine/scene/Scene.h"
#include "tests/support/AppDriver.h"

using namespace vesu;
using vesu::desktop::DemoArt;
using vesu::desktop::DemoLayer;

namespace {

DemoLayer* runDemo(testkit::AppDriver& driver) {
    Scene* scene = DemoLayer::scene();
    EXPECT_NE(scene, nullptr);
    driver.run(scene);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    return static_cast<DemoLayer*>(scene->getChildren().front());
}

}  // namespace

TEST(DemoLayer, ATapMakesAStarAndABurstThatGoAwayAgain) {
    testkit::AppDriver driver;
    DemoLayer* demo = runDemo(driver);
    size_t before = demo->getChildrenCount();
    driver.tap(400, 300);
    EXPECT_EQ(demo->getStarsSpawned(), 1);
    EXPECT_EQ(demo->getChildrenCount(), before + 2);
    // The star lasts 1.2 s; the burst's longest spark 0.1 s + 1.1 s.
    driver.advance(1.5f);
    EXPECT_EQ(demo->getChildrenCount(), before);
}

TEST(DemoLayer, ADragLeavesAnEvenTrail) {
    testkit::AppDriver driver;
    DemoLayer* demo = runDemo(driver);
    // 300 pixels in moves of 6: a star where it begins, then one every fifth move
    // (each 30 units from the last star; four moves make only 24).
    driver.drag(Point(100, 400), Point(400, 400), 50);
    EXPECT_EQ(demo->getStarsSpawned(), 11);
}

TEST(DemoArt, ShapesAreOpaqueInsideAndClearOutside) {
    Image disc = DemoArt::disc(64);
    Image star = DemoArt::star(64);
    EXPECT_EQ(disc.getPixel(32, 32).a, 255);
    EXPECT_EQ(disc.getPixel(0, 0).a, 0);
    EXPECT_EQ(star.getPixel(32, 32).a, 255);
    EXPECT_EQ(star.getPixel(32, 2).a, 255);   // the top point
    EXPECT_EQ(star.getPixel(32, 62).a, 0);    // between the two lower points
    EXPECT_EQ(star.getPixel(2, 2).a, 0);
}
