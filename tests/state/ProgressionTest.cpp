/*
 * Pins down the player progression rules: experience and levels, line and bet unlocks, the timed
 * coin bonus, achievements, the purchase log, free play time, day numbers, sale presets and
 * animation paths. Most tests run tables of inputs with known results, with rows on both sides of
 * a boundary where a rule changes. The rules work on globals, so the fixture resets the
 * experience, bonus, free play, achievement and purchase values before each test. Functions that
 * depend on time are given the moment or day, which keeps the results independent of the clock.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "data/state/Progression.h"
#include "tests/support/TimeZoneScope.h"

namespace {

// Puts the progression globals the tests touch back to their built-in values.
class ProgressionTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_nExperience = 0;
        g_dwBonusCreditTime = 0;
        g_nMaxBonusCredits = 25000;
        g_dwFreePlayTimeStart = 0;
        g_dwFreePlayTimeRemaining = 0;
        for (bool& a : g_bAchievementUnlocked) a = false;
        ClearPurchaseLog();
    }
    // Clears the log again, so tests outside this fixture find no products left from here.
    void TearDown() override { ClearPurchaseLog(); }
};

TEST_F(ProgressionTest, FormatCreditsString) {
    struct Case {
        unsigned long long value;
        bool dollar, commas;
        const char* text;
    };
    // Values are in hundredths, and the two flags act independently. At least one digit stands
    // before the point, so 5 gives $0.05. The last row is the largest 64-bit value and needs 28
    // bytes with its closing null, which kCreditsStringSize must hold.
    const Case cases[] = {
        {123456789, true, true, "$1,234,567.89"},
        {5, true, true, "$0.05"},
        {100000, true, true, "$1,000.00"},
        {99, false, false, "0.99"},
        {100000, false, false, "1000.00"},
        {100000, true, false, "$1000.00"},
        {99999, false, true, "999.99"},
        {100000000, false, true, "1,000,000.00"},
        {0, false, true, "0.00"},
        {18446744073709551615ULL, true, true, "$184,467,440,737,095,516.15"},
    };
    for (const Case& c : cases) {
        char buffer[kCreditsStringSize];
        EXPECT_STREQ(FormatCreditsString(c.value, buffer, c.dollar, c.commas), c.text) << c.value;
    }
}

TEST_F(ProgressionTest, ExperienceCurve) {
    struct Case {
        int level;
        unsigned long long points;
    };
    const Case cases[] = {
        {0, 0},
        {1, 0},
        {2, 1000},
        {15, 234000},
        {28, 1244000},
        {29, 1244000 + 80000 + 2500},
        {996, 1251174000ULL},
        {997, 2500000ULL * 997 - 1238826000ULL},
        {8000, 2500000ULL * 8000 - 1238826000ULL},
        {8001, 2ULL * 625000 + 18762424000ULL},
        {9000, 1000ULL * 1001 * 625000 + 18762424000ULL},
    };
    for (const Case& c : cases) EXPECT_EQ(GetExperienceForLevel(c.level), c.points) << "level " << c.level;
    // Starts at 2 because levels 0 and 1 both need 0 points. The curve must rise strictly, or two
    // levels would share a threshold; it is checked one past kMaxLevel because that threshold can
    // be asked for too.
    for (int level = 2; level <= kMaxLevel + 1; ++level)
        ASSERT_GT(GetExperienceForLevel(level), GetExperienceForLevel(level - 1)) << "level " << level;
}

TEST_F(ProgressionTest, LevelBoundaries) {
    struct Case {
        unsigned long long points;
        int level;
    };
    // Reaching a threshold exactly is enough: 999 points is level 1 and 1000 is level 2. In the
    // last row the points pass the threshold for 9001, but the level stays at 9000.
    const Case cases[] = {
        {0, 1},
        {999, 1},
        {1000, 2},
        {1999, 2},
        {2000, 3},
        {1251174000ULL - 1, 995},
        {1251174000ULL, 996},
        {GetExperienceForLevel(9000) - 1, 8999},
        {GetExperienceForLevel(9000), 9000},
        {GetExperienceForLevel(9001) + 5, 9000},
    };
    for (const Case& c : cases) {
        // The global holds hundredths of a point, so 999 points are stored here as 99999.
        g_nExperience = c.points * 100 + 99;  // hundredths below the next point do not count
        EXPECT_EQ(GetLevel(), c.level) << c.points << " points";
        EXPECT_EQ(GetExperience(), c.points);
    }
}

TEST_F(ProgressionTest, ExperienceBarPercent) {
    // The global is in hundredths but the argument is in whole points: (1500 - 1000) / (2000 -
    // 1000) is 50 percent.
    g_nExperience = 1500 * 100;  // level 2: 1000 to 2000
    EXPECT_FLOAT_EQ(CalculateExperienceBarPercent(1500), 50.0f);
    EXPECT_FLOAT_EQ(CalculateExperienceBarPercent(1000), 0.0f);
    // 12500 of the 50000 points between the two levels is 25 percent.
    g_nExperience = 184000ULL * 100;  // level 14: 184000 to 234000
    EXPECT_FLOAT_EQ(CalculateExperienceBarPercent(196500), 25.0f);
}

TEST_F(ProgressionTest, UnlockTables) {
    struct Case {
        int level, lines, betIndex;
    };
    // Rows come in pairs around the steps: level 5 has 20 lines and 6 has 30, level 26 has bet
    // index 11 and 27 has 12. Level 0 is not the lowest step but gives everything, the same as 27
    // and above.
    const Case cases[] = {
        {0, 50, 12},  {1, 15, 1},   {2, 20, 1},   {3, 20, 2},     {5, 20, 3},  {6, 30, 3},
        {7, 30, 4},   {8, 30, 4},   {9, 40, 4},   {10, 40, 4},    {11, 40, 5}, {13, 40, 5},
        {14, 50, 5},  {15, 50, 6},  {17, 50, 7},  {19, 50, 8},    {21, 50, 9}, {23, 50, 10},
        {25, 50, 11}, {26, 50, 11}, {27, 50, 12}, {9000, 50, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetMaxPayLinesForLevel(c.level), c.lines) << "level " << c.level;
        EXPECT_EQ(GetMaxBetIndexForLevel(c.level), c.betIndex) << "level " << c.level;
    }
}

TEST_F(ProgressionTest, UnlockIncreases) {
    // True only when this level allows more than the one before. The second argument is the
    // machine's own line count, which limits the gain.
    EXPECT_TRUE(HasMaxPayLinesIncreased(2, 50));  // 15 to 20
    EXPECT_FALSE(HasMaxPayLinesIncreased(3, 50));
    EXPECT_TRUE(HasMaxPayLinesIncreased(14, 50));   // 40 to 50
    EXPECT_FALSE(HasMaxPayLinesIncreased(14, 40));  // a 40-line machine has all its lines already
    EXPECT_FALSE(HasMaxPayLinesIncreased(1, 50));
    EXPECT_TRUE(HasMaxBetIncreased(3));
    EXPECT_FALSE(HasMaxBetIncreased(4));
    EXPECT_TRUE(HasMaxBetIncreased(27));
    EXPECT_FALSE(HasMaxBetIncreased(28));
    EXPECT_FALSE(HasMaxBetIncreased(1));
    // Bet indexes point into this list: index 2, reached at level 3, is 500, and index 12, reached
    // at level 27, is 100000.
    EXPECT_EQ(g_nDenomsList[2], 500u);
    EXPECT_EQ(g_nDenomsList[12], 100000u);
}

TEST_F(ProgressionTest, CoinBonusGrowsToItsCapOverTwoHours) {
    const unsigned long long start = 1000000;
    g_dwBonusCreditTime = start;
    struct Case {
        unsigned long long now, bonus;
    };
    // The bonus is cap * elapsed / 7200, rounded down: 25000 * 7199 / 7200 is 24996.5 and gives
    // 24996. A time before the start must give 0, because the unsigned difference would wrap to a
    // huge one and earn the full cap.
    const Case cases[] = {
        {start - 5, 0},          {start, 0},
        {start + 1, 3},          {start + 3600, 12500},
        {start + 7199, 24996},   {start + 7200, 25000},
        {start + 100000, 25000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalculateBonusCoinsAt(c.now), c.bonus) << "after " << static_cast<long long>(c.now - start);

    // With this cap the bonus grows by one coin a second.
    g_nMaxBonusCredits = 7200;
    EXPECT_EQ(CalculateBonusCoinsAt(start + 1800), 1800u);
}

TEST_F(ProgressionTest, Achievements) {
    EXPECT_FALSE(CheckAchievement(ACHIEVEMENT_SHARE));
    // A value outside the list counts as already unlocked.
    EXPECT_TRUE(CheckAchievement(static_cast<eAchievements>(9)));
    PostAchievement(ACHIEVEMENT_SHARE);
    EXPECT_TRUE(CheckAchievement(ACHIEVEMENT_SHARE));
    PostAchievement(static_cast<eAchievements>(9));  // nothing to report or unlock
    EXPECT_FALSE(CheckUnlockedAllAchievements());
    for (int a = 0; a < kNumAchievements; ++a) UnlockAchievement(static_cast<eAchievements>(a));
    EXPECT_TRUE(CheckUnlockedAllAchievements());
    EXPECT_STREQ(g_pAchievementIDs[0], "201306051");
    EXPECT_STREQ(g_pAchievementIDs[8], "201306059");
}

TEST_F(ProgressionTest, PurchaseLog) {
    // Returns the product's new count. A repeat purchase finds its entry by id and updates the day
    // there, so acoin1 stays in entry 0 and entry 2 stays empty.
    EXPECT_EQ(LogPurchaseOnDay("p.acoin1", 100), 1);
    EXPECT_EQ(LogPurchaseOnDay("p.abooster1", 100), 1);
    EXPECT_EQ(LogPurchaseOnDay("p.acoin1", 103), 2);
    EXPECT_STREQ(g_sPurchaseLogInfo[0].szProductId, "p.acoin1");
    EXPECT_EQ(g_sPurchaseLogInfo[0].nCount, 2);
    EXPECT_EQ(g_sPurchaseLogInfo[0].dwLastDay, 103u);
    EXPECT_EQ(g_sPurchaseLogInfo[1].dwLastDay, 100u);
    EXPECT_EQ(g_sPurchaseLogInfo[2].szProductId, nullptr);

    // Two entries are in use already, so filling starts at 2.
    for (int i = 2; i < kNumPurchaseLogEntries; ++i)
        ASSERT_EQ(LogPurchaseOnDay(("other" + std::to_string(i)).c_str(), 5), 1);
    EXPECT_EQ(LogPurchaseOnDay("one.too.many", 5), 0);  // full: nothing recorded
    EXPECT_EQ(LogPurchaseOnDay("p.acoin1", 6), 3);      // known products still count
}

TEST_F(ProgressionTest, FreePlayTimer) {
    // The timer clears this variable itself when the period ends, so one grant cannot start a
    // second period.
    unsigned long long grant = 600;
    UpdateFreePlayTimerAt(5000, grant);  // starts the period
    EXPECT_EQ(g_dwFreePlayTimeStart, 5000u);
    EXPECT_EQ(g_dwFreePlayTimeRemaining, 600u);

    // Takes off the 100 s since the last update and moves the start to now, so that no second is
    // counted twice.
    UpdateFreePlayTimerAt(5100, grant);
    EXPECT_EQ(g_dwFreePlayTimeRemaining, 500u);
    EXPECT_EQ(g_dwFreePlayTimeStart, 5100u);

    // 700 s is more than the 500 left, so the remainder must stop at 0 and not wrap.
    UpdateFreePlayTimerAt(5800, grant);  // 700 s later: over, the grant is cleared
    EXPECT_EQ(g_dwFreePlayTimeRemaining, 0u);
    EXPECT_EQ(g_dwFreePlayTimeStart, 0u);
    EXPECT_EQ(grant, 0u);

    UpdateFreePlayTimerAt(6000, grant);  // no grant: nothing starts
    EXPECT_EQ(g_dwFreePlayTimeRemaining, 0u);
    EXPECT_EQ(g_dwFreePlayTimeStart, 0u);

    // A clock that went back past the start ends the period too.
    grant = 300;
    UpdateFreePlayTimerAt(7000, grant);
    UpdateFreePlayTimerAt(6999, grant);
    EXPECT_EQ(g_dwFreePlayTimeRemaining, 0u);
    EXPECT_EQ(grant, 0u);
}

// The result is the UTC day number of noon on the local date, so it stays the same from one local
// midnight to the next. New York's midnight at 1456808400 has its noon at 1456851600, and dividing
// by 86400 gives 16861.
TEST_F(ProgressionTest, DayNumberIsTakenAtLocalNoon) {
    testsupport::TimeZoneScope tz("UTC");
    struct Case {
        const char* tz;
        std::time_t moment;
        unsigned long long day;
    };
    // 2016-03-01 is day 16861 since the epoch; 2016-03-13 (clocks go forward in New York) is 16873.
    const Case cases[] = {
        {"UTC", 1456790400, 16861},               // 00:00 UTC
        {"UTC", 1456790400 + 86399, 16861},       // 23:59:59 UTC
        {"America/New_York", 1456808400, 16861},  // local midnight; noon is 17:00 UTC
        {"America/New_York", 1456808399, 16860},  // one second earlier is still 29 February
        {"America/New_York", 1457852400, 16873},  // 03:00 EDT on the day clocks go forward
        {"Pacific/Kiritimati", 1456790400,
         16860},  // 14:00 on 1 March there; its noon is 22:00 UTC on 29 February
    };
    for (const Case& c : cases) {
        tz.set(c.tz);
        EXPECT_EQ(GetDayNumberForTime(c.moment), c.day) << c.tz << " " << c.moment;
    }
}

TEST_F(ProgressionTest, NoPresetSaleMatchesOnThisPlatform) {
    EXPECT_EQ(GetPresetSaleInfo(), nullptr);
    EXPECT_STREQ(g_sPresetSales[0].szDate, "04/05/2020");
    EXPECT_STREQ(g_sPresetSales[g_nNumPresetSales - 1].szDate, "03/20/2021");
    // A sale may have an image but no title, so code that shows one must accept a null title.
    EXPECT_EQ(g_sPresetSales[11].szTitle, nullptr);
    EXPECT_STREQ(g_sPresetSales[11].szImage, "ui_sale_memorial_day.png");
    for (const sPresetSaleInfo& s : g_sPresetSales)
        EXPECT_TRUE(s.eSaleType == 1 || s.eSaleType == 2) << s.szDate;
}

TEST_F(ProgressionTest, AnimationPathRule) {
    // The directories have no closing slash; GetAnimationPath adds it. The extension chooses
    // between sheets and images, and the flag between the app's and the game's directory.
    std::strcpy(g_szAppSheetResDir, "assets/ui/sheets/hi");
    std::strcpy(g_szGameSheetResDir, "assets/ls/sheets/hi");
    std::strcpy(g_szAppImageResDir, "assets/ui/images/hi");
    std::strcpy(g_szGameImageResDir, "assets/ls/images/hi");
    struct Case {
        const char* name;
        bool fromApp;
        const char* path;  // null: no animation
    };
    const Case cases[] = {
        {"coins.plist", true, "assets/ui/sheets/hi/coins.plist"},
        {"coins.plist", false, "assets/ls/sheets/hi/coins.plist"},
        {"wild.png", true, "assets/ui/images/hi/wild.png"},
        {"wild.png", false, "assets/ls/images/hi/wild.png"},
        {"intro.bik", false, nullptr},
    };
    for (const Case& c : cases) {
        char path[256];
        const bool ok = GetAnimationPath(c.name, c.fromApp, path, sizeof path);
        if (c.path) {
            // Stops here on failure, because path is not initialised and must not be read unless
            // the call filled it.
            ASSERT_TRUE(ok) << c.name;
            EXPECT_STREQ(path, c.path);
        } else {
            EXPECT_FALSE(ok) << c.name;
            // An extension that has no path must give no animation object either.
            EXPECT_EQ(CreateAnimation(c.name, c.fromApp, false), nullptr);
        }
    }
}

}  // namespace
