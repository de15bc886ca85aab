/*
 * Draws coloured rectangles on a small off-screen stage and reads single pixels back to check
 * size, opacity and refused creation. Layers go into the stage's scene first, then one screenshot
 * is taken and sampled. Sample points are in design space with y up, and the stage turns them into
 * pixel rows.
 */
#include "engine/scene/LayerColor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/support/LogCapture.h"

namespace vesu {
namespace {

using testkit::Stage;

TEST(LayerColor, FillsTheDesignSizeByDefaultAndItsOwnSizeWhenGiven) {
    Stage stage;
    LayerColor* full = LayerColor::create(Color4B(0, 0, 255, 255));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getContentSize(), Size(80, 60));
    LayerColor* patch = LayerColor::create(Color4B(255, 0, 0, 255), 10, 20);
    ASSERT_NE(patch, nullptr);
    patch->setPosition(30, 10);
    stage.scene->addChild(full);
    stage.scene->addChild(patch);
    const Image frame = stage.driver.screenshot();

    // Point (0.5, 0.5) is pixel (0, 59) and (79.5, 59.5) is pixel (79, 0), so two opposite corners
    // show the fill reaching the edges.
    EXPECT_EQ(stage.at(frame, 0.5f, 0.5f), Color4B(0, 0, 255, 255));
    EXPECT_EQ(stage.at(frame, 79.5f, 59.5f), Color4B(0, 0, 255, 255));
    EXPECT_EQ(stage.at(frame, 30.5f, 10.5f), Color4B(255, 0, 0, 255));
    EXPECT_EQ(stage.at(frame, 39.5f, 29.5f), Color4B(255, 0, 0, 255));
    // The patch spans x 30..40 and y 10..30, so this sample and the next lie half a unit outside
    // it.
    EXPECT_EQ(stage.at(frame, 40.5f, 20), Color4B(0, 0, 255, 255));
    EXPECT_EQ(stage.at(frame, 35, 30.5f), Color4B(0, 0, 255, 255));
}

TEST(LayerColor, AlphaIsTheOpacityAndFadesWithTheParent) {
    Stage stage;
    LayerColor* white = LayerColor::create(Color4B(255, 255, 255, 128), 20, 20);
    EXPECT_EQ(white->getOpacity(), 128);
    EXPECT_EQ(white->getColor4B(), Color4B(255, 255, 255, 128));
    Node* parent = Node::create();
    parent->setOpacity(128);
    LayerColor* child = LayerColor::create(Color4B(255, 255, 255, 255), 20, 20);
    child->setPosition(40, 0);
    parent->addChild(child);
    stage.scene->addChild(white);
    stage.scene->addChild(parent);
    const Image frame = stage.driver.screenshot();

    // White at opacity 128 over black gives about 128 in each channel, whether the 128 is the
    // layer's own or its parent's.
    EXPECT_TRUE(testkit::near(stage.at(frame, 10, 10), Color4B(128, 128, 128, 255), 2)) << stage.at(frame, 10, 10);
    EXPECT_TRUE(testkit::near(stage.at(frame, 50, 10), Color4B(128, 128, 128, 255), 2)) << stage.at(frame, 50, 10);
    EXPECT_EQ(stage.at(frame, 30, 10), Color4B(0, 0, 0, 255));
}

TEST(LayerColor, RefusesASizeThatIsNotAboveZero) {
    Stage stage(80, 60, false);
    // NAN compares false with everything, so a refusal written as "size <= 0" would let it
    // through.
    for (Size size : {Size(0, 10), Size(10, -1), Size(NAN, 5)}) {
        testkit::LogCapture log;
        EXPECT_EQ(LayerColor::create(Color4B(), size.width, size.height), nullptr);
        EXPECT_TRUE(log.contains("SCENE: colour layer")) << size.width << " x " << size.height;
    }
}

}  // namespace
}  // namespace vesu
