/*
 * Works out the coin bonus and the daily spin's wait afresh from stored start times and the state
 * clock, so no running counter needs updating.
 */
#include "data/state/ProgressionBonus.h"

#include <algorithm>

#include "data/state/Globals.h"
#include "data/state/StateClock.h"

unsigned long long CalculateBonusCoinsAt(unsigned long long now) {
    if (now <= g_dwBonusCreditTime) return 0;
    // Elapsed time is capped at the fill time. With a cap of 100000 credits, 3600 seconds give
    // 3600 * 100000 / 7200 = 50000.
    const unsigned long long elapsed = std::min(now - g_dwBonusCreditTime, kBonusCoinsFillSeconds);
    // 7200 = 32 * 225; the quotient is kept in 32 bits.
    const unsigned int share = static_cast<unsigned int>(elapsed * g_nMaxBonusCredits / 32 / 225);
    return std::min<unsigned long long>(g_nMaxBonusCredits, share);
}

void InitBigWin(int i) {
    if (i < 0 || i >= kNumDenoms) return;
    g_nBigWinCount[i] = 0;
    g_nBigWins[i] = 0;
}

unsigned long long CalculateBonusCoins() {
    return CalculateBonusCoinsAt(StateTimeNow());
}

unsigned long long DailySpinSecondsLeft() {
    const unsigned long long waited = StateClockWaited(g_dwLastDailySpinTime);
    return waited >= kDailySpinIntervalSeconds ? 0 : kDailySpinIntervalSeconds - waited;
}

bool DailySpinDue() {
    // An unconfirmed clock withholds the spin even when no seconds are left.
    return StateClockConfirmed() && DailySpinSecondsLeft() == 0;
}
