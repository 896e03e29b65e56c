/*
 * Stores the tables a machine installs and answers questions from them: which reel set is active,
 * what a bonus round pays, and which pre-set stops come next. SetReelTables fills the list that
 * SetRTP searches, SetBonusInfo fills the rounds that both the random draws and the averages read,
 * and SetDeck installs the entries that the two dealing methods mark as used. Reel sets, prize
 * arrays and decks are held by pointer, so they must outlive the model.
 */
#include "slot/MathModel.h"

#include <cstring>

#include "slot/Random.h"

CMobMathModel::CMobMathModel()
    : m_nCurrentRTP(0), m_nDefaultRTP(0), m_nMinLines(1), m_nMaxLines(25), m_nBonusRoundCount{},
      m_nFreespinMult(1), m_nMaxFreespins(99), m_nDeckSize(0), m_nDeckPosition(0), m_pDeck(nullptr),
      m_nNumReelSets(0), m_pReelSets{}, m_sBonusInfo{}, m_sBonusMultInfo{}, m_pReelData(nullptr),
      m_pPaytable(nullptr), m_szGameCode{} {}

// The paytable object is the one thing owned here, so a subclass must create it with new.
CMobMathModel::~CMobMathModel() {
    delete m_pPaytable;
    m_pPaytable = nullptr;
}

// The old set is cleared first, so a failure leaves RTP 0 and no reel data. The RTP stored is that
// of the set found: asking for 93 with a default of 94 records 94.
bool CMobMathModel::SetRTP(int nRTP) {
    m_nCurrentRTP = 0;
    m_pReelData = nullptr;
    SMobReelData* pSet = GetReelDataByRTP(nRTP);
    if (!pSet && m_nDefaultRTP != 0) pSet = GetReelDataByRTP(m_nDefaultRTP);
    if (!pSet) return false;
    m_pReelData = pSet;
    m_nCurrentRTP = pSet->nRTP;
    return true;
}

void CMobMathModel::SetMinLines(int nLines) {
    m_nMinLines = nLines;
}

void CMobMathModel::SetMaxLines(int nLines) {
    m_nMaxLines = nLines;
}

void CMobMathModel::SetReelTables(int nCount, SMobReelData** ppSets, int nDefaultRTP) {
    // A null array or a negative count becomes zero sets, and the SetRTP call below then leaves no
    // set active.
    if (nCount < 0 || !ppSets) nCount = 0;
    if (nCount > MOB_MAX_REEL_SETS) nCount = MOB_MAX_REEL_SETS;
    for (int i = 0; i < MOB_MAX_REEL_SETS; ++i) m_pReelSets[i] = i < nCount ? ppSets[i] : nullptr;
    m_nNumReelSets = nCount;
    m_nDefaultRTP = nDefaultRTP;
    SetRTP(nDefaultRTP);
}

SMobReelData* CMobMathModel::GetReelDataByRTP(int nRTP) const {
    for (int i = 0; i < m_nNumReelSets; ++i)
        if (m_pReelSets[i] && m_pReelSets[i]->nRTP == nRTP) return m_pReelSets[i];
    return nullptr;
}

SMobReelData* CMobMathModel::GetReelDataByIndex(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_nNumReelSets) return nullptr;
    return m_pReelSets[nIndex];
}

void CMobMathModel::SetBonusInfo(int nBonus, int nRounds, const CMobMathModelInfo* pPrizes,
                                 const CMobMathModelInfo* pMultipliers) {
    if (nBonus < 1 || nBonus > MOB_MAX_BONUS_INDEX) return;
    if (nRounds < 0) nRounds = 0;
    if (nRounds > MOB_MAX_BONUS_ROUNDS) nRounds = MOB_MAX_BONUS_ROUNDS;
    m_nBonusRoundCount[nBonus - 1] = nRounds;
    for (int r = 0; r < nRounds; ++r) {
        // A null array leaves the stored table as it was, while the round count above is still
        // replaced.
        if (pPrizes) m_sBonusInfo[nBonus - 1][r] = pPrizes[r];
        if (pMultipliers) m_sBonusMultInfo[nBonus - 1][r] = pMultipliers[r];
    }
}

void CMobMathModel::SetGameCode(const char* szCode) {
    // Zeroing all 8 bytes and copying at most 7 guarantees a terminator, which strncpy alone does
    // not write for long codes.
    std::memset(m_szGameCode, 0, sizeof(m_szGameCode));
    if (szCode) std::strncpy(m_szGameCode, szCode, 7);
}

