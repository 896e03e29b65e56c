// The player's state and the game's run-time settings.
//
// Every global here is defined once in Globals.cpp with its built-in value.
// The comment on each line gives, in order: built-in value / reset value
// (what ResetGlobalData sets, "-" for left alone) / tag of its record in the
// state file ("-" for not saved). Widths are fixed by the state file: "int"
// is 32 bits, "unsigned long long" 64 bits.
//
// Credits, bets and wins are unsigned 64-bit counts of hundredths of a coin;
// g_dw...Time and ...Timer values are seconds of the server-corrected clock;
// g_dw...Day values are day numbers from GetCurrentDay.
#pragma once

#include <cstdint>

#include "moblib/services/MobAnalytics.h"  // g_pAnalytics, the analytics object

class CMobMathModel;
class CAppceleratorWrapper;
class CMobSound;

static_assert(sizeof(int) == 4, "the state file stores int as 32 bits");
static_assert(sizeof(unsigned long long) == 8, "the state file stores credits as 64 bits");

// Scenes SceneClassFactory can build.
enum eGameScene : int {
    SCENE_GAME = 0,
    SCENE_BONUS = 1,
    SCENE_HELP = 2,
    SCENE_MENU = 3,
    SCENE_MORE_GAMES = 4,  // nothing asks for it; the factory gives null
    SCENE_OPTIONS = 5,
    SCENE_STORE = 6,
    SCENE_CREDITS = 7,
    SCENE_NONE = 8,
};

// Play statistics (tags 23 to 27; nSessions is not saved).
struct sScoreCardStats {
    unsigned long long nSessions;      // program starts, counted by preload
    unsigned long long nSpins;         // paid spins
    unsigned long long nFreeSpinsWon;  // free spins won
    unsigned long long nBonusRounds;   // bonus rounds entered
    unsigned long long nBiggestWin;    // largest single win
    unsigned long long nTotalWon;      // sum of wins
};

// One product of the purchase log; a null szProductId ends the list.
struct sPurchaseLogInfo {
    char* szProductId;             // heap copy (MobStrDup), owned by the log
    int nCount;                    // purchases of the product
    unsigned long long dwLastDay;  // day of the last purchase
};

constexpr int kNumDenoms = 13;  // bet indexes 0..12
constexpr int kNumAchievements = 9;
constexpr int kNumPurchaseLogEntries = 32;
constexpr int kNumHelpPopups = 5;
constexpr int kNumCommonSounds = 12;
constexpr int kNumSelfPromoAds = 28;
constexpr int kNumInterstitialAdProviders = 8;
constexpr int kNumIncentivizedAdProviders = 5;
constexpr int kNumBannerAdProviders = 3;  // providers 1 (AppLovin) and 2 (Flurry); 0 unused
constexpr int kMaxReels = 7;
constexpr int kSupportGUIDSize = 64;
constexpr int kAssetDirSize = 256;

// ---- Economy and bet ------------------------------------------------------
extern unsigned long long g_nCreditsAvailable;   // 100000 / 100000 / 3
extern unsigned long long g_nCreditsPerLine;     // 10 / 10 / 4
extern int g_nNumLines;                          // 15 / 15 / 5
extern int g_nDenomIndex;                        // 0 / 1 / 6
extern int g_nLevelMaxLines;                     // 50 / - / -
extern int g_nLevelMaxDenomIndex;                // 12 / - / -
extern unsigned long long g_nCreditsBet;         // 0 / 0 / -
extern unsigned long long g_nGameWin;            // 0 / 0 / -
extern unsigned long long g_nLastCreditsWon;     // 0 / 0 / -
extern int g_nWinMultiplier;                     // 1 / - / -
extern int g_nRespinMultiplier;                  // 1 / 1 / -
extern int g_nExperienceMultiplier;              // 1 / - / -
extern unsigned long long g_nBonusCredits;       // 0 / 0 / 7
extern unsigned long long g_dwBonusCreditTime;   // 0 / now / 8
extern unsigned long long g_nMaxBonusCredits;    // 25000 / - / -
extern unsigned long long g_nDailyBonusCredits;  // 2500 / - / -

