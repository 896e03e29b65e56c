/*
 * Runs start-up and shutdown of the game's global state against a fake host and checks what is
 * loaded, written, logged and told to the player. Most tests put files into the test folder, call
 * InitGlobals, then compare globals, file bytes, analytics events and notices with what that start
 * should leave. Globals, settings and notices live for the whole process, so the fixtures reset
 * them around each test, and the built-in state is restored between a save and a load so that a
 * matching value can only have come from a file. Later tests cover document paths that are too
 * long, unreadable state files and failed saves.
 */
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "app/GameApplication.h"
#include "app/startup/Startup.h"
#include "data/server/CAppceleratorWrapper.h"
#include "data/state/Money.h"
#include "data/state/PlayerNotices.h"
#include "data/state/Progression.h"
#include "data/state/SaveReport.h"
#include "data/state/SettingsKeep.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobLastError.h"
#include "moblib/services/MobSettings.h"
#include "platform/engine/Director.h"
#include "platform/host/FakeHost.h"
#include "platform/host/HostClasses.h"
#include "slot/MathModel.h"
#include "tests/state/StateTestSupport.h"
#include "tests/support/ProcessTestSupport.h"

namespace {

using statetest::ReadFile;
using statetest::StateTest;
using statetest::WriteFile;

// Start-up against a fake host that records analytics events.
class StartupTest : public StateTest {
protected:
    // The host is installed before a test can call InitGlobals, which logs through it. The
    // 1024x768 window is the size the device tests count on, and the save flag starts false so
    // that a later true must come from InitGlobals.
    void SetUp() override {
        StateTest::SetUp();
        m_host.Answer(host::kHelperClass, "InitAnalytics", host::kSigVoidString);
        m_host.Answer(host::kHelperClass, "LogEvent", host::kSigVoidString);
        host::Bridge::SetHost(&m_host);
        eng::Director::instance().initWithoutRenderer(1024, 768);
        g_bSafeToSaveData = false;
    }
    // Globals are unloaded while the host is still attached. The bridge holds only a pointer to
    // m_host, so it must be cleared before the fixture is destroyed. Tests that never called
    // InitGlobals, or already unloaded, pass through here too, so UnloadGlobals has to accept
    // both.
    void TearDown() override {
        UnloadGlobals();
        MobClearPlayerNotices();
        host::Bridge::SetHost(nullptr);
        g_bSafeToSaveData = false;
        StateTest::TearDown();
    }
    // Returns the first argument of each recorded LogEvent call. A call with no arguments or with
    // a first one that is not a string throws, which fails the test.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const host::RecordedCall& c : m_host.CallsTo("LogEvent"))
            names.push_back(std::get<std::string>(c.args.at(0)));
        return names;
    }
    // Writes the state file and its backup from the current globals, then puts the built-in values
    // back. Other globals set before the call are saved along with the balance, which tests use
    // for wands and spins. A failed assertion leaves only this helper, not the test that called
    // it.
    void SaveBalance(unsigned long long credits) {
        MoneyRestoreBalance(credits);
        CSettings settings;
        ASSERT_TRUE(settings.SaveBinary(kStateFileName));
        ASSERT_TRUE(settings.SaveBackup(kStateFileName));
        statetest::RestoreBuiltInState();
    }

    host::FakeHost m_host;
};

TEST_F(StartupTest, FirstStartWithNoFilesWritesAFreshState) {
    // Set to the opposite of the expected value, so the check after InitGlobals shows that
    // start-up resets it.
    MobLib::g_bUseReelYScale = true;
    InitGlobals();
    EXPECT_FALSE(MobLib::g_bUseReelYScale);
    EXPECT_EQ(MoneyBalance(), 100000u);
    EXPECT_EQ(g_nNumLines, 15);
    EXPECT_EQ(g_nDenomIndex, 1);
    EXPECT_EQ(g_nCreditsPerLine, 10u);
    EXPECT_EQ(g_dwLastDailySpinTime, 14400u);
    // One event for the state file that cannot be opened, then one for the failed load as a whole.
    // The missing backup adds no event of its own.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"ErrorLoadBinary_OpeningFile", "ErrorSplash_LoadSettingsFailed"}));
    EXPECT_TRUE(Exists(kStateFileName));
    EXPECT_TRUE(Exists(std::string(kBackupPrefix) + kStateFileName));
    EXPECT_FALSE(Exists(kErrorFileName));  // nothing damaged to keep
    EXPECT_TRUE(g_bSafeToSaveData);
    EXPECT_FALSE(g_bFiveDayLoyaltyBonus);
}

