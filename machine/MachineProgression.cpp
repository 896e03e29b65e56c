// The machine session's rules around the spin: its experience and the level-up, the boosters' timed
// abilities and the level-up wheel's prize.
#include <algorithm>

#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "data/state/ProgressionLevels.h"
#include "machine/LevelWheel.h"
#include "machine/MachineSession.h"

namespace {

constexpr int kWinsBoosterSpins = 10;
constexpr int kExperienceBoosterSpins = 15;
constexpr int kFreeSpinsBoosterSpins = 10;

// The booster's and the special multiplier combine by product. Each is clamped at 0 before the
// cast, since a negative int would turn into a huge unsigned factor.
unsigned long long ExperienceMultiplier() {
    return static_cast<unsigned long long>(std::max(g_nExperienceMultiplier, 0)) *
           static_cast<unsigned long long>(std::max(g_nSpecialXPMult, 0));
}

// The level after experience was added to a player at `before`: the search runs only when the next
// level's requirement is met (experience never falls, and the highest level has no next one).
int LevelAfter(int before) {
    if (before >= kMaxLevel || GetExperience() < GetExperienceForLevel(before + 1)) return before;
    return GetLevel();
}

}  // namespace

int CMachineSession::Level() const {
    // The level of the last call while the experience is still within it, else GetLevel's search.
    const unsigned long long points = GetExperience();
    // Both bounds are tested, so the cached level is also renewed when the experience lies below
    // it. At kMaxLevel there is no upper bound to test.
    if (points < GetExperienceForLevel(m_nLevel) ||
        (m_nLevel < kMaxLevel && points >= GetExperienceForLevel(m_nLevel + 1)))
        m_nLevel = GetLevel();
    return m_nLevel;
}

// ---- Experience and levels -----------------------------------------------------------------------

void CMachineSession::ApplyLevelLimits(int nLevel) {
    // The machine's own line count caps what the level allows; the lines and bet now chosen stay
    // as they are.
    g_nLevelMaxLines = std::min(GetMaxPayLinesForLevel(nLevel), m_nNumPaylines);
    g_nLevelMaxDenomIndex = GetMaxBetIndexForLevel(nLevel);
}

int CMachineSession::EnterLevel(int nNumPaylines) {
    const int level = GetLevel();
    g_nLevelMaxLines = std::min(GetMaxPayLinesForLevel(level), nNumPaylines);
    g_nLevelMaxDenomIndex = GetMaxBetIndexForLevel(level);
    // A bet index above this level's limit is lowered to it; a lower one is kept.
    if (g_nDenomIndex > g_nLevelMaxDenomIndex) g_nDenomIndex = g_nLevelMaxDenomIndex;
    return level;
}

// Books one spin's experience and closes whatever ended with it. CountBoosterSpin must already
// have counted the spin, because the booster ends here once no spins are left. The multipliers are
// reset only after the experience is added, so a booster's last spin still earns double.
sMachineExperience CMachineSession::AddSpinExperience(bool bFreeSpin) {
    sMachineExperience xp;
    xp.nLevelBefore = Level();
    // Noted before the booster can be cleared below, so the result still names the one that just
    // ended.
    xp.nBoosterType = g_eActiveBoosterType;
    if (!bFreeSpin && g_eActiveBoosterType != MACHINE_BOOSTER_FREE_SPINS) {
        // Experience is kept in hundredths of a point: a bet of 2500 credits at a multiplier of 2
        // adds 5000, which is 50 points.
        xp.nAdded = g_nCreditsBet * ExperienceMultiplier();
        g_nExperience += xp.nAdded;
        if (g_eActiveBoosterType == MACHINE_BOOSTER_EXPERIENCE) xp.nBoosterExperience = xp.nAdded;
    }
    xp.nLevelAfter = LevelAfter(xp.nLevelBefore);
    // A level gained through AddFeatureExperience is already in nLevelBefore, so before and after
    // are equal here and only the flag reports it. Clearing the flag keeps it from being reported
    // twice.
    xp.bLevelUp = xp.nLevelAfter != xp.nLevelBefore || m_bFeatureLevelUp;
    m_bFeatureLevelUp = false;
    // The highest level: the experience stays at its requirement.
    if (g_nExperience >= 100 * GetExperienceForLevel(kMaxLevel + 1)) {
        g_nExperience = 100 * GetExperienceForLevel(kMaxLevel);
        g_bReachedMaxLevel = true;
    }
    // A booster whose last spin has been played ends.
    if (g_nActiveWandSpinsLeft <= 0 && g_eActiveBoosterType != MACHINE_BOOSTER_NONE) {
        g_eActiveBoosterType = MACHINE_BOOSTER_NONE;
        g_nExperienceMultiplier = 1;
        g_nWinMultiplier = 1;
        xp.bBoosterEnded = true;
    }
    if (bFreeSpin && g_nRespinsToAward == 0) {
        g_nRespinMultiplier = 1;
        xp.bFreeSpinRunEnded = true;
    }
    if (xp.bLevelUp) ApplyLevelLimits(xp.nLevelAfter);
    return xp;
}

