// Leaving the machine and coming back: the paytable keeps the reels' stops, the store is opened
// through the black change, the back key leaves in any state and never loses a win still being
// counted, and a kill during play loses at most the spins since the last save point.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/flow/ChangeBlack.h"
#include "app/flow/SceneFactory.h"
#include "data/net/CMobServerTime.h"
#include "data/server/CAppceleratorWrapper.h"
#include "data/server/ServerSettings.h"
#include "data/state/Money.h"
#include "data/state/ProgressionAchievements.h"
#include "data/state/Settings.h"
#include "moblib/reels/MobReels.h"
#include "moblib/sound/MobSound.h"
#include "moblib/ui/MobMessageBox.h"
#include "platform/engine/Director.h"
#include "platform/host/HostClasses.h"
#include "tests/net/NetTestSupport.h"
#include "tests/scenes/MachineTestSupport.h"

namespace {

using namespace machinetest;
namespace fs = std::filesystem;

// A stand-in help screen: it goes back to a new machine when asked, as the real one does.
class CTestHelp : public CSceneLayer {
public:
    static eng::Scene* scene() { return MobBuildScene<CTestHelp>(); }
    const char* GetSceneClassName() const override { return "CTestHelp"; }
    void Return() { eng::Director::instance().replaceScene(SceneClassFactory(SCENE_GAME)); }
};

class CTestLobby : public CSceneLayer {
public:
    static eng::Scene* scene() { return MobBuildScene<CTestLobby>(); }
    const char* GetSceneClassName() const override { return "CTestLobby"; }
};

class MachineLeaveTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        SetSceneBuilder(SCENE_HELP, &CTestHelp::scene);  // after the program's own
    }
    void TearDown() override {
        MachineTest::TearDown();
        for (eGameScene s : {SCENE_HELP, SCENE_MENU}) SetSceneBuilder(s, nullptr);
    }
    // The lobby is registered only once the machine shows: the logo would open it instead.
    void UseTestLobby() { SetSceneBuilder(SCENE_MENU, &CTestLobby::scene); }
};

TEST_F(MachineLeaveTest, PaytableAndBackKeepTheReelStops) {
    ASSERT_TRUE(OpenMachine());
    ChooseStops(kThreeLeprechauns);
    Press(kSpin);
    PlayUntil(G::STATE_CYCLE_WINS);
    Press(kLines);  // out of the win loop
    PlayUntil(G::STATE_IDLE);

    Tap(kMenu);
    Press(kPaytable);
    EXPECT_EQ(State(), G::STATE_PAYTABLE_ENTER);
    EXPECT_TRUE(g_bRestoreReels);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(g_nSaveReels[r], kThreeLeprechauns.s[r]);
    Step(2);
    EXPECT_EQ(State(), G::STATE_PAYTABLE_DELAY);
    EXPECT_FALSE(Machine()->m_pSpinButton->isEnabled());
    Wait(0.4f);
    EXPECT_EQ(State(), G::STATE_PAYTABLE_DELAY) << "the help screen opens after 0.5 s";
    ASSERT_TRUE(RunUntil("CTestHelp", -1, 1.0f));

    Screen<CTestHelp>()->Return();
    ASSERT_TRUE(OpenMachine());
    EXPECT_FALSE(g_bRestoreReels);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(MobLib::g_pReels->GetReelStop(r), kThreeLeprechauns.s[r]);
    EXPECT_EQ(MobLib::g_nSymbolGrid[0][1], 2) << "the same symbols in view";
    EXPECT_EQ(MobLib::g_nSymbolGrid[2][1], 1);
}

TEST_F(MachineLeaveTest, PaytableWithoutAHelpScreenShowsTheErrorBox) {
    SetSceneBuilder(SCENE_HELP, nullptr);
    ASSERT_TRUE(OpenMachine());
    Tap(kMenu);
    Press(kPaytable);
    const std::vector<int> states = StatesOf(PlayUntil(G::STATE_ERROR_MESSAGE, 2.0f));
    EXPECT_EQ(states, (std::vector<int>{69, 70, 72, 73}));
    ASSERT_NE(Machine()->m_pErrorBox, nullptr);
    EXPECT_EQ(std::string(CMobMessageBox::s_pszTitleFontText), "ERROR");
    EXPECT_EQ(std::string(CMobMessageBox::s_pszMessageFontText).rfind("Unable to load file\n", 0), 0u);
    Tap(kErrorOkay);
    PlayUntil(G::STATE_IDLE, 1.0f);
    EXPECT_EQ(State(), G::STATE_IDLE);
    EXPECT_EQ(Machine()->m_pErrorBox, nullptr);
}

