// Reading the server's date text under fixed time zones.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "moblib/services/MobServerTime.h"
#include "tests/support/TimeZoneScope.h"

namespace {

using testsupport::TimeZoneScope;

constexpr std::time_t kWinterClock = 1453000000;  // January 2016
constexpr std::time_t kSummerClock = 1468000000;  // July 2016

}  // namespace

TEST(MobServerTime, FieldsReadFromFixedPlacesAsLocalTime) {
    struct Case {
        const char* tz;
        std::time_t clock;
        const char* text;
        int64_t expected;
    } cases[] = {
        {"UTC0", kWinterClock, "2016-03-01 06:00:00", 1456812000},
        {"UTC0", kWinterClock, "2016/03/01T06:00:00", 1456812000},  // separators are not checked
        {"UTC0", kWinterClock, "1970-01-01 00:00:00", 0},
        {"UTC0", kWinterClock, "2016-03-01 06:00:00 extra", 1456812000},
        // Eastern time: the daylight-saving flag comes from the clock, not from the date.
        {"EST5EDT,M3.2.0,M11.1.0", kWinterClock, "2016-03-01 06:00:00", 1456812000 + 5 * 3600},
        {"EST5EDT,M3.2.0,M11.1.0", kSummerClock, "2016-03-01 06:00:00", 1456812000 + 4 * 3600},
        {"UTC0", kWinterClock, "2016-03-01 06:00", 0},  // too short to hold a time
    };
    for (const Case& c : cases) {
        TimeZoneScope zone(c.tz);
        EXPECT_EQ(MobConvertServerTime(c.text, c.clock), c.expected) << c.tz << " " << c.text;
    }
    EXPECT_EQ(MobConvertServerTime(nullptr, kWinterClock), 0);
}

TEST(MobServerTime, OneArgumentFormAsksTheGameClock) {
    TimeZoneScope zone("EST5EDT,M3.2.0,M11.1.0");
    MobSetServerTimeClock([] { return kSummerClock; });
    EXPECT_EQ(MobConvertServerTime("2016-03-01 06:00:00"), 1456812000 + 4 * 3600);
    MobSetServerTimeClock([] { return kWinterClock; });
    EXPECT_EQ(MobConvertServerTime("2016-03-01 06:00:00"), 1456812000 + 5 * 3600);
    MobSetServerTimeClock(nullptr);
}