void CMobMathModel::SetDeck(int nSize, CMobDeckEntry* pDeck) {
    // Size and pointer end up both set or both empty. The entries are not copied, so their dealt
    // flags survive when the same deck is chosen again.
    if (nSize <= 0 || !pDeck) {
        nSize = 0;
        pDeck = nullptr;
    }
    m_nDeckSize = nSize;
    m_pDeck = pDeck;
    m_nDeckPosition = 0;
}

const CMobMathModelInfo* CMobMathModel::GetBonusInfo(int nBonus, int nRound) const {
    if (nBonus < 1 || nBonus > MOB_MAX_BONUS_INDEX || nRound < 1 || nRound > MOB_MAX_BONUS_ROUNDS)
        return nullptr;
    return &m_sBonusInfo[nBonus - 1][nRound - 1];
}

int CMobMathModel::GetBonusRoundCount(int nBonus) const {
    if (nBonus < 1 || nBonus > MOB_MAX_BONUS_INDEX) return 0;
    return m_nBonusRoundCount[nBonus - 1];
}

int CMobMathModel::GetBonusAwardCount(int nBonus, int nRound) const {
    const CMobMathModelInfo* info = GetBonusInfo(nBonus, nRound);
    return info ? info->nCount : 0;
}

int CMobMathModel::GetFreespinMult(int, int) {
    return m_nFreespinMult;
}

void CMobMathModel::GetMinMaxFreespinMult(int* pMin, int* pMax) {
    if (pMin) *pMin = m_nFreespinMult;
    if (pMax) *pMax = m_nFreespinMult;
}

// Serves prizes and multipliers alike; they differ only in the table passed and in the value
// returned when a random round 2 does not happen.
int CMobMathModel::DrawBonus(const CMobMathModelInfo (*info)[MOB_MAX_BONUS_ROUNDS], int nBonus, int nRound,
                             int nPick, int nNoRoundValue) {
    if (nBonus < 1 || nBonus > MOB_MAX_BONUS_INDEX || m_nBonusRoundCount[nBonus - 1] <= 0) return 0;
    if (nRound != 1 && nRound != 2) return 0;
    const CMobMathModelInfo* rounds = info[nBonus - 1];
    const int w1 = rounds[0].nWeight;
    const int w2 = rounds[1].nWeight;
    bool bTakesPlace = true;
    // Round 2 happens when the draw falls in the upper part of the summed weights: with 225 and
    // 122, draws of 225 to 346 out of 0 to 346. Round 1 always takes place and its draw is
    // discarded.
    if (nRound == 2)
        bTakesPlace = MobRandomInt(w1 + w2) >= w1;
    else
        (void)MobRandomInt(w1);
    if (nPick == -1 && !bTakesPlace) return nNoRoundValue;
    const CMobMathModelInfo& e = rounds[nRound - 1];
    if (e.nCount <= 0 || !e.pValues) return 0;
    // A given pick ignores the round's chance and wraps around the prize list: with 11 prizes, 13
    // gives index 2 and -2 gives index 9. Only -1 is reserved for a random draw.
    if (nPick != -1) {
        int k = nPick % e.nCount;
        if (k < 0) k += e.nCount;
        return e.pValues[k];
    }
    if (!e.pWeights) return 0;
    int total = 0;
    for (int i = 0; i < e.nCount; ++i) total += e.pWeights[i];
    // The draw is compared with a running sum. With weights 6, 4, 2, 1 the total is 13; a draw of
    // 9 passes 6 and stops at 10, giving index 1. The strict comparison means a prize of weight 0
    // is never chosen.
    const int t = MobRandomInt(total);
    int sum = 0;
    for (int i = 0; i < e.nCount; ++i) {
        sum += e.pWeights[i];
        if (sum > t) return e.pValues[i];
    }
    return 0;
}

int CMobMathModel::GetBonusWin(int nBonus, int nRound, int nPick) {
    return DrawBonus(m_sBonusInfo, nBonus, nRound, nPick, 0);
}

int CMobMathModel::GetBonusMultiplier(int nBonus, int nRound, int nPick) {
    return DrawBonus(m_sBonusMultInfo, nBonus, nRound, nPick, 1);
}