unsigned long long CMachineSession::AddFeatureExperience(unsigned long long amount) {
    const int before = Level();
    const unsigned long long added = amount * ExperienceMultiplier();
    g_nExperience += added;
    // Only noted here: the next AddSpinExperience reports the level-up and applies the new limits.
    if (LevelAfter(before) != before) m_bFeatureLevelUp = true;
    return added;
}

bool CMachineSession::ShouldAwardBooster(int nLevel) {
    // The spins at the level's highest total bet that the level takes: one hundredth of a point of
    // experience per credit staked.
    const unsigned long long points = GetExperienceForLevel(nLevel + 1) - GetExperienceForLevel(nLevel);
    const unsigned long long bet = g_nDenomsList[GetMaxBetIndexForLevel(nLevel)] *
                                   static_cast<unsigned long long>(GetMaxPayLinesForLevel(nLevel));
    const int spins = static_cast<int>(points * 100 / bet);
    // Long levels and those below 20 always award one, shorter ones less often. From level 20 on,
    // 20 to 39 spins award on even levels and fewer than 20 on multiples of three: level 21 gets
    // none at 30 spins but one at 15.
    if (spins >= 40 || nLevel < 20) return true;
    if (spins < 20) return nLevel % 3 == 0;
    return nLevel % 2 == 0;
}

// Call once per level-up: each call may add a booster to those owned, and it draws and holds a new
// wheel prize.
sMachineLevelUp CMachineSession::LevelUp(int nLevel) {
    sMachineLevelUp up;
    up.nLevel = nLevel;
    const bool bLines = HasMaxPayLinesIncreased(nLevel, m_nNumPaylines);
    const bool bBet = HasMaxBetIncreased(nLevel);
    up.bBooster = ShouldAwardBooster(nLevel);
    // At the top level nothing rises any more: only the level's own length can award one.
    if (!g_bReachedMaxLevel) {
        up.bLinesRaised = bLines;
        up.bBetRaised = bBet;
        up.bBooster = up.bBooster || bBet || bLines;
    }
    if (up.bBooster) {
        ++g_nNumWandsOwned;
        ++g_dwGameStats.nBoostersAwarded;
    }
    up.wheel = DrawWheelPrize(nLevel);
    return up;
}

// ---- Boosters ------------------------------------------------------------------------------------

bool CMachineSession::BoosterOffered(int nAbility, int nLevel) {
    return nAbility == MACHINE_BOOSTER_WINS || nAbility == MACHINE_BOOSTER_EXPERIENCE ||
           (nAbility == MACHINE_BOOSTER_FREE_SPINS && nLevel >= kFreeSpinsBoosterLevel);
}

sMachineBooster CMachineSession::StartBooster(int nAbility, int nLevel) {
    sMachineBooster booster;
    // A refused start returns the default result before any booster, bet or multiplier is changed.
    if (g_nNumWandsOwned <= 0 || !BoosterOffered(nAbility, nLevel)) return booster;
    --g_nNumWandsOwned;
    g_eActiveBoosterType = nAbility;
    // Both multipliers are set for each type, so a doubling left from another booster cannot carry
    // over.
    g_nWinMultiplier = nAbility == MACHINE_BOOSTER_WINS ? 2 : 1;
    g_nExperienceMultiplier = nAbility == MACHINE_BOOSTER_EXPERIENCE ? 2 : 1;
    // BoosterOffered lets three abilities through, so the default case is the free-spins booster.
    switch (nAbility) {
    case MACHINE_BOOSTER_WINS:
        g_nActiveWandSpinsLeft = kWinsBoosterSpins;
        break;
    case MACHINE_BOOSTER_EXPERIENCE:
        g_nActiveWandSpinsLeft = kExperienceBoosterSpins;
        break;
    default:
        // Ten spins at 5.00 a line on the most lines the level allows, without a bet.
        g_nActiveWandSpinsLeft = kFreeSpinsBoosterSpins;
        // Relies on the level limits having been set by EnterLevel or ApplyLevelLimits. The total
        // follows from the lines: 20 lines at 500 credits make 10,000.
        g_nNumLines = std::min(g_nLevelMaxLines, m_nNumPaylines);
        g_nCreditsPerLine = g_nDenomsList[kFreeSpinsBoosterDenom];
        g_nDenomIndex = kFreeSpinsBoosterDenom;
        g_nCreditsBet = static_cast<unsigned long long>(g_nNumLines) * g_nCreditsPerLine;
        break;
    }
    booster.bStarted = true;
    booster.nType = nAbility;
    booster.nSpins = g_nActiveWandSpinsLeft;
    return booster;
}

