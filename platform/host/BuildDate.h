#pragma once
// The build number of the desktop host: the compile date as YYYYMMDD, from the
// compiler's __DATE__ ("Mmm dd yyyy") in the file that includes this.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace host {

inline std::string BuildDate(const char* date = __DATE__) {
    static const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    int month = 0;
    for (int m = 0; m < 12; ++m)
        if (std::strncmp(kMonths + 3 * m, date, 3) == 0) month = m + 1;
    const int day = std::atoi(date + 4);
    const int year = std::atoi(date + 7);
    char out[32];
    std::snprintf(out, sizeof out, "%04d%02d%02d", year, month, day);
    return out;
}

}  // namespace host