// Adds up the weighted mean of each round, scaling the second by the same chance DrawBonus uses. A
// round without prizes, or with weights that sum to 0 or less, adds nothing, which also avoids
// dividing by zero.
static double AverageOver(const CMobMathModelInfo* rounds, int nRounds) {
    double total = 0.0;
    for (int r = 0; r < nRounds && r < MOB_MAX_BONUS_ROUNDS; ++r) {
        const CMobMathModelInfo& e = rounds[r];
        if (e.nCount <= 0 || !e.pWeights || !e.pValues) continue;
        double sw = 0.0, swv = 0.0;
        for (int i = 0; i < e.nCount; ++i) {
            sw += e.pWeights[i];
            swv += static_cast<double>(e.pWeights[i]) * e.pValues[i];
        }
        if (sw <= 0.0) continue;
        double chance = 1.0;
        if (r == 1) {
            const double wsum = static_cast<double>(rounds[0].nWeight) + rounds[1].nWeight;
            chance = wsum > 0.0 ? rounds[1].nWeight / wsum : 0.0;
        }
        total += swv / sw * chance;
    }
    return total;
}

double CMobMathModel::GetAverageBonusAward(int nBonus) {
    if (nBonus < 1 || nBonus > MOB_MAX_BONUS_INDEX) return 0.0;
    return AverageOver(m_sBonusInfo[nBonus - 1], m_nBonusRoundCount[nBonus - 1]);
}

double CMobMathModel::GetAverageBonusMultiplier(int nBonus) {
    if (nBonus < 1 || nBonus > MOB_MAX_BONUS_INDEX) return 0.0;
    return AverageOver(m_sBonusMultInfo[nBonus - 1], m_nBonusRoundCount[nBonus - 1]);
}

int CMobMathModel::GetRandomFeature() {
    return 0;
}

int CMobMathModel::GetNumSymbols() {
    const sMobPaytableData* pt = GetPaytableData();
    return pt ? pt->nNumSymbols : 0;
}

int CMobMathModel::GetNumFeatureSymbols() {
    const sMobPaytableData* pt = GetPaytableData();
    if (!pt) return 0;
    int n = 0;
    for (int s : pt->nFeatureSymbol)
        if (s != 0) ++n;
    return n;
}

// For the "LS" paytable this is 15 - 4 = 11.
int CMobMathModel::GetNumBaseSymbols() {
    return GetNumSymbols() - GetNumFeatureSymbols();
}

int CMobMathModel::GetFeatureSymbol(int nType) {
    const sMobPaytableData* pt = GetPaytableData();
    if (!pt || nType < 0 || nType > 3) return 0;
    return pt->nFeatureSymbol[nType];
}

void CMobMathModel::SelectDeck(eMobSpecialDeckType) {}

void CMobMathModel::ResetDeck() {
    m_nDeckPosition = 0;
    for (int i = 0; m_pDeck && i < m_nDeckSize; ++i) m_pDeck[i].bDealt = 0;
}

CMobDeckEntry* CMobMathModel::GetNextDeckEntry() {
    if (!m_pDeck || m_nDeckSize <= 0) return nullptr;
    if (m_nDeckPosition < 0 || m_nDeckPosition >= m_nDeckSize) m_nDeckPosition = 0;
    CMobDeckEntry* e = &m_pDeck[m_nDeckPosition];
    e->bDealt = 1;
    ++m_nDeckPosition;
    // Dealing the last entry starts the next pass at once, with the position at 0 and the flags
    // cleared.
    if (m_nDeckPosition >= m_nDeckSize) ResetDeck();
    return e;
}

// Probes from a random index and wraps: with 5 entries and a start of 3 the order is 3, 4, 0, 1,
// 2. No entry repeats until all are dealt; then the flags are cleared and a fresh draw opens the
// next pass. The position stays on the dealt entry.
CMobDeckEntry* CMobMathModel::GetDeckRandomReelStops() {
    if (!m_pDeck || m_nDeckSize <= 0) return nullptr;
    const int k = MobRandomInt(m_nDeckSize);
    for (int i = 0; i < m_nDeckSize; ++i) {
        const int idx = (k + i) % m_nDeckSize;
        if (!m_pDeck[idx].bDealt) {
            m_nDeckPosition = idx;
            m_pDeck[idx].bDealt = 1;
            return &m_pDeck[idx];
        }
    }
    ResetDeck();
    const int idx = MobRandomInt(m_nDeckSize);
    m_nDeckPosition = idx;
    m_pDeck[idx].bDealt = 1;
    return &m_pDeck[idx];
}
