#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/startup/Startup.h"
#include "data/server/CAppceleratorWrapper.h"
#include "data/state/Money.h"
#include "data/state/PlayerNotices.h"
#include "data/state/ProgressionBonus.h"
#include "data/state/SaveReport.h"
#include "data/state/Settings.h"
#include "data/state/SettingsKeep.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobAnalytics.h"
#include "moblib/services/MobDevice.h"
#include "moblib/services/MobFile.h"
#include "moblib/services/MobLastError.h"
#include "moblib/services/MobSettings.h"
#include "moblib/sprites/MobSpriteAnimation.h"
#include "platform/engine/Menu.h"
#include "slot/MathModel.h"
#include "slot/Random.h"

namespace {

constexpr const char* kMenuFontFile = "coolvetica rg.ttf";

void SetAdProviderDefaults() {
    for (int i = 0; i < kNumInterstitialAdProviders; ++i) {
        // Slot 0 gets the value 1 and the others -1, with a count of 1; the provider flag set is
        // the one at index 1. The incentivized arrays below follow the same pattern with 0.
        g_nInterstitialAdPriorities[i] = i == 0 ? 1 : -1;
        g_bInterstitialAdProviders[i] = i == 1;
    }
    g_nInterstitialAdPriorityCount = 1;
    for (int i = 0; i < kNumIncentivizedAdProviders; ++i) {
        g_nIncentivizedAdPriorities[i] = i == 0 ? 0 : -1;
        g_bIncentivizedAdProviders[i] = i == 0;
    }
    g_nIncentivizedAdPriorityCount = 1;
    for (bool& b : g_bBannerAdProviders) b = false;
    for (bool& a : g_bAchievementUnlocked) a = false;
}

void RaiseTo(unsigned long long credits, unsigned long long experience, int boosters) {
    MoneyRaiseBalanceTo(credits);
    if (g_nExperience < experience) g_nExperience = experience;
    if (g_nNumWandsOwned < boosters) g_nNumWandsOwned = boosters;
}

// The document folder as a player reads it: the home folder as "~".
std::string ShownFolder() {
    std::string folder = CMobFile::GetDocPath();
    const char* home = std::getenv("HOME");
    const std::size_t n = home ? std::strlen(home) : 0;
    if (n > 1 && folder.compare(0, n, home) == 0 && (folder.size() == n || folder[n] == '/'))
        folder = "~" + folder.substr(n);
    return folder;
}

// Moves a state file that did not load out of the way before anything replaces it, and says so on
// standard error. The kept name goes into `kept`.
void KeepAside(const char* name, std::vector<std::string>& kept) {
    char path[256];
    CMobFile::GetFileWithDocPath(path, name);
    struct stat st {};
    if (lstat(path, &st) != 0) return;  // nothing there to keep
    const std::string keptName = KeepUnloadableStateFile(name);
    if (keptName.empty()) {
        std::fprintf(stderr, "torvane-tokens: %s could not be read and could not be kept aside either\n",
                     path);
        return;
    }
    std::fprintf(stderr, "torvane-tokens: %s could not be read; it is kept as %s%s\n", path,
                 CMobFile::GetDocPath(), keptName.c_str());
    kept.push_back(keptName);
}

// Tells the player that the saved game could not be read and where it is kept.
void PostUnreadableNotice(const std::vector<std::string>& kept, bool backupLoaded) {
    std::string names;
    for (std::size_t i = 0; i < kept.size(); ++i) names += (i ? " and " : "") + kept[i];
    std::string text = backupLoaded ? "Your saved game could not be read;\nits backup was loaded instead.\n"
                                    : "Your saved game could not be read,\nso a new game begins.\n";
    if (!kept.empty())
        text += std::string(kept.size() > 1 ? "The files are" : "The file is") + " kept as\n" + names +
                "\nin " + ShownFolder();
    MobPostPlayerNotice("SAVED GAME", text);
}

// The saved state: the file, else its backup, else a fresh start written out. A file that does
// not load is kept aside first (a different state.integrity setting, a damaged disk): the game
// never writes over the only copy of a player's progress.
void LoadSavedState() {
    CSettings::LoadDataFromKeychain();
    // Without a readable keychain these are the built-in values, so a balance
    // below 100000 comes back as 100000 at every start.
    const unsigned long long credits = MoneyBalance();
    const unsigned long long experience = g_nExperience;
    const int boosters = g_nNumWandsOwned;

    CSettings settings;
    if (!settings.LoadBinary(kStateFileName)) {
        char path[256];
        CMobFile::GetFileWithDocPath(path, kStateFileName);
        struct stat st {};
        const bool existed = lstat(path, &st) == 0;
        std::vector<std::string> kept;
        KeepAside(kStateFileName, kept);
        const bool backupLoaded = settings.LoadBackup(kStateFileName);
        if (!backupLoaded) {
            const std::string backup = std::string(kBackupPrefix) + kStateFileName;
            KeepAside(backup.c_str(), kept);
            if (g_pAnalytics) g_pAnalytics->logEvent("ErrorSplash_LoadSettingsFailed");
            ResetGlobalData(true);
            RaiseTo(credits, experience, boosters);
            SaveAndReportPlayerState();
        }
        // A first start has nothing to tell.
        if (existed || !kept.empty()) PostUnreadableNotice(kept, backupLoaded);
    }
    RaiseTo(credits, experience, boosters);
}

// False, with a message, when the document folder is too long for the paths
// of the files the game keeps in it: they would be cut short (and two of them
// even become one), so the game refuses the folder rather than use it.
// The longest name of the files checked, when `longest` is given.
bool FolderFitsTheFiles(std::size_t* longest) {
    const std::string backup = std::string(kBackupPrefix) + kStateFileName;
    const char* names[] = {kStateFileName, backup.c_str(), kErrorFileName, kMobDataFileName,
                           MobSettings::kIniFileName};
    std::size_t most = 0;
    bool fits = true;
    for (const char* name : names) {
        most = std::max(most, std::strlen(name));
        fits = fits && CMobFile::DocPathFits(name);
    }
    if (longest) *longest = most;
    return fits;
}

bool CheckDocumentFolder() {
    std::size_t longest = 0;
    if (FolderFitsTheFiles(&longest)) return true;
    const char* folder = CMobFile::GetDocPath();
    char message[8192];
    std::snprintf(message, sizeof message,
                  "The document folder %s cannot be used because the paths of the game's files in it would "
                  "be longer than %d characters (the folder has %zu, at most %zu fit); choose a shorter one "
                  "with the paths.doc_dir setting.",
                  folder, CMobFile::kMaxPathLength, std::strlen(folder),
                  static_cast<std::size_t>(CMobFile::kMaxPathLength) - longest);
    std::fprintf(stderr, "%s\n", message);
    MobSetLastError(kDocumentFolderTooLong, message);
    return false;
}

}  // namespace

