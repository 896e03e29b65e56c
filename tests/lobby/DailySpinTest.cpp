#include <gtest/gtest.h>

#include "DailySpinTestSupport.h"

namespace {

using namespace dailyspintest;

TEST_F(DailySpinTest, Smoke) {
    ASSERT_TRUE(OpenWheel(0));
    m_driver->screenshot("/tmp/shots/wheel_due.png");
    SeedForIndex(0);
    Tap(kSpinButton);
    Step(40);
    m_driver->screenshot("/tmp/shots/wheel_turning.png");
    ASSERT_TRUE(RunUntil("CSceneDailySpin", CSceneDailySpin::STATE_COLLECT, 30));
    Step(3);
    m_driver->screenshot("/tmp/shots/wheel_collect.png");
    ASSERT_TRUE(RunUntil("CSceneDailySpin", CSceneDailySpin::STATE_IDLE, 30));
    Wait(2);
    m_driver->screenshot("/tmp/shots/wheel_after.png");
}

}  // namespace
