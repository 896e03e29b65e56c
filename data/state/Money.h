// The only way the player's balance changes. The balance (g_nCreditsAvailable) is held inside
// Money.cpp: the rest of the program reads it with MoneyBalance and changes it only through these
// functions. Play moves it by credits and debits, which keep the machine's meters (g_dwGameStats) by
// source and refuse an addition that would wrap; after any amount of play the balance equals the
// balance the meters started from, plus every credit, minus every debit (MoneyIsBalanced). Outside
// play it is restored from where it is kept (MoneyRestoreBalance), raised to start-up's floor
// (MoneyRaiseBalanceTo) or set by hand (MoneySetBalance).
//
// A spin's win first waits in g_nGameWin (MoneyAddPendingWin, remembering which source each part
// came from) and is then counted into the balance in steps (MoneyCountPendingWin).
#pragma once

#include <cstdint>

// Where credits come from.
enum eMoneySource : int {
    MONEY_LINE_WIN = 0,  // line wins of the base game
    MONEY_SCATTER_WIN,   // scatter pays of the base game
    MONEY_PICK_BONUS,    // the pick bonus, entered from the base game
    MONEY_FREE_SPINS,    // everything won during free spins (their lines, scatters and pick bonuses)
    MONEY_JACKPOT,       // the progressive jackpot of the random features
    MONEY_DOUBLE_UP,     // what a double-up game added when it settled
    MONEY_LEVEL_WHEEL,   // the level-up bonus wheel
    MONEY_DAILY_WHEEL,   // the lobby's daily spin wheel
    MONEY_COIN_BONUS,    // the lobby's timed coin bonus
    MONEY_STREAK,        // the consecutive-day bonus
    MONEY_REWARD,        // reward coins granted by the server
    MONEY_PURCHASE,      // coins bought in the store
    MONEY_SUPPORT,       // credits added by a support answer
    MONEY_NUM_SOURCES
};

// Where credits go.
enum eMoneySink : int {
    MONEY_BET = 0,         // paid spins
    MONEY_DOUBLE_UP_LOSS,  // what a double-up game took back when it settled
    MONEY_SUPPORT_DEBIT,   // credits removed by a support answer
    MONEY_NUM_SINKS
};

// The machine's meters: in memory only, never saved or shown.
struct sGameStats {
    unsigned long long nStartBalance;                // balance when the meters were reset
    unsigned long long nIn[MONEY_NUM_SOURCES];       // credits added, by source
    unsigned long long nOut[MONEY_NUM_SINKS];        // credits taken, by sink
    unsigned long long nCredits[MONEY_NUM_SOURCES];  // number of credit operations, by source
    unsigned long long nPaidSpins;                   // spins that took a bet
    unsigned long long nFreeSpins;                   // free spins played
    unsigned long long nRefused;                     // credits refused because the balance would wrap
    unsigned long long nPending[MONEY_NUM_SOURCES];  // the parts of g_nGameWin not yet counted
    unsigned long long nDropped;                     // pending win dropped without being counted
    unsigned long long nUntracked;                   // win found in g_nGameWin without a source
    unsigned long long nBonusAwardSum;               // pick bonus awards (credits), and how many
    unsigned long long nBonusAwardCount;
    unsigned long long nFreeSpinWinSum;  // free-spin wins, and how many free spins won something
    unsigned long long nFreeSpinWinCount;
    unsigned long long nBonusRunsByLength[8];    // bonus runs that started the pick bonus, by length
    unsigned long long nScatterWinsByCount[16];  // scatter wins by symbols counted
    unsigned long long nPlays;                   // spins evaluated when their reels stopped
    unsigned long long nBetInFlight;             // the bet taken for a spin not yet counted as started
    unsigned long long nWinSum;                  // base-game spin wins (lines, scatters, pick bonus), and
    unsigned long long nWinCount;                // how many base-game spins won something
    unsigned long long nBoostersAwarded;         // boosters awarded by level-ups
};
extern sGameStats g_dwGameStats;

// The player's balance, in hundredths of a coin.
unsigned long long MoneyBalance();

// The balance restored from where it is kept, before play: the state file's record, the keychain's
// copy, the table's built-in and reset values. Neither a credit nor a debit: the meters are left
// alone and start from the balance at the next MoneyResetMeters.
void MoneyRestoreBalance(unsigned long long balance);
// Start-up's floor: a restored balance below `floor` is raised to it, before the meters start.
void MoneyRaiseBalanceTo(unsigned long long floor);
// A balance set by hand (the script's `set`): the meters restart from it.
void MoneySetBalance(unsigned long long balance);

// Zeroes the meters and starts them from the current balance.
void MoneyResetMeters();

// Adds `amount` to the balance; false (and nothing added) when the balance would wrap.
bool MoneyCredit(eMoneySource source, unsigned long long amount);
// Takes `amount` from the balance; false (and nothing taken) when the balance is smaller.
bool MoneyDebit(eMoneySink sink, unsigned long long amount);
// The bet of a paid spin (MoneyDebit of MONEY_BET, counted as a paid spin). Until the spin is counted
// as started (MoneySpinStarted), the bet is in flight.
bool MoneyDebitBet(unsigned long long bet);
// The spin whose bet was taken is counted in the play statistics: its bet is no longer in flight.
void MoneySpinStarted();

// The balance a save writes: the balance, plus a win still waiting to be counted, plus a bet taken for
// a spin not yet counted, plus the awards held (MoneyHoldAward). So a save made at any moment (the program sent to the background in the
// middle of a spin) never keeps a bet without its spin nor loses a win that was already decided.
unsigned long long MoneyBalanceToSave();

// An award that is decided but reaches the balance only later, outside the spin's win: a wheel's prize
// during its count-up, the pick bonus's award until the machine takes it as its win. A save includes
// what is left of it (MoneyBalanceToSave), so the game closed in the middle of a count keeps the prize.
// Holding sets the amount still to come from `source`.
void MoneyHoldAward(eMoneySource source, unsigned long long amount);
// MoneyCredit of `amount`, which also comes off the award held for `source`; false (nothing credited,
// the award still held) when the balance would wrap.
bool MoneyCreditHeldAward(eMoneySource source, unsigned long long amount);
// The award held for `source` is forgotten: it is credited another way, or not at all.
void MoneyReleaseHeldAward(eMoneySource source);
// What is still held for `source`; every source's held award is released by MoneyReleaseHeldAwards.
unsigned long long MoneyHeldAward(eMoneySource source);
void MoneyReleaseHeldAwards();
// g_nGameWin += amount, remembered as coming from `source`; false (nothing added) when it would wrap.
bool MoneyAddPendingWin(eMoneySource source, unsigned long long amount);
// Moves min(amount, g_nGameWin) from g_nGameWin into the balance (the oldest sources first) and
// returns what was moved. What the balance cannot take without wrapping stays pending.
unsigned long long MoneyCountPendingWin(unsigned long long amount);
// Sets g_nGameWin to 0; a part not yet counted is dropped and counted in nDropped.
void MoneyClearPendingWin();

unsigned long long MoneyTotalIn();
unsigned long long MoneyTotalOut();
// start + in - out == balance, computed without wrapping.
bool MoneyIsBalanced();
// "line", "scatter", "pick_bonus", ... ; "bet", "double_up_loss", ...
const char* MoneySourceName(eMoneySource source);
const char* MoneySinkName(eMoneySink sink);
