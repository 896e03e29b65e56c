/*
 * Plays the steps of a slot spin over shared game globals and keeps the records of the last
 * evaluated stops. A paid spin goes through PlaceBet, DrawStops, StopSpin, Pay and FinishSpin in
 * that order: StopSpin evaluates into the line and scatter records, and Pay sorts and sums those
 * same records. A free spin starts with StartFreeSpin instead of the bet, taking one from the
 * pending count that StopSpin adds to. The pick bonus, the features of losing spins, the jackpot
 * and the double-up follow from a spin's result and move credits through the Money functions.
 */
#include "machine/MachineSession.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <numeric>
#include <utility>

#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "data/state/ProgressionBonus.h"
#include "data/state/ProgressionLevels.h"
#include "slot/Random.h"

namespace {

// A day of spins, in seconds: the daily spin count starts again after it.
constexpr unsigned long long kDaySeconds = 86399;

// The feature draw: below 1000 the experience feature, 1000 to 1299 the two that never run, from 1300
// the big-win feature (the odds entries 1000, 100, 200, 200).
constexpr int kExperienceDrawTop = 1000;
constexpr int kNoFeatureDrawTop = 1300;
// Least experience per symbol (hundredths of a point) worth a feature, and the steps of 2 and 3
// symbols.
constexpr unsigned long long kLeastFeatureValue = 100;
constexpr unsigned long long kTwoSymbolsValue = 1000;
constexpr unsigned long long kThreeSymbolsValue = 10000;
constexpr unsigned long long kAmountRounding = 500;

// Integer division drops the remainder, so adding 499 first lifts a partial step to the next
// multiple: 501 becomes 1000, while 500 and 0 stay as they are.
unsigned long long RoundUpTo500(unsigned long long x) {
    return (x + kAmountRounding - 1) / kAmountRounding * kAmountRounding;
}

// Pieces are stored per bet index, but the jackpot looks at their sum, so pieces won at different
// bets count together.
int BigWinPieces() {
    return std::accumulate(std::begin(g_nBigWinCount), std::end(g_nBigWinCount), 0);
}

// The 0ULL start value makes the sum run in 64 bits; a plain 0 would add in int and cut large bet
// totals.
unsigned long long BigWinBets() {
    return std::accumulate(std::begin(g_nBigWins), std::end(g_nBigWins), 0ULL);
}

}  // namespace

// The factor is 2 for a right colour, 4 for a right suit and 0 for a wrong guess or an unknown
// tag. A card outside the four suits is neither red nor black, so it loses against every tag.
int DoubleUpGuessFactor(int nTag, int nCard) {
    const bool bRed = nCard == DOUBLE_UP_CARD_HEARTS || nCard == DOUBLE_UP_CARD_DIAMONDS;
    const bool bBlack = nCard == DOUBLE_UP_CARD_SPADES || nCard == DOUBLE_UP_CARD_CLUBS;
    switch (nTag) {
    case DOUBLE_UP_TAG_RED:
        return bRed ? 2 : 0;
    case DOUBLE_UP_TAG_BLACK:
        return bBlack ? 2 : 0;
    case DOUBLE_UP_TAG_SPADE:
        return nCard == DOUBLE_UP_CARD_SPADES ? 4 : 0;
    case DOUBLE_UP_TAG_HEART:
        return nCard == DOUBLE_UP_CARD_HEARTS ? 4 : 0;
    case DOUBLE_UP_TAG_DIAMOND:
        return nCard == DOUBLE_UP_CARD_DIAMONDS ? 4 : 0;
    case DOUBLE_UP_TAG_CLUB:
        return nCard == DOUBLE_UP_CARD_CLUBS ? 4 : 0;
    default:
        return 0;
    }
}

// A wrong guess multiplies by 0, so the stake itself says the game is lost; SettleDoubleUp relies
// on that zero.
unsigned long long DoubleUpStakeAfter(int nTag, int nCard, unsigned long long stake) {
    return stake * static_cast<unsigned long long>(DoubleUpGuessFactor(nTag, nCard));
}