// Sets the running booster's multiplier again without touching its spin count. Experience is not
// doubled while a respin multiplier above 1 is in force, and the free-spins booster has no
// multiplier to restore.
sMachineBoosterResume CMachineSession::ResumeBooster() {
    sMachineBoosterResume resume;
    resume.nType = g_eActiveBoosterType;
    if (g_eActiveBoosterType == MACHINE_BOOSTER_WINS) {
        g_nWinMultiplier = 2;
        resume.bWinsDoubled = true;
    } else if (g_eActiveBoosterType == MACHINE_BOOSTER_EXPERIENCE && g_nRespinMultiplier <= 1) {
        g_nExperienceMultiplier = 2;
        resume.bExperienceDoubled = true;
    }
    return resume;
}

sMachineBoosterSpin CMachineSession::CountBoosterSpin(bool bFreeSpin) {
    sMachineBoosterSpin spin;
    if (g_nActiveWandSpinsLeft <= 0) return spin;
    // Free spins leave the count alone, so bLast can only come from a paid spin: with 1 left, it
    // gives nLeft 0 and bLast true. The booster's type and multipliers stay until
    // AddSpinExperience.
    if (!bFreeSpin) --g_nActiveWandSpinsLeft;
    spin.bRunning = true;
    spin.nLeft = g_nActiveWandSpinsLeft;
    spin.bLast = g_nActiveWandSpinsLeft <= 0;
    return spin;
}

// ---- The level-up wheel --------------------------------------------------------------------------

const sMachineWheelPrize& CMachineSession::DrawWheelPrize(int nLevel) {
    const int entry = BonusWheelEntryForDraw(Random(kBonusWheelTotalWeight));
    m_wheel.bDrawn = true;
    m_wheel.nEntry = entry;
    m_wheel.nTarget = BonusWheelTargetForEntry(entry);
    m_wheel.nLevel = nLevel;
    // The table holds coins, so 2000 becomes 200,000 credits; at level 15 the multiplier 2.5 makes
    // nCredits 500,000.
    m_wheel.nPrize = static_cast<unsigned long long>(g_sBonusWheelTable[entry].nPrize) * 100ULL;
    m_wheel.nCredits = BonusWheelPrizeForLevel(m_wheel.nPrize, nLevel);
    // The prize is held, not yet credited: CreditWheelPrize pays from the hold, and
    // CloseWheelPrize or SettleWheelPrize ends it.
    MoneyHoldAward(MONEY_LEVEL_WHEEL, m_wheel.nCredits);
    return m_wheel;
}

bool CMachineSession::CreditWheelPrize(unsigned long long amount) {
    return MoneyCreditHeldAward(MONEY_LEVEL_WHEEL, amount);
}

void CMachineSession::CloseWheelPrize() {
    MoneyReleaseHeldAward(MONEY_LEVEL_WHEEL);
    // Resetting the record also clears bDrawn, so a later SettleWheelPrize returns 0 and credits
    // nothing.
    m_wheel = sMachineWheelPrize{};
}

unsigned long long CMachineSession::SettleWheelPrize() {
    if (!m_wheel.bDrawn) return 0;
    // Read first, because the amount is both credited and returned, and CloseWheelPrize releases
    // the hold.
    const unsigned long long rest = MoneyHeldAward(MONEY_LEVEL_WHEEL);
    MoneyCreditHeldAward(MONEY_LEVEL_WHEEL, rest);
    CloseWheelPrize();
    return rest;
}
