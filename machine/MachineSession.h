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

#include "machine/DoubleUpRules.h"
#include "slot/MathModel.h"
#include "slot/Random.h"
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
    bool bNewFreeSpinRun = false;   // the award starts a run (it fell on a paid spin)
};

// The spin's total, once its line wins are in presentation order (Pay).
struct sMachinePayOutcome {
    unsigned long long nLineCredits = 0;     // before multipliers
    unsigned long long nScatterCredits = 0;  // before multipliers
    unsigned long long nMultiplier = 1;      // free spins' times the booster's
    unsigned long long nWin = 0;             // nLineCredits + nScatterCredits (before multipliers)
    int nBonusLine = -1;                     // the line of the bonus run, -1 none
    int nBonusCount = 0;                     // its length (0: none)
    // A played line starts the pick bonus and no scatter pays: the machine opens it after the pay
    // sequence (a paying scatter is shown instead, and the spin goes on to its count-up).
    bool bPickBonus = false;
};

// A free spin started from those pending (StartFreeSpin).
struct sMachineFreeSpin {
    bool bStarted = false;            // one was pending: it plays now, without a bet
    int nLeft = 0;                    // free spins still pending after it
    bool bLast = false;               // it is the run's last
    bool bMultiplierChanged = false;  // g_nRespinMultiplier took a new value for it
};

// The pick bonus's prizes and pots, drawn when it opens (DrawPickBonus).
constexpr int kMachinePickPositions = 12;
struct sMachinePickBonus {
    int nRound1 = 0;  // the first round's prize, per line
    int nRound2 = 0;  // the second round's, 0 when it does not take place
    int nRounds = 1;
    int nPicks = 0;  // taps of the first round
    int nLowest = 0;
    int nHighest = 0;
    // By reveal rank: entry k is what the k-th tap reveals; with two rounds the last is the largest,
    // with one the pots never tapped hold decoys.
    int nAmounts[kMachinePickPositions] = {};
};

// A random feature of a losing spin (DrawFeature).
constexpr int kJackpotPieces = 20;  // jackpot pieces that pay the progressive jackpot
enum eMachineFeature : int {
    MACHINE_FEATURE_NONE = -1,
    MACHINE_FEATURE_EXPERIENCE = 0,  // bonus experience onto 1 to 3 symbols
    MACHINE_FEATURE_BIG_WIN = 3,     // 1 to 3 jackpot pieces; 20 of them pay the jackpot
};
struct sMachineFeature {
    int nType = MACHINE_FEATURE_NONE;
    int nCount = 0;  // symbols swapped onto the line: 1 to 3
    // The experience feature: experience per symbol (hundredths of a point), rounded up to 5.00.
    unsigned long long nExperience = 0;
};

// What a spin's experience decided, once its win is counted (AddSpinExperience).
struct sMachineExperience {
    unsigned long long nAdded = 0;  // experience added (hundredths of a point): none on a free spin or
                                    // a free-spins booster's spin
    unsigned long long nBoosterExperience = 0;  // of it, what a double-experience booster's summary counts
    int nBoosterType = -1;                      // the booster the spin ran on (-1 none)
    int nLevelBefore = 1;
    int nLevelAfter = 1;
    // The level rose with the spin's experience or with its experience feature; the level's limits
    // (g_nLevelMaxLines, g_nLevelMaxDenomIndex) are then the new level's.
    bool bLevelUp = false;
    bool bBoosterEnded = false;      // the booster's last spin was played: it ends, both multipliers 1
    bool bFreeSpinRunEnded = false;  // a free spin with none pending: the free spins' multiplier is 1
};

// The boosters' abilities (g_eActiveBoosterType).
enum eMachineBooster : int {
    MACHINE_BOOSTER_NONE = -1,
    MACHINE_BOOSTER_WINS = 0,        // double winnings for 10 spins
    MACHINE_BOOSTER_EXPERIENCE = 1,  // double experience for 15 spins
    MACHINE_BOOSTER_FREE_SPINS = 2,  // 10 spins without a bet at bet index 2
};
constexpr int kFreeSpinsBoosterLevel = 10;  // the free spins are offered from this level on
constexpr int kFreeSpinsBoosterDenom = 2;   // their bet index: 5.00 a line

// A booster started (StartBooster).
struct sMachineBooster {
    bool bStarted = false;  // false: none owned, or the ability is not offered at the level
    int nType = MACHINE_BOOSTER_NONE;
    int nSpins = 0;
};

