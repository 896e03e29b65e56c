// The player's state and the game's run-time settings.
//
// The player's state and settings are the rows of GlobalsTable.def, which
// gives each one's type, built-in value, reset value, state-file record and
// meaning; this header declares them from it. Widths are fixed by the state
// file: "int" is 32 bits, "unsigned long long" 64 bits. The objects, folders
// and configuration that start-up fills in are declared below the table.
#pragma once

#include <cstdint>
#include <type_traits>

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

// ---- The player's state and settings: every row of GlobalsTable.def ------
#define STATE_GLOBAL(name, type, width, builtIn, reset, tag, meaning) extern std::type_identity_t<type> name;
#include "data/state/GlobalsTable.def"
// The table's STATE_BALANCE row, the player's balance g_nCreditsAvailable, is
// held by data/state/Money.cpp: MoneyBalance() reads it (data/state/Money.h).
// The table's STATE_MOBLIB rows, MobLib::g_nOfferwallRewardEarned and
// MobLib::g_nOfferwallRewardTotal, and the switches MobLib::g_bDisableKeychain
// and MobLib::g_bDisableAnalytics ("ls_mobdata.dat") are the mobile library's
// (moblib/MobLibGlobals.h).

// ---- Objects with an owner: created and deleted at start-up and shut-down --
extern CMobMathModel* g_pCurrentMathModel;     // this machine's math model (InitGameData)
extern CAppceleratorWrapper* g_pAppcelerator;  // the server file fetcher (InitGlobals)
// g_pAnalytics, the analytics object, is declared in moblib/services/MobAnalytics.h.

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

// ---- Common sounds (created by InitGlobalSounds, played by PlayCommonSound)
// Their indices in g_pSoundList and g_szCommonSoundFiles.
enum eCommonSound : int {
    kSoundMenuMusic = 0,      // "main_menu_music.ogg"
    kSoundButton = 1,         // "ui_generic_btn.ogg": every plain button
    kSoundLobby = 2,          // "ui_btn_lobby.ogg"
    kSoundPaytable = 3,       // "ui_paytable_btn.ogg"
    kSoundSpin = 4,           // "ui_spin_btn.ogg"
    kSoundStop = 5,           // "ui_stop_btn.ogg"
    kSoundCheer = 6,          // "ui_crowd_cheer_2.ogg"
    kSoundCongrats = 7,       // "ui_level_up_congrats.ogg"
    kSoundCoinIntro = 8,      // "ui_coin_explosion_intro.ogg"
    kSoundCoinLoop = 9,       // "ui_coin_explosion_loop.ogg"
    kSoundCoinOutro = 10,     // "ui_coin_explosion_outro.ogg"
    kSoundLockedMachine = 11  // "ui_tap_locked_machine.ogg"
};
static_assert(kSoundLockedMachine + 1 == kNumCommonSounds);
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

// Puts the player state to the reset values of GlobalsTable.def (the bonus
// clock to now, the rate and share clocks to now where they are 0), clears
// the big-win counters, and last, when bLoadKeychain is set, reads the
// keychain mirror.
void ResetGlobalData(bool bLoadKeychain);

// Frees the purchase log's product copies and empties it.
void ClearPurchaseLog();
