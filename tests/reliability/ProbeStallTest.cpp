// The lobby with the desktop host's real reachability probe aimed at a host that never answers, with a
// probe time-out of 20 s: the frames go on while the probe waits on its own thread; start-up gives it
// two seconds, and the lobby, which then has no answer yet, shows its network popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "moblib/services/MobSettings.h"
#include "tests/lobby/MenuTestSupport.h"
#include "tests/support/BlackHoleTestSupport.h"

namespace {

using namespace menutest;

class ProbeStallTest : public MenuTest {
protected:
    ProbeStallTest() { m_draw = false; }
    void BeforeLaunch() override {
        MenuTest::BeforeLaunch();
        host::Bridge::SetHost(nullptr);  // the program installs its desktop host
        MobSettings::Set(MobSettingKeys::kOpenExternal, "0");
        MobSettings::Set(MobSettingKeys::kProbeHost, "127.0.0.1");
        MobSettings::Set(MobSettingKeys::kProbePort, std::to_string(m_hole.port()).c_str());
        MobSettings::Set(MobSettingKeys::kProbeTimeoutMs, "20000");
    }
    testsupport::BlackHole m_hole;
};

TEST_F(ProbeStallTest, TheFramesNeverWaitForAProbeOfAnUnreachableHost) {
    double longestMs = 0.0;
    int frames = 0;
    const auto begin = std::chrono::steady_clock::now();
    // Frames about a millisecond apart: start-up gives the probe two seconds to answer.
    while (!IsShowing("CSceneMenu", M::STATE_SHOW_NETWORK_POPUP) && frames < 20000 &&
           std::chrono::steady_clock::now() - begin < std::chrono::seconds(60)) {
        const auto start = std::chrono::steady_clock::now();
        Frame();
        longestMs = std::max(
            longestMs,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::printf("to the network popup: %d frames, the longest step %.2f ms\n", frames, longestMs);
    EXPECT_TRUE(IsShowing("CSceneMenu", M::STATE_SHOW_NETWORK_POPUP));
    // A step that waited for the probe would take its 20 s; screens are built in well under a second.
    EXPECT_LT(longestMs, 1000.0);
}

}  // namespace
