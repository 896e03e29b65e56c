// Sprites, solid rectangles and sprite sheets on the engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "moblib/services/MobLastError.h"
#include "moblib/sprites/MobSpriteSheet.h"
#include "platform/engine/SpriteFrame.h"

namespace {

using uitest::EngineScene;
using uitest::Fixture;

// Which fixture frame is on show: the frames sit 8 pixels apart in the texture.
int ShownFrameX(CMobSpriteSheet* pSheet) {
    // The rectangle's left edge tells which picture is shown, not its place in play order: 24 is
    // the fourth slot in the texture, yet it plays as frame 1.
    return static_cast<int>(pSheet->getSpriteFrame()->getRect().origin.x);
}

// Frames are ordered by comparing name bytes, not numbers. 'S' (0x53) sorts before 's' (0x73), and
// '0' before '1' puts spin_02 ahead of spin_1. The wanted x values therefore jump about, because
// the texture was packed in another order.
TEST(SpritesSheet, FramesFollowByteWiseNameOrder) {
    EngineScene engine;
    CMobSpriteSheet* pSheet = CMobSpriteSheet::create(Fixture("ui_frames.plist").c_str());
    ASSERT_NE(pSheet, nullptr);
    EXPECT_EQ(pSheet->m_nFrameCount, 5);
    EXPECT_EQ(pSheet->m_nAnimType, 2);
    // Spin_9, spin_02, spin_1, spin_10, spin_2: upper case first, "10" before "2".
    const int wantX[] = {24, 32, 16, 8, 0};
    ASSERT_EQ(pSheet->getFrames().size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(static_cast<int>(pSheet->getFrames()[i]->getRect().origin.x), wantX[i]) << i;
    // A sheet that was never played already shows its first frame.
    EXPECT_EQ(ShownFrameX(pSheet), 24);
}

// At 15 frames a second a frame lasts about 0.0667 s, so each 0.07 s step crosses one frame
// boundary. After six steps the surplus is only 0.02 s, too little to skip a frame.
TEST(SpritesSheet, PlaysThroughTheDirectorAndStopsByItself) {
    EngineScene engine;
    CMobSpriteSheet* pSheet = CMobSpriteSheet::create(Fixture("ui_frames.plist").c_str());
    ASSERT_NE(pSheet, nullptr);
    // The sheet has to be in the scene, since the test never updates it directly and relies on the
    // director's step.
    engine.scene()->addChild(pSheet);
    ASSERT_TRUE(pSheet->play(eMobAnimPlayOnceBackward, 15.0f, 0));
    EXPECT_TRUE(pSheet->m_bScheduled);
    // Recorded before any step, so the leading 5 shows that play() itself jumps to the last frame
    // for a backward mode.
    std::vector<int> shown{pSheet->m_nCurrentFrame};
    for (int i = 0; i < 6; ++i) {
        engine.Step(0.07f);
        shown.push_back(pSheet->m_nCurrentFrame);
    }
    // Four steps lead from 5 to 1. The two extra steps show that the sheet holds frame 1 and does
    // not wrap round to 5.
    EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 1, 1, 1}));
    EXPECT_EQ(ShownFrameX(pSheet), 24);  // frame 1 on show
    EXPECT_FALSE(pSheet->m_bScheduled);
    EXPECT_EQ(pSheet->m_nPlayMode, 0);
    EXPECT_FALSE(pSheet->isUpdateScheduled());
}

TEST(SpritesSheet, RefusedModeLeavesTheSheetStopped) {
    EngineScene engine;
    CMobSpriteSheet* pSheet = CMobSpriteSheet::create(Fixture("ui_frames.plist").c_str());
    ASSERT_NE(pSheet, nullptr);
    engine.scene()->addChild(pSheet);
    ASSERT_TRUE(pSheet->play(eMobAnimPlayLoop, 15.0f, 0));
    // One step moves the loop from frame 1 to 2, the frame that both refusals must leave on show.
    engine.Step(0.07f);
    // Mode 0 is refused while the loop is running and so has to stop it; mode 11 is then refused
    // on a sheet already at rest.
    for (int mode : {0, 11}) {
        EXPECT_FALSE(pSheet->play(mode, 15.0f, 0));
        EXPECT_FALSE(pSheet->m_bScheduled);
        // Three more steps would reach frame 5 if the loop were still being ticked.
        engine.Step(0.07f, 3);
        EXPECT_EQ(pSheet->m_nCurrentFrame, 2);
    }
}

TEST(SpritesSheet, SetFrameClampsAndShows) {
    EngineScene engine;
    CMobSpriteSheet* pSheet = CMobSpriteSheet::create(Fixture("ui_frames.plist").c_str());
    ASSERT_NE(pSheet, nullptr);
    // Each row holds the requested frame, the frame kept and its x in the texture. Numbers start
    // at 1: 0 and -4 rise to 1, 99 drops to 5, and 3 picks the third name in order, at x 16.
    const int table[][3] = {{0, 1, 24}, {99, 5, 0}, {3, 3, 16}, {-4, 1, 24}};
    for (const auto& row : table) {
        pSheet->setFrame(row[0]);
        EXPECT_EQ(pSheet->m_nCurrentFrame, row[1]) << row[0];
        EXPECT_EQ(ShownFrameX(pSheet), row[2]) << row[0];
    }
}