// The session is built on the first call and lives until the program ends, so references to it
// stay valid across scenes.
CMachineSession& GameMachineSession() {
    static CMachineSession session;
    return session;
}

// DrawPickBonus holds this amount and TakePickBonus pays it, both through this one formula, so
// with unchanged bet and multipliers the two agree.
unsigned long long PickBonusAwardCredits(unsigned long long prize) {
    return g_nCreditsPerLine * prize * static_cast<unsigned long long>(g_nRespinMultiplier) *
           static_cast<unsigned long long>(g_nWinMultiplier);
}

CMachineSession::CMachineSession(CMobMathModel* pModel, const int32_t (*pLines)[MOB_MAX_REELS], int nNumReels,
                                 int nNumRows, int nNumPaylines, RandomFunction pRandom)
    : m_pRandom(pRandom) {
    Configure(pModel, pLines, nNumReels, nNumRows, nNumPaylines);
}

void CMachineSession::Configure(CMobMathModel* pModel, const int32_t (*pLines)[MOB_MAX_REELS], int nNumReels,
                                int nNumRows, int nNumPaylines) {
    // Stops and grid are arrays of fixed size, so the reel count is limited before any loop uses
    // it.
    nNumReels = std::clamp(nNumReels, 0, MOB_MAX_REELS);
    // Pointers are compared, not what they point to. Forgetting the paytable makes the next
    // Evaluate set up the evaluator again for the new layout.
    if (pModel != m_pModel || pLines != m_pLines || nNumReels != m_nNumReels || nNumRows != m_nNumRows ||
        nNumPaylines != m_nNumPaylines)
        m_pEvaluatedPaytable = nullptr;
    m_pModel = pModel;
    m_pLines = pLines;
    m_nNumReels = nNumReels;
    m_nNumRows = nNumRows;
    m_nNumPaylines = nNumPaylines;
}

void CMachineSession::ClearWins() {
    std::memset(m_sLineWins, 0, sizeof m_sLineWins);
    std::memset(&m_sScatterWin, 0, sizeof m_sScatterWin);
    std::memset(m_nGrid, 0, sizeof m_nGrid);
}

// ---- The bet -------------------------------------------------------------------------------------

eMachineBet CMachineSession::PlaceBet(unsigned long long now) {
    // This comes before the balance check, so a booster's spin plays even with too few credits and
    // leaves bet totals and the daily count untouched.
    if (g_nActiveWandSpinsLeft > 0 && g_eActiveBoosterType == MACHINE_BOOSTER_FREE_SPINS)
        return MACHINE_BET_FREE;
    // A balance equal to the bet is enough. In this branch nothing has been debited or counted
    // yet, so the caller can lower the bet and try again.
    if (MoneyBalance() < g_nCreditsBet) {
        const unsigned long long lowerBet = static_cast<unsigned long long>(g_nNumLines) * g_nDenomsList[1];
        return MoneyBalance() > lowerBet ? MACHINE_BET_DECREASE : MACHINE_BET_BUY_CREDITS;
    }
    MoneyDebitBet(g_nCreditsBet);
    // The bet is added under its own bet index, and PayJackpot later takes its share from the sum
    // of these totals. The clamp keeps a stray index inside the array.
    g_nBigWins[std::clamp(g_nDenomIndex, 0, kNumDenoms - 1)] += g_nCreditsBet;
    // The rolling day of spins.
    if (now > g_dwDailySpinTime && now - g_dwDailySpinTime > kDaySeconds) {
        // The spin that opens a new day is its first, hence 1 and not 0.
        g_dwDailySpinTime = now;
        g_nDailySpinCount = 1;
    } else {
        ++g_nDailySpinCount;
    }
    return MACHINE_BET_TAKEN;
}

// ---- The stops -----------------------------------------------------------------------------------

