// Definitions of the player state and run-time settings with their built-in values.
#include "data/state/Globals.h"

// Economy and bet
unsigned long long g_nCreditsAvailable = 100000;
unsigned long long g_nCreditsPerLine = 10;
int g_nNumLines = 15;
int g_nDenomIndex = 0;
int g_nLevelMaxLines = 50;
int g_nLevelMaxDenomIndex = 12;
unsigned long long g_nCreditsBet = 0;
unsigned long long g_nGameWin = 0;
unsigned long long g_nLastCreditsWon = 0;
int g_nWinMultiplier = 1;
int g_nRespinMultiplier = 1;
int g_nExperienceMultiplier = 1;
unsigned long long g_nBonusCredits = 0;
unsigned long long g_dwBonusCreditTime = 0;
unsigned long long g_nMaxBonusCredits = 25000;
unsigned long long g_nDailyBonusCredits = 2500;

// Progression
unsigned long long g_nExperience = 0;
int g_nLevelXPSwitch = 0;
bool g_bReachedMaxLevel = false;
int g_eSpecialXPBonusType = 0;
unsigned long long g_dwSpecialXPBonusTime = 0;
int g_nSpecialXPMult = 1;
bool g_bAchievementUnlocked[kNumAchievements] = {};
sScoreCardStats g_sScoreCardStats = {};

// Boosters
int g_eActiveBoosterType = -1;
int g_nActiveWandSpinsLeft = 0;
int g_nNumWandsOwned = 0;

// Machine and feature state
CMobMathModel* g_pCurrentMathModel = nullptr;
int g_nRespinsWon = 0;
int g_nRespinsToAward = 0;
int g_nRespinCount = 0;
unsigned long long g_nBonusTotal = 0;
int g_nBonusWinCount = 0;
int g_nBonusPickLoop = 0;
int g_nBonusPickSelect = 0;
bool g_bFromBonus = false;
int g_nAutoSpinCount = 0;
bool g_bTapToSpin = true;
bool g_bEnableDoubleUp = true;
bool g_bEnableFeatures = true;
bool g_bGiveFirst5OfAKind = true;
bool g_bEverySpinAWin = false;
bool g_bManualReelMode = false;
int g_nBigWinCount[kNumDenoms] = {};
unsigned long long g_nBigWins[kNumDenoms] = {};
int g_nNoWinCount = 0;
int g_nNoWinOdds[4] = {1000, 100, 200, 200};
bool g_bWildReels[kMaxReels] = {};
int g_nSaveReels[kMaxReels] = {};
bool g_bRestoreReels = false;

// Lobby timers, days and purchases
unsigned long long g_dwRatePopupTime = 0;
unsigned long long g_dwSharePopupTime = 0;
unsigned long long g_dwStorePopupTime = 0;
unsigned long long g_dwCheckForUpdateTime = 0;
unsigned long long g_dwSelfPromoPopupTime = 0;
unsigned long long g_dwStoreSalePopupTime = 0;
unsigned long long g_dwShowInterstitialAdTimer = 0;
unsigned long long g_dwShowMenuInterstitialAdTimer = 0;
unsigned long long g_dwShowLastChanceSaleTimer = 0;
unsigned long long g_dwDailySpinTime = 0;
int g_nDailySpinCount = 0;
unsigned long long g_dwLastDailySpinTime = 0;
bool g_bWheelSpinBought = false;
unsigned long long g_dwDailyBonusDay = 0;
unsigned long long g_dwFreeCoinDay = 0;
int g_nFreeCoinCount = 0;
unsigned long long g_dwCurrentDay = 0;
unsigned long long g_dwNewUserDayCount = 4;
unsigned long long g_dwLastPurchaseDayCount = 15;
unsigned long long g_dwLastConsecutiveDay = 0;
int g_nNumConsecutiveDays = 0;
bool g_bFiveDayLoyaltyBonus = false;
unsigned long long g_nLoyaltyCoinBonus = 0;
int g_nLoyaltyCoinBonusVersion = 0;
bool g_bTimedSale = false;
int g_eSaleType = 0;
unsigned long long g_dwTimedSaleDay = 0;
unsigned long long g_dwTimedSaleTimer = 0;
unsigned long long g_dwTimedSaleDuration = 14400;
bool g_bShowFirstTimeSale = true;
unsigned long long g_dwFirstTimeSaleTime = 0;
unsigned long long g_dwFreePlayTimeStart = 0;
unsigned long long g_dwFreePlayTimeRemaining = 0;
bool g_bMadePurchase = false;
sPurchaseLogInfo g_sPurchaseLogInfo[kNumPurchaseLogEntries] = {};
int g_nLastNewsNum = 0;
int g_nDataBuildNum = 0;
bool g_bAllowNotifications = true;
char g_szSupportGUID[kSupportGUIDSize] = "";
int g_nDayInterstitialShown = 0;
int g_nNumInterstitialShownToday = 0;
int g_nMaxInterstitialShownToday = 5;
int g_nIncentivizedAdRewardTotal = 0;
int g_nIncentivizedAdRewardAmount = 0;
unsigned long long g_dwLastRewardTime = 0;