TEST_F(StartupTest, SavedBalanceBelowTheStartingBalanceIsRaised) {
    struct Case {
        unsigned long long saved, loaded;
    };
    // The loaded balance is the larger of the saved one and 100000: 5000 becomes 100000, 250000
    // stays, and 100000 itself is the boundary that must not change.
    for (const Case& c : {Case{5000, 100000}, Case{250000, 250000}, Case{100000, 100000}}) {
        SaveBalance(c.saved);
        // Forgets the calls of the round before, so the empty event list below speaks for this
        // start alone.
        m_host.ClearRecords();
        InitGlobals();
        EXPECT_EQ(MoneyBalance(), c.loaded) << "saved " << c.saved;
        EXPECT_TRUE(Events().empty()) << "saved " << c.saved;
        UnloadGlobals();
    }
}

TEST_F(StartupTest, DamagedFileIsKeptAndTheBackupLoads) {
    // Must be set before SaveBalance, which writes it to both files and then resets it. Reading 6
    // after the start shows that the backup's other fields load too, not just the balance.
    g_nNumWandsOwned = 6;
    SaveBalance(333333);
    auto damaged = ReadFile(Doc(kStateFileName));
    // Flipping all eight bits of one byte is enough for the checksum to fail while the file keeps
    // its size.
    damaged[20] ^= 0xFF;
    WriteFile(Doc(kStateFileName), damaged);

    InitGlobals();
    EXPECT_EQ(MoneyBalance(), 333333u);
    EXPECT_EQ(g_nNumWandsOwned, 6);
    EXPECT_EQ(ReadFile(Doc("ls_error_1.dat")), damaged);
    // The state file is made whole from the backup during the same start, so the two are equal
    // again byte for byte.
    EXPECT_EQ(ReadFile(Doc(kStateFileName)), ReadFile(Doc(std::string(kBackupPrefix) + kStateFileName)));
    // A single event: once the backup loads, ErrorSplash_LoadSettingsFailed is not logged.
    EXPECT_EQ(Events(), std::vector<std::string>{"ErrorLoadBinary_CRC_Invalid"});
}

TEST_F(StartupTest, BothFilesDamagedStartsFresh) {
    SaveBalance(900000);
    for (const std::string& name :
         {std::string(kStateFileName), std::string(kBackupPrefix) + kStateFileName}) {
        auto bytes = ReadFile(Doc(name));
        // One flipped bit in each file must already be caught. Each file then logs its own
        // checksum event, and the failed load as a whole follows as the third.
        bytes[12] ^= 0x01;
        WriteFile(Doc(name), bytes);
    }
    InitGlobals();
    EXPECT_EQ(MoneyBalance(), 100000u);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"ErrorLoadBinary_CRC_Invalid", "ErrorLoadBinary_CRC_Invalid",
                                        "ErrorSplash_LoadSettingsFailed"}));
    CSettings settings;
    EXPECT_TRUE(settings.LoadBinary(kStateFileName));  // a fresh, whole file again
    EXPECT_TRUE(settings.LoadBackup(kStateFileName));
}

