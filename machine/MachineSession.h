// The rules of one spin of a machine, below the scenes and without the engine: the bet and its
// debit, the stops (drawn, chosen by a script, or dealt from a special deck), the evaluation through
// the slot layer, the free-spin award and its cap, the order of the line wins and the spin's total
// with its multipliers, paid into the pending win. Money moves only through data/state/Money.
//
// Each step returns what it decided; the machine scene presents it (reels, highlights, sounds,
// labels) and decides nothing about money or rules. The simulator plays the same steps. The random
// numbers come from one function (the game's MobRandom unless another is given), drawn in the
// order the steps are called.
#pragma once

#include <cstdint>

#include "slot/MathModel.h"
#include "slot/WinEvaluation.h"

// What placing the bet decided.
enum eMachineBet : int {
    MACHINE_BET_TAKEN = 0,        // the bet is debited: a paid spin
    MACHINE_BET_FREE = 1,         // a free-spins booster plays the spin without a bet
    MACHINE_BET_DECREASE = 2,     // not enough credits, but enough for a lower bet
    MACHINE_BET_BUY_CREDITS = 3,  // not enough credits for any bet of the lines played
};

// The reels' stops of a spin.
struct sMachineStops {
    int nNumReels = 0;
    int32_t nStop[MOB_MAX_REELS] = {};
    bool bChosen = false;  // set by the caller (a script's stops): no special deck replaces them
    int nDealtReels = 0;   // reels 0 .. n - 1 were dealt from a special deck instead
};

// What the stops paid, once the spin has stopped (StopSpin).
struct sMachineSpinOutcome {
    sMobSpinResult result{};        // the evaluation, before multipliers
    bool bFreeSpinScatter = false;  // the scatter's record awards free spins
    int nFreeSpinsAwarded = 0;      // free spins added by it (after the cap)
    bool bNewFreeSpinRun = false;   // the award starts a run (none was pending)
};

// The spin's total, once its line wins are in presentation order (Pay).
struct sMachinePayOutcome {
    unsigned long long nLineCredits = 0;     // before multipliers
    unsigned long long nScatterCredits = 0;  // before multipliers
    unsigned long long nMultiplier = 1;      // free spins' times the booster's
    unsigned long long nWin = 0;             // nLineCredits + nScatterCredits (before multipliers)
    int nBonusLine = -1;                     // the line of the bonus run, -1 none
    int nBonusCount = 0;                     // its length (0: none)
};

class CMachineSession {
public:
    // Draws a value from 0 to n - 1.
    using RandomFunction = unsigned long (*)(unsigned long n);

    // A session over a machine's model and paylines (pLines[nNumPaylines][reel] = row); the random
    // numbers from pRandom (null: MobRandom).
    CMachineSession() = default;
    CMachineSession(CMobMathModel* pModel, const int32_t (*pLines)[MOB_MAX_REELS], int nNumReels,
                    int nNumRows, int nNumPaylines, RandomFunction pRandom = nullptr);
    // The same on an existing session; the evaluator's tables are built again only when the model's
    // paytable or the reels, rows or paylines change.
    void Configure(CMobMathModel* pModel, const int32_t (*pLines)[MOB_MAX_REELS], int nNumReels, int nNumRows,
                   int nNumPaylines);

    // ---- The bet: g_nCreditsBet of g_nNumLines lines -------------------------------------------
    // Debits a paid spin's bet (MoneyDebitBet) and counts it in the player's bet totals and daily
    // spins; `now` is the game's clock in seconds.
    eMachineBet PlaceBet(unsigned long long now);

    // ---- The stops --------------------------------------------------------------------------------
    // One stop per reel, drawn over 0 .. length - 1 (pLengths), unless `stops` was chosen (then taken
    // round the strip). A drawn spin that would win nothing may then be dealt from a special deck:
    // the third free spin of a run that has won nothing so far (reels 1 to 4), or the first five of a
    // kind of a new player (level 2 at most, after three spins; once). The grid and records hold the
    // stops' evaluation afterwards.
    void DrawStops(sMachineStops& stops, const int32_t* pLengths,
                   const int32_t (*pStrips)[MOB_MAX_REEL_LENGTH], bool bFreeSpin, int nLevel,
                   bool bRunWonNothing);

    // ---- The evaluation --------------------------------------------------------------------------
    // The symbols in view at the stops (pStrips with the active set's lengths) and every played
    // line's and the scatter's record. bCounting: the paytable's hit counters count the spin.
    sMobSpinResult Evaluate(const sMachineStops& stops, const int32_t (*pStrips)[MOB_MAX_REEL_LENGTH],
                            bool bFreeSpin, bool bCounting);
    // The reels have stopped: the spin is counted and evaluated (no stops: no reels, nothing won), and
    // a free-spin scatter awards its spins (never more than the model's cap pending).
    sMachineSpinOutcome StopSpin(const sMachineStops* pStops, const int32_t (*pStrips)[MOB_MAX_REEL_LENGTH],
                                 bool bFreeSpin);
    // The line wins in presentation order (the biggest first, the bonus run last, of equal wins the
    // one with more symbols first), the bonus run's line and length, and the spin's total times the
    // free spins' and the booster's multipliers added to the pending win by source.
    sMachinePayOutcome Pay(bool bFreeSpin);

    // ---- What the presentation reads -------------------------------------------------------------
    // The records of the last evaluation: entry n - 1 for line n until Pay orders them.
    sMobLineWinInfo* LineWins() { return m_sLineWins; }
    const sMobLineWinInfo* LineWins() const { return m_sLineWins; }
    sMobScatterWinInfo& ScatterWin() { return m_sScatterWin; }
    const sMobScatterWinInfo& ScatterWin() const { return m_sScatterWin; }
    // The symbols in view at the last evaluated stops ([reel][row]).
    const MobSymbolGrid& Grid() const { return m_nGrid; }
    // Every record cleared (a new spin starts).
    void ClearWins();

    // The machine's free-spin scatter symbol (its records award free spins).
    void SetScatterSymbol(int nSymbol) { m_nScatterSymbol = nSymbol; }
    CMobMathModel* Model() const { return m_pModel; }
    const CMobWinEvaluator& Evaluator() const { return m_evaluator; }
    int NumReels() const { return m_nNumReels; }

private:
    CMobMathModel* m_pModel = nullptr;
    const int32_t (*m_pLines)[MOB_MAX_REELS] = nullptr;
    int m_nNumReels = 0;
    int m_nNumRows = 0;
    int m_nNumPaylines = 0;
    RandomFunction m_pRandom = nullptr;
    int m_nScatterSymbol = 0;
    CMobWinEvaluator m_evaluator;
    sMobPaytableData* m_pEvaluatedPaytable = nullptr;

    sMobLineWinInfo m_sLineWins[MOB_MAX_LINE_WINS] = {};
    sMobScatterWinInfo m_sScatterWin = {};
    MobSymbolGrid m_nGrid = {};
};