// ---- Progression ----------------------------------------------------------
extern unsigned long long g_nExperience;               // 0 / 0 / 9 (hundredths of a point)
extern int g_nLevelXPSwitch;                           // 0 / 0 / 68
extern bool g_bReachedMaxLevel;                        // false / false / 29
extern int g_eSpecialXPBonusType;                      // 0 / 0 / -
extern unsigned long long g_dwSpecialXPBonusTime;      // 0 / 0 / -
extern int g_nSpecialXPMult;                           // 1 / 1 / -
extern bool g_bAchievementUnlocked[kNumAchievements];  // false / all false / 39
extern sScoreCardStats g_sScoreCardStats;              // zero / zero / 23..27

// ---- Boosters -------------------------------------------------------------
extern int g_eActiveBoosterType;    // -1 / -1 / 10 (-1 none)
extern int g_nActiveWandSpinsLeft;  // 0 / 0 / 11
extern int g_nNumWandsOwned;        // 0 / 0 / 12

// ---- Machine and feature state --------------------------------------------
extern CMobMathModel* g_pCurrentMathModel;         // null / - / -
extern int g_nRespinsWon;                          // 0 / 0 / -
extern int g_nRespinsToAward;                      // 0 / 0 / -
extern int g_nRespinCount;                         // 0 / 0 / -
extern unsigned long long g_nBonusTotal;           // 0 / 0 / -
extern int g_nBonusWinCount;                       // 0 / 0 / -
extern int g_nBonusPickLoop;                       // 0 / 0 / -
extern int g_nBonusPickSelect;                     // 0 / 0 / -
extern bool g_bFromBonus;                          // false / false / -
extern int g_nAutoSpinCount;                       // 0 / 0 / -
extern bool g_bTapToSpin;                          // true / true / 13
extern bool g_bEnableDoubleUp;                     // true / - / 42
extern bool g_bEnableFeatures;                     // true / - / 64
extern bool g_bGiveFirst5OfAKind;                  // true / true / 65
extern bool g_bEverySpinAWin;                      // false / false / -
extern bool g_bManualReelMode;                     // false / false / -
extern int g_nBigWinCount[kNumDenoms];             // 0 / InitBigWin / 48
extern unsigned long long g_nBigWins[kNumDenoms];  // 0 / InitBigWin / 49
extern int g_nNoWinCount;                          // 0 / - / 47
extern int g_nNoWinOdds[4];                        // 1000, 100, 200, 200 / - / -
extern bool g_bWildReels[kMaxReels];               // false / - / -
extern int g_nSaveReels[kMaxReels];                // 0 / - / -
extern bool g_bRestoreReels;                       // false / - / -