TEST(CommonSoundsTest, EachNameIsTheIndexOfItsFile) {
    const struct {
        eCommonSound sound;
        const char* file;
    } sounds[] = {
        {kSoundMenuMusic, "main_menu_music.ogg"},
        {kSoundButton, "ui_generic_btn.ogg"},
        {kSoundLobby, "ui_btn_lobby.ogg"},
        {kSoundPaytable, "ui_paytable_btn.ogg"},
        {kSoundSpin, "ui_spin_btn.ogg"},
        {kSoundStop, "ui_stop_btn.ogg"},
        {kSoundCheer, "ui_crowd_cheer_2.ogg"},
        {kSoundCongrats, "ui_level_up_congrats.ogg"},
        {kSoundCoinIntro, "ui_coin_explosion_intro.ogg"},
        {kSoundCoinLoop, "ui_coin_explosion_loop.ogg"},
        {kSoundCoinOutro, "ui_coin_explosion_outro.ogg"},
        {kSoundLockedMachine, "ui_tap_locked_machine.ogg"},
    };
    // A sound added to the enum without a row here stops the build, so no entry can go untested.
    static_assert(std::size(sounds) == kNumCommonSounds);
    for (const auto& s : sounds) EXPECT_STREQ(g_szCommonSoundFiles[s.sound], s.file) << s.sound;
}

TEST_F(StartupTest, StartUpPreparesServicesAndTables) {
    InitGlobals();
    ASSERT_NE(g_pAnalytics, nullptr);
    EXPECT_TRUE(g_pAnalytics->IsInitialised());
    ASSERT_NE(g_pAppcelerator, nullptr);
    EXPECT_STREQ(g_szAppImageResDir, "assets/ui/images/hi");
    // Marks the indexes already met. The order is left open, so a shuffled table passes, but a
    // repeated index fails. The range check has to be an ASSERT because v is used to index this
    // array next.
    bool seen[kNumSelfPromoAds] = {};
    for (int v : g_nSelfPromoAdIndex) {
        ASSERT_TRUE(v >= 0 && v < kNumSelfPromoAds);
        EXPECT_FALSE(seen[v]) << v;
        seen[v] = true;
    }
    EXPECT_EQ(g_nInterstitialAdPriorities[0], 1);
    EXPECT_EQ(g_nInterstitialAdPriorities[7], -1);
    EXPECT_TRUE(g_bInterstitialAdProviders[1]);
    EXPECT_FALSE(g_bInterstitialAdProviders[0]);
    EXPECT_EQ(g_nIncentivizedAdPriorities[0], 0);
    EXPECT_TRUE(g_bIncentivizedAdProviders[0]);
    EXPECT_EQ(g_nOSMajor, 4);  // no host answer: 4.0.0
    UnloadGlobals();
    EXPECT_EQ(g_pAnalytics, nullptr);
    EXPECT_EQ(g_pAppcelerator, nullptr);
}

TEST_F(StartupTest, AssetDirectories) {
    BuildAssetDirectories();
    // Slot 0 is a filler so that a position in this table equals the number passed to
    // GetAssetPath. Valid numbers run from 1 to 14, and the neighbours 0 and 15 must give null.
    const char* expected[] = {
        nullptr,
        "assets/ui/images/co",
        "assets/ui/images/hi",
        "assets/ui/sounds",
        "assets/ui/sheets/co",
        "assets/ui/sheets/hi",
        "assets/ui/videos",
        "assets/ui/videos/hi",
        "assets/ls/images/co",
        "assets/ls/images/hi",
        "assets/ls/sounds",
        "assets/ls/sheets/co",
        "assets/ls/sheets/hi",
        "assets/ls/videos",
        "assets/ls/videos/hi",
    };
    for (int n = 1; n <= 14; ++n) EXPECT_STREQ(GetAssetPath(n), expected[n]) << n;
    EXPECT_EQ(GetAssetPath(0), nullptr);
    EXPECT_EQ(GetAssetPath(15), nullptr);
    EXPECT_STREQ(g_szAppFontDir, "assets/ui/fonts");
    EXPECT_STREQ(g_szGameFontDir, "assets/ls/fonts");
    EXPECT_STREQ(g_szAppModelDir, "");
}

// InitGameData creates the model behind the global pointer, and UnloadGame must leave that pointer
// null so that nothing goes on using a model that is gone.
TEST_F(StartupTest, GameDataOwnsTheMathModel) {
    InitGameData();
    EXPECT_STREQ(g_szGameName, "Torvane Tokens");
    ASSERT_NE(g_pCurrentMathModel, nullptr);
    EXPECT_TRUE(g_pCurrentMathModel->SetRTP(92));
    UnloadGame();
    EXPECT_EQ(g_pCurrentMathModel, nullptr);
}

