/*
 * Turns an animation's file name into a path under one of four configurable directories and loads
 * a sprite sheet from it. The extension and the application flag select the directory, and a path
 * that cannot be built means no sheet.
 */
#include "moblib/sprites/MobSpriteAnimation.h"

#include <cstdio>
#include <cstring>

#include "moblib/sprites/MobSpriteSheet.h"

namespace {
sMobAnimationDirs g_sAnimationDirs = {"assets/ui/sheets/hi", "assets/ls/sheets/hi", "assets/ui/images/hi",
                                      "assets/ls/images/hi"};
}  // namespace

void MobSetAnimationDirs(const sMobAnimationDirs& dirs) {
    g_sAnimationDirs = dirs;
}
const sMobAnimationDirs& MobGetAnimationDirs() {
    return g_sAnimationDirs;
}

bool CMobSpriteAnimation::BuildAnimationPath(const char* pszFile, bool bFromApp, char* pszOut, int nOutSize) {
    if (!pszFile || !pszOut || nOutSize <= 0) return false;
    const char* pszDir;
    // The extension is searched for anywhere in the name and is case-sensitive, so "A.PLIST" is
    // treated as an image.
    if (std::strstr(pszFile, ".plist"))
        pszDir = bFromApp ? g_sAnimationDirs.pszAppSheetDir : g_sAnimationDirs.pszGameSheetDir;
    else if (std::strstr(pszFile, ".bik"))
        return false;
    else
        pszDir = bFromApp ? g_sAnimationDirs.pszAppImageDir : g_sAnimationDirs.pszGameImageDir;
    const int n =
        std::snprintf(pszOut, static_cast<size_t>(nOutSize), "%s/%s", pszDir ? pszDir : "", pszFile);
    // snprintf returns the full length it needed, without the terminator. A 256-byte buffer
    // therefore accepts paths of up to 255 characters, and longer ones are refused rather than
    // loaded truncated.
    return n >= 0 && n < nOutSize;
}

CMobSpriteSheet* CMobSpriteAnimation::CreateAnimation(const char* pszFile, bool bFromApp, bool) {
    char szPath[256];
    if (!BuildAnimationPath(pszFile, bFromApp, szPath, sizeof(szPath))) return nullptr;
    return CMobSpriteSheet::create(szPath, nullptr);
}
