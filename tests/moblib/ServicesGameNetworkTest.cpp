// The game network and the idle-timer switch only leave notes in the log.

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "ServicesTestSupport.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobDevice.h"
#include "moblib/services/MobFile.h"
#include "moblib/services/MobGameNetwork.h"
#include "moblib/services/MobLog.h"

// The game network and idle-timer calls are judged by the log they leave: one exact line for each
// call, in call order, and nothing more. The log has to be switched on before the calls and shut
// down before its file is read back.
TEST(MobGameNetworkTest, EveryCallIsANoteAndNobodyIsLoggedIn) {
    moblibtest::TempDir tmp;
    CMobFile::SetDocPath(tmp.path().c_str());
    // The notes are plain messages, which are written only while bit 0x10 is set.
    MobLib::g_nLogLevel = 0x10;

    CMobGameNetwork network;
    network.Login();
    EXPECT_FALSE(network.IsLoggedIn());
    network.ShowGameNetwork();
    network.PostScore(12, "20140502");
    network.PostAchievement("achievement.id", 100.0f);
    SetIdleTimerState(false);
    // A fixed day in the past can never be today, and the call adds no line to the log expected
    // below.
    EXPECT_FALSE(MobIsDateToday("%Y-%m-%d", "2016-03-01"));
    MobDebugShutdown();
    MobLib::g_nLogLevel = 0;

    // tm_year counts from 1900 and tm_mon from 0, so 1 March 2016 gives mob_log_2016_03_01.txt.
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char name[64];
    std::snprintf(name, sizeof name, "mob_log_%4d_%02d_%02d.txt", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday);
    std::string log = moblibtest::ReadFile(tmp / name);
    EXPECT_EQ(log, "Need to implement CMobGameNetwork::Login()\n"
                   "Need to implement CMobGameNetwork::IsLoggedIn()\n"
                   "Need to implement CMobGameNetwork::ShowGameNetwork()\n"
                   "Need to implement CMobGameNetwork::PostScore()\n"
                   "Need to implement CMobGameNetwork::PostAchievement()\n"
                   "SetIdleTimerState(off) is not used on this platform\n");
    CMobFile::SetDocPath(nullptr);
}