TEST_F(StartupTest, DeviceModelTable) {
    struct Case {
        const char* model;
        unsigned int code;
        const char* name;
    };
    // Rows cover exact names, shared codes and near misses. AFTM and AFTMM share 67, AFT and AFTB
    // share 65, but KFOTX does not count as KFOT. An unlisted model gets 69 and its own model
    // string as the name, while the two rows with codes 60 and 61 have an empty name.
    const Case cases[] = {
        {"KFOT", 43, "Kindle Fire 2nd Gen"},
        {"KFGIWI", 59, "Kindle Fire HD 8 (2016)"},
        {"NOOKcolor", 60, ""},
        {"BNTV250A", 61, ""},
        {"AFTS", 66, "Amazon Fire TV (Gen 2)"},
        {"AFTM", 67, "Amazon Fire TV Stick (Gen 1)"},
        {"AFTMM", 67, "Amazon Fire TV Stick (Gen 1)"},
        {"AFTT", 68, "Amazon Fire TV Stick (Gen 2)"},
        {"AFTB", 65, "Amazon Fire TV (Gen 1)"},
        {"AFT", 65, "Amazon Fire TV (Gen 1)"},
        {"AF", 69, "AF"},
        {"KFOTX", 69, "KFOTX"},
        {"Pixel 7", 69, "Pixel 7"},
    };
    for (const Case& c : cases) {
        // The model must be in the host's field before MobLibSetAndroidPlatform runs, since that
        // call reads it. Every row runs in the same process, so each call must also replace all
        // that the previous row left.
        m_host.SetField(host::kBuildClass, "MODEL", "Ljava/lang/String;", host::Value{std::string(c.model)});
        MobLibSetAndroidPlatform();
        EXPECT_STREQ(MobLib::g_szDeviceModelName, c.model);
        EXPECT_EQ(MobLib::g_uModelName, c.code) << c.model;
        EXPECT_STREQ(MobLib::g_szModelName, c.name) << c.model;
        EXPECT_EQ(MobLib::g_nContentHeight, 768) << c.model;
        EXPECT_EQ(MobLib::g_nContentCenterY, 384) << c.model;
    }
}

TEST_F(StartupTest, FirstKindleFireHeightFollowsOrientation) {
    m_host.SetField(host::kBuildClass, "MODEL", "Ljava/lang/String;",
                    host::Value{std::string("Kindle Fire")});
    struct Case {
        int width, height, contentHeight, centreY;
    };
    // This model loses 20 pixels of height, whichever side is up: 600 - 20 = 580 with centre 290,
    // and 1024 - 20 = 1004 with centre 502. The width is not reduced, so the horizontal centre
    // stays at half of it.
    for (const Case& c : {Case{1024, 600, 580, 290}, Case{600, 1024, 1004, 502}}) {
        eng::Director::instance().initWithoutRenderer(c.width, c.height);
        MobLibSetAndroidPlatform();
        EXPECT_EQ(MobLib::g_uModelName, 42u);
        EXPECT_STREQ(MobLib::g_szModelName, "Kindle Fire 1st Gen");
        EXPECT_EQ(MobLib::g_nContentHeight, c.contentHeight) << c.width << "x" << c.height;
        EXPECT_EQ(MobLib::g_nHeight, c.contentHeight);
        EXPECT_EQ(MobLib::g_nContentCenterY, c.centreY);
        EXPECT_EQ(MobLib::g_nContentCenterX, c.width / 2);
    }
}

TEST_F(StartupTest, LibraryStartSetsScalesForTheDesignSize) {
    // The window differs from the design size by another factor on each axis, 2048 / 1024 = 2.0
    // and 1152 / 768 = 1.5, so swapped axes would show.
    eng::Director::instance().initWithoutRenderer(2048, 1152);
    MobLibInit(1024, 768);
    EXPECT_EQ(MobLib::g_nContentWidth, 2048);
    EXPECT_EQ(MobLib::g_nContentHeight, 1152);
    EXPECT_FLOAT_EQ(MobLib::g_fPosScaleX, 2.0f);
    EXPECT_FLOAT_EQ(MobLib::g_fPosScaleY, 1.5f);
    EXPECT_FLOAT_EQ(MobLib::g_fContentScaleX, 2.0f);
    EXPECT_FLOAT_EQ(MobLib::g_fCommonScaleY, 1.5f);
    EXPECT_STREQ(MobLib::g_szPlatformName, "Android");
    EXPECT_EQ(MobLib::g_uModelName, 69u);  // the fake host reports no model
    EXPECT_TRUE(MobLib::g_bCurlValid);
    EXPECT_FALSE(MobLib::g_bIsLowRes);
}

}  // namespace

