// The network layer's frame steps: what the application runs once a frame for it.
#include "data/net/MobNetFrameSteps.h"

#include <gtest/gtest.h>

#include <string>

TEST(FrameStepsTest, StepsRunOnceAFrameInOrderAndMayRemoveOrAddStepsWhileRunning) {
    int a = 0, b = 0, c = 0;
    std::string order;
    MobNetAddFrameStep(&a, "step", [&](float) { order += 'a'; });
    MobNetAddFrameStep(&a, "step", [&](float) { order += 'X'; });  // same key: the first stays
    MobNetAddFrameStep(&b, "step", [&](float) {
        order += 'b';
        MobNetRemoveFrameSteps(&b);  // removes itself while it runs
        MobNetAddFrameStep(&c, "step", [&](float) { order += 'c'; });
    });
    MobNetRunFrameSteps(0.016f);
    EXPECT_EQ(order, "ab") << "a step added while the steps run waits for the next frame";
    MobNetRunFrameSteps(0.016f);
    EXPECT_EQ(order, "abac");
    EXPECT_FALSE(MobNetHasFrameStep(&b, "step"));
    MobNetRemoveFrameSteps(&a);
    MobNetRemoveFrameSteps(&c);
    MobNetRunFrameSteps(0.016f);
    EXPECT_EQ(order, "abac");
}
