// Definitions of the player state, the run-time settings and the program's
// objects, folders and configuration, with their built-in values.
#include "data/state/Globals.h"

#include <type_traits>

#include "data/state/GlobalsTable.h"
#include "data/state/Money.h"
#include "moblib/MobLibGlobals.h"

// The player's state and settings, each with its built-in value.
#define STATE_GLOBAL(name, type, width, builtIn, reset, tag, meaning)                                        \
    std::type_identity_t<type> name = builtIn;
#include "data/state/GlobalsTable.def"

// Each row's record width fits its type, and its tag its width.
namespace {
using namespace StateTable;
// Each expansion holds only static_asserts, so a wrong row stops the build and adds nothing to the
// program. The type test matters most for variables declared elsewhere, since the ones defined
// above take their type from the same row.
#define STATE_CHECK(name, type, width, tag)                                                                  \
    static_assert(std::is_same_v<decltype(name), type>, "the type of " #name " is not its row's");           \
    static_assert(FitsWidth<type>(width), "the width of " #name " does not fit its type");                   \
    static_assert(TagFitsWidth(tag, width), "the tag of " #name " does not fit its width");
#define STATE_GLOBAL(name, type, width, builtIn, reset, tag, meaning) STATE_CHECK(name, type, width, tag)
// These variables belong to the mobile library, so no definition is made for them here; the row is
// only compared with the library's own declaration.
#define STATE_MOBLIB(name, type, width, builtIn, reset, tag, meaning) STATE_CHECK(name, type, width, tag)
// The balance has no variable to inspect, so the return type of MoneyBalance() stands in for it.
// decltype does not evaluate the call.
#define STATE_BALANCE(name, type, width, builtIn, reset, tag, meaning)                                       \
    static_assert(std::is_same_v<decltype(MoneyBalance()), type>, "the type of " #name " is not its row's"); \
    static_assert(FitsWidth<type>(width), "the width of " #name " does not fit its type");                   \
    static_assert(TagFitsWidth(tag, width), "the tag of " #name " does not fit its width");
// decltype of an array element such as a[0] is a reference type, so the reference is stripped
// before the width is tested.
#define STATE_PART(tag, part, width)                                                                         \
    static_assert(FitsWidth<std::remove_reference_t<decltype(part)>>(width),                                 \
                  "the width of " #part " does not fit");
#include "data/state/GlobalsTable.def"
#undef STATE_CHECK
}  // namespace

// Objects with an owner
CMobMathModel* g_pCurrentMathModel = nullptr;
CAppceleratorWrapper* g_pAppcelerator = nullptr;

// Advertising configuration
int g_nInterstitialAdPriorities[kNumInterstitialAdProviders] = {1, -1, -1, -1, -1, -1, -1, -1};
// Counts the entries in use at the front of the priority list; the -1 entries after them are
// filler.
int g_nInterstitialAdPriorityCount = 1;
// The initializer names two of the eight flags and the language clears the other six. The flag
// that is set has index 1, the same number as the first priority entry.
bool g_bInterstitialAdProviders[kNumInterstitialAdProviders] = {false, true};
int g_nIncentivizedAdPriorities[kNumIncentivizedAdProviders] = {0, -1, -1, -1, -1};
int g_nIncentivizedAdPriorityCount = 1;
// Only index 0 is set, matching the 0 that leads the priority list; entries 1 to 4 are cleared by
// the short initializer.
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

// Common sounds
CMobSound* g_pSoundList[kNumCommonSounds] = {};
// The position in this list is the eCommonSound value: entry 8, "ui_coin_explosion_intro.ogg", is
// kSoundCoinIntro. The compiler does not check the order, and because the size is fixed, a name
// left out would shift the later ones and leave a null pointer at the end.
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
// Room for four characters and the terminator, enough for "hi" or "lo".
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
