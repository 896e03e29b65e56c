#include "data/state/SettingsRecords.h"

#include <iterator>

#include "data/state/Globals.h"
#include "moblib/MobLibGlobals.h"

namespace {

using K = eRecordKind;

const sSimpleRecord kRecords[] = {
    {1, "g_nVolumeSfx", K::Int, &g_nVolumeSfx},
    {2, "g_bMute", K::Bool, &g_bMute},
    {3, "g_nCreditsAvailable", K::Credit, &g_nCreditsAvailable},
    {4, "g_nCreditsPerLine", K::Credit, &g_nCreditsPerLine},
    {5, "g_nNumLines", K::Int, &g_nNumLines},
    {6, "g_nDenomIndex", K::Int, &g_nDenomIndex},
    {7, "g_nBonusCredits", K::Credit, &g_nBonusCredits},
    {8, "g_dwBonusCreditTime", K::Long, &g_dwBonusCreditTime},
    {9, "g_nExperience", K::Credit, &g_nExperience},
    {10, "g_eActiveBoosterType", K::Int, &g_eActiveBoosterType},
    {11, "g_nActiveWandSpinsLeft", K::Int, &g_nActiveWandSpinsLeft},
    {12, "g_nNumWandsOwned", K::Int, &g_nNumWandsOwned},
    {13, "g_bTapToSpin", K::Bool, &g_bTapToSpin},
    {14, "g_dwRatePopupTime", K::Long, &g_dwRatePopupTime},
    {15, "g_dwSharePopupTime", K::Long, &g_dwSharePopupTime},
    {16, "g_dwStorePopupTime", K::Long, &g_dwStorePopupTime},
    {17, "g_dwCheckForUpdateTime", K::Long, &g_dwCheckForUpdateTime},
    {18, "g_bDisplayHelpPopups[0]", K::Bool, &g_bDisplayHelpPopups[0]},
    {19, "g_bDisplayHelpPopups[2]", K::Bool, &g_bDisplayHelpPopups[2]},
    {20, "g_bDisplayHelpPopups[3]", K::Bool, &g_bDisplayHelpPopups[3]},
    {21, "g_bDisplayHelpPopups[4]", K::Bool, &g_bDisplayHelpPopups[4]},
    {22, "g_nDataBuildNum", K::Int, &g_nDataBuildNum},
    {23, "g_sScoreCardStats.nSpins", K::Long, &g_sScoreCardStats.nSpins},
    {24, "g_sScoreCardStats.nFreeSpinsWon", K::Long, &g_sScoreCardStats.nFreeSpinsWon},
    {25, "g_sScoreCardStats.nBonusRounds", K::Credit, &g_sScoreCardStats.nBonusRounds},
    {26, "g_sScoreCardStats.nBiggestWin", K::Credit, &g_sScoreCardStats.nBiggestWin},
    {27, "g_sScoreCardStats.nTotalWon", K::Credit, &g_sScoreCardStats.nTotalWon},
    {28, "g_nLastNewsNum", K::Int, &g_nLastNewsNum},
    {29, "g_bReachedMaxLevel", K::Bool, &g_bReachedMaxLevel},
    {30, "g_bAllowNotifications", K::Bool, &g_bAllowNotifications},
    {31, "g_bMadePurchase", K::Bool, &g_bMadePurchase},
    {32, "g_dwDailySpinTime", K::Long, &g_dwDailySpinTime},
    {33, "g_nDailySpinCount", K::Int, &g_nDailySpinCount},
    {35, "g_nDayInterstitialShown", K::Int, &g_nDayInterstitialShown},
    {36, "g_nNumInterstitialShownToday", K::Int, &g_nNumInterstitialShownToday},
    {37, "g_nMaxInterstitialShownToday", K::Int, &g_nMaxInterstitialShownToday},
    {40, "g_nLoyaltyCoinBonusVersion", K::Int, &g_nLoyaltyCoinBonusVersion},
    {41, "g_nLoyaltyCoinBonus", K::Credit, &g_nLoyaltyCoinBonus},
    {42, "g_bEnableDoubleUp", K::Bool, &g_bEnableDoubleUp},
    {43, "g_dwTimedSaleDuration", K::Long, &g_dwTimedSaleDuration},
    {44, "g_dwTimedSaleTimer", K::Long, &g_dwTimedSaleTimer},
    {45, "g_dwTimedSaleDay", K::Long, &g_dwTimedSaleDay},
    {46, "g_dwSelfPromoPopupTime", K::Long, &g_dwSelfPromoPopupTime},
    {47, "g_nNoWinCount", K::Int, &g_nNoWinCount},
    {50, "g_dwDailyBonusDay", K::Long, &g_dwDailyBonusDay},
    {52, "g_dwFreeCoinDay", K::Long, &g_dwFreeCoinDay},
    {53, "g_nFreeCoinCount", K::Int, &g_nFreeCoinCount},
    {54, "g_dwCurrentDay", K::Long, &g_dwCurrentDay},
    {55, "g_dwNewUserDayCount", K::Long, &g_dwNewUserDayCount},
    {56, "g_dwLastPurchaseDayCount", K::Long, &g_dwLastPurchaseDayCount},
    {57, "g_dwLastConsecutiveDay", K::Long, &g_dwLastConsecutiveDay},
    {58, "g_nNumConsecutiveDays", K::Int, &g_nNumConsecutiveDays},
    {60, "g_nIncentivizedAdRewardTotal", K::Int, &g_nIncentivizedAdRewardTotal},
    {61, "g_dwLastRewardTime", K::Long, &g_dwLastRewardTime},
    {62, "MobLib::g_nOfferwallRewardEarned", K::Int, &MobLib::g_nOfferwallRewardEarned},
    {63, "MobLib::g_nOfferwallRewardTotal", K::SignedLong, &MobLib::g_nOfferwallRewardTotal},
    {64, "g_bEnableFeatures", K::Bool, &g_bEnableFeatures},
    {65, "g_bGiveFirst5OfAKind", K::Bool, &g_bGiveFirst5OfAKind},
    {66, "g_dwFreePlayTimeStart", K::Long, &g_dwFreePlayTimeStart},
    {67, "g_dwFreePlayTimeRemaining", K::Long, &g_dwFreePlayTimeRemaining},
    {68, "g_nLevelXPSwitch", K::Int, &g_nLevelXPSwitch},
    {69, "g_dwLastDailySpinTime", K::Long, &g_dwLastDailySpinTime},
};

static_assert(sizeof(MobLib::g_nOfferwallRewardEarned) == 4 && sizeof(MobLib::g_nOfferwallRewardTotal) == 8);

}  // namespace

const sSimpleRecord* FindSimpleRecord(int tag) {
    for (const sSimpleRecord& r : kRecords)
        if (r.tag == tag) return &r;
    return nullptr;
}
