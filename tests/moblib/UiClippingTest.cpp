// CMobClippingNode: the scissor rectangle and what drawing keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "UiTestSupport.h"
#include "moblib/ui/MobClippingNode.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture.h"

namespace {

using uitest::EngineScene;

// The scissor rectangle is the region times the scale. The box then adds the node's position and
// drops fractions: 10 + 5.7 gives 15, 20 + 3.2 gives 23, and the size 100.5 by 50.75 becomes 100
// by 50.
TEST(UiClippingNode, ScissorFollowsRegionScaleAndPosition) {
    EngineScene engine;
    struct Row {
        eng::Rect region;
        float scale;
        eng::Vec2 position;
        eng::Rect scissor, box;
    };
    const Row rows[] = {
        {{10, 20, 100, 50}, 1.0f, {0, 0}, {10, 20, 100, 50}, {10, 20, 100, 50}},
        {{10, 20, 100, 50}, 2.0f, {0, 0}, {20, 40, 200, 100}, {20, 40, 200, 100}},
        {{10, 20, 100.5f, 50.75f}, 1.0f, {5.7f, 3.2f}, {10, 20, 100.5f, 50.75f}, {15, 23, 100, 50}},
    };
    for (const Row& r : rows) {
        CMobClippingNode* pNode = CMobClippingNode::create(r.region);
        ASSERT_NE(pNode, nullptr);
        pNode->SetScale(r.scale);
        pNode->setPosition(r.position);
        // The scale affects only the scissor values; the region and the content size stay as they
        // were given.
        EXPECT_EQ(pNode->GetClippingRegion(), r.region);
        EXPECT_EQ(pNode->getContentSize(), r.region.size);
        EXPECT_EQ(pNode->GetScissorRect(), r.scissor);
        EXPECT_EQ(pNode->GetScissorBox(), r.box);
    }
}

TEST(UiClippingNode, DrawsChildrenOnlyInsideTheRegion) {
    EngineScene engine(true);
    // Pixels can only be checked with a renderer, so the test is skipped where none can be made.
    if (!eng::Director::instance().getRenderer()) GTEST_SKIP() << "no off-screen renderer";
    CMobClippingNode* pClip = CMobClippingNode::create(eng::Rect(100, 100, 50, 50));
    // The red sprite covers the whole screen, so without clipping each of the probes below would
    // be red.
    eng::Sprite* pFill = eng::Sprite::createSolid({1024, 768}, eng::Color3B(255, 0, 0));
    pFill->setAnchorPoint({0, 0});
    pClip->addChild(pFill);
    engine.scene()->addChild(pClip);
    engine.Step(1.0f / 60.0f);

    const std::string shot = testing::TempDir() + "ui_clipping_frame.png";
    ASSERT_TRUE(eng::Director::instance().saveScreenshot(shot));
    eng::Texture* pFrame = eng::Texture::createWithFile(shot);
    // Deleted before the check that follows, so a failed load leaves no file behind.
    std::filesystem::remove(shot);
    ASSERT_NE(pFrame, nullptr);
    // Engine point (x, y) is pixel (x, 767 - y) of the picture.
    auto red = [&](int x, int y) { return pFrame->pixelAt(x, 767 - y) == eng::Color4B(255, 0, 0, 255); };
    // The region starts at 100 and is 50 wide, so it covers pixels 100 to 149. Pixels 99 and 150
    // are just outside.
    EXPECT_TRUE(red(125, 125));
    EXPECT_TRUE(red(100, 100));
    EXPECT_TRUE(red(149, 149));
    EXPECT_FALSE(red(99, 125));
    EXPECT_FALSE(red(150, 125));
    EXPECT_FALSE(red(125, 151));
    EXPECT_FALSE(red(10, 10));
}

}  // namespace
