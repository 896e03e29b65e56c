// The support request from the options screen: the e-mail written to the desktop host's outbox, the
// purchase digest, and the answer fetched from a local torvane-server and applied.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/utsname.h>
#include <vector>

#include "data/server/ServerSettings.h"
#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "data/state/ProgressionPurchases.h"
#include "data/state/Settings.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobDevice.h"
#include "moblib/services/MobSettings.h"
#include "moblib/ui/MobMenu.h"
#include "screens/Options.h"
#include "screens/ScreenSettings.h"
#include "screens/SupportMail.h"
#include "tests/net/NetTestSupport.h"
#include "tests/screens/ScreensTestSupport.h"

namespace {

namespace fs = std::filesystem;
using screenstest::LabelText;

// Tap positions in design coordinates. The info popup and the support resolution popup put their
// two buttons in the same places, so one pair of points serves both, and moving either popup's
// buttons means splitting the pair.
constexpr scenetest::DesignPoint kInfo{48, 32};
constexpr scenetest::DesignPoint kExit{512, 734};
constexpr scenetest::DesignPoint kPopupFirst{320, 590};   // Support, Rate
constexpr scenetest::DesignPoint kPopupSecond{682, 590};  // Cancel, Not now

// The prefix ends in a dot, so appending "acoin1" gives a full product id whose part after the
// last dot is the catalogue name that the digest counts.
const char* const kPack = "rer.evazurudari.zizavevovozoraved.";

// Splits at line feeds and drops one carriage return from each end, so either line ending compares
// equal. Blank lines stay as empty strings, which the check of the mail body relies on when it
// counts positions.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// ---- The purchase digest --------------------------------------------------------------------------

struct DigestCase {
    // Also used as the suffix of the generated test name, so it must be unique within the table
    // and hold only characters that googletest accepts there.
    const char* name;
    std::vector<std::pair<std::string, int>> bought;  // product name after the last '.', times
    const char* digest;
};
// Test names show the case, not its bytes.
void PrintTo(const DigestCase& c, std::ostream* os) {
    *os << c.name;
}

// The purchase log is global. Each case clears it before filling it, and again in TearDown so that
// its purchases do not reach the digest of a later test.
class PurchaseDigestTest : public ::testing::TestWithParam<DigestCase> {
protected:
    void TearDown() override { ClearPurchaseLog(); }
};

TEST_P(PurchaseDigestTest, CountsEachCatalogueProductAndNamesTheTier) {
    ClearPurchaseLog();
    // A product listed with 0 times logs nothing. JustUnderBronze uses this: only its nine acoin1
    // purchases count, for a total of 18.
    for (const auto& [name, times] : GetParam().bought)
        for (int i = 0; i < times; ++i) LogPurchaseOnDay((std::string(kPack) + name).c_str(), 100);
    EXPECT_EQ(MobPurchaseDigest(), GetParam().digest);
}

// A digest is 14 count characters, one per catalogue product, then "!", a weighted total and the
// tier, if one is reached. Counts run 0 to 9 and then on through letters, so 12 is "c", while 40
// is past "z" and becomes "~". The total uses the real count: 40 acoin1 at 2 each give 80. In
// OneBoosterPack, three acoin2 at 5 and one abooster3 at 15 give 30. Silver starts at 50, gold at
// 100 and platinum at 200.
INSTANTIATE_TEST_SUITE_P(
    Logs, PurchaseDigestTest,
    ::testing::Values(
        DigestCase{"Empty", {}, "PD1: 00000000000000!0"},
        DigestCase{"FirstPackTwelveTimes", {{"acoin1", 12}}, "PD1: c0000000000000!24 VIP-Bronze"},
        DigestCase{
            "TenIsTheLetterA", {{"acoin1", 9}, {"abooster1", 10}}, "PD1: 90000000000a00!38 VIP-Bronze"},
        DigestCase{"OneBoosterPack", {{"acoin2", 3}, {"abooster3", 1}}, "PD1: 03000000000001!30 VIP-Bronze"},
        DigestCase{
            "JustUnderBronze", {{"acoin1", 9}, {"acoin2", 0}, {"abooster1", 0}}, "PD1: 90000000000000!18"},
        DigestCase{"SilverFromFifty", {{"acoin2", 10}}, "PD1: 0a000000000000!50 VIP-Silver"},
        DigestCase{"SpecialSales", {{"spsale2", 3}, {"abooster2", 1}}, "PD1: 00000000300010!95 VIP-Silver"},
        DigestCase{"GoldFromOneHundred", {{"acoin7", 1}}, "PD1: 00000010000000!100 VIP-Gold"},
        DigestCase{
            "GoldUnderTwoHundred", {{"spsale4", 2}, {"acoin3", 1}}, "PD1: 00100000002000!190 VIP-Gold"},
        DigestCase{"PlatinumFromTwoHundred", {{"acoin7", 2}}, "PD1: 00000020000000!200 VIP-Platinum"},
        DigestCase{"CountsPastZStayPrintable", {{"acoin1", 40}}, "PD1: ~0000000000000!80 VIP-Silver"}),
    [](const ::testing::TestParamInfo<DigestCase>& p) { return std::string(p.param.name); });

// Only the part after the last dot decides the match, so a name without a prefix and one with a
// foreign prefix both count. Twelve acoin1 at 2 and one abooster3 at 15 make 39.
TEST(PurchaseDigestMatchTest, BareProductNamesInTheLogMatchToo) {
    ClearPurchaseLog();
    for (int i = 0; i < 12; ++i) LogPurchaseOnDay("acoin1", 100);
    LogPurchaseOnDay("other.store.abooster3", 100);
    EXPECT_EQ(MobPurchaseDigest(), "PD1: c0000000000001!39 VIP-Bronze");
    ClearPurchaseLog();
}

// ---- The e-mail, through the desktop host -------------------------------------------------------------

class SupportMailTest : public screenstest::ScreenTest {
protected:
    // Does not call the base version, because these tests need the real outbox files and not the
    // recorded answers that ScreenTest installs.
    void BeforeLaunch() override {
        // The program installs its desktop host; it writes messages to the outbox and opens nothing.
        host::Bridge::SetHost(nullptr);
        MobSettings::Set(MobSettingKeys::kOpenExternal, "0");
        MobSettings::Set(MobSettingKeys::kProbeHost, "127.0.0.1");
        // A local port on which nothing listens makes the reachability probe fail on this machine,
        // so the result does not depend on the network the tests run in.
        MobSettings::Set(MobSettingKeys::kProbePort, std::to_string(nettest::ClosedPort()).c_str());
    }
    // Picks files by the "-kind." part of their name. The error code keeps a missing outbox
    // directory from throwing: the list is then empty, which is what the checks made before the
    // first mail expect. Directory order is unspecified, so a caller may index the result only
    // when it holds one file.
    std::vector<fs::path> Outbox(const std::string& kind) const {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(DocDir() / "outbox", ec))
            if (entry.path().filename().string().find("-" + kind + ".") != std::string::npos)
                files.push_back(entry.path());
        return files;
    }
};

