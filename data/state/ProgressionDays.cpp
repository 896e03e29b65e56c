/*
 * Moves a moment to noon of its local date before dividing.
 */
#include "data/state/ProgressionDays.h"

unsigned long long GetDayNumberForTime(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    local.tm_hour = 12;
    local.tm_min = 0;
    local.tm_sec = 0;
    // -1 makes mktime work out daylight saving for noon itself.
    local.tm_isdst = -1;
    const std::time_t noon = std::mktime(&local);
    return static_cast<unsigned long long>(noon) / 86400ULL;
}

unsigned long long GetCurrentDay() {
    return GetDayNumberForTime(std::time(nullptr));
}
