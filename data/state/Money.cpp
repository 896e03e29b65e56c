/*
 * Keeps the balance in a variable private to this unit and moves it together with meters per
 * source and sink, so that the two can be checked against each other. A spin's win passes through
 * g_nGameWin and nPending, and MoneyCountPendingWin hands it to MoneyCredit; a prize paid later
 * waits in s_nHeld instead. Both stay part of the saved balance until they are credited. After a
 * restore or a raise the meters no longer match the balance until MoneyResetMeters runs.
 */
#include "data/state/Money.h"

#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "data/state/Globals.h"

sGameStats g_dwGameStats = {};

namespace {

// The balance, with the built-in value of its row in the globals table. Only the functions below
// write it.
#define STATE_BALANCE(name, type, width, builtIn, reset, tag, meaning)                                       \
    std::type_identity_t<type> name = builtIn;
#include "data/state/GlobalsTable.def"

// Limits are tested as amount > kMax - current, because current + amount could itself wrap and
// look small.
constexpr unsigned long long kMax = ~0ULL;

// Indexed by eMoneySource, so the order must follow the enum; a source added there without a name
// here would leave a null entry.
constexpr const char* kSourceNames[MONEY_NUM_SOURCES] = {
    "line",        "scatter",    "pick_bonus", "free_spins", "jackpot",  "double_up", "level_wheel",
    "daily_wheel", "coin_bonus", "streak",     "reward",     "purchase", "support",
};
constexpr const char* kSinkNames[MONEY_NUM_SINKS] = {"bet", "double_up_loss", "support_debit"};

bool ValidSource(eMoneySource s) {
    return s >= 0 && s < MONEY_NUM_SOURCES;
}

// Awards decided and not yet credited, by source. Kept apart from the meters, which a script may
// restart in the middle of a count.
unsigned long long s_nHeld[MONEY_NUM_SOURCES];

}  // namespace

unsigned long long MoneyBalance() {
    return g_nCreditsAvailable;
}

void MoneyRestoreBalance(unsigned long long balance) {
    g_nCreditsAvailable = balance;
}

void MoneyRaiseBalanceTo(unsigned long long floor) {
    if (g_nCreditsAvailable < floor) g_nCreditsAvailable = floor;
}

void MoneySetBalance(unsigned long long balance) {
    g_nCreditsAvailable = balance;
    MoneyResetMeters();
}

void MoneyResetMeters() {
    // This clears nPending and nBetInFlight too, while g_nGameWin and s_nHeld keep their values. A
    // win waiting at this moment is later counted as an untracked line win.
    std::memset(&g_dwGameStats, 0, sizeof g_dwGameStats);
    g_dwGameStats.nStartBalance = g_nCreditsAvailable;
}

bool MoneyCredit(eMoneySource source, unsigned long long amount) {
    if (!ValidSource(source)) return false;
    // The balance and the source's meter are both tested before either changes, so a refusal
    // leaves them in step. With the balance at kMax - 5, a credit of 5 fits and one of 6 is
    // refused.
    if (amount > kMax - g_nCreditsAvailable || amount > kMax - g_dwGameStats.nIn[source]) {
        g_dwGameStats.nRefused += amount;
        return false;
    }
    g_nCreditsAvailable += amount;
    g_dwGameStats.nIn[source] += amount;
    ++g_dwGameStats.nCredits[source];
    return true;
}

bool MoneyDebit(eMoneySink sink, unsigned long long amount) {
    // The comparison with the balance comes before the subtraction, which is unsigned and would
    // otherwise wrap to a huge balance.
    if (sink < 0 || sink >= MONEY_NUM_SINKS || amount > g_nCreditsAvailable) return false;
    if (amount > kMax - g_dwGameStats.nOut[sink]) return false;
    g_nCreditsAvailable -= amount;
    g_dwGameStats.nOut[sink] += amount;
    return true;
}

bool MoneyDebitBet(unsigned long long bet) {
    if (!MoneyDebit(MONEY_BET, bet)) return false;
    ++g_dwGameStats.nPaidSpins;
    // Assigned, not added: one bet is in flight at a time, and MoneySpinStarted clears it.
    g_dwGameStats.nBetInFlight = bet;
    return true;
}

void MoneySpinStarted() {
    g_dwGameStats.nBetInFlight = 0;
}