TEST_F(SupportMailTest, SupportButtonMailsTheRequestWithItsTrackingIdAndDetails) {
    ASSERT_TRUE(ReachLobby());
    // These twelve purchases and the 26 boosters below come back in the mail's details, as "c"
    // with a total of 24 in the digest and as hexadecimal 1A in the line of numbers.
    for (int i = 0; i < 12; ++i) LogPurchaseOnDay((std::string(kPack) + "acoin1").c_str(), 100);
    g_nNumWandsOwned = 26;
    ASSERT_TRUE(Open(SCENE_OPTIONS, "CSceneOptions"));
    ASSERT_TRUE(RunUntil("CSceneOptions", CSceneOptions::STATE_IDLE, 1.0f));
    Tap(kInfo);
    ASSERT_TRUE(RunUntil("CSceneOptions", CSceneOptions::STATE_SHOW_INFO_POPUP_WAIT, 0.2f));
    // Opening the popup must not send anything; only its Support button does.
    EXPECT_TRUE(Outbox("email").empty());
    Tap(kPopupFirst);

    // The e-mail waits 0.4 s, then the screen waits another 0.4 s.
    Wait(0.35f);
    EXPECT_TRUE(Outbox("email").empty());
    // The tracking id does not exist until the mail is written, so a request that is still waiting
    // leaves no id behind.
    EXPECT_EQ(g_szSupportGUID[0], '\0');
    // Reaching this state marks the end of the first wait. With 0.35 s already gone, the 0.1 s
    // limit brackets the 0.4 s point, and the mail must be in the outbox by then.
    ASSERT_TRUE(RunUntil("CSceneOptions", CSceneOptions::STATE_SUPPORT, 0.1f));
    const std::vector<fs::path> mails = Outbox("email");
    ASSERT_EQ(mails.size(), 1u);
    Wait(0.35f);
    EXPECT_EQ(State(), CSceneOptions::STATE_SUPPORT);
    EXPECT_TRUE(RunUntil("CSceneOptions", CSceneOptions::STATE_IDLE, 0.2f));

    // The id is 32 upper-case hexadecimal digits without dashes. The same text must appear in the
    // subject and in the details, since the answer is later looked up by it.
    const std::string id = g_szSupportGUID;
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;

    std::ifstream in(mails[0], std::ios::binary);
    const std::vector<std::string> lines = Lines(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_GE(lines.size(), 26u);
    EXPECT_EQ(lines[0], "To: " + MobScreenSetting(ScreenSettingKeys::kSupportAddress));
    EXPECT_EQ(lines[1], "Subject: Torvane Tokens Support [Tracking ID: " + id + "]");
    // The body after the headers' blank line: eight empty lines for the player's words, then the details.
    size_t body = 0;
    while (body < lines.size() && !lines[body].empty()) ++body;
    // Steps over the one separator line only. The body itself begins with blank lines, so skipping
    // every blank line here would shift all the comparisons below.
    ++body;
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    // Fallback for the parts that sscanf cannot read, which it leaves untouched: a release of
    // "5.15.0-91-generic" gives 5.15.0, and one of "6.1-custom" gives 6.1.0.
    int os[3] = {4, 0, 0};
    std::sscanf(u.release, "%d.%d.%d", &os[0], &os[1], &os[2]);
    char osLine[64];
    std::snprintf(osLine, sizeof osLine, "%d.%d.%d", os[0], os[1], os[2]);
    const std::vector<std::string> expected = {
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "------------------------------------------",
        "Please do not remove the info below",
        "------------------------------------------",
        "Tracking ID: " + id,
        std::string("v") + g_szVersion + "-" + g_szBuildVersion,
        osLine,
        "186A0-1A-0-1",  // 1000.00 coins, 26 boosters, no experience, level 1
        "PD1: c0000000000000!24 VIP-Bronze",
        MobGetCountryCode(),
        MobLib::g_szDeviceModelName,
        "------------------------------------------",
    };
    // Must stop the test on failure, because the loop below indexes the lines without a check of
    // its own.
    ASSERT_GE(lines.size(), body + expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[body + i], expected[i]) << "body line " << i;
    ClearPurchaseLog();
}

// ---- The answer, from a local server ------------------------------------------------------------------

class SupportAnswerTest : public screenstest::ScreenTest {
protected:
    void BeforeLaunch() override {
        // The base answers come first because it reports no network (0); the answer set below
        // replaces that with 1. In the other order the screen would never ask the server for a
        // file.
        screenstest::ScreenTest::BeforeLaunch();
        ASSERT_TRUE(m_server.ok());
        m_host.Answer(host::kHelperClass, "CheckReachability", host::kSigInt, host::Value{int32_t{1}});
        MobSettings::Set(ServerSettingKeys::kFileService, m_server.base().c_str());
        MobSettings::Set(ServerSettingKeys::kAppKey, nettest::kKey);
    }

    // Leaves a support answer for `id` on the server and opens the options screen with that request
    // open, `credits` and `boosters` in hand.
    bool OpenWithAnswer(const std::string& id, const std::string& answer, unsigned long long credits,
                        int boosters) {
        // An empty answer writes no file, so the server has nothing under this id. It does not
        // remove a file that an earlier call left for the same id.
        if (!answer.empty()) nettest::WriteFile(m_root.path() / (id + ".txt"), answer);
        // A non-empty id is what makes a request open. It has to be in place before the options
        // screen is opened, because the screen starts fetching as it enters.
        std::snprintf(g_szSupportGUID, sizeof g_szSupportGUID, "%s", id.c_str());
        SetBalance(credits);
        g_nNumWandsOwned = boosters;
        if (!Open(SCENE_OPTIONS, "CSceneOptions")) return false;
        // Returns once the fetch is over, whatever came of it. True therefore does not mean that
        // an answer was applied; callers check the state they expect themselves.
        return RunWithNetworkUntil(
            [&] {
                return State() != CSceneOptions::STATE_SUPPORT_FILE_ENTER &&
                       State() != CSceneOptions::STATE_SUPPORT_FILE;
            },
            10.0f);
    }
    // The balance set through the money functions, and the meters started from it.
    static void SetBalance(unsigned long long credits) {
        // Moves only the difference, so going from 100000 to 10000 debits 90000. Restarting the
        // meters afterwards hides that movement, and what they show later comes from the answer
        // alone.
        if (credits > MoneyBalance())
            MoneyCredit(MONEY_SUPPORT, credits - MoneyBalance());
        else
            MoneyDebit(MONEY_SUPPORT_DEBIT, MoneyBalance() - credits);
        MoneyResetMeters();
    }
    // Fetched anew at each use, since every opening of the options screen builds another scene and
    // a kept pointer would refer to the old one.
    CSceneOptions* Options() const { return Screen<CSceneOptions>(); }
    bool BackToLobby() {
        Tap(kExit);
        return RunUntil("CTestLobby", -1, 2.0f);
    }

    // Declared before the server, which is given its path: members are built in this order and
    // destroyed in reverse, so the directory outlives the process serving from it.
    nettest::TempDir m_root;
    nettest::ServerProcess m_server{m_root.path()};
};

TEST_F(SupportAnswerTest, AnswersAreAppliedShownAndSaved) {
    ASSERT_TRUE(ReachLobby());
    // Balances are in hundredths of a coin while answers are in whole coins: "add_credits,-5"
    // takes 500 from 10000 and leaves 9500. In the third case 250 sets 25000 and 10 more make
    // 26000. The "unlocks" case shows that an answer may close the request with an empty text.
    struct Case {
        const char* answer;
        unsigned long long credits;
        int boosters;
        const char* resolution;
        unsigned long long creditsAfter;
        int boostersAfter;
    } cases[] = {
        {"add_credits,-5\n", 10000, 0, "Subtracted $5.00\nCoins now set to $95.00", 9500, 0},
        {"add_boosters,3\n", 10000, 2, "Added 3 boosters now set to 5", 10000, 5},
        {"message,Sorry for the wait.\\nThanks for "
         "playing!\ncredits,250\nadd_credits,10\nboosters,4\nlevel,5\n",
         10000, 2,
         "Sorry for the wait.\nThanks for playing!\n\nCoins set to $250.00\n\nAdded $10.00\nCoins now set to "
         "$260.00\n\nBoosters set to 4\n\nLevel set to 5",
         26000, 4},
        // A removal larger than the balance empties it and says what it took.
        {"add_credits,-500\n", 10000, 0, "Subtracted $100.00\nCoins now set to $0.00", 0, 0},
        {"add_boosters,-9\n", 10000, 2, "Added -9 boosters now set to 0", 10000, 0},
        {"unlocks,1\n", 10000, 1, "", 10000, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        // 31 fixed characters and one digit make the 32 of a real id. A new id for each case keeps
        // it from reading the file of the case before; the single digit allows ten cases.
        const std::string id = "A1B2C3D4E5F60718293A4B5C6D7E8F9" + std::to_string(n++);
        ASSERT_TRUE(OpenWithAnswer(id, c.answer, c.credits, c.boosters)) << c.answer;
        ASSERT_EQ(State(), CSceneOptions::STATE_SUPPORT_FILE_RESULTS) << c.answer;
        EXPECT_EQ(LabelText(Options()->GetPopupTitle()), "SUPPORT RESOLUTION");
        EXPECT_EQ(LabelText(Options()->GetPopupText()), c.resolution) << c.answer;
        EXPECT_EQ(MoneyBalance(), c.creditsAfter) << c.answer;
        EXPECT_EQ(g_nNumWandsOwned, c.boostersAfter) << c.answer;
        EXPECT_TRUE(MoneyIsBalanced()) << c.answer;
        EXPECT_EQ(g_szSupportGUID[0], '\0') << "the request is closed";

        // Saved at once, before the player answers the popup.
        SetBalance(1);
        g_nNumWandsOwned = 99;
        g_szSupportGUID[0] = 'X';
        ASSERT_TRUE(CSettings().LoadBinary("ud.dat"));
        EXPECT_EQ(MoneyBalance(), c.creditsAfter) << c.answer;
        EXPECT_EQ(g_nNumWandsOwned, c.boostersAfter) << c.answer;
        EXPECT_EQ(g_szSupportGUID[0], '\0');
        // Loading restores the balance without counting it as a credit, so the meters still start
        // from 1. They restart here for the check after the loop.
        MoneyResetMeters();

        Tap(kPopupSecond);  // Not now
        ASSERT_TRUE(RunUntil("CSceneOptions", CSceneOptions::STATE_IDLE, 0.2f));
        EXPECT_TRUE(Options()->GetOptionsMenu()->isEnabled());
        ASSERT_TRUE(BackToLobby());
    }
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_SUPPORT], 0u) << "nothing moved after the meters were reset";
    // Not now was tapped in every case, so the store page must never have been opened.
    EXPECT_EQ(m_host.CountOf("OpenURL"), 0u);
}

