// The lobby's tests play the real game headless against torvane-server on loopback: the fixture
// starts the server over a folder of the test's own status and update files, points the game's
// settings at it and answers the host methods the lobby calls (reachability, web pages, sharing,
// analytics).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "data/net/CMobHttpClient.h"
#include "data/net/CMobServerTime.h"
#include "data/server/CAppceleratorWrapper.h"
#include "data/server/ServerSettings.h"
#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "lobby/Menu.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "moblib/ui/MobTickerTape.h"
#include "platform/engine/Director.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Menu.h"
#include "platform/host/HostClasses.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/SceneTestSupport.h"

namespace menutest {

namespace fs = std::filesystem;
using M = CSceneMenu;

// Main buttons and popup buttons, design coordinates.
constexpr scenetest::DesignPoint kBuyButton{329, 32};
constexpr scenetest::DesignPoint kMachineButton{512, 364};
constexpr scenetest::DesignPoint kDailyBonusButton{537, 694};
constexpr scenetest::DesignPoint kCoinBonusButton{872, 734};
constexpr scenetest::DesignPoint kRewardButton{512, 520};       // Collect, then Exit
constexpr scenetest::DesignPoint kMessageBoxButton{512, 430};   // the lobby's own message box
constexpr scenetest::DesignPoint kNagCloseButton{851, 148};     // the x of a 1.25 x 1.25 nag window
constexpr scenetest::DesignPoint kNagActionButton{512, 517};    // the one button of a nag window
constexpr scenetest::DesignPoint kNetworkOkayButton{512, 588};  // the network popup's okay

// A status file that leaves out the sale and the news.
inline const char* kPlainStatus = "version,1\nonline\n";
inline const char* kPlainUpdate = "version,1\nsoftware,forced,0\nsoftware,optional,0\n";

inline std::string Text(CMobShadowLabelBMFont* label) {
    return label && label->getLabel() ? label->getLabel()->getString() : "";
}

class MenuTest : public scenetest::GameTest {
protected:
    // The lobby counts at most 1/30 s a frame, so longer frames would only play the same time.
    MenuTest() { m_frameTime = 1.0f / 30.0f; }

