// The lobby against the local service only, with the desktop host: the reachability probe is the
// host.probe_host setting, so pointing it at torvane-server brings the lobby up online.
#include <gtest/gtest.h>

#include <algorithm>

#include "moblib/services/MobSettings.h"
#include "tests/lobby/MenuTestSupport.h"

namespace {

using namespace menutest;

class MenuOnlineTest : public MenuTest {
protected:
    void BeforeLaunch() override {
        MenuTest::BeforeLaunch();
        host::Bridge::SetHost(nullptr);  // the program installs its desktop host
        MobSettings::Set(MobSettingKeys::kOpenExternal, "0");
        MobSettings::Set(MobSettingKeys::kProbeHost, "127.0.0.1");
        const int port = m_probeServer ? m_server->port() : nettest::ClosedPort();
        MobSettings::Set(MobSettingKeys::kProbePort, std::to_string(port).c_str());
    }
    bool m_probeServer = true;
};

TEST_F(MenuOnlineTest, ProbeAtTheLocalServiceBringsTheLobbyUpOnline) {
    const std::vector<int> trace = TraceUntil([&] { return IsShowing("CSceneMenu", M::STATE_IDLE); }, 40.0f);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), M::STATE_IDLE);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), M::STATE_SHOW_NETWORK_POPUP), 0);
    EXPECT_NE(std::find(trace.begin(), trace.end(), M::STATE_CHECK_FOR_UPDATE), trace.end())
        << "the status file said online";
    EXPECT_TRUE(g_bServerTimeValid);
}

class MenuOfflineTest : public MenuOnlineTest {
protected:
    MenuOfflineTest() { m_probeServer = false; }
};

TEST_F(MenuOfflineTest, ProbeThatReachesNothingShowsTheNetworkPopup) {
    ASSERT_TRUE(PlayToMenu(M::STATE_SHOW_NETWORK_POPUP, 20.0f));
    EXPECT_FALSE(g_bServerTimeValid);
}

}  // namespace
