/*
 * Keeps the latest error code and text in MobLib's globals; reading does not clear them.
 */
#include "moblib/services/MobLastError.h"

#include <cstring>

#include "moblib/MobLibGlobals.h"

void MobSetLastError(int code, const char* text) {
    MobLib::g_nLastErrorValue = code;
    if (!text) text = "";
    // strncpy writes no terminator when it cuts the text, so the next line adds one.
    std::strncpy(MobLib::g_szLastErrorStr, text, sizeof MobLib::g_szLastErrorStr - 1);
    MobLib::g_szLastErrorStr[sizeof MobLib::g_szLastErrorStr - 1] = '\0';
}

int MobGetLastError(char* buffer) {
    if (buffer) std::strcpy(buffer, MobLib::g_szLastErrorStr);
    return MobLib::g_nLastErrorValue;
}