TEST_F(MachineLeaveTest, BuyOpensTheStoreThroughTheBlackChange) {
    ASSERT_TRUE(OpenMachine());
    g_nAutoSpinCount = 3;
    Press({329, 32});
    EXPECT_EQ(State(), G::STATE_EXIT_GAME_WAIT);
    EXPECT_TRUE(g_bGameOpenStore);
    EXPECT_TRUE(g_bRestoreReels);
    EXPECT_EQ(g_nAutoSpinCount, 0);
    EXPECT_EQ(g_eNextScene, SCENE_STORE);
    EXPECT_TRUE(RunUntil("CSceneChangeBlack", -1, 0.2f));
    g_bGameOpenStore = false;
}

TEST_F(MachineLeaveTest, BackKeyDuringTheCountUpCountsTheRestFirst) {
    ASSERT_TRUE(OpenMachine());
    UseTestLobby();
    const unsigned long long start = MoneyBalance();
    ChooseStops(kFiveLeprechauns);  // 200000 in 80 ticks
    Press(kSpin);
    PlayUntil(G::STATE_COUNT_WIN);
    Wait(1.0f);
    ASSERT_EQ(State(), G::STATE_COUNT_WIN);
    ASSERT_GT(g_nGameWin, 0u);
    ASSERT_LT(MoneyBalance(), start - 3000 + 200000);
    ASSERT_TRUE(g_pSoundList[kSoundCoinLoop]->IsPlaying()) << "the windfall's coin loop";
    g_pSoundList[kSoundLobby]->Stop();

    Back();
    EXPECT_EQ(g_nGameWin, 0u);
    EXPECT_EQ(MoneyBalance(), start - 3000 + 200000) << "the whole win, as a skip would count it";
    EXPECT_EQ(g_nLastCreditsWon, 200000u);
    EXPECT_FALSE(g_pSoundList[kSoundCoinLoop]->IsPlaying());
    EXPECT_TRUE(g_pSoundList[kSoundLobby]->IsPlaying()) << "the lobby sound";
    EXPECT_TRUE(RunUntil("CTestLobby", -1, 1.0f));
    ExpectBalanced();
}

TEST_F(MachineLeaveTest, BackKeyLeavesForTheLobbyInEveryKindOfState) {
    ASSERT_TRUE(OpenMachine());
    UseTestLobby();
    for (int state : {G::STATE_IDLE, G::STATE_PLAY, G::STATE_PAY, G::STATE_CYCLE_WINS}) {
        if (state != G::STATE_IDLE) {
            ChooseStops(kThreeLeprechauns);
            Press(kSpin);
            PlayUntil(state);
        }
        ASSERT_EQ(State(), state);
        Back();
        EXPECT_TRUE(RunUntil("CTestLobby", -1, 1.0f)) << state;
        EXPECT_EQ(g_nGameWin, 0u) << state;
        // And into the machine again.
        eng::Director::instance().replaceScene(SceneClassFactory(SCENE_GAME));
        ASSERT_TRUE(OpenMachine());
    }
    ExpectBalanced();
}

// A stand-in pick bonus: it awards its prize (in credits per line) and goes back to a new machine.
class CTestBonus : public CSceneLayer {
public:
    static eng::Scene* scene() { return MobBuildScene<CTestBonus>(); }
    const char* GetSceneClassName() const override { return "CTestBonus"; }
    void Return(unsigned long long prize) {
        g_nBonusTotal = prize;
        eng::Director::instance().replaceScene(SceneClassFactory(SCENE_GAME));
    }
};

class MachineBonusTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        SetSceneBuilder(SCENE_BONUS, &CTestBonus::scene);
    }
    void TearDown() override {
        MachineTest::TearDown();
        SetSceneBuilder(SCENE_BONUS, nullptr);
    }
};

TEST_F(MachineBonusTest, PickBonusPrizeIsCountedWithTheSpinOnReturn) {
    ASSERT_TRUE(OpenMachine());
    const unsigned long long start = MoneyBalance();
    ChooseStops(kThreeBonus);
    Press(kSpin);
    PlayUntil(G::STATE_BONUS);
    EXPECT_TRUE(g_bFromBonus);
    EXPECT_EQ(g_eNextScene, SCENE_BONUS);
    ASSERT_TRUE(RunUntil("CTestBonus", -1, 1.0f));
    EXPECT_EQ(g_sScoreCardStats.nBonusRounds, 1u);

    g_nRespinsToAward = 5;  // free spins still to come show in the header before the count-up
    Screen<CTestBonus>()->Return(100);
    ASSERT_TRUE(RunUntil("CSceneTorvaneTokensGame", -1, 1.0f));
    EXPECT_EQ(State(), G::STATE_COUNT_WIN_ENTER);
    EXPECT_TRUE(Machine()->m_bFromBonus);
    EXPECT_FALSE(g_bFromBonus);
    EXPECT_EQ(g_nGameWin, 100u * 200u) << "the prize times the credits per line";
    EXPECT_TRUE(Machine()->m_pFreeSpinsImage->isVisible());
    EXPECT_EQ(LabelText(Machine()->m_pFreeSpinsLeft), "5");
    EXPECT_TRUE(g_bAchievementUnlocked[ACHIEVEMENT_BONUS_ROUND]);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(MobLib::g_pReels->GetReelStop(r), kThreeBonus.s[r]);
    g_nRespinsToAward = 0;

    PlayUntil(G::STATE_ADD_EXPERIENCE_ENTER);
    EXPECT_EQ(MoneyBalance(), start - 3000 + 20000);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_PICK_BONUS], 20000u);
    EXPECT_EQ(g_dwGameStats.nBonusAwardCount, 1u);
    EXPECT_EQ(g_nBonusTotal, 0u);
    ExpectBalanced();
}