TEST(SpritesSheet, SingleImageIsOneStillFrame) {
    EngineScene engine;
    CMobSpriteSheet* pSheet = CMobSpriteSheet::create(Fixture("ui_window.png").c_str());
    ASSERT_NE(pSheet, nullptr);
    engine.scene()->addChild(pSheet);
    EXPECT_EQ(pSheet->m_nFrameCount, 1);
    EXPECT_EQ(pSheet->m_nAnimType, 0);
    EXPECT_EQ(pSheet->getContentSize(), eng::Size(200, 100));
    // A rate of zero is accepted here, and the loop has only one frame to return to, so five steps
    // change nothing.
    ASSERT_TRUE(pSheet->play(eMobAnimPlayLoop, 0.0f, -1));
    engine.Step(0.05f, 5);
    EXPECT_EQ(pSheet->m_nCurrentFrame, 1);
}

TEST(SpritesSheet, MissingFilesGiveNoneAndNameTheImage) {
    EngineScene engine;
    const std::string missing = Fixture("ui_no_such.png");
    char szError[256];

    // Fills the slot with a stale code and text, so the values read next can only come from the
    // failed load.
    MobSetLastError(7, "old");
    EXPECT_EQ(CMobSprite::create(missing.c_str()), nullptr);
    EXPECT_EQ(MobGetLastError(szError), 1);
    EXPECT_EQ(missing, szError);

    // For a cached frame the slot holds the bare name as it was passed in, not a path.
    EXPECT_EQ(CMobSprite::createWithSpriteFrameName("no_such_frame.png"), nullptr);
    EXPECT_EQ(MobGetLastError(szError), 1);
    EXPECT_STREQ(szError, "no_such_frame.png");

    // The slot still holds the frame name from the check before, so finding the path in it proves
    // that the sheet's own failure was recorded.
    EXPECT_EQ(CMobSpriteSheet::create(missing.c_str()), nullptr);
    EXPECT_EQ(MobGetLastError(szError), 1);
    EXPECT_EQ(missing, szError);

    EXPECT_EQ(CMobSpriteSheet::create(Fixture("ui_no_such.plist").c_str()), nullptr);

    // A sprite that loads clears the slot.
    EXPECT_NE(CMobSprite::create(Fixture("ui_window.png").c_str()), nullptr);
    EXPECT_EQ(MobGetLastError(szError), 0);
    EXPECT_STREQ(szError, "");
}

TEST(SpritesSheet, SolidRectangleCoversDesignUnits) {
    EngineScene engine;
    struct Row {
        float scale;
        int x, y, w, h;
        eng::Size size;
        eng::Vec2 position;
    };
    // Input is measured from the top left with y downwards, the engine from the bottom left.
    // Engine y is height minus scaled y: 768 - 200 = 568, and at scale 2 it is 1536 - 400 = 1136.
    const Row rows[] = {
        {1.0f, 0, 0, 1024, 768, {1024, 768}, {0, 768}},
        {1.0f, 100, 200, 30, 10, {30, 10}, {100, 568}},
        {2.0f, 100, 200, 30, 10, {60, 20}, {200, 1136}},
    };
    for (const Row& r : rows) {
        uitest::SavedMetrics::SetScale(r.scale, r.scale);
        // The height must match the scale set just above, because the flipped y is measured from
        // it.
        MobLib::g_nHeight = static_cast<int>(768 * r.scale);
        CMobSprite* pRect = CMobSprite::CreateTexture(r.x, r.y, r.w, r.h, 10, 20, 30, 40);
        ASSERT_NE(pRect, nullptr);
        EXPECT_EQ(pRect->getContentSize(), r.size);
        EXPECT_EQ(pRect->getPosition(), r.position);
        // Anchor (0, 1) puts the node's position at its top left corner, the same corner that x
        // and y name.
        EXPECT_EQ(pRect->getAnchorPoint(), eng::Vec2(0, 1));
        EXPECT_EQ(pRect->getColor(), eng::Color3B(10, 20, 30));
        EXPECT_EQ(pRect->getOpacity(), 40);
        // The texture itself stays white; the colour and opacity checked above are held by the
        // node.
        EXPECT_TRUE(pRect->getTexture()->isSolidWhite());
    }
}

TEST(SpritesSheet, AnimationPathsByNameAndOrigin) {
    sMobAnimationDirs dirs = {"app/sheets", "game/sheets", "app/images", "game/images"};
    // This is a copy, so it keeps the old folders when the global setting changes on the next
    // line.
    const sMobAnimationDirs saved = MobGetAnimationDirs();
    MobSetAnimationDirs(dirs);
    struct Row {
        const char* name;
        bool fromApp;
        const char* want;  // null: no path
    };
    // The extension chooses between sheets and images, the flag between app and game. An extension
    // that is neither .plist nor .png gives no path.
    const Row rows[] = {
        {"lep.plist", true, "app/sheets/lep.plist"},
        {"lep.plist", false, "game/sheets/lep.plist"},
        {"coin.png", true, "app/images/coin.png"},
        {"coin.png", false, "game/images/coin.png"},
        {"intro.bik", true, nullptr},
    };
    for (const Row& r : rows) {
        char szPath[256] = "";
        const bool bBuilt =
            CMobSpriteAnimation::BuildAnimationPath(r.name, r.fromApp, szPath, sizeof(szPath));
        EXPECT_EQ(bBuilt, r.want != nullptr) << r.name;
        // For a refused name only the return value counts; what the buffer then holds is not
        // checked.
        if (r.want) {
            EXPECT_STREQ(szPath, r.want);
        }
    }
    EXPECT_EQ(CMobSpriteAnimation::CreateAnimation("intro.bik", true, true), nullptr);
    // The folders are global and would carry over into later tests. The checks above are EXPECTs,
    // so a failed one still reaches this restore.
    MobSetAnimationDirs(saved);
}

}  // namespace
