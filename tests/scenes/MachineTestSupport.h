// The machine tests' fixture: the game played headless up to the machine, with the places a player
// taps, stops chosen through the script runner, and a record of the states a spin walks through.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/server/ServerSettings.h"
#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "game/GameScene.h"
#include "game/TorvaneTokensGame.h"
#include "lobby/Menu.h"
#include "main/ScriptRunner.h"
#include "moblib/services/MobSettings.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/host/HostClasses.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/SceneTestSupport.h"

namespace machinetest {

using scenetest::DesignPoint;
using G = CSceneGame;

// Design points a player taps (the middle of each button or area).
constexpr DesignPoint kSpin{950, 712};  // the stop button takes its place while the reels turn
constexpr DesignPoint kLines{206, 734};
constexpr DesignPoint kBet{398, 734};
constexpr DesignPoint kMaxBet{590, 734};
constexpr DesignPoint kMenu{57, 713};
constexpr DesignPoint kReels{512, 300};
constexpr DesignPoint kExperienceStrip{900, 30};
constexpr DesignPoint kErrorOkay{512, 600};  // the error box's button
// The sub-menu's buttons.
constexpr DesignPoint kPaytable{57, 594};
constexpr DesignPoint kSound{57, 473};
constexpr DesignPoint kAutoSpin{57, 353};
constexpr DesignPoint kLobby{57, 237};

// Stops of the 92 reel set at 15 lines.
struct Stops {
    int s[5];
};
constexpr Stops kLosing{{0, 0, 0, 0, 0}};
constexpr Stops kThreeLeprechauns{{0, 26, 12, 11, 1}};     // line 1: LEPRECHAUN, LEPRECHAUN, LOGO: 50 a line
constexpr Stops kFivePipesFourPipes{{12, 32, 34, 4, 17}};  // line 1 five PIPE (100), line 13 four (20)
constexpr Stops kTwoFivesOfCoins{{14, 18, 13, 22, 11}};    // lines 4 and 14 five COIN (500 each), and more
constexpr Stops kThreeBonus{{7, 42, 8, 12, 23}};           // line 1 three BONUS: the pick bonus
constexpr Stops kThreeScatters{{15, 2, 36, 17, 42}};       // three FREESPIN, no line
constexpr Stops kFiveLeprechauns{{1, 26, 26, 19, 28}};     // line 12 five LEPRECHAUN: 1000 a line

inline std::string LabelText(const CMobShadowLabelBMFont* label) {
    return label && label->getLabel() ? label->getLabel()->getString() : "";
}

// The lobby's places on the way into the machine.
constexpr DesignPoint kLobbyMachine{512, 364};
constexpr DesignPoint kLobbyPopupClose{851, 148};  // the x of the lobby's popup windows

class MachineTest : public scenetest::GameTest {
protected:
    // Frames of the machine's own cap: the scene sees 1/30 s frames whatever the display's rate. The
    // network is there (the lobby insists) but its file service answers nothing.
    MachineTest() {
        m_frameTime = 1.0f / 30.0f;
        m_host.Answer(host::kHelperClass, "CheckReachability", host::kSigInt, int32_t{1});
        const std::string nowhere = "http://127.0.0.1:" + std::to_string(nettest::ClosedPort());
        MobSettings::Set(ServerSettingKeys::kFileService, nowhere.c_str());
        MobSettings::Set(ServerSettingKeys::kTimeService, (nowhere + "/time/now.asp").c_str());
    }

    // The start of the game as a new player plays it: preload, logo, the lobby (its one-time offer
    // closed), the machine button, until the machine idles.
    bool OpenMachine(float seconds = 60.0f, const std::function<void()>& eachFrame = {}) {
        int tapped = -1;
        return RunUntilTrue(
            [&] {
                if (eachFrame) eachFrame();
                if (IsShowing("CSceneTorvaneTokensGame", G::STATE_IDLE)) return true;
                CSceneMenu* menu = Screen<CSceneMenu>();
                const int state = menu ? menu->GetSceneState() : -1;
                if (state != tapped && state == CSceneMenu::STATE_SHOW_FIRST_TIME_SALE) {
                    m_driver->tap(kLobbyPopupClose.x, kLobbyPopupClose.y);
                    tapped = state;
                } else if (state != tapped && state == CSceneMenu::STATE_IDLE) {
                    m_driver->tap(kLobbyMachine.x, kLobbyMachine.y);
                    tapped = state;
                }
                return false;
            },
            seconds);
    }

    // A state the scene was seen in after a frame, with the balance then.
    struct Visit {
        int state;
        unsigned long long credits;
    };