void CMachineSession::DrawStops(sMachineStops& stops, const int32_t* pLengths,
                                const int32_t (*pStrips)[MOB_MAX_REEL_LENGTH], bool bFreeSpin, int nLevel,
                                bool bRunWonNothing) {
    stops.nNumReels = m_nNumReels;
    stops.nDealtReels = 0;
    for (int r = 0; r < m_nNumReels; ++r) {
        const int32_t length = pLengths[r];
        // A zero length is skipped for chosen stops, since the remainder would divide by it. The
        // second remainder handles negatives: on a strip of 30, stop -1 gives -1, then 29, and
        // stop 31 gives 1.
        if (!stops.bChosen)
            stops.nStop[r] =
                static_cast<int32_t>((m_pRandom ? m_pRandom : MobRandom)(static_cast<unsigned long>(length)));
        else if (length > 0)  // a chosen stop outside the strip is taken round it
            stops.nStop[r] = ((stops.nStop[r] % length) + length) % length;
    }
    // Evaluate stands first in the condition so that it runs for chosen stops too and fills the
    // grid and records. It runs without counting because StopSpin evaluates again and counts then;
    // counting here would enter the spin twice.
    if (Evaluate(stops, pStrips, bFreeSpin, false).bWon || stops.bChosen || !m_pModel) return;

    // A spin that would win nothing may be dealt from a special deck instead.
    const CMobDeckEntry* pEntry = nullptr;
    int dealt = 0;
    if (g_nRespinsWon != 0) {
        // StartFreeSpin has already taken this spin off the pending count, so with 10 won and 7
        // pending the third one is playing.
        if (bRunWonNothing && g_nRespinsWon - g_nRespinsToAward == 3) {
            pEntry = m_pModel->GetDeckRandomReelStops();
            // At most four reels are dealt; a fifth keeps the stop drawn above.
            dealt = std::min(4, m_nNumReels);
        }
    } else if (g_bGiveFirst5OfAKind && g_sScoreCardStats.nSpins > 3 && nLevel <= 2) {
        // The deck is selected just for this one pick and set back to none afterwards, so later
        // picks from the model do not draw from it.
        m_pModel->SelectDeck(DECK_FIRST_FIVE_OF_A_KIND);
        pEntry = m_pModel->GetDeckRandomReelStops();
        dealt = m_nNumReels;
        m_pModel->SelectDeck(DECK_NONE);
        g_bGiveFirst5OfAKind = false;
    }
    // Without a deck entry the drawn stops stand and nDealtReels stays 0.
    if (!pEntry) return;
    for (int r = 0; r < dealt; ++r) stops.nStop[r] = pEntry->nReelStops[r];
    stops.nDealtReels = dealt;
}

// ---- The evaluation ------------------------------------------------------------------------------

sMobSpinResult CMachineSession::Evaluate(const sMachineStops& stops,
                                         const int32_t (*pStrips)[MOB_MAX_REEL_LENGTH], bool bFreeSpin,
                                         bool bCounting) {
    // The old records go first, so a return without reel data or paytable leaves no wins of an
    // earlier spin behind.
    std::memset(m_sLineWins, 0, sizeof m_sLineWins);
    std::memset(&m_sScatterWin, 0, sizeof m_sScatterWin);
    const SMobReelData* pSet = m_pModel ? m_pModel->GetActiveReelData() : nullptr;
    sMobPaytableData* pPaytable = m_pModel ? m_pModel->GetPaytableData() : nullptr;
    if (!pSet || !pPaytable) return sMobSpinResult{};
    // The evaluator is set up once per paytable; a change of the model's paytable shows here as a
    // different pointer.
    if (m_pEvaluatedPaytable != pPaytable) {
        m_evaluator.Init(pPaytable, m_nNumReels, m_nNumRows, m_pLines, m_nNumPaylines);
        m_pEvaluatedPaytable = pPaytable;
    }
    MobFillSymbolGrid(pStrips, pSet->nReelLength, m_nNumReels, m_nNumRows, stops.nStop, m_nGrid);
    sMobEvalParams params;
    // More lines than the machine has would run past the payline table, and a negative count
    // becomes no lines.
    params.nNumLines = std::clamp(g_nNumLines, 0, m_nNumPaylines);
    params.nCreditsPerLine = g_nCreditsPerLine;
    params.bFreeSpin = bFreeSpin;
    params.bCounting = bCounting;
    return m_evaluator.Evaluate(m_nGrid, params, m_sLineWins, &m_sScatterWin);
}