TEST_F(SupportAnswerTest, CreditsMoveThroughTheSupportMeters) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(
        OpenWithAnswer("0123456789ABCDEF0123456789ABCDEF", "credits,300\nadd_credits,-20\n", 10000, 0));
    ASSERT_EQ(State(), CSceneOptions::STATE_SUPPORT_FILE_RESULTS);
    // "credits,300" raises 10000 to 30000 by crediting the missing 20000, and "add_credits,-20"
    // then debits 2000. Both directions have their own meter, so setting a balance is accounted
    // for like any other movement.
    EXPECT_EQ(MoneyBalance(), 28000u);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_SUPPORT], 20000u);
    EXPECT_EQ(g_dwGameStats.nOut[MONEY_SUPPORT_DEBIT], 2000u);
    EXPECT_TRUE(MoneyIsBalanced());
}

TEST_F(SupportAnswerTest, RateOpensTheStorePage) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(OpenWithAnswer("FEDCBA9876543210FEDCBA9876543210", "message,All sorted.\n", 10000, 0));
    ASSERT_EQ(State(), CSceneOptions::STATE_SUPPORT_FILE_RESULTS);
    EXPECT_EQ(LabelText(Options()->GetPopupText()), "All sorted.");
    Tap(kPopupFirst);  // Rate
    EXPECT_EQ(State(), CSceneOptions::STATE_RATE);
    EXPECT_EQ(EventsNamed("SupportRate_App"), 1u);
    // Has to be fatal, because the next check reads the first recorded call.
    ASSERT_EQ(m_host.CountOf("OpenURL"), 1u);
    EXPECT_EQ(screenstest::Arg(m_host.CallsTo("OpenURL")[0], 0),
              MobScreenSetting(ScreenSettingKeys::kStorePage));
    // The screen stays in this state for a while after opening the page, and only then takes input
    // again.
    Wait(0.45f);
    EXPECT_EQ(State(), CSceneOptions::STATE_RATE);
    EXPECT_TRUE(RunUntil("CSceneOptions", CSceneOptions::STATE_IDLE, 0.2f));
}