// Advertising configuration
int g_nInterstitialAdPriorities[kNumInterstitialAdProviders] = {1, -1, -1, -1, -1, -1, -1, -1};
int g_nInterstitialAdPriorityCount = 1;
bool g_bInterstitialAdProviders[kNumInterstitialAdProviders] = {false, true};
int g_nIncentivizedAdPriorities[kNumIncentivizedAdProviders] = {0, -1, -1, -1, -1};
int g_nIncentivizedAdPriorityCount = 1;
bool g_bIncentivizedAdProviders[kNumIncentivizedAdProviders] = {true};
bool g_bBannerAdProviders[kNumBannerAdProviders] = {};
int g_nInterstitialInterval = 900;
int g_nMenuInterstitialInterval = 3600;
int g_nInterstitialSpinCount = 50;
bool g_bRewardVideosEnabled = false;

// Self-promotion order
int g_nSelfPromoAdIndex[kNumSelfPromoAds] = {};
bool g_bSelfPromoAdShown[kNumSelfPromoAds] = {};
int g_nSelfPromoAdShownCount = 0;

// Settings and run-time state
int g_nVolumeSfx = 80;
int g_nVolumeMusic = 30;
bool g_bMute = false;
bool g_bShowFPS = false;
bool g_bDisplayHelpPopups[kNumHelpPopups] = {true, true, true, true, true};
char g_szGameName[32] = "";
char g_szVersion[20] = "1.6.5";
char g_szBuildVersion[20] = "???";
int g_nOSMajor = 0;
int g_nOSMinor = 0;
int g_nOSRevision = 0;
bool g_bExternalAudioPlaying = false;
bool g_bSafeToSaveData = false;
bool g_bAppEnteredForeground = false;
bool g_bServerTimeValid = false;
CAppceleratorWrapper* g_pAppcelerator = nullptr;
eGameScene g_eNextScene = SCENE_NONE;
bool g_bAllowBackNav = true;
bool g_bMainMenuMusicLoaded = true;

// Common sounds
CMobSound* g_pSoundList[kNumCommonSounds] = {};
const char* const g_szCommonSoundFiles[kNumCommonSounds] = {
    "main_menu_music.ogg",
    "ui_generic_btn.ogg",
    "ui_btn_lobby.ogg",
    "ui_paytable_btn.ogg",
    "ui_spin_btn.ogg",
    "ui_stop_btn.ogg",
    "ui_crowd_cheer_2.ogg",
    "ui_level_up_congrats.ogg",
    "ui_coin_explosion_intro.ogg",
    "ui_coin_explosion_loop.ogg",
    "ui_coin_explosion_outro.ogg",
    "ui_tap_locked_machine.ogg",
};

// Asset directories
const char* const kGameCode = "ls";
char g_szAssetBaseDir[kAssetDirSize] = "assets";
char g_szResDir[5] = "hi";
char g_szAppFontDir[kAssetDirSize] = "";
char g_szAppImageCommonDir[kAssetDirSize] = "";
char g_szAppImageResDir[kAssetDirSize] = "";
char g_szAppSheetCommonDir[kAssetDirSize] = "";
char g_szAppSheetResDir[kAssetDirSize] = "";
char g_szAppSoundDir[kAssetDirSize] = "";
char g_szAppVideoCommonDir[kAssetDirSize] = "";
char g_szAppVideoResDir[kAssetDirSize] = "";
char g_szAppModelDir[kAssetDirSize] = "";
char g_szGameFontDir[kAssetDirSize] = "";
char g_szGameImageCommonDir[kAssetDirSize] = "";
char g_szGameImageResDir[kAssetDirSize] = "";
char g_szGameSheetCommonDir[kAssetDirSize] = "";
char g_szGameSheetResDir[kAssetDirSize] = "";
char g_szGameSoundDir[kAssetDirSize] = "";
char g_szGameVideoCommonDir[kAssetDirSize] = "";
char g_szGameVideoResDir[kAssetDirSize] = "";
char g_szGameModelDir[kAssetDirSize] = "";
