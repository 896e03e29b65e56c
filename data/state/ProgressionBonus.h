// The lobby's time-based coin bonus and the per-bet progressive jackpots.
#pragma once

// Seconds over which the coin bonus grows to its cap.
constexpr unsigned long long kBonusCoinsFillSeconds = 7200;
// The coin bonus's cap in the lobby, in credits (1,000.00).
constexpr unsigned long long kLobbyMaxBonusCredits = 100000;
// The lobby's free wheel: the name on its button and over the wheel, and the wait between spins.
constexpr const char kDailySpinName[] = "DAILY SPIN";
constexpr unsigned long long kDailySpinIntervalSeconds = 14400;

// The coin bonus available at `now`: grows linearly from g_dwBonusCreditTime
// to g_nMaxBonusCredits over two hours; 0 when now is not after the start.
unsigned long long CalculateBonusCoinsAt(unsigned long long now);

// The same at GetTimeInSeconds().
unsigned long long CalculateBonusCoins();

// Seconds until the daily wheel's free spin is due; 0 when it is due. A clock that went back behind
// the last spin starts the wait again (StateClockWaited): it never makes the spin due sooner.
unsigned long long DailySpinSecondsLeft();
// The free spin is due: the clock is confirmed and the wait is over.
bool DailySpinDue();

// Clears the jackpot piece counter and the jackpot amount of bet index i (0..12).
void InitBigWin(int i);
