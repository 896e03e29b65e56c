// The library's saves killed: a state file save that dies before its rename, and the state file and
// the library's flags file rewritten without pause by a child killed at a different moment each round.
// Whatever the moment, the file is the old one or the new one, whole, and it loads.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "data/state/Money.h"
#include "tests/state/StateTestSupport.h"

namespace {

using statetest::ReadFile;
using statetest::StateTest;

// A save that dies after writing its new file but before the rename: the old
// file is still whole and loads with the old values.
void DieBeforeRename(const char*, const char*) {
    _exit(7);
}

TEST_F(StateTest, SaveInterruptedBeforeItsRenameLeavesTheOldFile) {
    MoneyRestoreBalance(5555500);
    CSettings settings;
    ASSERT_TRUE(settings.SaveBinary(kStateFileName));
    const auto old = ReadFile(Doc(kStateFileName));

    EXPECT_EXIT(
        {
            MoneyRestoreBalance(1);
            SetDurableBeforeRenameHook(DieBeforeRename);
            CSettings().SaveBinary(kStateFileName);
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(ReadFile(Doc(kStateFileName)), old);
    EXPECT_TRUE(Exists(std::string(kStateFileName) + ".tmp"));  // the new file never replaced it

    MoneyRestoreBalance(0);
    ASSERT_TRUE(settings.LoadBinary(kStateFileName));
    EXPECT_EQ(MoneyBalance(), 5555500u);

    // The next save goes through and clears the leftover.
    MoneyRestoreBalance(77);
    ASSERT_TRUE(settings.SaveBinary(kStateFileName));
    EXPECT_FALSE(Exists(std::string(kStateFileName) + ".tmp"));
    MoneyRestoreBalance(0);
    ASSERT_TRUE(settings.LoadBinary(kStateFileName));
    EXPECT_EQ(MoneyBalance(), 77u);
}

// A process killed at any moment of a flags save leaves the old file or the
// new one, whole: a child rewrites the file without pause and is killed at a
// different moment each round.
TEST_F(StateTest, FlagsFileSurvivesAKilledSave) {
    MobLib::g_bDisableKeychain = false;
    MobSaveGlobalData(kMobDataFileName);
    std::vector<unsigned char> offFile = ReadFile(Doc(kMobDataFileName)), onFile;
    for (int w : {0, 1, 1, 1, 2, 0}) statetest::PutLE(onFile, static_cast<unsigned int>(w), 4);

    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (bool on = true;; on = !on) {
                MobLib::g_bDisableKeychain = on;
                MobSaveGlobalData(kMobDataFileName);
            }
        }
        usleep(static_cast<useconds_t>(300 + 97 * round));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::vector<unsigned char> now = ReadFile(Doc(kMobDataFileName));
        ASSERT_TRUE(now == offFile || now == onFile) << "round " << round << ": " << now.size() << " bytes";
    }
}

// A process killed at any moment of a state file save leaves a file that loads with one of the two
// balances it was saving, never a mix: a child saves two states in turn without pause and is killed
// at a different moment each round.
TEST_F(StateTest, StateFileSurvivesAKilledSaveLoop) {
    const unsigned long long balances[2] = {5555500, 123456789012ULL};
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CSettings settings;
            for (int i = 0;; i ^= 1) {
                MoneyRestoreBalance(balances[i]);
                g_nExperience = balances[i] / 100;
                settings.SaveBinary(kStateFileName);
            }
        }
        usleep(static_cast<useconds_t>(500 + 211 * round));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (!Exists(kStateFileName)) continue;  // killed before its first save was renamed in
        MoneyRestoreBalance(0);
        g_nExperience = 0;
        CSettings settings;
        ASSERT_TRUE(settings.LoadBinary(kStateFileName))
            << "round " << round << ": " << CSettings::GetLastFailure();
        ASSERT_TRUE(MoneyBalance() == balances[0] || MoneyBalance() == balances[1])
            << "round " << round << ": " << MoneyBalance();
        EXPECT_EQ(g_nExperience, MoneyBalance() / 100) << "round " << round << ": records of two saves";
    }
}

}  // namespace
