/*
 * Composes the directory texts for the shared "ui" assets and for the game's own, and hands most
 * of them out by number. The texts are a snapshot: the base directory and the low-resolution flag
 * must be set before BuildAssetDirectories runs, and a later change to either needs another call.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "app/startup/Startup.h"
#include "moblib/MobLibGlobals.h"

namespace {

// Copies a directory text into its global, cut to fit.
void Put(char* out, const std::string& text) {
    // One byte stays reserved for the terminator, which memcpy does not add.
    const std::size_t n = text.size() < kAssetDirSize - 1 ? text.size() : kAssetDirSize - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

}  // namespace

void BuildAssetDirectories() {
    // Written first because six of the paths below end in it: a base of "data" in low resolution
    // gives "data/ui/sheets/lo".
    std::snprintf(g_szResDir, sizeof g_szResDir, "%s", MobLib::g_bIsLowRes ? "lo" : "hi");
    const std::string app = std::string(g_szAssetBaseDir) + "/ui";
    const std::string game = std::string(g_szAssetBaseDir) + "/" + kGameCode;
    const std::string res = g_szResDir;
    Put(g_szAppFontDir, app + "/fonts");
    Put(g_szAppImageCommonDir, app + "/images/co");
    Put(g_szAppImageResDir, app + "/images/" + res);
    Put(g_szAppSheetCommonDir, app + "/sheets/co");
    Put(g_szAppSheetResDir, app + "/sheets/" + res);
    Put(g_szAppSoundDir, app + "/sounds");
    Put(g_szAppVideoCommonDir, app + "/videos");
    Put(g_szAppVideoResDir, app + "/videos/" + res);
    Put(g_szGameFontDir, game + "/fonts");
    Put(g_szGameImageCommonDir, game + "/images/co");
    Put(g_szGameImageResDir, game + "/images/" + res);
    Put(g_szGameSheetCommonDir, game + "/sheets/co");
    Put(g_szGameSheetResDir, game + "/sheets/" + res);
    Put(g_szGameSoundDir, game + "/sounds");
    Put(g_szGameVideoCommonDir, game + "/videos");
    Put(g_szGameVideoResDir, game + "/videos/" + res);
    g_szAppModelDir[0] = '\0';
    g_szGameModelDir[0] = '\0';
}

const char* GetAssetPath(int number) {
    // Holds the addresses of the global buffers, not their text, so a rebuild shows through
    // pointers already handed out.
    static char* const kDirs[] = {
        g_szAppImageCommonDir,  g_szAppImageResDir,    g_szAppSoundDir,        g_szAppSheetCommonDir,
        g_szAppSheetResDir,     g_szAppVideoCommonDir, g_szAppVideoResDir,     g_szGameImageCommonDir,
        g_szGameImageResDir,    g_szGameSoundDir,      g_szGameSheetCommonDir, g_szGameSheetResDir,
        g_szGameVideoCommonDir, g_szGameVideoResDir,
    };
    if (number < 1 || number > static_cast<int>(sizeof kDirs / sizeof kDirs[0])) return nullptr;
    return kDirs[number - 1];
}
