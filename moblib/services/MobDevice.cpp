/*
 * Answers questions about the device and the app, mostly by asking the host's helper class through
 * the bridge and substituting a fallback when no value comes back. Text results are copied into
 * the caller's buffer or a static one.
 */
#include "moblib/services/MobDevice.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobLog.h"
#include "platform/engine/Director.h"
#include "platform/host/Bridge.h"
#include "platform/host/HostClasses.h"

namespace {

using host::Bridge;
using host::kHelperClass;

// Copies at most size - 1 bytes and always terminates: size 8 keeps 7 bytes of a longer text. A
// null buffer or a size below 1 writes nothing.
void CopyCut(char* buffer, int size, const std::string& text) {
    if (!buffer || size <= 0) return;
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// Backs the pointer MobGetCountryCode returns, so the next call overwrites what an earlier caller
// still holds.
char g_szCountryCode[64] = "";

}  // namespace

// Without an answer from the host the buffer stays untouched, so the caller should fill it
// beforehand.
void GetVersionString(char* buffer, int size) {
    if (auto v = Bridge::CallString(kHelperClass, "GetVersionString", host::kSigString))
        CopyCut(buffer, size, *v);
}

void GetBuildString(char* buffer, int size) {
    if (auto v = Bridge::CallString(kHelperClass, "GetBuildString", host::kSigString))
        CopyCut(buffer, size, *v);
}

void MobGetOSVersion(int* major, int* minor, int* revision) {
    int v[3] = {4, 0, 0};
    // Parts missing from the text keep their defaults: "7.1" gives 7, 1, 0, and no text at all
    // gives 4, 0, 0.
    if (auto text = Bridge::CallString(kHelperClass, "GetOSVersionString", host::kSigString))
        std::sscanf(text->c_str(), "%d.%d.%d", &v[0], &v[1], &v[2]);
    if (major) *major = v[0];
    if (minor) *minor = v[1];
    if (revision) *revision = v[2];
}

bool IsAudioAlreadyPlaying() {
    return Bridge::CallBool(kHelperClass, "IsAudioAlreadyPlaying", host::kSigBool, {}, false);
}

bool MobIsAppInstalled(const char* package) {
    return Bridge::CallBool(kHelperClass, "IsAppInstalled", host::kSigBoolString,
                            {host::Value{std::string(package ? package : "")}}, false);
}

// The buffer needs room for 128 bytes: up to 127 characters plus the terminator. It is left empty
// when the host gives no id.
char* MobGenerateGUID(char* buffer) {
    if (!buffer) return buffer;
    buffer[0] = '\0';
    auto id = Bridge::CallString(kHelperClass, "GenerateGUID", host::kSigString);
    if (!id) return buffer;
    size_t w = 0;
    for (char c : *id) {
        if (c == '-') continue;
        if (w >= 127) break;
        // toupper is undefined for negative values other than EOF, hence the cast through unsigned
        // char.
        buffer[w++] = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    buffer[w] = '\0';
    return buffer;
}

const char* MobGetCountryCode() {
    g_szCountryCode[0] = '\0';
    if (auto code = Bridge::CallString(kHelperClass, "GetCountryCode", host::kSigString))
        CopyCut(g_szCountryCode, sizeof g_szCountryCode, *code);
    return g_szCountryCode;
}

eng::Size MobGetWinSize() {
    eng::Size size = eng::Director::instance().getWinSize();
    if (MobLib::g_uModelName == 42) size.height = static_cast<float>(MobLib::g_nContentHeight);
    return size;
}

// The first differing part decides, compared as numbers: 1.9.5 against 1.10.0 gives -1 because 9 <
// 10.
int MobCompareVersions(int a1, int b1, int c1, int a2, int b2, int c2) {
    const int x[3] = {a1, b1, c1};
    const int y[3] = {a2, b2, c2};
    for (int i = 0; i < 3; ++i) {
        if (x[i] < y[i]) return -1;
        if (x[i] > y[i]) return 1;
    }
    return 0;
}

void SetIdleTimerState(bool on) {
    MobDebugLog("SetIdleTimerState(%s) is not used on this platform\n", on ? "on" : "off");
}

bool MobIsDateToday(const char*, const char*) {
    return false;
}

int MobCheckReachability() {
    int32_t state = Bridge::CallInt(kHelperClass, "CheckReachability", host::kSigInt, {}, 0);
    // Any state other than 1 or 2 is reported as 0, the same as a failed call.
    return (state == 1 || state == 2) ? state : 0;
}

void MobGetDeviceModel(char* buffer, int size) {
    // Emptied first, so a failed lookup leaves an empty string rather than old contents.
    if (buffer && size > 0) buffer[0] = '\0';
    if (auto model = Bridge::GetStaticStringField(host::kBuildClass, "MODEL")) CopyCut(buffer, size, *model);
}