TEST_F(SupportAnswerTest, AnEmptyOrMissingAnswerKeepsTheRequestOpen) {
    ASSERT_TRUE(ReachLobby());
    const std::string id = "00112233445566778899AABBCCDDEEFF";
    // The support team has not answered: the server has no file for the request.
    ASSERT_TRUE(OpenWithAnswer(id, "", 10000, 0));
    // A missing file ends the fetch quietly: no popup appears, the menus work and the id is kept,
    // so the next visit can ask again.
    EXPECT_TRUE(RunUntil("CSceneOptions", CSceneOptions::STATE_IDLE, 0.2f));
    EXPECT_EQ(g_szSupportGUID, id);
    EXPECT_EQ(Options()->GetPopupContainer(), nullptr);
    EXPECT_TRUE(Options()->GetOptionsMenu()->isEnabled());
    EXPECT_TRUE(Options()->GetExitMenu()->isEnabled());
    ASSERT_TRUE(BackToLobby());

    // A file with nothing to apply.
    ASSERT_TRUE(OpenWithAnswer(id, "rewards,1\n", 10000, 0));
    EXPECT_TRUE(RunUntil("CSceneOptions", CSceneOptions::STATE_IDLE, 0.2f));
    EXPECT_EQ(g_szSupportGUID, id);
    EXPECT_EQ(Options()->GetPopupContainer(), nullptr);
    EXPECT_EQ(MoneyBalance(), 10000u);
    ASSERT_TRUE(BackToLobby());

    // Without a network the request is not asked for at all.
    const std::string log = m_server.log();
    m_host.Answer(host::kHelperClass, "CheckReachability", host::kSigInt, host::Value{int32_t{0}});
    ASSERT_TRUE(Open(SCENE_OPTIONS, "CSceneOptions"));
    // The condition never holds, so this runs the full 0.3 s to give an unwanted request time to
    // show, and its false result is expected.
    RunWithNetworkUntil([] { return false; }, 0.3f);
    EXPECT_EQ(State(), CSceneOptions::STATE_IDLE);
    EXPECT_EQ(m_server.log(), log);
    EXPECT_EQ(g_szSupportGUID, id);
}

}  // namespace