sMachineSpinOutcome CMachineSession::StopSpin(const sMachineStops* pStops,
                                              const int32_t (*pStrips)[MOB_MAX_REEL_LENGTH], bool bFreeSpin) {
    // The play counts even when no stops are given.
    ++g_dwGameStats.nPlays;
    sMachineSpinOutcome outcome;
    if (!pStops) {
        std::memset(m_sLineWins, 0, sizeof m_sLineWins);
        std::memset(&m_sScatterWin, 0, sizeof m_sScatterWin);
        return outcome;
    }
    outcome.result = Evaluate(*pStops, pStrips, bFreeSpin, true);
    // A scatter of another symbol, or one without a bonus value, still pays its credits through
    // Pay but awards no free spins.
    if (!outcome.result.bWon || m_sScatterWin.nBonus == 0 || m_sScatterWin.nSymbol != m_nScatterSymbol)
        return outcome;
    // A free-spin scatter awards free spins, never more than the model's maximum pending.
    outcome.bFreeSpinScatter = true;
    // A free spin's scatters (the run's last one's too) add to the run that plays.
    outcome.bNewFreeSpinRun = !bFreeSpin;
    // The bonus value can carry a negative sign, which Pay reads as a flag; the number of spins is
    // its size.
    int n = std::abs(m_sScatterWin.nBonus);
    const int maximum = m_pModel ? m_pModel->GetMaxFreespins() : n;
    // An award that would pass the maximum is cut to the room left: with 95 pending, a maximum of
    // 100 and 10 awarded, 5 are added.
    if (g_nRespinsToAward + n > maximum) n = maximum - g_nRespinsToAward;
    g_nRespinsWon = n;
    g_nRespinsToAward += n;
    g_sScoreCardStats.nFreeSpinsWon += static_cast<unsigned long long>(n);
    outcome.nFreeSpinsAwarded = n;
    return outcome;
}

