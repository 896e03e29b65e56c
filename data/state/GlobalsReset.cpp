#include "data/state/Globals.h"
#include "data/state/ProgressionBonus.h"
#include "data/state/Settings.h"
#include "data/state/StateClock.h"

void ResetGlobalData(bool bLoadKeychain) {
    const unsigned long long now = StateTimeNow();

    // Economy and bet
    g_nCreditsAvailable = 100000;
    g_nCreditsPerLine = 10;
    g_nNumLines = 15;
    g_nDenomIndex = 1;
    g_nCreditsBet = 0;
    g_nGameWin = 0;
    g_nLastCreditsWon = 0;
    g_nRespinMultiplier = 1;
    g_nBonusCredits = 0;
    g_dwBonusCreditTime = now;

    // Progression
    g_nExperience = 0;
    g_nLevelXPSwitch = 0;
    g_bReachedMaxLevel = false;
    g_eSpecialXPBonusType = 0;
    g_dwSpecialXPBonusTime = 0;
    g_nSpecialXPMult = 1;
    for (bool& a : g_bAchievementUnlocked) a = false;
    g_sScoreCardStats = sScoreCardStats{};

    // Boosters
    g_eActiveBoosterType = -1;
    g_nActiveWandSpinsLeft = 0;
    g_nNumWandsOwned = 0;

    // Machine and feature state
    g_nRespinsWon = 0;
    g_nRespinsToAward = 0;
    g_nRespinCount = 0;
    g_nBonusTotal = 0;
    g_nBonusWinCount = 0;
    g_nBonusPickLoop = 0;
    g_nBonusPickSelect = 0;
    g_bFromBonus = false;
    g_nAutoSpinCount = 0;
    g_bTapToSpin = true;
    g_bGiveFirst5OfAKind = true;
    g_bEverySpinAWin = false;
    g_bManualReelMode = false;

    // Lobby timers, days and purchases
    if (g_dwRatePopupTime == 0) g_dwRatePopupTime = now;
    if (g_dwSharePopupTime == 0) g_dwSharePopupTime = now;
    g_dwCheckForUpdateTime = 0;
    g_dwSelfPromoPopupTime = 0;
    g_dwStoreSalePopupTime = 0;
    g_dwShowInterstitialAdTimer = 0;
    g_dwShowMenuInterstitialAdTimer = 0;
    g_dwShowLastChanceSaleTimer = 0;
    g_dwDailySpinTime = 0;
    g_nDailySpinCount = 0;
    g_dwLastDailySpinTime = 14400;
    g_bWheelSpinBought = false;
    g_dwDailyBonusDay = 0;
    g_dwFreeCoinDay = 0;
    g_nFreeCoinCount = 0;
    g_dwCurrentDay = 0;
    g_dwNewUserDayCount = 4;
    g_dwLastPurchaseDayCount = 15;
    g_dwLastConsecutiveDay = 0;
    g_nNumConsecutiveDays = 0;
    g_nLoyaltyCoinBonus = 0;
    g_nLoyaltyCoinBonusVersion = 0;
    g_bTimedSale = false;
    g_eSaleType = 0;
    g_dwTimedSaleDay = 0;
    g_bShowFirstTimeSale = true;
    g_dwFirstTimeSaleTime = 0;
    g_bMadePurchase = false;
    g_nDataBuildNum = 0;
    g_nDayInterstitialShown = 0;
    g_nNumInterstitialShownToday = 0;
    g_nMaxInterstitialShownToday = 5;
    g_nIncentivizedAdRewardTotal = 0;
    g_nIncentivizedAdRewardAmount = 0;
    g_dwLastRewardTime = 0;

    // Settings
    g_nVolumeSfx = 80;
    g_nVolumeMusic = 30;
    g_bMute = false;
    g_bShowFPS = false;
    for (bool& h : g_bDisplayHelpPopups) h = true;

    for (int i = 0; i < kNumDenoms; ++i) InitBigWin(i);

    if (bLoadKeychain) CSettings::LoadDataFromKeychain();
}
