// The player's save and the program's life, through the real program: one copy of the game per
// document folder, the signals that end it save first, state files that are no regular files never
// stop it, and the attract run leaves the player's save alone.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/desktop/DesktopTestSupport.h"
#include "tests/support/ProcessTestSupport.h"
#include "tests/support/TempDirTestSupport.h"

namespace {

namespace fs = std::filesystem;
using desktoptest::Child;
using desktoptest::kGame;
using desktoptest::kSaveTool;
using desktoptest::ReadText;
using desktoptest::SavedValue;
using testsupport::RunProgram;
using namespace std::chrono_literals;

// Into the machine, one spin, the state line, then a wait that lasts until something ends the game.
const char* const kSpinThenWait = "until CSceneMenu 37\n"
                                  "tap 620 342\n"
                                  "until CSceneMenu 34\n"
                                  "tap 851 148\n"
                                  "until CSceneMenu 2\n"
                                  "tap 512 364\n"
                                  "until CSceneTorvaneTokensGame 8\n"
                                  "tap 950 712\n"
                                  "wait 6\n"
                                  "state\n"
                                  "wait 1000000\n";

// Waits until `done` holds, at most `limit`.
template <class F>
bool WaitUntil(F done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

class SaveSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_tmp.ok());
        fs::create_directories(m_doc);
        std::ofstream(m_script) << kSpinThenWait;
    }
    // The game playing the script on the folder in the background, once it has spun and said so.
    // With `launcher` (nohup) the game is started through it.
    bool StartSpinning(Child& game, const std::string& name, const std::string& launcher = "") {
        const fs::path out = m_tmp.path() / (name + ".out");
        std::vector<std::string> args = {"--script", m_script.string(), "--seed",
                                         "3",        "--data-dir",      m_doc.string()};
        if (!launcher.empty()) args.insert(args.begin(), kGame);
        if (!game.start(launcher.empty() ? kGame : launcher, args, {}, out.string(),
                        (m_tmp.path() / (name + ".err")).string()))
            return false;
        return WaitUntil(
                   [&] { return ReadText(out).find("\"scene\"") != std::string::npos || !game.running(); },
                   120s) &&
               game.running();
    }
    std::string Err(const std::string& name) const { return ReadText(m_tmp.path() / (name + ".err")); }

    testsupport::TempDir m_tmp{"torvane-savesafety"};
    fs::path m_doc = m_tmp.path() / "doc";
    fs::path m_script = m_tmp.path() / "spin.txt";
};

// Every signal that ends the game saves first: the spin the state line reported is in the file, and
// the status says which signal it was.
TEST_F(SaveSafetyTest, EverySignalThatEndsTheGameSavesFirst) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        const std::string name = "signal-" + std::to_string(signal);
        fs::remove_all(m_doc);
        fs::create_directories(m_doc);
        Child game;
        ASSERT_TRUE(StartSpinning(game, name)) << strsignal(signal) << ": " << Err(name);
        EXPECT_EQ(SavedValue(m_doc / "ud.dat", "g_sScoreCardStats.nSpins"), "0") << strsignal(signal);
        ASSERT_TRUE(game.signal(signal));
        EXPECT_EQ(game.wait(60s), 128 + signal) << strsignal(signal) << ": " << Err(name);
        EXPECT_EQ(SavedValue(m_doc / "ud.dat", "g_sScoreCardStats.nSpins"), "1") << strsignal(signal);
        EXPECT_NE(Err(name).find(std::string(strsignal(signal)) + ": saving and quitting"), std::string::npos)
            << Err(name);
    }
}

// A signal the game was started ignoring stays ignored: under nohup a closed terminal (SIGHUP) does
// not end it; SIGTERM still does, with its save.
TEST_F(SaveSafetyTest, ASignalIgnoredAtTheStartStaysIgnored) {
    const std::string nohup = desktoptest::FindOnPath("nohup");
    if (nohup.empty()) GTEST_SKIP() << "nohup is not installed";
    Child game;
    ASSERT_TRUE(StartSpinning(game, "nohup", nohup)) << Err("nohup");
    ASSERT_TRUE(game.signal(SIGHUP));
    EXPECT_EQ(game.wait(1500ms), -2) << "SIGHUP ended the game under nohup: " << Err("nohup");
    ASSERT_TRUE(game.signal(SIGTERM));
    EXPECT_EQ(game.wait(60s), 128 + SIGTERM) << Err("nohup");
    EXPECT_EQ(SavedValue(m_doc / "ud.dat", "g_sScoreCardStats.nSpins"), "1");
}

