/*
 * Picks one of four resource directories by the name's suffix text and joins directory and name.
 */
#include "data/state/ProgressionAnimation.h"

#include <cstdio>
#include <cstring>

#include "data/state/Globals.h"

bool GetAnimationPath(const char* name, bool bFromApp, char* out, std::size_t outSize) {
    if (!name || !out || outSize == 0) return false;
    const char* dir;
    if (std::strstr(name, ".plist"))
        dir = bFromApp ? g_szAppSheetResDir : g_szGameSheetResDir;
    else if (std::strstr(name, ".bik"))
        return false;
    else
        dir = bFromApp ? g_szAppImageResDir : g_szGameImageResDir;
    const int n = std::snprintf(out, outSize, "%s/%s", dir, name);
    // snprintf returns the untruncated length, so a value equal to outSize already means the NUL
    // displaced a character.
    return n >= 0 && static_cast<std::size_t>(n) < outSize;
}
