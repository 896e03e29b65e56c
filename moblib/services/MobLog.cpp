/*
 * Builds each message in a fixed line buffer and appends it to a log file that is opened on the
 * first write and then kept open. The public functions differ in the mask bit and prefix they pass
 * to Write(), which filters, stamps and stores. Write() remembers the last character between
 * calls, so a line made of several messages gets one time stamp. After MobDebugShutdown() the next
 * written message opens the file again.
 */
#include "moblib/services/MobLog.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <ctime>

#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobFile.h"

FILE* g_hDefaultLogFile = nullptr;

namespace {

constexpr int kMaxLine = 1023;

// The last character written; a line feed at start so the first message starts a line.
char g_cLastChar = '\n';

// The date is that of the opening, so messages after midnight go on into the same file until it is
// closed.
bool OpenDefaultLog() {
    if (g_hDefaultLogFile) return true;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char name[64];
    std::snprintf(name, sizeof name, "%s_%4d_%02d_%02d.txt", "mob_log", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday);
    char path[256];
    // A path that does not fit comes back empty; fopen then fails and the next message tries
    // again.
    CMobFile::GetFileWithDocPath(path, name);
    g_hDefaultLogFile = std::fopen(path, "a+");  // text mode: "t" means nothing on this platform
    return g_hDefaultLogFile != nullptr;
}

void Write(int bit, const char* prefix, const char* format, va_list args) {
    if ((MobLib::g_nLogLevel & bit) == 0) return;
    char line[kMaxLine + 1];
    size_t len = 0;
    if (MobLib::g_bAddTimeStamp && g_cLastChar == '\n') {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        int n = std::snprintf(line, sizeof line, "%4d-%02d-%02d %2d:%02d:%02d ", tm.tm_year + 1900,
                              tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
        len = n > 0 ? std::min<size_t>(static_cast<size_t>(n), kMaxLine) : 0;
    }
    if (prefix && len < kMaxLine) {
        int n = std::snprintf(line + len, sizeof line - len, "%s", prefix);
        if (n > 0) len = std::min<size_t>(len + static_cast<size_t>(n), kMaxLine);
    }
    if (len < kMaxLine) {
        int n = std::vsnprintf(line + len, sizeof line - len, format, args);
        // n is the length wanted, not stored: after a 20-character time stamp a 2000-character
        // message stores 1003, and the cap sets len to 1023.
        if (n > 0) len = std::min<size_t>(len + static_cast<size_t>(n), kMaxLine);
    }
    line[len] = '\0';
    if (len == 0) return;
    const char last = line[len - 1];
    // The last character is noted even with output off, so stamps still fall at line starts once
    // it is turned on.
    if (!MobLib::g_bLogOutputOn) {
        g_cLastChar = last;
        return;
    }
    if (OpenDefaultLog()) {
        std::fwrite(line, 1, len, g_hDefaultLogFile);
        std::fflush(g_hDefaultLogFile);
    }
    g_cLastChar = last;
}

}  // namespace

bool MobDebugInitialize() {
    return true;
}

void MobDebugShutdown() {
    if (g_hDefaultLogFile) {
        std::fclose(g_hDefaultLogFile);
        g_hDefaultLogFile = nullptr;
    }
}

// A macro, since va_start must run inside the variadic function itself; it expects the parameter
// to be called format.
#define MOB_LOG_BODY(bit, prefix)                                                                            \
    va_list args;                                                                                            \
    va_start(args, format);                                                                                  \
    Write(bit, prefix, format, args);                                                                        \
    va_end(args)

void MobDebugLog(const char* format, ...) {
    MOB_LOG_BODY(0x10, nullptr);
}
void MobDebugLogInfo(const char* format, ...) {
    MOB_LOG_BODY(0x08, "[INFO] ");
}
void MobDebugLogWarning(const char* format, ...) {
    MOB_LOG_BODY(0x04, "[WARNING] ");
}
void MobDebugLogError(const char* format, ...) {
    MOB_LOG_BODY(0x02, "[ERROR] ");
}

void MobDebugLogChannel(int channel, const char* format, ...) {
    if (channel < 0 || channel > 7) return;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "[CH:%d] ", channel);
    va_list args;
    va_start(args, format);
    // Channel 0 tests bit 0x20, channel 3 bit 0x100 and channel 7 bit 0x1000.
    Write(0x20 << channel, prefix, format, args);
    va_end(args);
}