namespace {

TEST_F(StartupTest, ClockRulesReadTheGameClockAndTheFetcher) {
    InitGlobals();
    ASSERT_NE(g_pAppcelerator, nullptr);
    CMobServerTime* clock = CMobServerTime::getInstance();

    clock->setTime(50000, 0, 0.0f);
    // One hour before the clock's 50000, which is worth 12500 coins.
    g_dwBonusCreditTime = 50000 - 3600;
    EXPECT_EQ(CalculateBonusCoins(), 12500u);

    // The countdown runs from the first update after the grant: 600 left at 50000 and 500 left at
    // 50100. At 50800 more time has passed than was granted, so the rest must stop at 0 instead of
    // wrapping round, and the grant itself is cleared.
    g_pAppcelerator->m_dwFreePlayTime = 600;
    UpdateFreePlayTimer();
    EXPECT_EQ(g_dwFreePlayTimeRemaining, 600u);
    clock->setTime(50100, 0, 0.0f);
    UpdateFreePlayTimer();
    EXPECT_EQ(g_dwFreePlayTimeRemaining, 500u);
    clock->setTime(50800, 0, 0.0f);
    UpdateFreePlayTimer();
    EXPECT_EQ(g_dwFreePlayTimeRemaining, 0u);
    EXPECT_EQ(g_pAppcelerator->m_dwFreePlayTime, 0u);
}

}  // namespace

