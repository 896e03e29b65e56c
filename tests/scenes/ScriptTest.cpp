// The headless script player: torvane-tokens --headless --script FILE plays the real game from a file
// of commands, reports what it cannot do with the line number, and ends through the normal path.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "data/state/Globals.h"
#include "data/state/GlobalsAccess.h"
#include "data/state/Money.h"
#include "main/ScriptRunner.h"
#include "tests/support/ProcessTestSupport.h"
#include "tests/support/TempDirTestSupport.h"

namespace {

using testsupport::ProcessResult;
using testsupport::RunProgram;
using testsupport::TempDir;

// Tests the script player from outside by running the built game as a child process, and the save
// tool to look at what the game left on disk. A script goes into a file, the game plays it, and
// the exit code, output and saved records are compared. Runs within one test share a data folder,
// so a later run starts from the earlier one's save. The word splitter and the access to globals
// by name are tested directly, in this process.
const std::string kGame = TORVANE_BINARY_DIR "/bin/torvane-tokens";
const std::string kSave = TORVANE_BINARY_DIR "/bin/torvane-save";

class ScriptTest : public ::testing::Test {
protected:
    // Runs the game on the given script. The fixed seed gives each run the same random start, and
    // the probe settings keep the reachability check on this machine.
    ProcessResult Play(const std::string& script) {
        const std::string file = m_dir.str() + "script.txt";
        // The unnamed stream closes at the end of this statement, so the whole script is on disk
        // before the game starts.
        std::ofstream(file) << script;
        return RunProgram(kGame, {"--headless", "--script", file, "--data-dir", m_dir.str() + "doc", "--seed",
                                  "7", "--set", "host.probe_host=127.0.0.1", "--set", "host.probe_port=9"});
    }
    // Returns the dump's text from the first place the name appears to the end of that line, or an
    // empty string if it appears nowhere. An array entry needs its index in the name.
    std::string SavedRecord(const char* name) {
        ProcessResult dump = RunProgram(kSave, {"dump", m_dir.str() + "doc/ud.dat"});
        for (std::size_t at = dump.out.find(name); at != std::string::npos;
             at = dump.out.find(name, at + 1)) {
            // If no line break follows, end is npos and the count is huge, which substr cuts to
            // the rest of the text.
            const std::size_t end = dump.out.find('\n', at);
            return dump.out.substr(at, end - at);
        }
        return "";
    }
    // GoogleTest builds a new fixture for each test, so saves carry over between runs of one test
    // but not through this member to the next.
    TempDir m_dir{"torvane-script"};
};

// Spaces and tabs in any number part the words. A # opens a comment only where a word would begin,
// so a#b.png stays whole.
TEST(ScriptWordsTest, WordsAndComments) {
    EXPECT_EQ(MobScriptWords("  tap  512\t734 # the spin button"),
              (std::vector<std::string>{"tap", "512", "734"}));
    EXPECT_TRUE(MobScriptWords("# a whole comment").empty());
    EXPECT_EQ(MobScriptWords("shot a#b.png"), (std::vector<std::string>{"shot", "a#b.png"}));
}

TEST_F(ScriptTest, MistakesNameTheirLineAndEndWithStatusOne) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"frames 2\n\n# nothing\njump 3\n", "script:4: unknown command 'jump'"},
        {"tap 1024 10\n", "script:1: the point 1024 10 is outside the window"},
        {"tap 10\n", "script:1: usage: tap X Y"},
        {"frames many\n", "script:1: 'many' is not a number of frames"},
        {"wait -1\n", "script:1: '-1' is not a time"},
        {"set g_nNoSuchThing 1\n", "script:1: there is no global called g_nNoSuchThing"},
        {"set g_nBigWinCount 1\n", "script:1: g_nBigWinCount is an array"},
        {"set g_nBigWinCount[13] 1\n", "script:1: g_nBigWinCount has 13 entries"},
        {"set g_bMute maybe\n", "script:1: 'maybe' is not a value for g_bMute"},
        {"until CSceneNowhere 0.5\n", "script:1: after 0.5"},
    };
    for (const Case& c : cases) {
        ProcessResult r = Play(c.script);
        EXPECT_EQ(r.exitCode, 1) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << " -> " << r.err;
    }
}

TEST_F(ScriptTest, SetAndStateThenTheNormalEndSaves) {
    ProcessResult r = Play("until CSceneMenu\n"
                           "set g_nCreditsAvailable 5000\n"
                           "set g_nNumLines 20\n"
                           "set g_nBigWinCount[3] 7\n"
                           "set g_bMute true\n"
                           "state\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"scene\":\"CSceneMenu\""), std::string::npos) << r.out;
    // The comma belongs to the search, as without it 50000 would match too.
    EXPECT_NE(r.out.find("\"credits\":5000,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"lines\":20,"), std::string::npos) << r.out;
    // The end of the script is the background save.
    EXPECT_NE(SavedRecord("g_nNumLines").find("20"), std::string::npos);
    // The name itself holds no 7, so a match can only come from the saved value.
    EXPECT_NE(SavedRecord("g_nBigWinCount[3]").find("7"), std::string::npos);
}

// A script that breaks off must leave the earlier save as it was. The first run creates that save;
// the second changes the lines in memory and then fails on an unknown command.
TEST_F(ScriptTest, AFailedScriptSavesNothingNew) {
    ASSERT_EQ(Play("until CSceneMenu\n").exitCode, 0);
    ProcessResult r = Play("until CSceneMenu\nset g_nNumLines 25\nbogus\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(SavedRecord("g_nNumLines").find("25"), std::string::npos) << SavedRecord("g_nNumLines");
}

// Works on this process's own globals: writes by name, reads back, then restores the built-in
// values.
TEST(GlobalsAccessTest, ReadsWritesAndRestoresTheBuiltInValues) {
    std::string why, value;
    ASSERT_TRUE(SetStateGlobalByName("g_nNoWinOdds[2]", "7", &why)) << why;
    EXPECT_EQ(g_nNoWinOdds[2], 7);
    // This is 2^64 - 1, the largest unsigned 64-bit value, so the parser must not go through a
    // signed type.
    ASSERT_TRUE(SetStateGlobalByName("g_dwDailySpinTime", "18446744073709551615", &why)) << why;
    EXPECT_EQ(g_dwDailySpinTime, 18446744073709551615ULL);
    // Too large for 32 bits: the value must be refused, not cut down to fit.
    EXPECT_FALSE(SetStateGlobalByName("g_nNumLines", "99999999999", &why));
    EXPECT_FALSE(SetStateGlobalByName("g_szSupportGUID", "x", &why));
    EXPECT_NE(why.find("not an integer or a flag"), std::string::npos);
    ASSERT_TRUE(GetStateGlobalByName("g_nNoWinOdds[2]", &value));
    EXPECT_EQ(value, "7");
    // Changed directly and not by name, so the restore must also reach values that the setter did
    // not touch.
    g_sScoreCardStats.nSpins = 9;
    RestoreBuiltInGlobals();
    EXPECT_EQ(g_nNoWinOdds[2], 200);
    EXPECT_EQ(g_dwDailySpinTime, 0u);
    EXPECT_EQ(g_sScoreCardStats.nSpins, 0u);
    // The built-in balance is the new player's 1,000.00, held as 100000 hundredths.
    EXPECT_EQ(MoneyBalance(), 100000u);
    EXPECT_TRUE(g_bDisplayHelpPopups[4]);
}

}  // namespace