// A second copy on the same folder says so and ends with 3; the tools that only read still work;
// once the first one is gone the folder is free again.
TEST_F(SaveSafetyTest, ASecondCopyOnTheSameFolderIsRefused) {
    Child first;
    ASSERT_TRUE(StartSpinning(first, "first")) << Err("first");
    const testsupport::ProcessResult second =
        RunProgram(kGame, {"--headless", "--frames", "1", "--data-dir", m_doc.string()});
    EXPECT_EQ(second.exitCode, 3) << second.err;
    EXPECT_NE(second.err.find("the document folder " + m_doc.string() +
                              "/ is in use by another copy of the game "
                              "(process " +
                              std::to_string(first.pid()) + ")"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(RunProgram(kSaveTool, {"check", (m_doc / "ud.dat").string()}).out, "ok\n");
    EXPECT_NE(SavedValue(m_doc / "ud.dat", "g_nCreditsAvailable"), "");

    ASSERT_TRUE(first.signal(SIGKILL));  // the kernel lets go of the lock however it ends
    EXPECT_EQ(first.wait(30s), -1);
    const testsupport::ProcessResult third =
        RunProgram(kGame, {"--headless", "--frames", "1", "--data-dir", m_doc.string()});
    EXPECT_EQ(third.exitCode, 0) << third.err;
}

// A FIFO at the state file and at the flags file stops nothing: start-up takes the backup, and the
// save tool answers at once. Both would wait for a writer forever when opened as files.
TEST_F(SaveSafetyTest, FifosAtTheStateFilesNeitherHangTheGameNorTheTool) {
    ASSERT_EQ(RunProgram(kSaveTool, {"new", (m_doc / "backup_ud.dat").string()}).exitCode, 0);
    ASSERT_EQ(mkfifo((m_doc / "ud.dat").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((m_doc / "ls_mobdata.dat").c_str(), 0644), 0);

    Child check;
    ASSERT_TRUE(check.start(kSaveTool, {"check", (m_doc / "ud.dat").string()}, {},
                            (m_tmp.path() / "check.out").string(), (m_tmp.path() / "check.err").string()));
    ASSERT_EQ(check.wait(20s), 1);
    EXPECT_NE(ReadText(m_tmp.path() / "check.out").find("it is not a plain file"), std::string::npos);

    Child game;
    ASSERT_TRUE(game.start(kGame, {"--headless", "--frames", "1", "--data-dir", m_doc.string()}, {},
                           (m_tmp.path() / "game.out").string(), (m_tmp.path() / "game.err").string()));
    ASSERT_EQ(game.wait(60s), 0) << Err("game");
    EXPECT_EQ(RunProgram(kSaveTool, {"check", (m_doc / "ud.dat").string()}).out, "ok\n");
    struct stat st {};
    ASSERT_EQ(lstat((m_doc / "ls_error_1.dat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));  // kept aside, not read
}

// Without --data-dir the attract run plays in a folder of its own: the player's save is untouched
// and nothing of that folder stays; the pictures and the summary go to attract/ as before.
TEST_F(SaveSafetyTest, TheAttractRunLeavesThePlayersSaveAlone) {
    const fs::path home = m_tmp.path() / "data", temp = m_tmp.path() / "tmp";
    fs::create_directories(home);
    fs::create_directories(temp);
    const std::vector<std::string> env = {"XDG_DATA_HOME=" + home.string(), "TMPDIR=" + temp.string()};
    const fs::path player = home / "torvane-tokens";
    Child first;
    ASSERT_TRUE(first.start(kGame, {"--headless", "--frames", "1"}, env,
                            (m_tmp.path() / "first.out").string(), (m_tmp.path() / "first.err").string()));
    ASSERT_EQ(first.wait(60s), 0) << Err("first");
    const std::string save = ReadText(player / "ud.dat");
    ASSERT_FALSE(save.empty());

    Child attract;
    ASSERT_TRUE(attract.start(kGame, {"--attract", "--fast", "--spins", "5", "--seed", "3"}, env,
                              (m_tmp.path() / "attract.out").string(),
                              (m_tmp.path() / "attract.err").string()));
    ASSERT_EQ(attract.wait(180s), 0) << Err("attract");
    const std::string balance = SavedValue(player / "ud.dat", "g_nCreditsAvailable");
    EXPECT_TRUE(ReadText(player / "ud.dat") == save) << "the player's balance is " << balance << " now";
    EXPECT_TRUE(ReadText(player / "backup_ud.dat") == save);
    EXPECT_TRUE(fs::exists(player / "attract" / "summary.json"));
    EXPECT_TRUE(fs::is_empty(temp));
}

TEST(GameDataDirTest, AnEmptyDocumentFolderIsAMistake) {
    const testsupport::ProcessResult run =
        RunProgram(kGame, {"--headless", "--frames", "1", "--data-dir", ""});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--data-dir: the document folder must not be empty"), std::string::npos)
        << run.err;
}

}  // namespace