    CSceneTorvaneTokensGame* Machine() const { return Screen<CSceneTorvaneTokensGame>(); }
    std::string Status() const { return Machine() ? LabelText(Machine()->m_pStatusLabel) : ""; }

    // One line of the game's script, run by the game's own script runner.
    bool Script(const std::string& line) {
        std::ostringstream out, err;
        CScriptRunner runner(*m_driver, out, err);
        const bool ok = runner.RunLine(line, 1);
        m_scriptOut = out.str();
        m_scriptErr = err.str();
        return ok;
    }
    void ChooseStops(const Stops& stops) {
        char line[64];
        std::snprintf(line, sizeof line, "stops %d %d %d %d %d", stops.s[0], stops.s[1], stops.s[2],
                      stops.s[3], stops.s[4]);
        ASSERT_TRUE(Script(line)) << m_scriptErr;
    }

    // A tap whose callback has run but no frame yet.
    void Press(DesignPoint p) { m_driver->tap(p.x, p.y); }
    // Frames until the machine is in `state`, recording each state it shows (and the first).
    std::vector<Visit> PlayUntil(int state, float seconds = 30.0f) {
        std::vector<Visit> visits;
        auto note = [&] {
            if (visits.empty() || visits.back().state != State()) visits.push_back({State(), MoneyBalance()});
        };
        note();
        const float dt = m_driver->settings().frameTime;
        for (float t = 0.0f; t <= seconds && State() != state; t += dt) {
            Step();
            note();
        }
        return visits;
    }
    // `frames` frames, recording each state the machine shows (and the first).
    std::vector<Visit> PlayFrames(int frames) {
        std::vector<Visit> visits{{State(), MoneyBalance()}};
        for (int i = 0; i < frames; ++i) {
            Step();
            if (visits.back().state != State()) visits.push_back({State(), MoneyBalance()});
        }
        return visits;
    }
    static std::vector<int> StatesOf(const std::vector<Visit>& visits) {
        std::vector<int> states;
        for (const Visit& v : visits) states.push_back(v.state);
        return states;
    }
    // The balance made exactly `credits` through the money functions (as a support answer would).
    static void SetBalance(unsigned long long credits) {
        if (MoneyBalance() > credits)
            MoneyDebit(MONEY_SUPPORT_DEBIT, MoneyBalance() - credits);
        else
            MoneyCredit(MONEY_SUPPORT, credits - MoneyBalance());
    }
    // The meters agree with the balance: start + every credit - every debit.
    static void ExpectBalanced() {
        EXPECT_TRUE(MoneyIsBalanced());
        EXPECT_EQ(g_dwGameStats.nStartBalance + MoneyTotalIn() - MoneyTotalOut(), MoneyBalance());
        EXPECT_EQ(g_dwGameStats.nDropped, 0u);
        EXPECT_EQ(g_dwGameStats.nUntracked, 0u);
    }

    std::string m_scriptOut, m_scriptErr;
};

// A torvane-server over plain status and update files for a child game process, and the --set
// options that point the child's file service, time service and reachability probe at it.
class LocalService {
public:
    LocalService() {
        nettest::WriteFile(m_root.path() / "and_status.txt", "version,1\nonline\n");
        nettest::WriteFile(m_root.path() / "and_update.txt",
                           "version,1\nsoftware,forced,0\nsoftware,optional,0\n");
        m_server = std::make_unique<nettest::ServerProcess>(m_root.path());
    }
    bool ok() const { return m_server && m_server->ok(); }
    std::vector<std::string> SetOptions() const {
        const std::string base = m_server->base();
        return {"--set", std::string(ServerSettingKeys::kFileService) + "=" + base,
                "--set", std::string(ServerSettingKeys::kTimeService) + "=" + base + "/time/now.asp",
                "--set", std::string(ServerSettingKeys::kAppKey) + "=" + nettest::kKey,
                "--set", std::string(ServerSettingKeys::kTimeGuid) + "=" + nettest::kGuid,
                "--set", std::string(MobSettingKeys::kProbeHost) + "=127.0.0.1",
                "--set", std::string(MobSettingKeys::kProbePort) + "=" + std::to_string(m_server->port())};
    }

private:
    nettest::TempDir m_root;
    std::unique_ptr<nettest::ServerProcess> m_server;
};

// The first lines of a script that plays a new player into the idle machine: the lobby's one-time
// offer closed (the tap falls on nothing when there is none), then the machine button.
inline const char* kScriptIntoMachine = "until CSceneMenu 2,45 60\n"
                                        "tap 851 148\n"
                                        "until CSceneMenu 2 30\n"
                                        "tap 512 364\n"
                                        "until CSceneTorvaneTokensGame 8 30\n";

}  // namespace machinetest
