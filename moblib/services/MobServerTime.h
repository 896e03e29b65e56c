#pragma once
// Reading the server's date text.

#include <cstdint>
#include <ctime>

// "2016-03-01 06:00:00" read from fixed places as local calendar time, with the
// daylight-saving flag the local time has at `clockNow` (the game clock), and
// answered as seconds since 1970-01-01 00:00 UTC. A text shorter than 19
// characters answers 0.
int64_t MobConvertServerTime(const char* text, std::time_t clockNow);
// The same at the game clock's now (see MobSetServerTimeClock).
int64_t MobConvertServerTime(const char* text);
// The game clock that the one-argument form asks; null puts the system clock back.
void MobSetServerTimeClock(std::time_t (*clock)());