// A spin's start with a booster running (CountBoosterSpin).
struct sMachineBoosterSpin {
    bool bRunning = false;  // a booster has spins left
    int nLeft = 0;          // after this spin
    bool bLast = false;     // this is its last spin: it ends once the spin is over
};

// What the spin's counted win gave the running booster (FinishSpin).
struct sMachineSpinEnd {
    unsigned long long nBoosterWin = 0;  // what a double-winnings or free-spins booster's summary counts
};

// The level-up wheel's prize (DrawWheelPrize), held for the player until it is counted in.
struct sMachineWheelPrize {
    bool bDrawn = false;
    int nEntry = -1;                  // of g_sBonusWheelTable
    int nTarget = 0;                  // the segment (1 .. 21) the wheel stops at
    int nLevel = 1;                   // the level it was drawn at
    unsigned long long nPrize = 0;    // credits, before the level multiplier
    unsigned long long nCredits = 0;  // times the level multiplier: what the player is paid
};

// A booster still running from an earlier visit, restored as the machine is entered (ResumeBooster).
struct sMachineBoosterResume {
    int nType = -1;                   // g_eActiveBoosterType (-1 none)
    bool bWinsDoubled = false;        // double winnings: g_nWinMultiplier is 2 again
    bool bExperienceDoubled = false;  // double experience: g_nExperienceMultiplier is 2 again
};

// What a level-up decided (LevelUp): the booster, the raised limits, the wheel's prize.
struct sMachineLevelUp {
    int nLevel = 1;
    bool bBooster = false;      // a booster was awarded
    bool bLinesRaised = false;  // the level raised the line limit (below the highest level)
    bool bBetRaised = false;    // or the bet limit
    sMachineWheelPrize wheel;
};

