// The record lines that torvane-save prints, from the same reader the game uses.
#include <algorithm>
#include <string>
#include <vector>

#include "data/state/Money.h"
#include "tests/state/StateTestSupport.h"

namespace {

using statetest::FileBuilder;
using statetest::StateTest;
using statetest::WriteFile;

// Called by the reader for each record, with the list of lines passed through the untyped context.
// A record that cannot be described still adds a line, "?", so the number of lines stays the
// number of records.
void Collect(const sStateRecordRead& record, void* context) {
    char name[96];
    char value[256];
    auto* lines = static_cast<std::vector<std::string>*>(context);
    if (DescribeStateRecord(record, name, sizeof name, value, sizeof value))
        lines->push_back(std::to_string(record.tag) + " " + name + " " + value);
    else
        lines->push_back("?");
}

// Uses EXPECT because googletest's fatal checks cannot be used in a function that returns a value.
// After a failed load the lines collected so far are still returned.
std::vector<std::string> Dump(const std::string& path) {
    std::vector<std::string> lines;
    CSettings settings;
    EXPECT_TRUE(settings.LoadBinaryFromPath(path.c_str(), Collect, &lines)) << CSettings::GetLastFailure();
    return lines;
}

TEST_F(StateTest, DumpLinesOfAHandWrittenThirtyTwoBitFile) {
    // The values written here are raw, while the dump shows them after the reader's adjustments
    // for an old version: a denomination index of 4 prints as 1. For tag 39 the number is the
    // index that is unlocked, not a value.
    FileBuilder file(4);
    file.Int(0, 23)
        .Credit(3, 5000)
        .Int(5, 3)
        .Int(6, 4)
        .Bool(2, true)
        .Long(55, 9)
        .Long(63, static_cast<unsigned int>(-5))
        .Int(47, 9)
        .Indexed(48, 3, 7, 4)
        .Int(39, 2)
        .Text(51, 5, std::string("ABCD") + '\0')
        .Purchase("rer.evazurudari.zizavevovozoraved.acoin1", 2, 90)
        .Integrity();
    WriteFile(Doc("hand.dat"), file.Bytes());
    // Lines follow the order of the records in the file, not of their tags.
    const std::vector<std::string> want = {
        "0 version 23",
        "3 g_nCreditsAvailable 5000",
        "5 g_nNumLines 5",    // raised to 5
        "6 g_nDenomIndex 1",  // version 32 or less: 3 less
        "2 g_bMute true",
        "55 g_dwNewUserDayCount 4",  // always 4
        "63 MobLib::g_nOfferwallRewardTotal -5",
        "47 g_nNoWinCount 9 (ignored)",
        "48 g_nBigWinCount[3] 7 (ignored)",
        "39 g_bAchievementUnlocked[2] true",
        "51 g_szSupportGUID ABCD",
        "59 g_sPurchaseLogInfo[0] rer.evazurudari.zizavevovozoraved.acoin1 2 90",
        "38 integrity 0x4C53A7C2",
    };
    EXPECT_EQ(Dump(Doc("hand.dat")), want);
}

TEST_F(StateTest, DumpOfAGameFileNamesEveryRecord) {
    // Larger than 32 bits can hold, and at the last of the 13 indexes, so a cut-off value or a
    // loop that ends early would show.
    g_nBigWins[12] = 123456789012ULL;
    CSettings settings;
    ASSERT_TRUE(settings.SaveBinary(kStateFileName));
    // Puts memory back to the built-in values, so the big win found below can only have come from
    // the file.
    statetest::RestoreBuiltInState();
    const auto lines = Dump(Doc(kStateFileName));
    // Tags 0..33, 35..37, 40..47, 13 + 13 jackpot records, 50..58, 60..69 and 38.
    EXPECT_EQ(lines.size(), 34u + 3 + 8 + 26 + 9 + 10 + 1);
    for (const std::string& line : lines) EXPECT_NE(line, "?");
    EXPECT_EQ(lines.front(), "0 version 36");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "49 g_nBigWins[12] 123456789012"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "4 g_nCreditsPerLine 10"), lines.end());
}

}  // namespace
