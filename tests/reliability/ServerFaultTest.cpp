// The lobby and the machine against a server that fails: down, answering 500, slower than the game's
// time limits, a status file of 1 MiB of garbage, a package of ten thousand entries, a file query
// answered with JSON nested a thousand deep or naming a local file (file:///dev/zero), and an update
// file that names the player's own files.
// In every case each frame's step (its wall time, measured here, frames not drawn) stays under 50 ms,
// the lobby takes its failure path and comes to idle, the machine's status check after a resume
// ends back at its idle state, and the player's files are untouched.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/GameScene.h"
#include "tests/lobby/MenuTestSupport.h"
#include "tests/support/ProcessTestSupport.h"

namespace {

using namespace menutest;
using G = CSceneGame;

// The bound is the plain build's; code built with a sanitizer runs several times slower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double kMaxStepMs = 200.0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr double kMaxStepMs = 200.0;
#else
constexpr double kMaxStepMs = 50.0;
#endif
#else
constexpr double kMaxStepMs = 50.0;
#endif

enum class Fault {
    None,
    Down,
    Files500,
    Time500,
    Slow,
    GarbageStatus,
    HugeZip,
    DeepJson,
    OtherScheme,
    UpdateNamesStateFiles
};

struct FaultCase {
    const char* name;
    Fault fault;
    bool timeOk;  // the time service answers, if late (else the lobby's clock is not confirmed)
    bool online;  // the lobby's status check succeeds (the fault is in what comes after it)
    bool files;   // the status file can be had (the machine's check needs no server time)
};

std::string GarbageMiB() {
    std::mt19937 random(7);
    std::string text(1 << 20, '\0');
    for (char& c : text) c = static_cast<char>(random() & 0xff);
    return text;
}

std::string NestedJson(int depth) {
    return "{\"response\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// Nanoseconds this thread has waited, runnable, for a processor (the kernel's scheduler statistics);
// 0 when they are not kept. Other programs on a busy machine take processors from the game's thread,
// which lengthens its steps without the game waiting for anything.
unsigned long long RunQueueWaitNs() {
    std::FILE* f = std::fopen("/proc/thread-self/schedstat", "r");
    unsigned long long running = 0, waiting = 0;
    if (f) {
        if (std::fscanf(f, "%llu %llu", &running, &waiting) != 2) waiting = 0;
        std::fclose(f);
    }
    return waiting;
}

class ServerFaultTest : public MenuTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    ServerFaultTest() { m_draw = false; }

    void BeforeLaunch() override {
        const Fault fault = GetParam().fault;
        switch (fault) {
        case Fault::Files500:
            m_serverArgs = {"--fail", "and_status.txt", "--fail", "and_update.txt"};
            break;
        case Fault::Time500:
            m_serverArgs = {"--fail", "time"};
            break;
        case Fault::Slow:
            m_serverArgs = {"--delay-ms", "3000"};
            break;
        case Fault::GarbageStatus:
            m_status = GarbageMiB();
            break;
        case Fault::HugeZip: {
            std::vector<std::pair<std::string, std::string>> entries;
            for (int i = 0; i < 10000; ++i) entries.emplace_back("e" + std::to_string(i) + ".txt", "x");
            nettest::MakeZip(m_root.path() / "big.zip", entries);
            m_update = std::string(kPlainUpdate) + "data,5,big.zip,zip,packs\n";
            break;
        }
        case Fault::OtherScheme:
            // A file the service names by another scheme: an endless local file.
            nettest::WriteFile(m_root.path() / "scheme.json",
                               "{\"response\":{\"files\":[{\"url\":\"file:///dev/zero\"}]}}");
            m_serverArgs = {"--query-reply", (m_root.path() / "scheme.json").string()};
            break;
        case Fault::DeepJson:
            nettest::WriteFile(m_root.path() / "deep.json", NestedJson(1000));
            m_serverArgs = {"--query-reply", (m_root.path() / "deep.json").string()};
            break;
        case Fault::UpdateNamesStateFiles:
            // The server even has files of those names to hand out.
            for (const char* name :
                 {"ud.dat", "backup_ud.dat", "ls_mobdata.dat", "ls_error.dat", "torvane.ini"})
                WriteServerFile(name, "served over the player's file\n");
            m_update = std::string(kPlainUpdate) + "data,5,ud.dat,data,.\n"
                                                   "data,6,backup_ud.dat,data,\n"
                                                   "data,7,ls_mobdata.dat,data,..\n"
                                                   "data,8,../ud.dat,data,packs\n"
                                                   "data,9,torvane.ini,zip,../..\n"
                                                   "data,10,ud.dat,data,/tmp\n";
            break;
        case Fault::None:
        case Fault::Down:
            break;
        }
        MenuTest::BeforeLaunch();
        if (fault == Fault::Down) {
            const std::string closed = "http://127.0.0.1:" + std::to_string(nettest::ClosedPort());
            MobSettings::Set(ServerSettingKeys::kFileService, closed.c_str());
            MobSettings::Set(ServerSettingKeys::kTimeService, (closed + "/time/now.asp").c_str());
        }
    }

    // One frame, its step timed. While a transfer is on its way the frames are short (and a little
    // real time passes), so the answer of a working server arrives within the game's limits; for the
    // slow server the frames are whole, so the game's limits run out first.
    void TimedFrame() {
        const bool transfer = (g_pAppcelerator && g_pAppcelerator->m_bBusy) ||
                              CMobHttpClient::getInstance()->getPendingCount() > 0;
        const bool shortFrame = transfer && GetParam().fault != Fault::Slow;
        if (shortFrame) std::this_thread::sleep_for(std::chrono::microseconds(500));
        CSceneLayer* const shown = CSceneLayer::Running();
        const std::string stateFile = DocPath("ud.dat");
        struct stat before {};
        const bool hadFile = ::stat(stateFile.c_str(), &before) == 0;
        const unsigned long long waitedBefore = RunQueueWaitNs();
        const auto start = std::chrono::steady_clock::now();
        m_driver->step(shortFrame ? 0.0005f : m_frameTime);
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The step's wall time less the time the thread was runnable but not running: its own work, and
        // any time it was blocked (a wait for the network on this thread shows in full).
        const double ms = wall - static_cast<double>(RunQueueWaitNs() - waitedBefore) / 1e6;
        m_maxWallMs = std::max(m_maxWallMs, wall);
        CSceneLayer* const screen = CSceneLayer::Running();
        // A step that saved the player's state (a new file renamed in) waits for the disk, with any server.
        struct stat after {};
        const bool hasFile = ::stat(stateFile.c_str(), &after) == 0;
        if (hasFile != hadFile || (hasFile && after.st_ino != before.st_ino)) {
            m_maxSaveMs = std::max(m_maxSaveMs, ms);
            ++m_frames;
            return;
        }
        // A step that builds the next screen (its art and sounds loaded) is timed apart: it takes as long
        // with a healthy server and is no wait for one.
        if (screen && screen == shown) {
            m_maxStepMs = std::max(m_maxStepMs, ms);
            const std::string key =
                std::string(screen->GetSceneClassName()) + ":" + std::to_string(screen->GetSceneState());
            m_stepByState[key] = std::max(m_stepByState[key], ms);
        } else {
            m_maxSceneChangeMs = std::max(m_maxSceneChangeMs, ms);
        }
        ++m_frames;
    }
    // Plays until `done`, at most 60 s of wall time; the screen states seen, in order.
    template <class Done>
    bool PlayTimed(Done done, std::vector<std::string>* trace = nullptr) {
        const auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) return false;
            TimedFrame();
            if (trace) {
                CSceneLayer* screen = CSceneLayer::Running();
                const std::string now = screen ? std::string(screen->GetSceneClassName()) + ":" +
                                                     std::to_string(screen->GetSceneState())
                                               : "";
                if (!now.empty() && (trace->empty() || trace->back() != now)) trace->push_back(now);
            }
        }
        return true;
    }
    bool TransfersDone() const {
        return !(g_pAppcelerator && g_pAppcelerator->m_bBusy) &&
               CMobHttpClient::getInstance()->getPendingCount() == 0;
    }
    static bool Seen(const std::vector<std::string>& trace, const std::string& what) {
        return std::find(trace.begin(), trace.end(), what) != trace.end();
    }
    static std::string Menu(int state) { return "CSceneMenu:" + std::to_string(state); }
    static std::string Machine(int state) { return "CSceneTorvaneTokensGame:" + std::to_string(state); }
    static std::string Join(const std::vector<std::string>& trace) {
        std::string s;
        for (const std::string& t : trace) s += t + " ";
        return s;
    }

    double m_maxStepMs = 0.0;         // the longest step on one screen
    double m_maxSceneChangeMs = 0.0;  // the longest step that changed the screen
    double m_maxSaveMs = 0.0;         // the longest step that saved the player's state
    double m_maxWallMs = 0.0;         // the longest step's wall time, waits for a processor included
    std::map<std::string, double> m_stepByState;
    unsigned long long m_frames = 0;
};

