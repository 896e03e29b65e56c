// Design-space conversion and the positioning helpers.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "moblib/ui/MobDesignSpace.h"
#include "moblib/ui/MobPosition.h"
#include "platform/engine/Node.h"

namespace {

// The product gets 0.5 added and is then cut toward zero. So 5 x 1.5 = 7.5 becomes 8, while -3 x
// 0.5 = -1.5 becomes -1.
TEST(UiPosition, DesignCoordinateRounding) {
    struct Row {
        int value;
        float scale;
        int want;
    };
    const Row rows[] = {
        {0, 1.0f, 0},         {1024, 1.0f, 1024},
        {768, 1.0f, 768},     {-2, 1.0f, -1},  // -1.5 truncates toward zero
        {-1, 1.0f, 0},        {3, 0.5f, 2},
        {1, 0.5f, 1},         {-3, 0.5f, -1},
        {5, 1.5f, 8},         {-2, 2.0f, -3},
        {1023, 1.25f, 1279},  {5, 1.3f, 7},  // 5 x 1.3f rounds to 6.5 in single precision
        {-1095, 1.3f, -1423}, {1024, 1366.0f / 1024.0f, 1366},
    };
    for (const Row& r : rows)
        EXPECT_EQ(MobDesignScale(r.value, r.scale), r.want) << r.value << " x " << r.scale;
}

TEST(UiPosition, CornersMapToTheScreenCorners) {
    struct Row {
        float sx, sy;
        int height, width;
    };
    // The far corner must land exactly on the screen size: 1024 x 1.25 = 1280 and 768 x 1.40625 =
    // 1080. Y is flipped by subtracting the scaled value from the height.
    const Row rows[] = {{1.0f, 1.0f, 768, 1024}, {1.25f, 1.40625f, 1080, 1280}, {0.5f, 0.5f, 384, 512}};
    for (const Row& r : rows) {
        EXPECT_EQ(MobDesignToScreenX(0, r.sx), 0);
        EXPECT_EQ(MobDesignToScreenY(0, r.sy, r.height), r.height);
        EXPECT_EQ(MobDesignToScreenX(1024, r.sx), r.width);
        EXPECT_EQ(MobDesignToScreenY(768, r.sy, r.height), 0);
    }
    EXPECT_EQ(MobDesignToScreenY(100, 1.0f, 768), 668);
    // -2 scales to -1, and 768 + 1 lies just above the top edge.
    EXPECT_EQ(MobDesignToScreenY(-2, 1.0f, 768), 769);
}

TEST(UiPosition, HelpersSetAnchorPositionAndTheRightScale) {
    uitest::EngineScene engine;
    // Distinct factors show which one each helper uses.
    MobLib::g_nHeight = 1536;
    MobLib::g_fPosScaleX = 1.5f;
    MobLib::g_fPosScaleY = 2.0f;
    MobLib::g_fContentScaleX = 2.0f;
    MobLib::g_fContentScaleY = 2.5f;
    MobLib::g_fCommonScaleX = 3.0f;
    MobLib::g_fCommonScaleY = 3.5f;

    eng::Node* pNode = eng::Node::create();
    // A scale no factor equals, to show that the plain helper leaves the scale alone.
    pNode->setScale(7.0f);
    MobSetNodePosAnchor(pNode, 100, 200, 0.25f, 0.75f);
    EXPECT_EQ(pNode->getAnchorPoint(), eng::Vec2(0.25f, 0.75f));
    // 100 x 1.5 = 150, and 1536 - 200 x 2 = 1136.
    EXPECT_EQ(pNode->getPosition(), eng::Vec2(150, 1136));
    EXPECT_EQ(pNode->getScaleX(), 7.0f);

    MobSetNodePosAnchorScaleCommon(pNode, -2, 0, 0.0f, 1.0f, 1.0f, 2.0f);
    EXPECT_EQ(pNode->getPosition(), eng::Vec2(-2, 1536));  // -3 + 0.5 truncates to -2
    // The common factors times the arguments: 3 x 1 and 3.5 x 2.
    EXPECT_EQ(pNode->getScaleX(), 3.0f);
    EXPECT_EQ(pNode->getScaleY(), 7.0f);

    MobSetNodePosAnchorScaleContent(pNode, 1024, 768, 1.0f, 0.0f, 0.5f, 1.0f);
    EXPECT_EQ(pNode->getPosition(), eng::Vec2(1536, 0));
    EXPECT_EQ(pNode->getAnchorPoint(), eng::Vec2(1.0f, 0.0f));
    // The position still uses the position factors, but the scale now comes from the content
    // factors: 2 x 0.5 and 2.5 x 1.
    EXPECT_EQ(pNode->getScaleX(), 1.0f);
    EXPECT_EQ(pNode->getScaleY(), 2.5f);
}

}  // namespace
