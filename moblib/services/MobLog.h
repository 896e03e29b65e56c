#pragma once
// The levelled diagnostic log. Each kind of message is written only when its
// bit of MobLib::g_nLogLevel is set (the mask is 0, so nothing is written by
// default). Messages go to "mob_log_YYYY_MM_DD.txt" in the document directory.

#include <cstdio>

// The default log file while it is open.
extern FILE* g_hDefaultLogFile;

bool MobDebugInitialize();
void MobDebugShutdown();

void MobDebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));         // 0x10
void MobDebugLogInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));     // 0x08
void MobDebugLogWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));  // 0x04
void MobDebugLogError(const char* format, ...) __attribute__((format(printf, 1, 2)));    // 0x02
// Channels 0 to 7, bits 0x20 << channel.
void MobDebugLogChannel(int channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
