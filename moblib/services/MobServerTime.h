#pragma once
// Reading the server's date text.

#include <cstdint>
#include <ctime>

// "2016-03-01 06:00:00" read from fixed places as local calendar time, with the
// daylight-saving flag the local time has at `clockNow` (the game clock), and
// answered as seconds since 1970-01-01 00:00 UTC. A text shorter than 19
// characters answers 0.
int64_t MobConvertServerTime(const char* text, std::time_t clockNow);
// The same at the game clock's now: the clock given to MobSetServerTimeClock,
// else the game clock (MobSetGameClock); the system clock only in a program
// that has no game clock.
int64_t MobConvertServerTime(const char* text);
// A clock the one-argument form asks instead of the game clock; null puts the
// game clock back.
void MobSetServerTimeClock(std::time_t (*clock)());
// Registers the game clock; the module that keeps it does so as it starts.
void MobSetGameClock(std::time_t (*clock)());