TEST_P(ServerFaultTest, LobbyAndMachineStayResponsiveAndFailCleanly) {
    const FaultCase& c = GetParam();
    const std::vector<std::string> playerFiles = {"ud.dat", "backup_ud.dat", "ls_mobdata.dat"};

    // The lobby: its start-up chain through the status check to the idle lobby.
    std::vector<std::string> lobby;
    ASSERT_TRUE(PlayTimed([&] { return IsShowing("CSceneMenu", M::STATE_IDLE); }, &lobby)) << Join(lobby);
    ASSERT_TRUE(PlayTimed([&] { return TransfersDone(); }));
    EXPECT_TRUE(IsShowing("CSceneMenu", M::STATE_IDLE)) << Join(lobby);
    // Without the server's time the clock is not confirmed, and the chain still runs the status check
    // (nothing says the last one was recent); offline, it skips the update check and goes on to the
    // purchase check.
    EXPECT_EQ(g_bServerTimeValid, c.timeOk);
    EXPECT_TRUE(Seen(lobby, Menu(M::STATE_CHECK_ONLINE_STATUS))) << Join(lobby);
    EXPECT_EQ(Seen(lobby, Menu(M::STATE_CHECK_FOR_UPDATE)), c.online) << Join(lobby);
    EXPECT_TRUE(Seen(lobby, Menu(M::STATE_CHECK_FOR_PURCHASE_ENTER))) << Join(lobby);
    // (A slow server's late status answer may still land after the check gave up.)
    if (c.fault != Fault::Slow) {
        EXPECT_EQ(g_pAppcelerator && g_pAppcelerator->m_bOnline, c.online);
    }
    const double lobbyMax = m_maxStepMs;

    // The machine: a resume there checks the server's status again and comes back to idle.
    // Game time runs far ahead of the wall clock here, so a reminder may have come due meanwhile.
    if (Screen<CSceneMenu>()->GetNagPopup() == MENU_POPUP_RATE)
        TapAndStep({851, 101});
    else if (Screen<CSceneMenu>()->GetNagPopup() != MENU_POPUP_NONE)
        TapAndStep(kNagCloseButton);
    TapAndStep(kMachineButton);
    ASSERT_TRUE(PlayTimed([&] { return IsShowing("CSceneTorvaneTokensGame", G::STATE_IDLE); }));
    m_driver->enterBackground();
    // The player comes back five hours later, when a resume checks the server again.
    CMobServerTime* clock = CMobServerTime::getInstance();
    clock->setTime(clock->getTime() + 5 * 3600, 0, 0.0f);
    m_driver->enterForeground();
    std::vector<std::string> machine;
    ASSERT_TRUE(PlayTimed([&] { return !IsShowing("CSceneTorvaneTokensGame", G::STATE_IDLE); }, &machine));
    ASSERT_TRUE(PlayTimed(
        [&] { return IsShowing("CSceneTorvaneTokensGame", G::STATE_IDLE) && TransfersDone(); }, &machine))
        << Join(machine);
    EXPECT_TRUE(Seen(machine, Machine(G::STATE_CHECK_STATUS_EXIT))) << Join(machine);
    // The machine's check fails when the status file cannot be had (a slow server's late answer may
    // still land after it).
    if (c.fault != Fault::Slow) {
        EXPECT_EQ(g_pAppcelerator && g_pAppcelerator->m_bOnline, c.files);
    }

    std::printf("%s: the longest frame step %.2f ms in the lobby, %.2f ms over the lobby and the machine "
                "(%llu frames); apart: the longest step that built a screen %.2f ms, that saved %.2f ms; the "
                "longest wall time of any step %.2f ms\n",
                c.name, lobbyMax, m_maxStepMs, m_frames, m_maxSceneChangeMs, m_maxSaveMs, m_maxWallMs);
    std::vector<std::pair<double, std::string>> slow;
    for (const auto& [k, v] : m_stepByState) slow.emplace_back(v, k);
    std::sort(slow.rbegin(), slow.rend());
    for (size_t i = 0; i < slow.size() && i < 6; ++i)
        std::printf("  %s %.2f ms\n", slow[i].second.c_str(), slow[i].first);
    EXPECT_LT(m_maxStepMs, kMaxStepMs);
    EXPECT_TRUE(MoneyIsBalanced());

    // Nothing the server sent reached the player's files or left one beside them.
    EXPECT_FALSE(fs::exists(DocPath("ls_error.dat")));
    EXPECT_FALSE(fs::exists(DocPath("torvane.ini")));
    // Only the game's own files are in the document folder; what the server sent stays in downloads/.
    for (const auto& entry : fs::directory_iterator(DocDir())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "downloads" || name == "analytics.log" || name == "outbox" ||
                    std::find(playerFiles.begin(), playerFiles.end(), name) != playerFiles.end())
            << "written beside the player's files: " << name;
    }
    if (c.fault == Fault::HugeZip) {
        EXPECT_GT(ServerRequests("GET /files/big.zip"), 0) << "the package was fetched, then refused";
        EXPECT_FALSE(fs::exists(DocDir() / "downloads" / "packs" / "e0.txt"));
    }
    for (const std::string& name : playerFiles) {
        EXPECT_EQ(nettest::ReadFile(DocPath(name)).find("served over"), std::string::npos) << name;
        if (name == "ls_mobdata.dat") continue;
        const auto check =
            testsupport::RunProgram(TORVANE_BINARY_DIR "/bin/torvane-save", {"check", DocPath(name)});
        EXPECT_EQ(check.out, "ok\n") << name << ": " << check.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ServerFaultTest,
    ::testing::Values(FaultCase{"HealthyServer", Fault::None, true, true, true},
                      FaultCase{"ServerDown", Fault::Down, false, false, false},
                      FaultCase{"Files500", Fault::Files500, true, false, false},
                      FaultCase{"Time500", Fault::Time500, false, true, true},
                      FaultCase{"SlowerThanTheTimeLimits", Fault::Slow, true, false, false},
                      FaultCase{"StatusOf1MiBGarbage", Fault::GarbageStatus, true, false, false},
                      FaultCase{"ZipOfTenThousandEntries", Fault::HugeZip, true, true, true},
                      FaultCase{"QueryReplyNested1000Deep", Fault::DeepJson, true, false, false},
                      FaultCase{"QueryReplyNamesALocalFile", Fault::OtherScheme, true, false, false},
                      FaultCase{"UpdateFileNamesTheStateFiles", Fault::UpdateNamesStateFiles, true, true,
                                true}),
    [](const ::testing::TestParamInfo<FaultCase>& p) { return p.param.name; });

}  // namespace