// ---- A kill during play --------------------------------------------------------------------------

// Runs the game on a script in a child process, reads its output line by line and kills it with
// SIGKILL once `done` answers true for a line. Returns the lines read.
template <class Done>
std::vector<std::string> RunAndKill(const std::string& script, const fs::path& dataDir, Done done) {
    std::vector<std::string> lines;
    LocalService service;
    int out[2];
    if (!service.ok() || pipe(out) != 0) return lines;
    std::vector<std::string> args = {std::string(TORVANE_BINARY_DIR) + "/bin/torvane-tokens",
                                     "--headless",
                                     "--seed",
                                     "3",
                                     "--data-dir",
                                     dataDir.string(),
                                     "--script",
                                     script};
    for (const std::string& option : service.SetOptions()) args.push_back(option);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    char line[2048];
    while (in && std::fgets(line, sizeof line, in)) {
        lines.emplace_back(line);
        if (done(lines.back())) {
            kill(pid, SIGKILL);
            break;
        }
    }
    if (in) std::fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    return lines;
}

// A number field of a JSON line ("spins":12 -> 12).
long long Field(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const std::size_t at = json.find(key);
    return at == std::string::npos ? -1 : std::stoll(json.substr(at + key.size()));
}

class MachineKillTest : public MachineTest {
protected:
    void BeforeLaunch() override {
        // The child: 5.00 a spin, every spin at losing stops, the state after each spin.
        m_childDir = fs::path(m_doc.path().string() + "-child");
        fs::create_directories(m_childDir);
        const std::string script = (m_childDir / "play.txt").string();
        std::ofstream file(script);
        file << kScriptIntoMachine << "tap 206 734\ntap 398 734\nstate\n";
        for (int i = 0; i < 90; ++i)
            file << "stops 0 0 0 0 0\ntap 950 712\nuntil CSceneTorvaneTokensGame 13 10\ntap 512 300\n"
                    "until CSceneTorvaneTokensGame 8 30\nstate\n";
        file.close();
        m_lines =
            RunAndKill(script, m_childDir, [](const std::string& l) { return Field(l, "spins") >= 63; });

        // What the files hold, read as the game reads them.
        CSettings settings;
        m_fileRead = settings.LoadBinaryFromPath((m_childDir / "ud.dat").c_str());
        m_fileCredits = MoneyBalance();
        m_fileSpins = g_sScoreCardStats.nSpins;
        RestoreBuiltInGlobals();
        // The fresh start reads them.
        for (const char* name : {"ud.dat", "backup_ud.dat"})
            fs::copy_file(m_childDir / name, DocDir() / name, fs::copy_options::overwrite_existing);
    }
    void TearDown() override {
        MachineTest::TearDown();
        std::error_code ec;
        fs::remove_all(m_childDir, ec);
    }

    fs::path m_childDir;
    std::vector<std::string> m_lines;
    bool m_fileRead = false;
    unsigned long long m_fileCredits = 0;
    unsigned long long m_fileSpins = 0;
};

TEST_F(MachineKillTest, KillLosesAtMostTheSpinsSinceTheLastSavePoint) {
    ASSERT_GE(m_lines.size(), 2u);
    const long long killedAt = Field(m_lines.back(), "spins");
    ASSERT_EQ(killedAt, 63) << m_lines.back();
    ASSERT_TRUE(m_fileRead);
    // The save point every 50 spins of the day: the 50th spin is in the file, none after it.
    EXPECT_EQ(m_fileSpins, 50u);
    EXPECT_LE(killedAt - static_cast<long long>(m_fileSpins), 50);
    // Every bet in the file belongs to a counted spin: 5.00 for each of them and nothing else.
    EXPECT_EQ(m_fileCredits + 500 * m_fileSpins, 100000u);
    bool seen = false;
    for (const std::string& l : m_lines)
        seen |= Field(l, "spins") == static_cast<long long>(m_fileSpins) &&
                Field(l, "credits") == static_cast<long long>(m_fileCredits);
    EXPECT_TRUE(seen) << "the file holds a state the child played through";

    // The fresh start reads the files: the spins counted, the bet, the lines.
    ASSERT_TRUE(OpenMachine());
    EXPECT_EQ(g_sScoreCardStats.nSpins, m_fileSpins);
    EXPECT_EQ(g_nNumLines, 5);
    EXPECT_EQ(g_nDenomIndex, 0);
    EXPECT_EQ(g_nDailySpinCount, 50);
}