    void BeforeLaunch() override {
        WriteServerFile("and_status.txt", m_status);
        WriteServerFile("and_update.txt", m_update);
        std::vector<std::string> args = {"--time-file", TimeReplyFile().string()};
        args.insert(args.end(), m_serverArgs.begin(), m_serverArgs.end());
        m_server = std::make_unique<nettest::ServerProcess>(m_root.path(), args);
        ASSERT_TRUE(m_server->ok());
        const std::string base = m_server->base();
        MobSettings::Set(ServerSettingKeys::kFileService, base.c_str());
        MobSettings::Set(ServerSettingKeys::kTimeService, (base + "/time/now.asp").c_str());
        MobSettings::Set(ServerSettingKeys::kAppKey, nettest::kKey);
        MobSettings::Set(ServerSettingKeys::kTimeGuid, nettest::kGuid);
        SetReachable(true);
        for (const char* name : {"OpenURL", "SendFacebook", "SendTwitter", "InitAnalytics", "LogEvent"})
            m_host.Answer(host::kHelperClass, name, host::kSigVoidString);
        m_host.Answer(host::kHelperClass, "SendEmail", host::kSigVoidString3);
        m_host.Answer(host::kHelperClass, "LogEventWithParam", host::kSigVoidString3);
    }
    void SetUp() override {
        scenetest::GameTest::SetUp();
        // By default a test sees neither the first-time sale nor the nag popups; the tests of those
        // open them on purpose. The nags were shown a minute before the time service's answer (the
        // wall clock here); a stamp ahead of it would make them due.
        g_bMadePurchase = true;
        const unsigned long long shown = static_cast<unsigned long long>(std::time(nullptr)) - 60;
        g_dwSharePopupTime = g_dwRatePopupTime = g_dwStorePopupTime = g_dwSelfPromoPopupTime = shown;
    }
    void TearDown() override {
        // No transfer may outlive the game that asked for it.
        for (int i = 0; i < 2000 && CMobHttpClient::getInstance()->getPendingCount() > 0; ++i) {
            m_driver->step(0.001f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        scenetest::GameTest::TearDown();
        m_server.reset();
    }

    void WriteServerFile(const std::string& name, const std::string& text) {
        nettest::WriteFile(m_root.path() / name, text);
    }
    // The time service's answers. By default it answers the wall clock; these make it answer what
    // a test chooses, from its next request on.
    fs::path TimeReplyFile() const { return m_timeDir.path() / "time_reply.txt"; }
    // The reply as it stands ("2999-01-01 00:00:00", or no date at all).
    void AnswerTimeText(const std::string& text) { nettest::WriteFile(TimeReplyFile(), text + "\n"); }
    // A reply that sets the game clock to `gameTime`: the service answers local time six hours ahead.
    void AnswerTime(unsigned long long gameTime) {
        const std::time_t shown = static_cast<std::time_t>(gameTime + 21600);
        std::tm local{};
        localtime_r(&shown, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
        AnswerTimeText(text);
    }
    // The service's clock follows the game's: answers the game clock as it is now (as a real service
    // would, the game's clock never running ahead of the real one).
    void AnswerGameClock() { AnswerTime(GetTimeInSeconds()); }
    // Back to the wall clock.
    void AnswerWallClock() { fs::remove(TimeReplyFile()); }

    void SetReachable(bool reachable) {
        m_host.Answer(host::kHelperClass, "CheckReachability", host::kSigInt, int32_t{reachable ? 1 : 0});
    }

    // One frame of play. While a server file is on its way the frames are very short, so the game's
    // own time limits do not run out however long the transfer takes in real time.
    void Frame() {
        const bool transfer = (g_pAppcelerator && g_pAppcelerator->m_bBusy) ||
                              CMobHttpClient::getInstance()->getPendingCount() > 0;
        if (transfer) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            m_driver->step(0.0005f);
        } else {
            m_driver->step(m_frameTime);
        }
    }
    // Plays until `done` holds, at most `seconds` of game time; false when it does not.
    template <class Done>
    bool PlayUntil(Done done, float seconds = 30.0f) {
        const auto start = std::chrono::steady_clock::now();
        float played = 0.0f;
        while (!done()) {
            if (played > seconds) return false;
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) return false;
            const bool transfer = (g_pAppcelerator && g_pAppcelerator->m_bBusy) ||
                                  CMobHttpClient::getInstance()->getPendingCount() > 0;
            Frame();
            if (!transfer) played += m_frameTime;
        }
        return true;
    }
    bool PlayToMenu(int state, float seconds = 30.0f) {
        return PlayUntil([&] { return IsShowing("CSceneMenu", state); }, seconds);
    }
    // Plays game time (transfers waited for as in PlayUntil).
    void Play(float seconds) {
        PlayUntil([] { return false; }, seconds);
    }
    void TapAndStep(scenetest::DesignPoint p) {
        m_driver->tap(p.x, p.y);
        Frame();
    }
    // Start-up, preload, logo and the whole chain, into the idle lobby, and its first idle frame.
    bool PlayToIdle(float seconds = 40.0f) {
        if (!PlayToMenu(M::STATE_IDLE, seconds)) return false;
        Frame();
        return true;
    }

    CSceneMenu* Menu() const { return Screen<CSceneMenu>(); }

    // The states the menu passes through while `done` comes true, each once in order of arrival.
    template <class Done>
    std::vector<int> TraceUntil(Done done, float seconds = 30.0f) {
        std::vector<int> trace;
        PlayUntil(
            [&] {
                const int s = IsShowing("CSceneMenu") ? State() : -1;
                if (s >= 0 && (trace.empty() || trace.back() != s)) trace.push_back(s);
                return done();
            },
            seconds);
        return trace;
    }

    // How many requests of the server's log mention `what`.
    int ServerRequests(const std::string& what) {
        const std::string log = m_server->log();
        int n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    }

    // Sets the balance outside the lobby's rules (a test's start) and starts the meters from it.
    void SetBalance(unsigned long long credits) {
        MoneyRestoreBalance(credits);
        MoneyResetMeters();
    }

    std::string m_status = kPlainStatus;
    std::string m_update = kPlainUpdate;
    std::vector<std::string> m_serverArgs;
    nettest::TempDir m_root;
    nettest::TempDir m_timeDir;
    std::unique_ptr<nettest::ServerProcess> m_server;
};

}  // namespace menutest