// The credits a pick bonus prize of `prize` (per line) pays: times the credits per line, the free
// spins' multiplier and the booster's.
unsigned long long PickBonusAwardCredits(unsigned long long prize);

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
    // The spin's win is being counted: a run with no free spin left is over (g_nRespinsWon back to 0),
    // and a double-winnings or free-spins booster's summary counts the win.
    sMachineSpinEnd FinishSpin();

    // ---- Free spins --------------------------------------------------------------------------------
    // The next free spin, when one is pending: one fewer pending, counted as played, the multiplier
    // the model gives its place in the run. Without one the multiplier goes back to 1.
    sMachineFreeSpin StartFreeSpin();

    // ---- The pick bonus --------------------------------------------------------------------------
    // The prizes of a bonus run of nCount symbols (g_nBonusTotal per line), held for the player from
    // now on (a save before the machine counts it keeps it), and the pots that show them.
    sMachinePickBonus DrawPickBonus(int nCount);
    // Back in the machine: the held award joins the spin's win (the free spins' source on a free
    // spin) and g_nBonusTotal becomes its credits, which are returned.
    unsigned long long TakePickBonus(bool bFreeSpin);

    // ---- The random features of losing spins ------------------------------------------------------
    // A losing spin: its bet joins `featureValue` (what the losing spins bet since the last feature)
    // and, after 4 to 8 of them in a row, a feature is due (with features on).
    bool LosingSpin(unsigned long long& featureValue);
    // The draw of a due feature: the experience feature (from a sixth of `featureValue`, which it
    // spends), the big-win feature's jackpot pieces (at the spin's bet index), or none.
    sMachineFeature DrawFeature(unsigned long long& featureValue);
    // Twenty pieces: the progressive jackpot (1 % of every bet placed since the last one) into the
    // pending win, and the pieces and bets start again; returns it (0: not yet).
    unsigned long long PayJackpot();

    // ---- The double-up -----------------------------------------------------------------------------
    // The game's cards, drawn when it opens: [0] the back, [1 .. 4] an ace each, each on its own (the
    // same ace may come more than once).
    void DealDoubleUp(int (&cards)[kDoubleUpPicks + 1]);
    // The one settlement of a game that staked `won` (already in the balance) and ended at `stake`:
    // what it added is credited, or the win goes back out when it was lost. Returns the stake.
    unsigned long long SettleDoubleUp(unsigned long long won, unsigned long long stake);

    // ---- Experience and levels -----------------------------------------------------------------
    // The spin's experience, after its win is counted: its bet times the booster's experience
    // multiplier and the special one, unless it was a free spin or a free-spins booster's spin. Then
    // the level-up (the level rose, or the spin's experience feature raised it), the highest level's
    // cap, a booster whose last spin this was ends, and a free-spin run with none pending gets back
    // the multiplier 1.
    sMachineExperience AddSpinExperience(bool bFreeSpin);
    // A part of the experience feature's count: `amount` times the booster's experience multiplier and
    // the special one. A level reached by it is shown after the spin (AddSpinExperience). Returns the
    // experience added.
    unsigned long long AddFeatureExperience(unsigned long long amount);
    // The experience feature raised the level and AddSpinExperience has not yet taken it.
    bool LevelUpPending() const { return m_bFeatureLevelUp; }
    // A level-up to `nLevel`: the booster it awards (always below the highest level when it raised the
    // line or the bet limit, else by ShouldAwardBooster) and the wheel's prize, drawn now so that a
    // save keeps it with the level.
    sMachineLevelUp LevelUp(int nLevel);
    // Whether reaching `nLevel` awards a booster by itself, from the spins at the level's highest
    // total bet that the level takes.
    static bool ShouldAwardBooster(int nLevel);

    // The machine is entered (built anew, with nNumPaylines lines): the player's level's limits, and
    // the bet index brought within them (the lines stay as they are until a spin). Returns the level.
    int EnterLevel(int nNumPaylines);

    // ---- Boosters --------------------------------------------------------------------------------
    // Whether an ability can be chosen at a level (the free spins from level 10).
    static bool BoosterOffered(int nAbility, int nLevel);
    // Spends an owned booster on an offered ability: its multipliers and spins; the free-spins
    // booster also sets its fixed bet (bet index 2 on the most lines the level allows).
    sMachineBooster StartBooster(int nAbility, int nLevel);
    // The machine is entered: a double-winnings booster still running gets its multiplier back; a
    // double-experience one too, unless a free-spin run's multiplier is showing (its spins add no
    // experience).
    sMachineBoosterResume ResumeBooster();
    // A spin starts: a running booster counts it, unless it is a free spin.
    sMachineBoosterSpin CountBoosterSpin(bool bFreeSpin);

    // ---- The level-up wheel ----------------------------------------------------------------------
    // Draws the wheel's prize (one draw over the table's weights) and holds it, times the level
    // multiplier of `nLevel`, from now on (a save keeps it).
    const sMachineWheelPrize& DrawWheelPrize(int nLevel);
    // The prize drawn and not yet closed (bDrawn false: none).
    const sMachineWheelPrize& WheelPrize() const { return m_wheel; }
    // Part of the held prize straight into the balance; false (nothing moved) when it would wrap.
    bool CreditWheelPrize(unsigned long long amount);
    // The prize is done with: what is still held is forgotten (counted in, or not shown at all).
    void CloseWheelPrize();
    // The machine is left: what is still held of a drawn prize goes into the balance at once; returns it.
    unsigned long long SettleWheelPrize();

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

    // Where the session's own draws come from (null: MobRandom); the model's prize draws always come
    // from MobRandom.
    void SetRandom(RandomFunction pRandom) { m_pRandom = pRandom; }
    // The machine's free-spin scatter symbol (its records award free spins).
    void SetScatterSymbol(int nSymbol) { m_nScatterSymbol = nSymbol; }
    CMobMathModel* Model() const { return m_pModel; }
    const CMobWinEvaluator& Evaluator() const { return m_evaluator; }
    int NumReels() const { return m_nNumReels; }

private:
    unsigned long Random(unsigned long n) const { return m_pRandom ? m_pRandom(n) : MobRandom(n); }
    // g_nLevelMaxLines (at most the machine's paylines) and g_nLevelMaxDenomIndex for a level.
    void ApplyLevelLimits(int nLevel);
    // GetLevel, without its search while the experience stays within the level found last.
    int Level() const;

    CMobMathModel* m_pModel = nullptr;
    const int32_t (*m_pLines)[MOB_MAX_REELS] = nullptr;
    int m_nNumReels = 0;
    int m_nNumRows = 0;
    int m_nNumPaylines = 0;
    RandomFunction m_pRandom = nullptr;
    int m_nScatterSymbol = 0;
    CMobWinEvaluator m_evaluator;
    sMobPaytableData* m_pEvaluatedPaytable = nullptr;

    mutable int m_nLevel = 1;        // the level Level() found last
    bool m_bFeatureLevelUp = false;  // the experience feature raised the level
    sMachineWheelPrize m_wheel;

    sMobLineWinInfo m_sLineWins[MOB_MAX_LINE_WINS] = {};
    sMobScatterWinInfo m_sScatterWin = {};
    MobSymbolGrid m_nGrid = {};
};

// The game's session: one for the program, so that what a spin decided outlives the scene that
// presents it (the machine is rebuilt on its way back from the pick bonus).
CMachineSession& GameMachineSession();
