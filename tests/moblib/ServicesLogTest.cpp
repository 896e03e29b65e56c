// The levelled log: masks, prefixes, channels, time stamps and the line state.

#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>

#include "ServicesTestSupport.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobFile.h"
#include "moblib/services/MobLog.h"

namespace {

// Each test writes through the log functions and reads the day's file back from a temporary
// document directory. A message passes if the bit of its kind is set in the level, gets its prefix
// and perhaps a time stamp, and goes to a file opened when first needed. The level, the switches,
// the open file and the note of whether the last line was finished are global, so the fixture sets
// them before each test and resets them afterwards.
class MobLog : public ::testing::Test {
protected:
    void SetUp() override {
        CMobFile::SetDocPath(m_dir.path().c_str());
        // Bring the line state to the start of a line without writing anything.
        MobLib::g_nLogLevel = 0x10;
        MobLib::g_bLogOutputOn = false;
        // An unfinished line left by an earlier test would cost the next one its first time stamp.
        // The 0x10 bit has to be on, or the message would be filtered out before its line feed
        // counts.
        MobDebugLog("\n");
        MobLib::g_bLogOutputOn = true;
        MobLib::g_nLogLevel = 0;
        MobLib::g_bAddTimeStamp = false;
    }
    void TearDown() override {
        // Closes the file, so that the next test opens one in its own directory and does not write
        // on into this one.
        MobDebugShutdown();
        MobLib::g_nLogLevel = 0;
        MobLib::g_bLogOutputOn = true;
        MobLib::g_bAddTimeStamp = false;
        CMobFile::SetDocPath(nullptr);
    }
    std::string LogPath() const {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        char name[64];
        std::snprintf(name, sizeof name, "mob_log_%4d_%02d_%02d.txt", tm.tm_year + 1900, tm.tm_mon + 1,
                      tm.tm_mday);
        return m_dir / name;
    }
    std::string Log() const { return moblibtest::ReadFile(LogPath()); }

    moblibtest::TempDir m_dir;
};

}  // namespace

TEST_F(MobLog, DefaultSettingsWriteNothing) {
    MobDebugLog("a\n");
    MobDebugLogInfo("b\n");
    MobDebugLogWarning("c\n");
    MobDebugLogError("d\n");
    for (int ch = 0; ch < 8; ++ch) MobDebugLogChannel(ch, "e\n");
    EXPECT_EQ(g_hDefaultLogFile, nullptr);
    EXPECT_FALSE(moblibtest::PathExists(LogPath()));
}

// Channel n has the bit 0x20 shifted left by n: channel 0 is 0x20, and channel 7 is 0x20 * 128 =
// 0x1000. Bit 0x01 lets none of the six calls through.
TEST_F(MobLog, EachKindNeedsItsOwnBitAndWritesItsPrefix) {
    struct Case {
        int mask;
        const char* expected;
    } cases[] = {
        {0x10, "plain 1\n"},
        {0x08, "[INFO] info 1\n"},
        {0x04, "[WARNING] warn 1\n"},
        {0x02, "[ERROR] error 1\n"},
        {0x20, "[CH:0] ch0 1\n"},
        {0x1000, "[CH:7] ch7 1\n"},
        {0x01, ""},
    };
    for (const Case& c : cases) {
        MobLib::g_nLogLevel = c.mask;
        // The rounds append to the same file, so the old length is kept and just the text added
        // under this mask is compared.
        std::string before = Log();
        MobDebugLog("plain %d\n", 1);
        MobDebugLogInfo("info %d\n", 1);
        MobDebugLogWarning("warn %d\n", 1);
        MobDebugLogError("error %d\n", 1);
        MobDebugLogChannel(0, "ch0 %d\n", 1);
        MobDebugLogChannel(7, "ch7 %d\n", 1);
        EXPECT_EQ(Log().substr(before.size()), c.expected) << std::hex << c.mask;
    }
}

TEST_F(MobLog, ChannelsOutsideZeroToSevenWriteNothing) {
    // With the whole mask set, a missing line can come only from the range check.
    MobLib::g_nLogLevel = -1;  // every bit
    MobDebugLogChannel(8, "eight\n");
    MobDebugLogChannel(-1, "minus one\n");
    MobDebugLogChannel(3, "three\n");
    EXPECT_EQ(Log(), "[CH:3] three\n");
}

TEST_F(MobLog, TimeStampStartsEachNewLineOnly) {
    MobLib::g_nLogLevel = 0x10;
    MobLib::g_bAddTimeStamp = true;
    MobDebugLog("a");
    MobDebugLog("b\n");
    MobDebugLog("c\n");
    // The hour may be padded with a space, hence the class before its last digit. The message b
    // gets no stamp, because a left the line open.
    const std::string stamp = R"(\d{4}-\d{2}-\d{2} [ \d]\d:\d{2}:\d{2} )";
    EXPECT_TRUE(std::regex_match(Log(), std::regex(stamp + "ab\n" + stamp + "c\n"))) << Log();
}

TEST_F(MobLog, OutputOffKeepsTheLineStateAndEmptyMessagesChangeNothing) {
    MobLib::g_nLogLevel = 0x10;
    MobLib::g_bAddTimeStamp = true;
    MobLib::g_bLogOutputOn = false;
    MobDebugLog("not written, no line feed");
    MobLib::g_bLogOutputOn = true;
    MobDebugLog("rest\n");  // continues the line begun while output was off: no stamp
    MobLib::g_bAddTimeStamp = false;
    MobDebugLog("%s", "");  // empty: nothing written, line state kept
    MobDebugLog("x\n");
    EXPECT_EQ(Log(), "rest\nx\n");
    // The file stays open after a message, and the handle is null again once the log is shut down.
    EXPECT_NE(g_hDefaultLogFile, nullptr);
    MobDebugShutdown();
    EXPECT_EQ(g_hDefaultLogFile, nullptr);
}

TEST_F(MobLog, LinesAreCutTo1023Characters) {
    MobLib::g_nLogLevel = 0x08;
    std::string longText(2000, 'z');
    MobDebugLogInfo("%s", longText.c_str());
    std::string log = Log();
    // The limit includes the prefix: [INFO] and its space take 7 characters, which leaves room for
    // 1016 of the 2000 letters.
    EXPECT_EQ(log.size(), 1023u);
    EXPECT_EQ(log.substr(0, 7), "[INFO] ");
}

TEST_F(MobLog, UnopenableFileLosesOnlyTheMessage) {
    MobLib::g_nLogLevel = 0x10;
    CMobFile::SetDocPath((m_dir / "gone").c_str());
    std::string cmd = "rm -rf '" + (m_dir / "gone") + "' && touch '" + (m_dir / "gone") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);  // a plain file where the directory was
    MobDebugLog("lost\n");
    // The handle stays null after the failed open, so the next message opens the file afresh in
    // the directory set by then.
    EXPECT_EQ(g_hDefaultLogFile, nullptr);
    CMobFile::SetDocPath(m_dir.path().c_str());
    MobDebugLog("kept\n");  // the next message tries again
    EXPECT_EQ(Log(), "kept\n");
}