// ---- Lobby timers, days and purchases -------------------------------------
extern unsigned long long g_dwRatePopupTime;                // 0 / now if 0 / 14
extern unsigned long long g_dwSharePopupTime;               // 0 / now if 0 / 15
extern unsigned long long g_dwStorePopupTime;               // 0 / - / 16
extern unsigned long long g_dwCheckForUpdateTime;           // 0 / 0 / 17
extern unsigned long long g_dwSelfPromoPopupTime;           // 0 / 0 / 46
extern unsigned long long g_dwStoreSalePopupTime;           // 0 / 0 / -
extern unsigned long long g_dwShowInterstitialAdTimer;      // 0 / 0 / -
extern unsigned long long g_dwShowMenuInterstitialAdTimer;  // 0 / 0 / -
extern unsigned long long g_dwShowLastChanceSaleTimer;      // 0 / 0 / -
extern unsigned long long g_dwDailySpinTime;                // 0 / 0 / 32
extern int g_nDailySpinCount;                               // 0 / 0 / 33
extern unsigned long long g_dwLastDailySpinTime;            // 0 / 14400 / 69
extern bool g_bWheelSpinBought;                             // false / false / -
extern unsigned long long g_dwDailyBonusDay;                // 0 / 0 / 50
extern unsigned long long g_dwFreeCoinDay;                  // 0 / 0 / 52
extern int g_nFreeCoinCount;                                // 0 / 0 / 53
extern unsigned long long g_dwCurrentDay;                   // 0 / 0 / 54
extern unsigned long long g_dwNewUserDayCount;              // 4 / 4 / 55
extern unsigned long long g_dwLastPurchaseDayCount;         // 15 / 15 / 56
extern unsigned long long g_dwLastConsecutiveDay;           // 0 / 0 / 57
extern int g_nNumConsecutiveDays;                           // 0 / 0 / 58
extern bool g_bFiveDayLoyaltyBonus;                         // false / - / -
extern unsigned long long g_nLoyaltyCoinBonus;              // 0 / 0 / 41
extern int g_nLoyaltyCoinBonusVersion;                      // 0 / 0 / 40
extern bool g_bTimedSale;                                   // false / false / -
extern int g_eSaleType;                                     // 0 / 0 / - (0 none, 1 coin, 2 double, 3 triple)
extern unsigned long long g_dwTimedSaleDay;                 // 0 / 0 / 45
extern unsigned long long g_dwTimedSaleTimer;               // 0 / - / 44
extern unsigned long long g_dwTimedSaleDuration;            // 14400 / - / 43
extern bool g_bShowFirstTimeSale;                           // true / true / -
extern unsigned long long g_dwFirstTimeSaleTime;            // 0 / 0 / -
extern unsigned long long g_dwFreePlayTimeStart;            // 0 / - / 66
extern unsigned long long g_dwFreePlayTimeRemaining;        // 0 / - / 67
extern bool g_bMadePurchase;                                // false / false / 31
extern sPurchaseLogInfo g_sPurchaseLogInfo[kNumPurchaseLogEntries];  // empty / - / 59
extern int g_nLastNewsNum;                                           // 0 / - / 28
extern int g_nDataBuildNum;                                          // 0 / 0 / 22
extern bool g_bAllowNotifications;                                   // true / - / 30
extern char g_szSupportGUID[kSupportGUIDSize];                       // empty / - / 51
extern int g_nDayInterstitialShown;                                  // 0 / 0 / 35
extern int g_nNumInterstitialShownToday;                             // 0 / 0 / 36
extern int g_nMaxInterstitialShownToday;                             // 5 / 5 / 37
extern int g_nIncentivizedAdRewardTotal;                             // 0 / 0 / 60
extern int g_nIncentivizedAdRewardAmount;                            // 0 / 0 / -
extern unsigned long long g_dwLastRewardTime;                        // 0 / 0 / 61
// The offer-wall counters MobLib::g_nOfferwallRewardEarned (0 / - / 62) and
// MobLib::g_nOfferwallRewardTotal (0 / - / 63, signed) and the switches
// MobLib::g_bDisableKeychain and MobLib::g_bDisableAnalytics ("ls_mobdata.dat")
// are the mobile library's (moblib/MobLibGlobals.h).

// ---- Advertising configuration (set at start and by the server status file)
extern int g_nInterstitialAdPriorities[kNumInterstitialAdProviders];  // 1, then -1
extern int g_nInterstitialAdPriorityCount;                            // 1
extern bool g_bInterstitialAdProviders[kNumInterstitialAdProviders];  // only entry 1
extern int g_nIncentivizedAdPriorities[kNumIncentivizedAdProviders];  // 0, then -1
extern int g_nIncentivizedAdPriorityCount;                            // 1
extern bool g_bIncentivizedAdProviders[kNumIncentivizedAdProviders];  // only entry 0
extern bool g_bBannerAdProviders[kNumBannerAdProviders];              // all clear
extern int g_nInterstitialInterval;      // seconds between machine interstitials: 900
extern int g_nMenuInterstitialInterval;  // seconds between lobby interstitials: 3600
extern int g_nInterstitialSpinCount;     // spins between interstitial save points: 50
extern bool g_bRewardVideosEnabled;      // false

