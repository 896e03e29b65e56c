#pragma once
// Queries of the device and of the host application. When the host cannot
// answer, each gives the fallback noted beside it.

#include "platform/engine/Types.h"

// Version and build texts, cut to size - 1 characters (host missing: buffer unchanged).
void GetVersionString(char* buffer, int size);
void GetBuildString(char* buffer, int size);
// Starts from 4, 0, 0 and reads "%d.%d.%d" from the host's text; null pointers are skipped.
void MobGetOSVersion(int* major, int* minor, int* revision);
bool IsAudioAlreadyPlaying();                 // false
bool MobIsAppInstalled(const char* package);  // false
// The host's identifier without '-' and upper-cased, at most 127 characters
// (buffer: 128 bytes); empty when the host cannot answer.
char* MobGenerateGUID(char* buffer);
// The host's country code in a buffer of the library's, emptied on every call.
const char* MobGetCountryCode();
// The engine's window size in points; on the first-generation Kindle Fire
// (model code 42) the height is the content height.
eng::Size MobGetWinSize();
// -1, 0 or 1 as a1.b1.c1 is lower than, equal to or higher than a2.b2.c2.
int MobCompareVersions(int a1, int b1, int c1, int a2, int b2, int c2);
void SetIdleTimerState(bool on);                            // a note in the log only
bool MobIsDateToday(const char* format, const char* date);  // always false
// The host's network state: 1 or 2 reachable, else 0 (also when it cannot answer).
int MobCheckReachability();
// The device model as the platform reports it (empty when it cannot), cut to size - 1.
void MobGetDeviceModel(char* buffer, int size);