// ---- The status check after a resume, against the local file service ---------------------------

class MachineStatusCheckTest : public MachineTest {
protected:
    void BeforeLaunch() override {
        nettest::WriteFile(m_root.path() / "and_status.txt", "version,1\nonline\n");
        m_server = std::make_unique<nettest::ServerProcess>(m_root.path());
        ASSERT_TRUE(m_server->ok());
        const std::string base = m_server->base();
        MobSettings::Set(ServerSettingKeys::kFileService, base.c_str());
        MobSettings::Set(ServerSettingKeys::kAppKey, nettest::kKey);
        MobSettings::Set(ServerSettingKeys::kTimeService, (base + "/time/now.asp").c_str());
        MobSettings::Set(ServerSettingKeys::kTimeGuid, nettest::kGuid);
        m_host.Answer(host::kHelperClass, "CheckReachability", host::kSigInt, int32_t{1});
    }
    void TearDown() override {
        MachineTest::TearDown();
        m_server.reset();
        g_eSaleType = 0;
    }
    // Frames until the machine is in `state`, transfers waited for in real time.
    bool PlayUntilWithNetwork(int state) {
        return RunWithTransfersUntil([&] { return State() == state; }, 100.0f);
    }

    nettest::TempDir m_root;
    std::unique_ptr<nettest::ServerProcess> m_server;
};

TEST_F(MachineStatusCheckTest, ResumeFetchesTheStatusFileAndShowsItsSale) {
    ASSERT_TRUE(OpenMachine());
    ASSERT_TRUE(PlayUntilWithNetwork(G::STATE_IDLE));
    ASSERT_TRUE(RunWithTransfersUntil([] { return !g_pAppcelerator || !g_pAppcelerator->m_bBusy; }, 5.0f));
    EXPECT_EQ(g_eSaleType, 0);
    EXPECT_EQ(Machine()->m_pSaleBurst, nullptr);

    // The server announces a triple sale; the player comes back four hours after the last check.
    nettest::WriteFile(m_root.path() / "and_status.txt", "version,1\nonline\nsale,3\n");
    m_driver->enterBackground();
    m_driver->enterForeground();
    if (GetTimeInSeconds() < 14400) CMobServerTime::getInstance()->setTime(1700000000, 0, 0.0f);
    g_dwCheckForUpdateTime = GetTimeInSeconds() - 14400;
    Step();
    ASSERT_EQ(State(), G::STATE_CHECK_STATUS_ENTER);
    Step();
    EXPECT_EQ(State(), G::STATE_CHECK_STATUS) << "reachable: the status file is asked for";
    EXPECT_FALSE(Machine()->m_pSpinButton->isEnabled());
    ASSERT_TRUE(PlayUntilWithNetwork(G::STATE_IDLE));
    EXPECT_LT(Machine()->m_fStatusWaitTime, 20.0f) << "the transfer ended the wait";
    EXPECT_EQ(g_eSaleType, 3);
    EXPECT_NE(Machine()->m_pSaleBurst, nullptr) << "the 3x sale badge";
    EXPECT_TRUE(Machine()->m_pSpinButton->isEnabled());
}

}  // namespace

// The back key that no screen takes (here the black change between the machine and the lobby has
// none) leaves the game as closing the window does: the balance is in the state file first.
TEST_F(MachineLeaveTest, TheBackKeyNoScreenTakesSavesBeforeTheGameEnds) {
    ASSERT_TRUE(OpenMachine());
    MoneySetBalance(4321000);
    MobChangeSceneThroughBlack(SCENE_MENU);
    ASSERT_TRUE(RunUntil("CSceneChangeBlack", -1, 0.2f));
    eng::Director::instance().handleBackKey();
    EXPECT_TRUE(eng::Director::instance().isEndRequested());
    long long saved = -1;
    CSettings settings;
    ASSERT_TRUE(settings.LoadBinaryFromPath(
        DocPath("ud.dat").c_str(),
        [](const sStateRecordRead& r, void* context) {
            if (r.tag == 3) *static_cast<long long*>(context) = r.rawValue;
        },
        &saved));
    EXPECT_EQ(saved, 4321000);
}
