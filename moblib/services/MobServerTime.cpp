#include "moblib/services/MobServerTime.h"

#include <cstdlib>
#include <cstring>

namespace {

std::time_t SystemClock() {
    return std::time(nullptr);
}

std::time_t (*g_pGameClock)() = nullptr;
std::time_t (*g_pClock)() = nullptr;

// The decimal number in text[first .. first + count) (1-based places).
int Field(const char* text, int first, int count) {
    char buf[8] = {};
    std::memcpy(buf, text + first - 1, static_cast<size_t>(count));
    return std::atoi(buf);
}

}  // namespace

int64_t MobConvertServerTime(const char* text, std::time_t clockNow) {
    // The fields sit at fixed places up to the 19th character; a shorter text
    // has no time to read.
    if (!text || std::strlen(text) < 19) return 0;
    std::tm now{};
    localtime_r(&clockNow, &now);
    std::tm tm{};
    tm.tm_year = Field(text, 1, 4) - 1900;
    tm.tm_mon = Field(text, 6, 2) - 1;
    tm.tm_mday = Field(text, 9, 2);
    tm.tm_hour = Field(text, 12, 2);
    tm.tm_min = Field(text, 15, 2);
    tm.tm_sec = Field(text, 18, 2);
    tm.tm_isdst = now.tm_isdst;
    return static_cast<int64_t>(std::mktime(&tm));
}

int64_t MobConvertServerTime(const char* text) {
    std::time_t (*clock)() = g_pClock ? g_pClock : g_pGameClock ? g_pGameClock : SystemClock;
    return MobConvertServerTime(text, clock());
}

void MobSetServerTimeClock(std::time_t (*clock)()) {
    g_pClock = clock;
}

void MobSetGameClock(std::time_t (*clock)()) {
    g_pGameClock = clock;
}
