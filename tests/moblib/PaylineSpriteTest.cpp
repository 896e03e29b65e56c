// The payline drawing: the machine's 50 polylines against its payline rows,
// and what CMobPaylineSprite shows of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "UiTestSupport.h"
#include "moblib/reels/MobPaylineSprite.h"
#include "platform/engine/Texture.h"
#include "slot/LSPaylineData.h"

namespace {

using uitest::EngineScene;

// Checks the payline drawings first as data and then as pixels. The data tests work out where each
// line should pass from these row heights and from ReelCentreX, ask HeightAt where the polyline
// really runs, and compare colours pair by pair. The sprite tests need a living EngineScene: they
// switch lines on and off by index, and the last one steps the engine, takes a picture with Shoot
// and samples single pixels.
constexpr float kRowY[3] = {169, 339, 509};

// Gives 148, 332, 516, 700 and 884 for reels 0 to 4.
float ReelCentreX(int nReel) {
    return static_cast<float>(148 + 184 * nReel);
}

// The height of a polyline at x, between the two points around it.
float HeightAt(const sMobPaylineSpriteInfo& line, float x) {
    // Interpolates in the first segment that contains x. Between (148, 169) and (516, 509), x =
    // 332 lies half way and gives 339. The division needs x to grow from point to point, which the
    // first test checks; an x outside the line gives -1, which is no row's height.
    for (int i = 1; i < line.nNumPoints; ++i) {
        const sMobPaylinePoint& a = line.sPoints[i - 1];
        const sMobPaylinePoint& b = line.sPoints[i];
        if (x >= a.x && x <= b.x) return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
    return -1.0f;
}

TEST(PaylineSprite, EveryLineRunsThroughTheRowsItPays) {
    for (int n = 0; n < LS_NUM_PAYLINES; ++n) {
        const sMobPaylineSpriteInfo& line = g_sLS_PaylineSpriteInfo[n];
        const int32_t* rows = g_nLineSymbolIntersection[n];
        // These two are assertions because the code below indexes the first and last points, which
        // needs a count within the array.
        ASSERT_GE(line.nNumPoints, 2) << "line " << n + 1;
        ASSERT_LE(line.nNumPoints, MOB_MAX_PAYLINE_POINTS) << "line " << n + 1;
        EXPECT_FLOAT_EQ(line.fLineWidth, 7.0f);
        for (int i = 1; i < line.nNumPoints; ++i)
            EXPECT_LT(line.sPoints[i - 1].x, line.sPoints[i].x) << n + 1;

        // From the edge beside the line's tag column, level with the first and last reels' rows.
        const sMobPaylinePoint& first = line.sPoints[0];
        const sMobPaylinePoint& last = line.sPoints[line.nNumPoints - 1];
        // The end points depend on the tag column: a tag at x 26 makes the line start at 54
        // instead of 25, and a tag at 990 makes it end at 997 instead of 969.
        EXPECT_EQ(first.x, g_sLineTagPositions[n].x == 26 ? 54.0f : 25.0f) << "line " << n + 1;
        EXPECT_EQ(last.x, g_sLineTagPositions[n].x == 990 ? 997.0f : 969.0f) << "line " << n + 1;
        EXPECT_EQ(first.y, kRowY[rows[0]]) << "line " << n + 1;
        EXPECT_EQ(last.y, kRowY[rows[4]]) << "line " << n + 1;
        // Exact equality holds at the outer reels because the line runs level there; the sloping
        // parts between get a small tolerance for rounding.
        EXPECT_EQ(HeightAt(line, ReelCentreX(0)), kRowY[rows[0]]) << "line " << n + 1;
        EXPECT_EQ(HeightAt(line, ReelCentreX(4)), kRowY[rows[4]]) << "line " << n + 1;

        // Through the centre of the crossed row on every reel, bending only there.
        for (int r = 0; r < 5; ++r)
            EXPECT_NEAR(HeightAt(line, ReelCentreX(r)), kRowY[rows[r]], 1e-3f)
                << "line " << n + 1 << " reel " << r;
        // Looks at inner points only, since the two ends lie at the edges and not on a reel. A
        // straight line of two points has none.
        for (int i = 1; i + 1 < line.nNumPoints; ++i) {
            const float x = line.sPoints[i].x;
            bool bAtReel = false;
            for (int r = 0; r < 5; ++r) bAtReel = bAtReel || x == ReelCentreX(r);
            EXPECT_TRUE(bAtReel) << "line " << n + 1 << " point " << i;
        }
    }
    const sMobPaylineSpriteInfo& middle = g_sLS_PaylineSpriteInfo[0];
    EXPECT_EQ(middle.nNumPoints, 2);
    EXPECT_EQ(middle.sPoints[0].x, 25.0f);
    EXPECT_EQ(middle.sPoints[0].y, 339.0f);
    EXPECT_EQ(middle.sPoints[1].x, 969.0f);
    EXPECT_EQ(middle.sPoints[1].y, 339.0f);
    EXPECT_EQ(middle.nColor[0], 0);
    EXPECT_EQ(middle.nColor[1], 212);
    EXPECT_EQ(middle.nColor[2], 0);
}

TEST(PaylineSprite, ColoursAreDistinctAndStandOutFromTheReels) {
    // Neither the pale reel strips nor the dark frame round them swallow a line.
    const int kPale[3] = {225, 245, 220}, kDark[3] = {5, 35, 20};
    auto distance = [](const uint8_t* a, const int* b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    };
    for (int n = 0; n < LS_NUM_PAYLINES; ++n) {
        const uint8_t* c = g_sLS_PaylineSpriteInfo[n].nColor;
        EXPECT_GE(distance(c, kPale), 200) << "line " << n + 1;
        EXPECT_GE(distance(c, kDark), 200) << "line " << n + 1;
        // Comparing only with earlier lines covers each pair once.
        for (int m = 0; m < n; ++m) {
            const uint8_t* o = g_sLS_PaylineSpriteInfo[m].nColor;
            const int other[3] = {o[0], o[1], o[2]};
            EXPECT_GE(distance(c, other), 40) << "lines " << m + 1 << " and " << n + 1;
        }
    }
}

TEST(PaylineSprite, LinesStartHiddenAndIgnoreOutsideIndexes) {
    EngineScene engine;
    CMobPaylineSprite* pLines = CMobPaylineSprite::spriteWithData(1024, 550, 50, g_sLS_PaylineSpriteInfo);
    ASSERT_NE(pLines, nullptr);
    EXPECT_EQ(pLines->getNumLines(), 50);
    EXPECT_EQ(pLines->getContentSize(), eng::Size(1024, 550));
    EXPECT_EQ(pLines->GetMemoryUsage(), 0);
    for (int n = 0; n < 50; ++n) EXPECT_FALSE(pLines->isLineVisible(n));
    pLines->setLineVisible(49, true);
    for (int n : {-1, 50, 1000}) pLines->setLineVisible(n, true);
    EXPECT_TRUE(pLines->isLineVisible(49));
    EXPECT_FALSE(pLines->isLineVisible(50));
    pLines->setLineVisible(49, false);
    EXPECT_FALSE(pLines->isLineVisible(49));

    // Asking for 80 lines gives 50, a smaller number is kept as it is, and missing data gives a
    // sprite without lines.
    EXPECT_EQ(CMobPaylineSprite::spriteWithData(1024, 550, 80, g_sLS_PaylineSpriteInfo)->getNumLines(), 50);
    EXPECT_EQ(CMobPaylineSprite::spriteWithData(1024, 550, 10, g_sLS_PaylineSpriteInfo)->getNumLines(), 10);
    EXPECT_EQ(CMobPaylineSprite::spriteWithData(1024, 550, 50, nullptr)->getNumLines(), 0);
    // Lets go of the sprites made here while the engine still exists; none of them may be used
    // afterwards.
    eng::AutoreleasePool::instance().drain();
}

// Returns null when the picture could not be saved, so callers test the result before reading
// pixels. The file is loaded before it is removed, and removed in either case.
eng::RefPtr<eng::Texture> Shoot() {
    // Tests run side by side as separate processes: one file each.
    const std::string path = testing::TempDir() + "payline_" +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                             std::to_string(getpid()) + ".png";
    eng::RefPtr<eng::Texture> pTexture;
    if (eng::Director::instance().saveScreenshot(path)) pTexture = eng::Texture::createWithFile(path);
    std::remove(path.c_str());
    return pTexture;
}

TEST(PaylineSprite, DrawsVisibleLinesAtTheirWidthAndColour) {
    EngineScene engine(true);
    // Without an off-screen renderer there is no picture to sample, so the test is skipped rather
    // than failed.
    if (!eng::Director::instance().getRenderer()) GTEST_SKIP() << "no off-screen renderer";
    CMobPaylineSprite* pLines = CMobPaylineSprite::spriteWithData(1024, 550, 50, g_sLS_PaylineSpriteInfo);
    engine.scene()->addChild(pLines, 3001);
    pLines->setLineVisible(0, true);
    pLines->setLineVisible(3, true);  // line 4: rows 0 1 2 1 0
    // The frame has to be drawn with the new visibility before Shoot can capture it.
    engine.Step(1.0f / 60.0f);
    eng::RefPtr<eng::Texture> pFrame = Shoot();
    ASSERT_TRUE(pFrame);
    const eng::Color4B kGreen(0, 212, 0, 255);
    const uint8_t* c4 = g_sLS_PaylineSpriteInfo[3].nColor;
    const eng::Color4B kLine4(c4[0], c4[1], c4[2], 255);
    const eng::Color4B kBlack(0, 0, 0, 255);
    // Line 1: 7 units wide round y 339, from x 25 to 969.
    for (int y : {337, 339, 341}) EXPECT_EQ(pFrame->pixelAt(600, y), kGreen) << y;
    // Half of 7 either side of 339 reaches from 335.5 to 342.5, so 333 and 345 are already
    // background.
    for (int y : {333, 345}) EXPECT_EQ(pFrame->pixelAt(600, y), kBlack) << y;
    EXPECT_EQ(pFrame->pixelAt(27, 339), kGreen);
    EXPECT_EQ(pFrame->pixelAt(15, 339), kBlack);
    EXPECT_EQ(pFrame->pixelAt(980, 339), kBlack);
    // Line 4 bends at the reel centres and crosses line 1 on the way down.
    EXPECT_EQ(pFrame->pixelAt(80, 169), kLine4);
    EXPECT_EQ(pFrame->pixelAt(516, 506), kLine4);
    EXPECT_EQ(pFrame->pixelAt(332, 339 + 3), kLine4);  // half way down, drawn after line 1
    EXPECT_EQ(pFrame->pixelAt(700, 339 - 3), kLine4);
    // Hidden lines are not drawn: line 3 runs along y 509.
    EXPECT_EQ(pFrame->pixelAt(200, 509), kBlack);

    // The width follows the common scale Y.
    MobLib::g_fCommonScaleY = 2.0f;
    pLines->setLineVisible(3, false);
    engine.Step(1.0f / 60.0f);
    pFrame = Shoot();
    ASSERT_TRUE(pFrame);
    // Doubled to 14, the line reaches from 332 to 346. Row 333 was black at scale 1 and must now
    // be green, while 329 and 349 still lie outside.
    for (int y : {333, 344}) EXPECT_EQ(pFrame->pixelAt(600, y), kGreen) << y;
    for (int y : {329, 349}) EXPECT_EQ(pFrame->pixelAt(600, y), kBlack) << y;
}

}  // namespace
