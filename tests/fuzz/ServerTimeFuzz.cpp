// The time service's reply as the server file fetcher reads it, and the date reader under it,
// in UTC (a fixed zone without daylight saving, so every date has one reading).
//
// Promises checked: a reply that sets the clock sets the game clock, the server time and the
// server day together; a well-formed date with fields in range reads as exactly that date.
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <string>

#include "FuzzTestSupport.h"
#include "data/net/CMobServerTime.h"
#include "data/server/CAppceleratorWrapper.h"
#include "moblib/services/MobServerTime.h"

namespace {

constexpr uint64_t kClockBefore = 1700000000;

struct Setup {
    Setup() {
        setenv("TZ", "UTC0", 1);
        tzset();
    }
};

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// "YYYY-MM-DD HH:MM:SS" with every field in range; the fields come back in `tm`.
bool WellFormedDate(const std::string& text, std::tm& tm) {
    static const char pattern[] = "dddd-dd-dd dd:dd:dd";
    if (text.size() < 19) return false;
    for (size_t i = 0; i < 19; ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
    }
    auto field = [&](size_t at, size_t n) { return std::atoi(text.substr(at, n).c_str()); };
    const int year = field(0, 4), month = field(5, 2), day = field(8, 2);
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1970 || month < 1 || month > 12 || day < 1) return false;
    if (day > days[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0)) return false;
    tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = field(11, 2);
    tm.tm_min = field(14, 2);
    tm.tm_sec = field(17, 2);
    return tm.tm_hour < 24 && tm.tm_min < 60 && tm.tm_sec < 60;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Setup setup;
    const std::string body = fuzz::Text(data, size);
    CMobServerTime* clock = CMobServerTime::getInstance();
    clock->setTime(kClockBefore, 0, 0.0f);

    auto* wrapper = new CAppceleratorWrapper();
    wrapper->ParseServerTime(body);
    const uint64_t now = GetTimeInSeconds();
    FUZZ_CHECK(now == kClockBefore || now == wrapper->m_dwServerTime,
               "the game clock is left alone or set to the server time");
    if (wrapper->m_dwServerTime != 0) {
        FUZZ_CHECK(now == wrapper->m_dwServerTime, "the reply sets the game clock");
        FUZZ_CHECK(wrapper->m_dwServerDay == wrapper->m_dwServerTime / 86400, "the server day follows");
    }
    wrapper->release();

    // The text as the fetcher keeps it: up to the first NUL.
    const std::string text = body.substr(0, body.find('\0'));
    const int64_t seconds = MobConvertServerTime(text.c_str(), static_cast<std::time_t>(kClockBefore));
    std::tm expected;
    if (WellFormedDate(text, expected)) {
        const auto t = static_cast<std::time_t>(seconds);
        std::tm got{};
        FUZZ_CHECK(gmtime_r(&t, &got) != nullptr, "a date reads as a time");
        FUZZ_CHECK(got.tm_year == expected.tm_year && got.tm_mon == expected.tm_mon &&
                       got.tm_mday == expected.tm_mday && got.tm_hour == expected.tm_hour &&
                       got.tm_min == expected.tm_min && got.tm_sec == expected.tm_sec,
                   "a well-formed date reads as that date");
    }
    return 0;
}
