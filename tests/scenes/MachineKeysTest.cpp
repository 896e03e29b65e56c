// The machine played from the keyboard through the driver's key path: each key is a press of the
// button that shows it, so it does what a tap on that button does at that moment, and nothing
// where the button takes no tap (hidden, off, or under the sub-menu).
#include <gtest/gtest.h>

#include "data/state/Money.h"
#include "moblib/ui/MobMenu.h"
#include "platform/engine/Keys.h"
#include "tests/scenes/MachineTestSupport.h"

namespace {

using namespace machinetest;
namespace key = eng::key;

class MachineKeysTest : public MachineTest {
protected:
    // A key pressed and let go; its button's callback has run, no frame yet.
    bool Key(int k) { return m_driver->key(k); }
};

TEST_F(MachineKeysTest, SpaceAndEnterSpinAndStopAsTheSpinButtonDoes) {
    ASSERT_TRUE(OpenMachine());
    for (int k : {key::kSpace, key::kEnter}) {
        SCOPED_TRACE(k == key::kSpace ? "space" : "enter");
        const unsigned long long before = MoneyBalance();
        ChooseStops(kLosing);
        ASSERT_TRUE(Key(k));
        EXPECT_EQ(State(), G::STATE_PLACE_BET_ENTER);
        Step(2);
        ASSERT_EQ(State(), G::STATE_PLAY);
        EXPECT_EQ(MoneyBalance(), before - g_nCreditsBet);
        ASSERT_TRUE(Machine()->m_pStopButton->isVisible());
        ASSERT_TRUE(Key(k)) << "the stop button shown in the spin button's place takes the key";
        EXPECT_FALSE(Machine()->m_pStopButton->isEnabled()) << "the reels were asked to stop";
        PlayUntil(G::STATE_IDLE, 5.0f);
        ASSERT_EQ(State(), G::STATE_IDLE);
    }
}

TEST_F(MachineKeysTest, LetterKeysAreTheBetControlsAndHeldKeysTheLongPress) {
    ASSERT_TRUE(OpenMachine());
    ASSERT_EQ(g_nNumLines, 15);
    Key(key::letter('l'));
    EXPECT_EQ(g_nNumLines, 5) << "as a tap on LINES: past the level's 15 lines comes 5";
    Key(key::letter('B'));
    EXPECT_EQ(g_nDenomIndex, 0);
    Key(key::letter('x'));
    EXPECT_EQ(g_nNumLines, 15) << "MAX BET";
    EXPECT_EQ(g_nDenomIndex, 1);

    // Held down past the long-press time: LINES goes to the level's most, SPIN starts the automatic
    // spins, as a finger held there does.
    Key(key::letter('l'));
    ASSERT_EQ(g_nNumLines, 5);
    m_driver->keyDown(key::letter('l'));
    Wait(CMobMenu::kHoldSeconds + 0.1f);
    m_driver->keyUp(key::letter('l'));
    EXPECT_EQ(g_nNumLines, 15);
    m_driver->keyDown(key::kSpace);
    Wait(CMobMenu::kHoldSeconds + 0.1f);
    m_driver->keyUp(key::kSpace);
    EXPECT_GT(g_nAutoSpinCount, 0);
}

TEST_F(MachineKeysTest, UnderTheSubMenuOnlyItsOwnButtonsTakeKeys) {
    ASSERT_TRUE(OpenMachine());
    Tap(kMenu);
    ASSERT_TRUE(Machine()->m_bSubMenuOpen);
    const unsigned long long before = MoneyBalance();
    for (int k : {key::kSpace, key::kEnter, key::letter('b'), key::letter('l'), key::letter('x')}) {
        EXPECT_FALSE(Key(k)) << "key " << k;
        Step();
    }
    EXPECT_EQ(State(), G::STATE_IDLE) << "no spin under the sub-menu";
    EXPECT_EQ(MoneyBalance(), before);
    EXPECT_EQ(g_nDenomIndex, 1);
    EXPECT_EQ(g_nNumLines, 15);
    EXPECT_TRUE(Machine()->m_bSubMenuOpen) << "a key presses no button there, so nothing closes it";

    // M is the sound button the sub-menu shows: off, then on again.
    ASSERT_TRUE(Key(key::letter('m')));
    EXPECT_TRUE(g_bMute);
    EXPECT_TRUE(Machine()->m_pSoundOffButton->isVisible());
    ASSERT_TRUE(Key(key::letter('m')));
    EXPECT_FALSE(g_bMute);
    Tap(kMenu);
    ASSERT_FALSE(Machine()->m_bSubMenuOpen);
    EXPECT_FALSE(Key(key::letter('m'))) << "the sound buttons are not shown with the sub-menu closed";
    ChooseStops(kLosing);
    EXPECT_TRUE(Key(key::kSpace));
    EXPECT_EQ(State(), G::STATE_PLACE_BET_ENTER);
}

}  // namespace