unsigned long long MoneyBalanceToSave() {
    unsigned long long balance = g_nCreditsAvailable;
    // Sums stop at kMax instead of wrapping, and nothing is modified. A balance of 1000 with 300
    // pending, a bet of 50 in flight and 200 held gives 1550.
    for (unsigned long long part : {g_nGameWin, g_dwGameStats.nBetInFlight})
        balance = part > kMax - balance ? kMax : balance + part;
    for (unsigned long long part : s_nHeld) balance = part > kMax - balance ? kMax : balance + part;
    return balance;
}

void MoneyHoldAward(eMoneySource source, unsigned long long amount) {
    // Replaces what was held: holding 500 and then 200 for one source leaves 200.
    if (ValidSource(source)) s_nHeld[source] = amount;
}

bool MoneyCreditHeldAward(eMoneySource source, unsigned long long amount) {
    if (!MoneyCredit(source, amount)) return false;
    // Takes off no more than is held, so crediting 80 against 50 held leaves 0. It follows the
    // credit so that a refused one leaves the hold whole.
    s_nHeld[source] -= amount < s_nHeld[source] ? amount : s_nHeld[source];
    return true;
}

void MoneyReleaseHeldAward(eMoneySource source) {
    if (ValidSource(source)) s_nHeld[source] = 0;
}

unsigned long long MoneyHeldAward(eMoneySource source) {
    return ValidSource(source) ? s_nHeld[source] : 0;
}

void MoneyReleaseHeldAwards() {
    for (unsigned long long& held : s_nHeld) held = 0;
}

bool MoneyAddPendingWin(eMoneySource source, unsigned long long amount) {
    if (!ValidSource(source) || amount > kMax - g_nGameWin) return false;
    g_nGameWin += amount;
    g_dwGameStats.nPending[source] += amount;
    return true;
}

unsigned long long MoneyCountPendingWin(unsigned long long amount) {
    if (amount > g_nGameWin) amount = g_nGameWin;
    // A part of g_nGameWin written without a source would never be counted; it goes in as a line
    // win and shows in nUntracked.
    unsigned long long tracked = 0;
    for (unsigned long long p : g_dwGameStats.nPending) tracked += p;
    // With 500 in g_nGameWin and 300 tracked, the missing 200 joins the line wins, so the loop
    // below can reach the whole win.
    if (g_nGameWin > tracked) {
        g_dwGameStats.nUntracked += g_nGameWin - tracked;
        g_dwGameStats.nPending[MONEY_LINE_WIN] += g_nGameWin - tracked;
    }
    unsigned long long moved = 0;
    // Sources are drained in enum order. With 100 pending from lines and 50 from scatters, an
    // amount of 120 moves 100 and then 20, leaving 30 for scatters.
    for (int s = 0; s < MONEY_NUM_SOURCES && moved < amount; ++s) {
        unsigned long long& pending = g_dwGameStats.nPending[s];
        const unsigned long long part = amount - moved < pending ? amount - moved : pending;
        if (part == 0) continue;
        // A refused part stays in nPending, and since only what moved leaves g_nGameWin, a later
        // call can try it again.
        if (!MoneyCredit(static_cast<eMoneySource>(s), part)) break;
        pending -= part;
        moved += part;
    }
    g_nGameWin -= moved;
    return moved;
}

void MoneyClearPendingWin() {
    // Must precede the zeroing, or the dropped amount would be lost to the meters.
    g_dwGameStats.nDropped += g_nGameWin;
    g_nGameWin = 0;
    for (unsigned long long& p : g_dwGameStats.nPending) p = 0;
}

unsigned long long MoneyTotalIn() {
    unsigned long long total = 0;
    for (unsigned long long v : g_dwGameStats.nIn) total += v;
    return total;
}

unsigned long long MoneyTotalOut() {
    unsigned long long total = 0;
    for (unsigned long long v : g_dwGameStats.nOut) total += v;
    return total;
}

bool MoneyIsBalanced() {
    // Sums in 128 bits cannot wrap over these few 64-bit values. Debits are added to the balance's
    // side, so neither side needs a subtraction.
    unsigned __int128 in = g_dwGameStats.nStartBalance;
    for (unsigned long long v : g_dwGameStats.nIn) in += v;
    unsigned __int128 out = g_nCreditsAvailable;
    for (unsigned long long v : g_dwGameStats.nOut) out += v;
    return in == out;
}

const char* MoneySourceName(eMoneySource source) {
    return ValidSource(source) ? kSourceNames[source] : "";
}

const char* MoneySinkName(eMoneySink sink) {
    return sink >= 0 && sink < MONEY_NUM_SINKS ? kSinkNames[sink] : "";
}
