/*
 * Splits an amount into whole coins and cents and places separators by counting the digits still
 * to come.
 */
#include "data/state/ProgressionCredits.h"

#include <cstdio>
#include <cstring>

char* FormatCreditsString(unsigned long long value, char* buffer, bool bDollar, bool bCommas) {
    const unsigned long long whole = value / 100;
    const int cents = static_cast<int>(value % 100);
    if (!bCommas) {
        std::snprintf(buffer, kCreditsStringSize, bDollar ? "$%llu.%02d" : "%llu.%02d", whole, cents);
        return buffer;
    }
    char digits[24];
    const int n = std::snprintf(digits, sizeof digits, "%llu", whole);
    char* out = buffer;
    if (bDollar) *out++ = '$';
    for (int i = 0; i < n; ++i) {
        *out++ = digits[i];
        // For 1234567, commas follow the 1 (6 digits left) and the 4 (3 left); none follows the
        // last digit.
        const int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) *out++ = ',';
    }
    std::snprintf(out, kCreditsStringSize - (out - buffer), ".%02d", cents);
    return buffer;
}