// ---- Self-promotion order (shuffled at start)
extern int g_nSelfPromoAdIndex[kNumSelfPromoAds];
extern bool g_bSelfPromoAdShown[kNumSelfPromoAds];
extern int g_nSelfPromoAdShownCount;

// ---- Settings and run-time state ------------------------------------------
extern int g_nVolumeSfx;                           // 80 / 80 / 1 (percent)
extern int g_nVolumeMusic;                         // 30 / 30 / - (no mixer follows it)
extern bool g_bMute;                               // false / false / 2
extern bool g_bShowFPS;                            // false / false / -
extern bool g_bDisplayHelpPopups[kNumHelpPopups];  // all true / all true / 18..21 (entry 1 not saved)
extern char g_szGameName[32];                      // empty; "Torvane Tokens" after InitGameData
extern char g_szVersion[20];                       // "1.6.5"
extern char g_szBuildVersion[20];                  // "???"
extern int g_nOSMajor;                             // 0
extern int g_nOSMinor;                             // 0
extern int g_nOSRevision;                          // 0
extern bool g_bExternalAudioPlaying;               // false
extern bool g_bSafeToSaveData;                     // false until the start-up load is done
extern bool g_bAppEnteredForeground;               // false
extern bool g_bServerTimeValid;                    // false
extern CAppceleratorWrapper* g_pAppcelerator;      // null
extern eGameScene g_eNextScene;                    // SCENE_NONE
extern bool g_bAllowBackNav;                       // true
extern bool g_bMainMenuMusicLoaded;                // true

// ---- Common sounds (created by InitGlobalSounds, played by index)
extern CMobSound* g_pSoundList[kNumCommonSounds];
extern const char* const g_szCommonSoundFiles[kNumCommonSounds];

// ---- Asset directories (filled by InitGlobals) ----------------------------
extern const char* const kGameCode;           // "ls"
extern char g_szAssetBaseDir[kAssetDirSize];  // "assets"
extern char g_szResDir[5];                    // "hi" ("lo" on low-resolution art)
extern char g_szAppFontDir[kAssetDirSize];
extern char g_szAppImageCommonDir[kAssetDirSize];
extern char g_szAppImageResDir[kAssetDirSize];
extern char g_szAppSheetCommonDir[kAssetDirSize];
extern char g_szAppSheetResDir[kAssetDirSize];
extern char g_szAppSoundDir[kAssetDirSize];
extern char g_szAppVideoCommonDir[kAssetDirSize];
extern char g_szAppVideoResDir[kAssetDirSize];
extern char g_szAppModelDir[kAssetDirSize];  // stays empty
extern char g_szGameFontDir[kAssetDirSize];
extern char g_szGameImageCommonDir[kAssetDirSize];
extern char g_szGameImageResDir[kAssetDirSize];
extern char g_szGameSheetCommonDir[kAssetDirSize];
extern char g_szGameSheetResDir[kAssetDirSize];
extern char g_szGameSoundDir[kAssetDirSize];
extern char g_szGameVideoCommonDir[kAssetDirSize];
extern char g_szGameVideoResDir[kAssetDirSize];
extern char g_szGameModelDir[kAssetDirSize];  // stays empty

// Puts the player state to its reset values (the middle column above), sets
// the bonus clock to now and the rate and share clocks to now where they are
// 0, clears the big-win counters, and last, when bLoadKeychain is set, reads
// the keychain mirror.
void ResetGlobalData(bool bLoadKeychain);

// Frees the purchase log's product copies and empties it.
void ClearPurchaseLog();