bool DocumentFolderFitsItsFiles() {
    return FolderFitsTheFiles(nullptr);
}

bool InitGlobals() {
    if (!CheckDocumentFolder()) return false;

    MobLoadGlobalData(kMobDataFileName);
    MobLib::g_bUseReelYScale = false;

    // Must exist before LoadSavedState, which logs its failure event through it.
    g_pAnalytics = new CMobAnalytics();
    g_pAnalytics->init(MobSettings::GetString(MobSettingKeys::kAnalyticsKey).c_str());

    GetVersionString(g_szVersion, sizeof g_szVersion);
    GetBuildString(g_szBuildVersion, sizeof g_szBuildVersion);

    // Comes before the animation folders and the menu font path, both taken from the texts it
    // fills.
    BuildAssetDirectories();
    // The library's own animation loader takes its names from the same folders.
    MobSetAnimationDirs({g_szAppSheetResDir, g_szGameSheetResDir, g_szAppImageResDir, g_szGameImageResDir});

    // Adding 0.5 rounds to the nearest size: a scale of 0.9 gives 21.6 and so 22, where a bare
    // cast would give 21.
    eng::MenuItemFont::setFontSize(static_cast<int>(MobLib::g_fPosScaleY * 24.0f + 0.5f));
    char font[512];
    std::snprintf(font, sizeof font, "%s/%s", g_szAppFontDir, kMenuFontFile);
    eng::MenuItemFont::setFontName(font);

    for (int i = 0; i < kNumSelfPromoAds; ++i) {
        // Filled with 0, 1, 2 and so on before the shuffle, so each advert index appears exactly
        // once in the random order.
        g_nSelfPromoAdIndex[i] = i;
        g_bSelfPromoAdShown[i] = false;
    }
    MobShuffleArray(kNumSelfPromoAds, g_nSelfPromoAdIndex);
    g_nSelfPromoAdShownCount = 0;

    g_sScoreCardStats = sScoreCardStats{};
    g_bExternalAudioPlaying = IsAudioAlreadyPlaying();
    g_nLevelXPSwitch = 0;

    g_pAppcelerator = new CAppceleratorWrapper();

    SetAdProviderDefaults();
    MobGetOSVersion(&g_nOSMajor, &g_nOSMinor, &g_nOSRevision);
    for (int i = 0; i < kNumDenoms; ++i) InitBigWin(i);
    ClearPurchaseLog();

    // Runs after the defaults above, so that they cannot overwrite anything it restores.
    LoadSavedState();

    g_bFiveDayLoyaltyBonus = false;
    // Set only now that the globals hold the loaded or reset state.
    g_bSafeToSaveData = true;
    return true;
}

void UnloadGlobals() {
    delete g_pAnalytics;
    g_pAnalytics = nullptr;
    // Let go through its own release call, not delete; the null check and reset allow a second
    // call.
    if (g_pAppcelerator) {
        g_pAppcelerator->release();
        g_pAppcelerator = nullptr;
    }
    // Only forgotten, not freed: UnloadGame needs this pointer to delete the model, so it has to
    // run first.
    g_pCurrentMathModel = nullptr;
}
