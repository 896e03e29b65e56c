#include <gtest/gtest.h>

#include "StoreTestSupport.h"

namespace {

using namespace storetest;

TEST_F(StoreTest, Smoke) {
    ASSERT_TRUE(OpenStore());
    Tap(kCoinsButton);
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_COINS_MENU));
    Step(2);
    m_driver->screenshot("/tmp/shots/store_coins.png");
    Tap(kSectionBack);
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_LAST_CHANCE));
    Step(2);
    m_driver->screenshot("/tmp/shots/store_lastchance.png");
    Tap(kLastChanceClose);
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_MAIN_MENU));
    Tap(kBoostersButton);
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_BOOSTER_MENU));
    Step(2);
    m_driver->screenshot("/tmp/shots/store_boosters.png");
    Tap(kBuy);
    ASSERT_TRUE(SettlePurchase());
    Step(2);
    m_driver->screenshot("/tmp/shots/store_thanks.png");
    Tap(kMessageOkay);
    Step(3);
    EXPECT_EQ(State(), CSceneStore::STATE_IDLE);
    Tap(kSectionBack);
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_MAIN_MENU));
    g_eStoreSectionStart = 3;
    Tap(kExitButton);
    ASSERT_TRUE(RunUntil("CStandInLobby", -1, 5));
    ASSERT_TRUE(OpenStore(CSceneStore::STATE_SPECIAL_SALE_COINS_MENU));
    Step(2);
    m_driver->screenshot("/tmp/shots/store_special.png");
}

}  // namespace