sMachinePayOutcome CMachineSession::Pay(bool bFreeSpin) {
    sMachinePayOutcome pay;
    // The sort and the sums below index the record array with this count, so it may not exceed the
    // array's length.
    const int n = std::clamp(g_nNumLines, 0, MOB_MAX_LINE_WINS);
    sMobLineWinInfo* rec = m_sLineWins;
    if (n > 1) {
        // Two bubble passes, each starting again from the top after every swap: the bonus line and
        // the smaller wins sink, then of equal wins the one with fewer symbols.
        for (int i = 0; i < n - 1;) {
            // A swap restarts the pass from the top because the record that moved up may also beat
            // the one above it.
            if (rec[i].nBonus != 0 || rec[i].nCredits < rec[i + 1].nCredits) {
                std::swap(rec[i], rec[i + 1]);
                i = 0;
            } else {
                ++i;
            }
        }
        for (int i = 0; i < n - 1;) {
            // Swaps happen between equal credits alone, so the order by credits from the first
            // pass holds: two wins of 50 with 3 and 5 symbols come out as 5, then 3.
            if (rec[i].nCredits == rec[i + 1].nCredits && rec[i].nCount < rec[i + 1].nCount) {
                std::swap(rec[i], rec[i + 1]);
                i = 0;
            } else {
                ++i;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        if (rec[i].nBonus == 0) continue;
        g_nBonusWinCount = rec[i].nCount;
        pay.nBonusLine = rec[i].nLine;
        pay.nBonusCount = rec[i].nCount;
        break;
    }
    bool bonusLine = false;
    for (int i = 0; i < n; ++i) {
        pay.nLineCredits += rec[i].nCredits;
        bonusLine |= rec[i].nBonus < 0;
    }
    // The pick bonus needs a negative bonus value on a played line. A scatter with symbols counted
    // blocks it when its own bonus is negative or it pays credits.
    pay.bPickBonus = bonusLine && !(m_sScatterWin.nCount != 0 &&
                                    (m_sScatterWin.nBonus < 0 || m_sScatterWin.nCredits != 0));
    pay.nScatterCredits = m_sScatterWin.nCredits;
    pay.nWin = pay.nLineCredits + pay.nScatterCredits;
    // The multipliers are signed; a negative one cast directly would become a huge unsigned
    // number, so it is raised to 0 first.
    pay.nMultiplier = static_cast<unsigned long long>(std::max(g_nRespinMultiplier, 0)) *
                      static_cast<unsigned long long>(std::max(g_nWinMultiplier, 0));
    // Line and scatter credits are booked separately, except on a free spin, where both go under
    // the free spins' source. The statistics below take the win before multipliers.
    MoneyAddPendingWin(bFreeSpin ? MONEY_FREE_SPINS : MONEY_LINE_WIN, pay.nMultiplier * pay.nLineCredits);
    MoneyAddPendingWin(bFreeSpin ? MONEY_FREE_SPINS : MONEY_SCATTER_WIN,
                       pay.nMultiplier * pay.nScatterCredits);
    g_sScoreCardStats.nBiggestWin = std::max(g_sScoreCardStats.nBiggestWin, pay.nWin);
    g_sScoreCardStats.nTotalWon += pay.nWin;
    return pay;
}

sMachineSpinEnd CMachineSession::FinishSpin() {
    sMachineSpinEnd end;
    if (g_eActiveBoosterType == MACHINE_BOOSTER_WINS || g_eActiveBoosterType == MACHINE_BOOSTER_FREE_SPINS)
        end.nBoosterWin = g_nGameWin;
    // The size of the run is cleared here and not in StartFreeSpin, because the last free spin
    // still needs it while it plays: DrawStops tests it for being in a run.
    if (g_nRespinsToAward == 0) g_nRespinsWon = 0;
    return end;
}

// ---- Free spins ----------------------------------------------------------------------------------

sMachineFreeSpin CMachineSession::StartFreeSpin() {
    sMachineFreeSpin spin;
    if (g_nRespinsToAward <= 0) {
        g_nRespinMultiplier = 1;
        return spin;
    }
    spin.bStarted = true;
    // Counting down before asking the model makes the place in the run start at 1: with 10 won,
    // the first spin leaves 9 and asks for place 1 of 10.
    spin.nLeft = --g_nRespinsToAward;
    const int multiplier =
        m_pModel ? m_pModel->GetFreespinMult(g_nRespinsWon - g_nRespinsToAward, g_nRespinsWon) : 1;
    // The comparison must come before the assignment, or the change would never be seen.
    spin.bMultiplierChanged = multiplier != g_nRespinMultiplier;
    g_nRespinMultiplier = multiplier;
    spin.bLast = g_nRespinsToAward == 0;
    ++g_dwGameStats.nFreeSpins;
    return spin;
}

// ---- The pick bonus ------------------------------------------------------------------------------

sMachinePickBonus CMachineSession::DrawPickBonus(int nCount) {
    constexpr int kHighestEntry = kMachinePickPositions - 1;
    sMachinePickBonus bonus;
    // 1. The prizes of both rounds (the second is 0 when its round does not take place) and the taps.
    const int v = m_pModel ? std::max(m_pModel->GetBonusWin(nCount, 1, -1), 0) : 0;
    // Gives 5 to 12 taps. It is drawn between the two prizes, and moving it would change which
    // random numbers each of them gets.
    int n = 5 + static_cast<int>(Random(8));
    const int w = m_pModel ? std::max(m_pModel->GetBonusWin(nCount, 2, -1), 0) : 0;
    bonus.nRound1 = v;
    bonus.nRound2 = w;
    g_nBonusTotal = static_cast<unsigned long long>(v) + static_cast<unsigned long long>(w);
    // The hold is made before the pots are laid out; they merely show a prize that is already
    // fixed.
    MoneyHoldAward(MONEY_PICK_BONUS, PickBonusAwardCredits(g_nBonusTotal));

    // 2. A second round takes all twelve taps of the first, every one paying; a single round ends on
    // the tap that finds nothing, unless all twelve pay.
    int k = 0;
    if (w != 0) {
        bonus.nRounds = 2;
        n = kMachinePickPositions;
    } else {
        bonus.nRounds = 1;
        // k is the number of taps that find nothing: 1 when fewer than twelve taps are drawn,
        // otherwise 0 or 1 at even odds.
        k = n < kMachinePickPositions ? 1 : static_cast<int>(Random(2));
    }
    bonus.nPicks = n;
    // 3, 4. Money pots of at least 5 each, in steps of 5, summing to the prize. The prize tables hold
    // multiples of 5 of at least 75; a smaller prize fills fewer pots, and what is not a multiple of
    // 5 goes to the first, so the amounts always sum to the prize.
    int* amounts = bonus.nAmounts;
    // Dividing by 5 keeps each pot at 5 or more. A prize of 100 with n = 8 and k = 1 gives 7 pots
    // holding 35, and the remaining 65 is spread in 13 random steps.
    int m = std::min(n - k, v / 5);
    // A prize below 5 still needs a pot: 3 fills one pot with 3, and the negative rest then skips
    // the loop and the remainder step.
    if (m == 0 && v > 0) m = 1;
    for (int i = 0; i < m; ++i) amounts[i] = std::min(5, v);
    int rest = v - 5 * m;
    while (rest >= 5) {
        amounts[Random(static_cast<unsigned long>(m))] += 5;
        rest -= 5;
    }
    if (rest > 0 && m > 0 && v >= 5) amounts[0] += rest;

    // 5. The smallest and largest money amounts; the largest noted where it last stands.
    int highestAt = 0;
    bonus.nLowest = m > 0 ? amounts[0] : 0;
    bonus.nHighest = bonus.nLowest;
    for (int i = 0; i < m; ++i) {
        bonus.nLowest = std::min(bonus.nLowest, amounts[i]);
        if (amounts[i] >= bonus.nHighest) {
            bonus.nHighest = amounts[i];
            highestAt = i;
        }
    }
    if (bonus.nRounds == 2) {
        // 6. The largest is made unique and revealed by the twelfth tap, in the rainbow pot.
        for (int i = 0; i < m; ++i) {
            // Moving 5 from one equal pot is enough however many tie: 40, 40, 40 becomes 35, 45,
            // 40. Prize and sum stay the same.
            if (i == highestAt || amounts[i] != amounts[highestAt]) continue;
            amounts[i] -= 5;
            amounts[highestAt] += 5;
            break;
        }
        // Entries are in tap order, so the last entry is what the twelfth tap reveals.
        std::swap(amounts[highestAt], amounts[kHighestEntry]);
    } else {
        // 7. The pots never tapped show decoys between the smallest and largest amounts.
        const int d = std::max(bonus.nHighest - bonus.nLowest, 10);
        for (int i = n; i < kMachinePickPositions; ++i)
            amounts[i] =
                bonus.nLowest + 5 * ((static_cast<int>(Random(static_cast<unsigned long>(d))) + 4) / 5);
    }
    return bonus;
}

unsigned long long CMachineSession::TakePickBonus(bool bFreeSpin) {
    // The total changes here from a prize per line to credits, so this may run once per draw; a
    // second call would multiply it again.
    g_nBonusTotal = PickBonusAwardCredits(g_nBonusTotal);
    MoneyReleaseHeldAward(MONEY_PICK_BONUS);  // held since the draw; now the spin's win
    MoneyAddPendingWin(bFreeSpin ? MONEY_FREE_SPINS : MONEY_PICK_BONUS, g_nBonusTotal);
    return g_nBonusTotal;
}

// ---- The random features of losing spins ---------------------------------------------------------

bool CMachineSession::LosingSpin(unsigned long long& featureValue) {
    // With features off nothing accumulates and no random number is used.
    if (!g_bEnableFeatures) return false;
    featureValue += g_nCreditsBet;
    ++g_nNoWinCount;
    // The limit is drawn anew on each losing spin, so the fourth has a chance of 1 in 5, the fifth
    // 2 in 5, and the eighth is certain.
    return g_nNoWinCount >= static_cast<int>(Random(5)) + 4;
}

sMachineFeature CMachineSession::DrawFeature(unsigned long long& featureValue) {
    sMachineFeature feature;
    int sum = 0;
    for (int odds : g_nNoWinOdds) sum += odds;
    // The range is at least 1 even if all odds are zero.
    const int r = static_cast<int>(Random(static_cast<unsigned long>(std::max(sum, 1))));
    // The count restarts with every draw, also when the draw brings no feature.
    g_nNoWinCount = 0;
    if (r < kExperienceDrawTop) {
        const unsigned long long b = featureValue;
        const unsigned long long v = b / 6;
        // The value is cut to its sixth before the size check: 540 leaves 90, which is too little
        // for a feature and stays for the next draw.
        featureValue = v;
        if (v < kLeastFeatureValue) return feature;
        if (v < kTwoSymbolsValue) {
            feature.nCount = 1;
            feature.nExperience = RoundUpTo500(v);
        } else if (v < kThreeSymbolsValue) {
            // A twelfth is half of v, so two symbols share the same sixth, as three do with an
            // eighteenth. For b = 24000, v is 4000 and each of two symbols gets 2000; for b =
            // 90000, each of three gets 5000.
            feature.nCount = 2;
            feature.nExperience = RoundUpTo500(b / 12);
        } else {
            feature.nCount = 3;
            feature.nExperience = RoundUpTo500(b / 18);
        }
        featureValue = feature.nExperience;
        feature.nType = MACHINE_FEATURE_EXPERIENCE;
        return feature;
    }
    // This result and the big-win feature leave featureValue as it was, so it keeps growing
    // towards a later experience feature.
    if (r < kNoFeatureDrawTop) return feature;

    feature.nType = MACHINE_FEATURE_BIG_WIN;
    const int draw = static_cast<int>(Random(101));
    // Of the 101 possible draws, 60 give one piece, 30 give two and 11 give three.
    int k = draw < 60 ? 1 : draw < 90 ? 2 : 3;
    const int m = BigWinPieces();
    const int index = std::clamp(g_nDenomIndex, 0, kNumDenoms - 1);
    if (k + m <= kJackpotPieces) {
        g_nBigWinCount[index] += k;
    } else if (m >= kJackpotPieces) {
        // The set is already full, so one piece is shown while the total is put back to exactly
        // twenty, all at the current bet index.
        k = 1;
        std::fill(std::begin(g_nBigWinCount), std::end(g_nBigWinCount), 0);
        g_nBigWinCount[index] = kJackpotPieces;
    } else {
        // Just the missing pieces are given: with 18 held and 3 drawn, k becomes 2 and the total
        // is 20.
        k = kJackpotPieces - m;
        g_nBigWinCount[index] += k;
    }
    feature.nCount = k;
    return feature;
}

unsigned long long CMachineSession::PayJackpot() {
    if (BigWinPieces() < kJackpotPieces) return 0;
    // The bets must be summed before InitBigWin restarts them below. Whole division drops the
    // fraction, so bets of 12345 pay 123.
    const unsigned long long jackpot = BigWinBets() / 100;
    MoneyAddPendingWin(MONEY_JACKPOT, jackpot);
    for (int i = 0; i < kNumDenoms; ++i) InitBigWin(i);
    return jackpot;
}

// ---- The double-up -------------------------------------------------------------------------------

void CMachineSession::DealDoubleUp(int (&cards)[kDoubleUpPicks + 1]) {
    cards[0] = DOUBLE_UP_CARD_BACK;
    // Random(4) gives 0 to 3, moved up to 1 to 4; entry 0 is left to the back.
    for (int i = 1; i <= kDoubleUpPicks; ++i) cards[i] = static_cast<int>(Random(4)) + 1;
}

unsigned long long CMachineSession::SettleDoubleUp(unsigned long long won, unsigned long long stake) {
    // The win is already in the balance, so just the difference moves: 100 ending at 400 credits
    // 300, and ending at 0 debits 100. An unchanged stake moves nothing.
    if (stake > won)
        MoneyCredit(MONEY_DOUBLE_UP, stake - won);
    else if (stake == 0)
        MoneyDebit(MONEY_DOUBLE_UP_LOSS, won);
    return stake;
}
