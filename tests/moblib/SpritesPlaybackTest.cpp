// Frame sequencing of animations, driven by plain frame times.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "moblib/sprites/MobAnimPlayback.h"

namespace {

struct PlayCase {
    int mode;
    int frames;
    int startFrame;  // frame on show before play (matters for modes 6 to 10)
    int loops;
    int storedMode;     // the mode kept while playing
    const char* shown;  // the frame after play, then after each step
    int stopsAtStep;    // 1-based step at which the run ends by itself; 0 never
};

// Steps at 15 fps with a frame time a little over the interval, so every
// engine frame advances exactly one animation frame.
constexpr float kFps = 15.0f;
constexpr float kDt = 0.07f;

std::string RunCase(const PlayCase& c, int* pStoppedAt) {
    sMobAnimPlayback p;
    p.m_nFrameCount = c.frames;
    p.SetCurrentFrame(c.startFrame);
    EXPECT_TRUE(p.StartPlayback(c.mode, kFps, c.loops));
    EXPECT_EQ(p.m_nPlayMode, c.storedMode);
    std::istringstream want(c.shown);
    int count = 0;
    for (int v; want >> v;) ++count;

    std::ostringstream got;
    got << p.m_nCurrentFrame;
    *pStoppedAt = 0;
    for (int step = 1; step < count; ++step) {
        if (p.StepPlayback(kDt) == sMobAnimPlayback::eStepShowAndStop) {
            EXPECT_EQ(*pStoppedAt, 0) << "stopped twice";
            *pStoppedAt = step;
            p.StopPlayback();
        }
        got << ' ' << p.m_nCurrentFrame;
    }
    return got.str();
}

TEST(SpritesPlayback, EveryModeStepsItsFrames) {
    const PlayCase cases[] = {
        {1, 4, 1, 0, 1, "1 2 3 4 4 4", 4},
        {2, 3, 2, 1, 2, "1 2 3 3 3", 3},
        {2, 3, 1, 3, 2, "1 2 3 1 2 3 1 2 3 3 3", 9},
        {2, 3, 1, 0, 2, "1 2 3 1 2 3 1 2 3 1", 0},
        {2, 3, 1, -1, 2, "1 2 3 1 2 3 1 2 3 1", 0},
        {3, 3, 1, 0, 3, "1 2 3 2 1 2 3 2 1", 0},
        {3, 1, 1, 0, 3, "1 1 1 1", 0},
        {4, 4, 1, 0, 4, "4 3 2 1 1 1", 4},
        {5, 3, 1, 0, 5, "3 2 1 3 2 1 3", 0},
        {6, 5, 3, 0, 1, "3 4 5 5 5", 3},
        {7, 4, 3, 2, 2, "3 4 1 2 3 4 4 4", 6},
        {8, 3, 2, 0, 3, "2 3 2 1 2 3 2", 0},
        {9, 5, 3, 0, 4, "3 2 1 1 1", 3},
        {10, 3, 2, 0, 5, "2 1 3 2 1 3", 0},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " frames " << c.frames << " loops " << c.loops);
        int stoppedAt = -1;
        EXPECT_EQ(RunCase(c, &stoppedAt), c.shown);
        EXPECT_EQ(stoppedAt, c.stopsAtStep);
    }
}

TEST(SpritesPlayback, ModesOutsideTheRangeAreRefusedAndLeaveItStopped) {
    for (int mode : {0, 11, -1}) {
        sMobAnimPlayback p;
        p.m_nFrameCount = 4;
        ASSERT_TRUE(p.StartPlayback(eMobAnimPlayLoop, kFps, 0));
        ASSERT_EQ(p.StepPlayback(kDt), sMobAnimPlayback::eStepShow);
        EXPECT_FALSE(p.StartPlayback(mode, kFps, 0)) << mode;
        EXPECT_EQ(p.m_nPlayMode, 0);
        EXPECT_EQ(p.m_nDirection, 0);
        EXPECT_EQ(p.StepPlayback(1.0f), sMobAnimPlayback::eStepNone);
        EXPECT_EQ(p.m_nCurrentFrame, 2);
    }
}

TEST(SpritesPlayback, SetCurrentFrameClamps) {
    sMobAnimPlayback p;
    p.m_nFrameCount = 5;
    const int table[][2] = {{0, 1}, {-3, 1}, {1, 1}, {4, 4}, {5, 5}, {99, 5}};
    for (const auto& row : table) {
        EXPECT_EQ(p.SetCurrentFrame(row[0]), row[1]) << row[0];
        EXPECT_EQ(p.m_nCurrentFrame, row[1]);
    }
}

// Steps the run with frame time dt and returns the engine frame (1-based) of
// the first animation step.
int FirstStepFrame(float fps, float dt) {
    sMobAnimPlayback p;
    p.m_nFrameCount = 8;
    EXPECT_TRUE(p.StartPlayback(eMobAnimPlayOnce, fps, 0));
    for (int frame = 1; frame <= 20; ++frame)
        if (p.StepPlayback(dt) != sMobAnimPlayback::eStepNone) return frame;
    return 0;
}

TEST(SpritesPlayback, FrameRateSetsTheStepInterval) {
    // A rate of 0 steps once 1/30 s has gathered, inclusive; a given rate only
    // once its interval is exceeded.
    EXPECT_EQ(FirstStepFrame(0.0f, 0.03f), 2);
    EXPECT_EQ(FirstStepFrame(10.0f, 0.03f), 4);
    EXPECT_EQ(FirstStepFrame(0.0f, kMobAnimDefaultInterval), 1);
    EXPECT_EQ(FirstStepFrame(20.0f, 1.0f / 20.0f), 2);
}

TEST(SpritesPlayback, LongFrameStepsOneFrameOnly) {
    sMobAnimPlayback p;
    p.m_nFrameCount = 20;
    ASSERT_TRUE(p.StartPlayback(eMobAnimPlayOnce, kFps, 0));
    EXPECT_EQ(p.StepPlayback(1.0f), sMobAnimPlayback::eStepShow);
    EXPECT_EQ(p.m_nCurrentFrame, 2);
}

TEST(SpritesPlayback, StopKeepsTheFrameOnShow) {
    sMobAnimPlayback p;
    p.m_nFrameCount = 6;
    ASSERT_TRUE(p.StartPlayback(eMobAnimPlayLoop, 0.0f, 0));
    p.StepPlayback(0.04f);
    p.StepPlayback(0.04f);
    ASSERT_EQ(p.m_nCurrentFrame, 3);
    p.StopPlayback();
    EXPECT_EQ(p.StepPlayback(1.0f), sMobAnimPlayback::eStepNone);
    EXPECT_EQ(p.m_nCurrentFrame, 3);
    EXPECT_EQ(p.m_fFrameInterval, 0.0f);
}

}  // namespace