namespace {

// A folder of exactly `length` characters, its trailing '/' included, below `base`.
std::string FolderOfLength(const std::string& base, std::size_t length) {
    std::string path = base;
    // The base must be shorter than the length asked for, or this unsigned subtraction wraps. With
    // a base of 40 and a length of 255, 214 are needed: three parts of 50 leave 64, so 40 + 150 +
    // 64 + 1 gives 255.
    std::size_t needed = length - 1 - base.size();  // characters of "/part/part..." to add
    // Stopping at 100 or less leaves a last name of at most 99 characters, so no single name comes
    // near the file system's own limit and only the length of the whole path is tested.
    while (needed > 100) {
        path += "/" + std::string(49, 'd');
        needed -= 50;
    }
    if (needed > 0) path += "/" + std::string(needed - 1, 'e');
    path += "/";
    EXPECT_EQ(path.size(), length);
    return path;
}

TEST_F(StateTest, CreatePathRefusesAPathThatDoesNotFit) {
    const std::string base = m_dir + "/long";
    // The refused path goes first: the check that base does not exist would mean nothing once the
    // accepted path below had created it.
    const std::string tooLong = FolderOfLength(base, 307);
    EXPECT_FALSE(CMobFile::CreatePath(tooLong.c_str()));
    EXPECT_FALSE(std::filesystem::exists(base));  // not even the first 255 characters

    const std::string longest = FolderOfLength(base, 255);
    EXPECT_TRUE(CMobFile::CreatePath(longest.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(longest));
}

TEST_F(StateTest, DocumentPathsThatDoNotFitAreEmptyNotCutShort) {
    // Chosen so that the state file just fits and its backup does not: 248 + 6 = 254 characters
    // for ud.dat, but 248 + 13 = 261 for backup_ud.dat, in a buffer of 256 that also holds the
    // terminator.
    const std::string folder = FolderOfLength(m_dir, 248);
    CMobFile::SetDocPath(folder.c_str());
    ASSERT_STREQ(CMobFile::GetDocPath(), folder.c_str());  // the folder itself is kept whole
    char path[256];
    EXPECT_EQ(std::string(CMobFile::GetFileWithDocPath(path, kStateFileName)), folder + kStateFileName);
    EXPECT_TRUE(CMobFile::DocPathFits(kStateFileName));
    for (const char* name : {"backup_ud.dat", kErrorFileName, kMobDataFileName}) {
        EXPECT_STREQ(CMobFile::GetFileWithDocPath(path, name), "") << name;
        EXPECT_FALSE(CMobFile::DocPathFits(name)) << name;
    }
    // A save to such a name fails and writes nothing anywhere.
    CSettings settings;
    EXPECT_FALSE(settings.SaveBinary("backup_ud.dat"));
    EXPECT_FALSE(MobSaveGlobalData(kMobDataFileName));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Start-up refuses a document folder whose files' paths would not fit, says
// which and why, and writes nothing; one that fits starts as usual.
TEST_F(StartupTest, DocumentFolderTooLongForItsFilesIsRefused) {
    struct Case {
        std::size_t length;
        bool starts;
    };
    // "ls_mobdata.dat", the longest name, has 14 characters: 241 + 14 = 255.
    for (const Case& c : {Case{241, true}, Case{242, false}, Case{248, false}, Case{252, false},
                          Case{255, false}, Case{300, false}}) {
        // Each length gets a subfolder of its own, so files written by the start that succeeds
        // cannot upset the emptiness check of a later one.
        const std::string folder = FolderOfLength(m_dir + "/" + std::to_string(c.length), c.length);
        std::filesystem::create_directories(folder);
        CMobFile::SetDocPath(folder.c_str());
        // The flag and the last error are cleared so that values left by the previous round cannot
        // pass for results of this one.
        g_bSafeToSaveData = false;
        MobSetLastError(0, nullptr);

        testing::internal::CaptureStderr();
        // The folder is judged by its longest file name and refused as a whole. At 242 the state
        // file alone would still fit, 242 + 6 = 248, but the longest name would need 256.
        const bool started = InitGlobals();
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(started, c.starts) << c.length;
        EXPECT_EQ(g_bSafeToSaveData, c.starts) << c.length;
        if (c.starts) {
            EXPECT_TRUE(std::filesystem::exists(folder + kStateFileName));
            EXPECT_TRUE(std::filesystem::exists(folder + "backup_" + kStateFileName));
            EXPECT_EQ(message, "");
        } else {
            EXPECT_TRUE(std::filesystem::is_empty(folder)) << c.length;
            EXPECT_EQ(MobGetLastError(nullptr), kDocumentFolderTooLong);
            EXPECT_NE(message.find("The document folder " + folder + " cannot be used"), std::string::npos)
                << message;
            EXPECT_NE(message.find("the folder has " + std::to_string(c.length) + ", at most 241 fit"),
                      std::string::npos)
                << message;
        }
        UnloadGlobals();
    }
}

// The game itself does not start in such a folder, and says why.
TEST_F(StateTest, GameRefusesADocumentFolderTooLongForItsFiles) {
    const std::string folder = FolderOfLength(m_dir, 262);
    // The folder exists before the program runs, so the refusal can only be about the length of
    // its path and not about a missing folder.
    std::filesystem::create_directories(folder);
    const auto run = testsupport::RunProgram(TORVANE_BINARY_DIR "/bin/torvane-tokens",
                                             {"--headless", "--data-dir", folder, "--frames", "1"});
    EXPECT_EQ(run.exitCode, 1);
    const std::string why = " cannot be used because the paths of the game's files in it would be longer";
    EXPECT_NE(run.err.find("The document folder " + folder + why), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace

namespace {

using statetest::ReadFile;
using statetest::WriteFile;

// State files that do not load are kept aside under new names; the game never writes over them.
class UnreadableStateTest : public StartupTest {
protected:
    // The overrides hold for the whole process. A state.integrity value left behind would make the
    // next test write and read its files with the wrong setting.
    void TearDown() override {
        MobSettings::ClearOverrides();
        MobClearPlayerNotices();
        ResetPlayerStateSaveReport();
        StartupTest::TearDown();
    }
    // Acts as a new launch within the same process: old globals go, built-in values return and old
    // notices are dropped before InitGlobals reads the files. Setting overrides are left alone, so
    // a test sets them before calling this.
    void Start() {
        UnloadGlobals();
        statetest::RestoreBuiltInState();
        MobClearPlayerNotices();
        InitGlobals();
    }
    std::vector<std::string> KeptNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("ls_error", 0) == 0) names.push_back(name);
        }
        // Directory iteration has no fixed order, so the names are sorted to be comparable. The
        // sort is by text, which would put number 10 before 9. Folders with a matching name are
        // listed too.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Takes the next notice out of the queue, so a second call shows whether another was waiting.
    // An empty string means there was none.
    std::string Notice() {
        sPlayerNotice notice;
        return MobTakePlayerNotice(&notice) ? notice.title + ": " + notice.text : "";
    }
    const std::string kBackup = std::string(kBackupPrefix) + kStateFileName;
};

// A different state.integrity makes both files unloadable: both are kept whole under names of their
// own, and switching the setting back keeps the fresh files too, never dropping the player's.
TEST_F(UnreadableStateTest, AnotherIntegritySettingKeepsBothFilesAndNeverOverwritesThem) {
    g_sScoreCardStats.nSpins = 540;
    SaveBalance(305144000);
    // The bytes are read before the restart because Start writes fresh files under both names.
    const auto file = ReadFile(Doc(kStateFileName)), backup = ReadFile(Doc(kBackup));

    MobSettings::Set("state.integrity", "0x1234", MobSettings::Source::CommandLine);
    Start();
    EXPECT_EQ(MoneyBalance(), 100000u);
    EXPECT_EQ(KeptNames(), (std::vector<std::string>{"ls_error_1.dat", "ls_error_2.dat"}));
    EXPECT_EQ(ReadFile(Doc("ls_error_1.dat")), file);
    EXPECT_EQ(ReadFile(Doc("ls_error_2.dat")), backup);
    const std::string notice = Notice();
    EXPECT_NE(notice.find("SAVED GAME: Your saved game could not be read"), std::string::npos) << notice;
    EXPECT_NE(notice.find("ls_error_1.dat and ls_error_2.dat\nin " + m_dir + "/"), std::string::npos)
        << notice;

    MobSettings::ClearOverrides();
    Start();  // the fresh files carry the other value now: kept as well
    EXPECT_EQ(KeptNames(), (std::vector<std::string>{"ls_error_1.dat", "ls_error_2.dat", "ls_error_3.dat",
                                                     "ls_error_4.dat"}));
    EXPECT_EQ(ReadFile(Doc("ls_error_1.dat")), file);
    CSettings settings;
    // With the original setting back, the kept copy is still a loadable save. Loading it replaces
    // the fresh balance with the player's 305144000 and brings the spins back, so nothing was lost
    // by setting it aside.
    ASSERT_TRUE(settings.LoadBinaryFromPath(Doc("ls_error_1.dat").c_str()));
    EXPECT_EQ(MoneyBalance(), 305144000u);
    EXPECT_EQ(g_sScoreCardStats.nSpins, 540u);
}

// The newest few are kept: numbers only grow, the oldest go first.
TEST_F(UnreadableStateTest, OnlyTheNewestKeptFilesStayAndNoNameIsUsedTwice) {
    for (int start = 0; start < 5; ++start) {
        // Every start gets a value no earlier one used, so each start after the first finds two
        // files it cannot load.
        MobSettings::Set("state.integrity", std::to_string(1000 + start).c_str(),
                         MobSettings::Source::CommandLine);
        Start();
    }
    // The first start had nothing to keep; the four after it kept two files each.
    std::vector<std::string> want;
    // Four starts with two files each use the numbers 1 to 8. With six kept, 1 and 2 are gone and
    // 3 to 8 remain. The assertion on kKeptStateFileCount below ties this range to the constant.
    for (int n = 3; n <= 8; ++n) want.push_back("ls_error_" + std::to_string(n) + ".dat");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(KeptNames(), want);
    ASSERT_EQ(kKeptStateFileCount, 6);
}

// A huge file is not copied whole: the copy holds its head; a damaged file beside a good backup
// still loads the backup and says so.
TEST_F(UnreadableStateTest, AHugeFileKeepsOnlyItsHeadAndTheBackupLoads) {
    SaveBalance(424242);
    {
        // This mode opens the file for writing without emptying it, so the saved bytes stay at its
        // head and ftruncate only adds zeros behind them. The file is closed before Start reads
        // it.
        std::FILE* f = std::fopen(Doc(kStateFileName).c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(ftruncate(fileno(f), 64LL << 20), 0);  // sparse: 64 MiB that take no room
        std::fclose(f);
    }
    Start();
    EXPECT_EQ(MoneyBalance(), 424242u);
    ASSERT_EQ(KeptNames(), std::vector<std::string>{"ls_error_1.dat"});
    EXPECT_EQ(std::filesystem::file_size(Doc("ls_error_1.dat")), kKeptStateFileBytes);
    EXPECT_EQ(ReadFile(Doc(kStateFileName)), ReadFile(Doc(kBackup)));  // restored from the backup
    const std::string notice = Notice();
    EXPECT_NE(notice.find("its backup was loaded instead.\nThe file is kept as\nls_error_1.dat"),
              std::string::npos)
        << notice;
}

// A folder (or any other entry that is no file) at ud.dat is unreadable: it is moved aside, the
// backup loads and the file is whole again.
TEST_F(UnreadableStateTest, AFolderAtTheStateFileIsMovedAsideAndTheBackupLoads) {
    SaveBalance(777700);
    std::filesystem::remove(Doc(kStateFileName));
    std::filesystem::create_directory(Doc(kStateFileName));
    // A file inside shows that the folder is moved as it is, contents included, rather than
    // deleted or replaced by an empty one.
    WriteFile(Doc(kStateFileName) + "/inside", {1, 2, 3});
    Start();
    EXPECT_EQ(MoneyBalance(), 777700u);
    EXPECT_TRUE(std::filesystem::is_regular_file(Doc(kStateFileName)));
    EXPECT_TRUE(std::filesystem::is_regular_file(Doc("ls_error_1.dat/inside")));
    CSettings settings;
    EXPECT_TRUE(settings.LoadBinary(kStateFileName));
}

// Missing files are not damaged files: start-up still logs its analytics events for them, but the
// player gets no notice and nothing is set aside.
TEST_F(UnreadableStateTest, AFirstStartTellsNothing) {
    Start();
    EXPECT_EQ(Notice(), "");
    EXPECT_TRUE(KeptNames().empty());
}

// A save that fails says so on standard error each time and to the player once, is tried again at
// the next save point, and the first one that works says so.
TEST_F(UnreadableStateTest, FailedSavesAreReportedAndTheNextSavePointTriesAgain) {
    Start();
    // A save goes through this temporary name, and a folder there cannot be opened for writing,
    // which is where the "Is a directory" in the notice comes from. It is made after Start, whose
    // own writes need the name free.
    std::filesystem::create_directory(Doc(std::string(kStateFileName) + ".tmp"));  // no temporary file fits
    MoneyRestoreBalance(123400);
    for (int attempt = 0; attempt < 3; ++attempt) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(MobSavePlayerState());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("the game could not be saved to " + Doc(kStateFileName)), std::string::npos)
            << err;
        EXPECT_NE(err.find("it tries again at the next save point"), std::string::npos) << err;
    }
    // Three failed saves have each written to standard error, yet they left a single notice
    // between them, which the empty second call confirms.
    EXPECT_EQ(Notice(), "NOT SAVED: Your game could not be saved:\nIs a directory.\nIt will try again at the "
                        "next save point.");
    EXPECT_EQ(Notice(), "");  // once, not at every failed save

    std::filesystem::remove(Doc(std::string(kStateFileName) + ".tmp"));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(MobSavePlayerState());
    // Compared as a whole, so a successful save after failures must print this one line and
    // nothing else.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "torvane-tokens: the game is saved again in " + Doc(kStateFileName) + "\n");
    CSettings settings;
    // Resets the balance in memory after the save, so the 123400 below has to come from the file.
    statetest::RestoreBuiltInState();
    ASSERT_TRUE(settings.LoadBinary(kStateFileName));
    EXPECT_EQ(MoneyBalance(), 123400u);
}

}  // namespace
