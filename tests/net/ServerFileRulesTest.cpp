// The line rules of the status, update and support files and the time reply,
// applied to file texts. Files that a text names go to a closed port here;
// the end-to-end checks live in ServerChecksTest.

#include "tests/net/NetTestSupport.h"

#include "data/net/CMobServerTime.h"
#include "data/server/CAppceleratorWrapper.h"
#include "data/server/ServerSettings.h"
#include "data/state/Globals.h"
#include "data/state/ProgressionLevels.h"
#include "data/state/Settings.h"
#include "moblib/MobLibGlobals.h"
#include "platform/host/FakeHost.h"
#include "platform/host/HostClasses.h"

#include <gtest/gtest.h>

#include "tests/support/TimeZoneScope.h"
#include <algorithm>
#include <functional>

namespace {

using namespace nettest;
using W = CAppceleratorWrapper;

// The built-in values of every global the files set.
void ResetServerGlobals() {
    // Run calls this before each case and TearDown calls it once more, so neither a case nor a
    // later test sees values from an earlier text. A new global set by a parser needs its line
    // here.
    g_eSaleType = 0;
    g_dwTimedSaleDuration = 14400;
    std::fill(std::begin(g_bBannerAdProviders), std::end(g_bBannerAdProviders), false);
    std::fill(std::begin(g_bInterstitialAdProviders), std::end(g_bInterstitialAdProviders), false);
    // Three values describe one state: the provider's flag, its index in the priority list, and
    // the list's count. Provider 1 is on, so the list starts with 1, the rest is -1, and the count
    // is 1.
    g_bInterstitialAdProviders[1] = true;
    std::fill(std::begin(g_nInterstitialAdPriorities), std::end(g_nInterstitialAdPriorities), -1);
    g_nInterstitialAdPriorities[0] = 1;
    g_nInterstitialAdPriorityCount = 1;
    std::fill(std::begin(g_bIncentivizedAdProviders), std::end(g_bIncentivizedAdProviders), false);
    // The same scheme for the rewarded kind, except that provider 0 is the one switched on.
    g_bIncentivizedAdProviders[0] = true;
    std::fill(std::begin(g_nIncentivizedAdPriorities), std::end(g_nIncentivizedAdPriorities), -1);
    g_nIncentivizedAdPriorities[0] = 0;
    g_nIncentivizedAdPriorityCount = 1;
    // Both intervals are in seconds, while the file lines give minutes: 900 is 15 minutes and 3600
    // is 60.
    g_nInterstitialInterval = 900;
    g_nMenuInterstitialInterval = 3600;
    g_nInterstitialSpinCount = 50;
    g_nMaxInterstitialShownToday = 5;
    g_nLoyaltyCoinBonus = 0;
    g_nLoyaltyCoinBonusVersion = 0;
    // The file line gives a hundredth of this value, so 2500 matches a line with 25.
    g_nDailyBonusCredits = 2500;
    g_eSpecialXPBonusType = 0;
    g_nSpecialXPMult = 1;
    g_dwSpecialXPBonusTime = 0;
    g_bMadePurchase = false;
    g_bRewardVideosEnabled = false;
    MobLib::g_bDisableKeychain = false;
    MobLib::g_bDisableAnalytics = false;
}

struct RuleCase {
    // Only a pointer is kept, so a text built at run time must outlive the case list.
    const char* text;
    std::function<void()> before;  // extra state before the text is read (may be empty)
    // Called right after the text is parsed and before a frame runs, so it sees transfers that
    // were started but not yet failed.
    std::function<void(const W&)> expect;
};

// Feeds texts straight to one parse method and looks at the fetcher and the globals afterwards.
// Transfers that a text starts are real, but end in a refused connection, so m_nStarted is what
// tells whether a line was accepted.
class ServerFileRulesTest : public NetFixture {
protected:
    void SetUp() override {
        // The base class has to come first, since it prepares the director, the document folder
        // and the client's time-outs.
        NetFixture::SetUp();
        // Files that a text names are asked of a port where nothing listens.
        MobSettings::Set(ServerSettingKeys::kFileService,
                         ("http://127.0.0.1:" + std::to_string(ClosedPort())).c_str());
        // The os_forced and os_optional lines are compared with this version, so changing it
        // changes which of the UpdateLines cases match.
        m_host.Answer(host::kHelperClass, "GetOSVersionString", host::kSigString, std::string("10.2.1"));
    }
    void TearDown() override {
        // The base class drains the client before the globals are restored, so a late delivery
        // cannot alter them afterwards.
        NetFixture::TearDown();
        ResetServerGlobals();
    }
    // A fresh fetcher for each case; the text is read by `parse`.
    void Run(const std::vector<RuleCase>& cases, void (W::*parse)(const std::string&)) {
        for (const RuleCase& c : cases) {
            SCOPED_TRACE(c.text);
            // The order matters: globals first, then the fetcher's own state, then the case's
            // `before`. Run any earlier, `before` would have its values wiped by the resets.
            ResetServerGlobals();
            W* w = new W();
            w->Init(kKey, 10, 3);
            w->ResetStatus();
            w->ResetVersions();
            w->ClearSupportAnswer();
            if (c.before) c.before();
            // A marker that no text here writes. It separates a line that sets the time to 0
            // (free_play_time) from one that leaves it alone (free_play).
            w->m_dwFreePlayTime = 500;
            (w->*parse)(c.text);
            c.expect(*w);
            // The refused transfers still report back to this fetcher, so they have to be
            // delivered before it is released.
            DrainClient();
            w->release();
        }
    }
    host::FakeHost m_host;
    // Takes the address of m_host, so it must stay declared after it: members are destroyed in
    // reverse order, and the host then outlives the scope that points to it.
    host::ScopedHost m_scoped{&m_host};
};

// Copies the first n entries so that gtest can compare and print them. The caller must keep n
// within the array.
std::vector<int> Priorities(const int* list, int n) {
    return std::vector<int>(list, list + n);
}

// Keywords are matched at the start of a line, so "onlineXYZ" counts as online. A sale type
// outside 1 to 3, or a missing one, becomes 1: "sale,5", "sale,0" and a bare "sale" all give 1.
TEST_F(ServerFileRulesTest, StatusLines) {
    const std::vector<RuleCase> cases = {
        {"version,3\nonline", nullptr, [](const W& w) { EXPECT_TRUE(w.m_bOnline); }},
        {"onlineXYZ", nullptr, [](const W& w) { EXPECT_TRUE(w.m_bOnline); }},
        {"offline\nversion,1", nullptr, [](const W& w) { EXPECT_FALSE(w.m_bOnline); }},
        // "\r\n" anywhere makes it the only separator, so "\n" stays inside a line.
        {"online\nsale,2\r\n", nullptr,
         [](const W& w) {
             // The whole text is one line here, "online\nsale,2". It begins with "online", so that
             // rule applies and the sale part is never read as a line of its own.
             EXPECT_TRUE(w.m_bOnline);
             EXPECT_EQ(g_eSaleType, 0);
         }},
        {"\r\n\r\nonline\r\nsale,2\r\n", nullptr,
         [](const W& w) {
             // The empty lines in front are passed over and do not end the reading.
             EXPECT_TRUE(w.m_bOnline);
             EXPECT_EQ(g_eSaleType, 2);
         }},
        {"sale,5", nullptr, [](const W&) { EXPECT_EQ(g_eSaleType, 1); }},
        {"sale", nullptr, [](const W&) { EXPECT_EQ(g_eSaleType, 1); }},
        {"sale,3", nullptr, [](const W&) { EXPECT_EQ(g_eSaleType, 3); }},
        {"sale,0", nullptr, [](const W&) { EXPECT_EQ(g_eSaleType, 1); }},
        {"sale_duration,7200", nullptr,
         [](const W&) {
             EXPECT_EQ(g_dwTimedSaleDuration, 7200u);
             // The keyword also begins with "sale", so this makes sure that the duration line is
             // not taken for a sale line as well.
             EXPECT_EQ(g_eSaleType, 0);
         }},
        {"sale_duration,abc", nullptr, [](const W&) { EXPECT_EQ(g_dwTimedSaleDuration, 14400u); }},
        {"news,4,pic.png,news", nullptr,
         [](const W& w) {
             EXPECT_EQ(w.m_nNewsNum, 4);
             EXPECT_TRUE(w.m_bNews);
             EXPECT_FALSE(w.m_bNewsLink);
             EXPECT_EQ(w.m_nStarted, 1);  // the picture is being fetched
         }},
        {"news,4,pic.png", nullptr,
         [](const W& w) {
             // Without the folder field the line is dropped whole: no news flag is set and no
             // picture is asked for.
             EXPECT_FALSE(w.m_bNews);
             EXPECT_EQ(w.m_nStarted, 0);
         }},
        {"link_news,5,pic.png,news,http://example.test/page", nullptr,
         [](const W& w) {
             EXPECT_EQ(w.m_nNewsNum, 5);
             EXPECT_TRUE(w.m_bNewsLink);
             // The two kinds of news share the number but have separate flags, and a line raises
             // only its own.
             EXPECT_FALSE(w.m_bNews);
             EXPECT_STREQ(w.m_szNewsLink, "http://example.test/page");
             EXPECT_EQ(w.m_nStarted, 1);
         }},
        {"banner_ads,appLOVIN", nullptr,
         [](const W&) { EXPECT_TRUE(g_bBannerAdProviders[1] && !g_bBannerAdProviders[2]); }},
        {"banner_ads,Flurry", nullptr,
         [](const W&) { EXPECT_TRUE(!g_bBannerAdProviders[1] && g_bBannerAdProviders[2]); }},
        {"banner_ads,all", nullptr,
         [](const W&) { EXPECT_TRUE(g_bBannerAdProviders[1] && g_bBannerAdProviders[2]); }},
        {"banner_ads,All\nbanner_ads,NONE", nullptr,
         [](const W&) { EXPECT_TRUE(!g_bBannerAdProviders[1] && !g_bBannerAdProviders[2]); }},
        {"interstitial_ads,none", nullptr,
         [](const W&) {
             // The flags, the list and the count have to be cleared together, otherwise the list
             // would still name a provider that is off.
             EXPECT_EQ(std::count(std::begin(g_bInterstitialAdProviders),
                                  std::end(g_bInterstitialAdProviders), true),
                       0);
             EXPECT_EQ(Priorities(g_nInterstitialAdPriorities, 8), std::vector<int>(8, -1));
             EXPECT_EQ(g_nInterstitialAdPriorityCount, 0);
         }},
        {"interstitial_ads,none\ninterstitial_ads,AppLovin", nullptr,
         [](const W&) {
             // The "none" line first removes the built-in entry, so the single entry found here
             // comes from the AppLovin line. It holds the provider's index, 1, which is also the
             // index of its flag.
             EXPECT_TRUE(g_bInterstitialAdProviders[1]);
             EXPECT_EQ(Priorities(g_nInterstitialAdPriorities, 2), (std::vector<int>{1, -1}));
             EXPECT_EQ(g_nInterstitialAdPriorityCount, 1);
         }},
        {"interstitial_ads,All", nullptr,
         [](const W&) {
             EXPECT_EQ(std::count(std::begin(g_bInterstitialAdProviders),
                                  std::end(g_bInterstitialAdProviders), true),
                       8);
         }},
        {"interstitial_ads,none\ninterstitial_ads,Chartboost", nullptr,
         [](const W&) { EXPECT_EQ(g_nInterstitialAdPriorityCount, 0); }},
        {"interstitial_time,14\ninterstitial_time,x30\ninterstitial_time,1441", nullptr,
         [](const W&) { EXPECT_EQ(g_nInterstitialInterval, 900); }},
        {"interstitial_time,30", nullptr, [](const W&) { EXPECT_EQ(g_nInterstitialInterval, 1800); }},
        {"interstitial_time,1440", nullptr, [](const W&) { EXPECT_EQ(g_nInterstitialInterval, 86400); }},
        {"interstitial_menu_time,59", nullptr,
         [](const W&) { EXPECT_EQ(g_nMenuInterstitialInterval, 3600); }},
        {"interstitial_menu_time,120", nullptr,
         [](const W&) { EXPECT_EQ(g_nMenuInterstitialInterval, 7200); }},
        {"interstitial_spin,24\ninterstitial_spin,501", nullptr,
         [](const W&) { EXPECT_EQ(g_nInterstitialSpinCount, 50); }},
        {"interstitial_spin,500", nullptr, [](const W&) { EXPECT_EQ(g_nInterstitialSpinCount, 500); }},
        {"interstitial_max,0\ninterstitial_max,9", nullptr,
         [](const W&) { EXPECT_EQ(g_nMaxInterstitialShownToday, 5); }},
        {"interstitial_max,1", nullptr, [](const W&) { EXPECT_EQ(g_nMaxInterstitialShownToday, 1); }},
        {"loyalty_coin_bonus,3,20000", [] { g_nLoyaltyCoinBonusVersion = 2; },
         [](const W&) {
             // The amount is multiplied by 100 and capped: 20000 would give 2000000 but is held at
             // 1000000, while 250 in a later case gives 25000. The line counts because its version
             // 3 is above the stored 2.
             EXPECT_EQ(g_nLoyaltyCoinBonus, 1000000u);
             EXPECT_EQ(g_nLoyaltyCoinBonusVersion, 3);
         }},
        {"loyalty_coin_bonus,3,20000", [] { g_nLoyaltyCoinBonusVersion = 3; },
         [](const W&) {
             // The same line with version 3 already stored pays nothing, so reading one status
             // file repeatedly grants the bonus once.
             EXPECT_EQ(g_nLoyaltyCoinBonus, 0u);
             EXPECT_EQ(g_nLoyaltyCoinBonusVersion, 3);
         }},
        {"loyalty_coin_bonus,1,250", nullptr, [](const W&) { EXPECT_EQ(g_nLoyaltyCoinBonus, 25000u); }},
        {"loyalty_coin_bonus,4", nullptr,
         [](const W&) {
             // With the amount missing the version stays 0 too, so a complete line with version 4
             // would still count later.
             EXPECT_EQ(g_nLoyaltyCoinBonus, 0u);
             EXPECT_EQ(g_nLoyaltyCoinBonusVersion, 0);
         }},
        {"incentivized_ads,none", nullptr,
         [](const W&) {
             EXPECT_EQ(std::count(std::begin(g_bIncentivizedAdProviders),
                                  std::end(g_bIncentivizedAdProviders), true),
                       0);
             EXPECT_EQ(Priorities(g_nIncentivizedAdPriorities, 5), std::vector<int>(5, -1));
             EXPECT_EQ(g_nIncentivizedAdPriorityCount, 0);
         }},
        {"incentivized_ads,none\nincentivized_ads,applovin", nullptr,
         [](const W&) {
             // Here the index is 0, a valid entry, which is why unused places hold -1 and not 0.
             EXPECT_TRUE(g_bIncentivizedAdProviders[0]);
             EXPECT_EQ(Priorities(g_nIncentivizedAdPriorities, 2), (std::vector<int>{0, -1}));
             EXPECT_EQ(g_nIncentivizedAdPriorityCount, 1);
         }},
        {"incentivized_ads,All", nullptr,
         [](const W&) {
             EXPECT_EQ(std::count(std::begin(g_bIncentivizedAdProviders),
                                  std::end(g_bIncentivizedAdProviders), true),
                       5);
         }},
        {"daily_bonus_per_game,4", [] { g_nDailyBonusCredits = 9; },
         [](const W&) { EXPECT_EQ(g_nDailyBonusCredits, 2500u); }},
        {"daily_bonus_per_game,251", [] { g_nDailyBonusCredits = 9; },
         [](const W&) { EXPECT_EQ(g_nDailyBonusCredits, 2500u); }},
        {"daily_bonus_per_game,lots", [] { g_nDailyBonusCredits = 9; },
         [](const W&) { EXPECT_EQ(g_nDailyBonusCredits, 2500u); }},
        {"daily_bonus_per_game,250", nullptr, [](const W&) { EXPECT_EQ(g_nDailyBonusCredits, 25000u); }},
        {"daily_bonus_per_game,5", nullptr, [](const W&) { EXPECT_EQ(g_nDailyBonusCredits, 500u); }},
        {"xp_bonus,1", [] { CMobServerTime::getInstance()->setTime(5000, 7, 0); },
         [](const W&) {
             // Kind 1 doubles and kind 2 triples. The bonus time is the game clock when the line
             // is read: base 5000 plus 7 elapsed seconds gives 5007.
             EXPECT_EQ(g_eSpecialXPBonusType, 1);
             EXPECT_EQ(g_nSpecialXPMult, 2);
             EXPECT_EQ(g_dwSpecialXPBonusTime, 5007u);
         }},
        {"xp_bonus,2", nullptr,
         [](const W&) {
             EXPECT_EQ(g_eSpecialXPBonusType, 2);
             EXPECT_EQ(g_nSpecialXPMult, 3);
         }},
        // Before the lines the multiplier and kind go back to normal; kind 3 changes nothing.
        {"xp_bonus,3",
         [] {
             // Leaves a bonus behind as an earlier file would, so the case shows that the parser
             // itself clears it.
             g_nSpecialXPMult = 3;
             g_eSpecialXPBonusType = 2;
         },
         [](const W&) {
             EXPECT_EQ(g_eSpecialXPBonusType, 0);
             EXPECT_EQ(g_nSpecialXPMult, 1);
             EXPECT_EQ(g_dwSpecialXPBonusTime, 0u);
         }},
        {"xp_bonus,", nullptr, [](const W&) { EXPECT_EQ(g_dwSpecialXPBonusTime, 0u); }},
        {"free_play_time,99", nullptr, [](const W& w) { EXPECT_EQ(w.m_dwFreePlayTime, 0u); }},
        {"something_else,1\nfree_play", nullptr, [](const W& w) { EXPECT_EQ(w.m_dwFreePlayTime, 500u); }},
    };
    // Daily bonus lines accept 5 to 250 and multiply by 100. The cases with 4, 251 and "lots"
    // start from 9 and end at 2500, so a refused line puts the built-in value back and does not
    // merely keep the old one.
    Run(cases, &W::ParseStatusFile);
}

TEST_F(ServerFileRulesTest, UpdateLines) {
    // The device reports OS 10.2.1; the application is version 10 with data build 3.
    const std::vector<RuleCase> cases = {
        {"version,7", nullptr, [](const W& w) { EXPECT_EQ(w.m_nUpdateFileVersion, 7); }},
        {"software,forced,12\nsoftware,optional,9", nullptr,
         [](const W& w) {
             // The second word picks the field, and both fields can be set by one file.
             EXPECT_EQ(w.m_nForcedSoftwareVersion, 12);
             EXPECT_EQ(w.m_nOptionalSoftwareVersion, 9);
         }},
        {"software,unforced_build,5\nsoftware,beta,4", nullptr,
         [](const W& w) {
             // The word is not compared as a whole: "unforced_build" contains "forced" and sets
             // the forced version, while "beta" does not and sets the optional one.
             EXPECT_EQ(w.m_nForcedSoftwareVersion, 5);
             EXPECT_EQ(w.m_nOptionalSoftwareVersion, 4);
         }},
        {"os_forced,10,2,1,30", nullptr,
         [](const W& w) {
             // The first three numbers are the OS version the line asks for, the fourth is the
             // software version tied to it. The device's 10.2.1 equals 10,2,1, and equal is
             // enough.
             int a, b, c, v;
             w.GetMinForcedOSVersion(&a, &b, &c, &v);
             EXPECT_EQ(std::vector<int>({a, b, c, v}), std::vector<int>({10, 2, 1, 30}));
         }},
        {"os_forced,10,2,2,31", nullptr,
         [](const W& w) {
             // 10.2.2 is just above the device's 10.2.1, so the line is ignored and the unset
             // values remain: zeros and -1.
             int a, b, c, v;
             w.GetMinForcedOSVersion(&a, &b, &c, &v);
             EXPECT_EQ(std::vector<int>({a, b, c, v}), std::vector<int>({0, 0, 0, -1}));
         }},
        // The last line the device meets wins.
        {"os_forced,9,0,0,20\nos_forced,10,0,0,25\nos_forced,11,0,0,26", nullptr,
         [](const W& w) {
             // The device meets 9.0.0 and then 10.0.0, which replaces it. It does not meet 11.0.0,
             // so 10.0.0 with 25 stays.
             int a, b, c, v;
             w.GetMinForcedOSVersion(&a, &b, &c, &v);
             EXPECT_EQ(std::vector<int>({a, b, c, v}), std::vector<int>({10, 0, 0, 25}));
         }},
        {"os_optional,4,4,0,15\nos_optional,10,3,0,16", nullptr,
         [](const W& w) {
             // Parts are compared from the left: 10.3.0 is above 10.2.1 although its last number
             // is smaller, so only the 4.4.0 line applies.
             int a, b, c, v;
             w.GetMinOptionalOSVersion(&a, &b, &c, &v);
             EXPECT_EQ(std::vector<int>({a, b, c, v}), std::vector<int>({4, 4, 0, 15}));
         }},
        {"data,5,a.txt,txt,pkg", nullptr,
         [](const W& w) {
             EXPECT_EQ(w.m_nStarted, 1);
             // The build number rises while the text is read, not when the file arrives; at this
             // point the transfer has only been started.
             EXPECT_EQ(w.m_nDataBuildNum, 5);
         }},
        {"data,3,a.txt,txt,pkg", nullptr,
         [](const W& w) {
             // A data line must be above the current build 3; an equal one starts nothing.
             EXPECT_EQ(w.m_nStarted, 0);
             EXPECT_EQ(w.m_nDataBuildNum, 3);
         }},
        // A forced version above the application's stops the data lines after it only.
        {"software,forced,11\ndata,5,a.txt,txt,pkg", nullptr,
         [](const W& w) {
             EXPECT_EQ(w.m_nStarted, 0);
             EXPECT_EQ(w.m_nDataBuildNum, 3);
         }},
        {"data,5,a.txt,txt,pkg\nsoftware,forced,11\ndata,6,b.txt,txt,pkg", nullptr,
         [](const W& w) {
             EXPECT_EQ(w.m_nStarted, 1);
             EXPECT_EQ(w.m_nDataBuildNum, 5);
         }},
        {"data,4,a.zip,zip,p\ndata,9,b.txt,txt,p\ndata,6,c.zip,zip,p", nullptr,
         [](const W& w) {
             // Builds 4, 9 and 6 all start. The 6 follows a 9, so lines are measured against the
             // build held before the text, 3, and the highest number seen is what remains.
             EXPECT_EQ(w.m_nStarted, 3);
             EXPECT_EQ(w.m_nDataBuildNum, 9);
         }},
        {"data,7,a.txt,txt", nullptr, [](const W& w) { EXPECT_EQ(w.m_nStarted, 0); }},
    };
    Run(cases, &W::ParseUpdateFile);
}

// In a message, backslash n becomes a line break, a double backslash becomes one, an unknown
// escape such as \q keeps just its letter, and a lone backslash at the end is dropped. The
// experience case, 123456789012, is too large for 32 bits.
TEST_F(ServerFileRulesTest, SupportLines) {
    const std::string longText(300, 'x');
    // Must stay a named variable: the case below stores its c_str(), which would dangle if the
    // string were a temporary. The 300 characters exceed the message buffer, which keeps 255.
    const std::string longLine = "message," + longText;
    const std::vector<RuleCase> cases = {
        {"credits,-5\nadd_credits,-250", nullptr,
         [](const W& w) {
             // Negative amounts are accepted both for the fixed value and for the amount to add.
             EXPECT_EQ(w.m_nSupportCredits, -5);
             EXPECT_EQ(w.m_nSupportAddCredits, -250);
         }},
        {"boosters,3\nadd_boosters,2\nunlocks,7", nullptr,
         [](const W& w) {
             EXPECT_EQ(w.m_nSupportBoosters, 3);
             EXPECT_EQ(w.m_nSupportAddBoosters, 2);
             EXPECT_EQ(w.m_nSupportUnlocks, 7);
         }},
        {"experience,123456789012", nullptr,
         [](const W& w) { EXPECT_EQ(w.m_nSupportExperience, 123456789012u); }},
        {"level,12", nullptr,
         [](const W& w) { EXPECT_EQ(w.m_nSupportExperience, GetExperienceForLevel(12)); }},
        {"message,Hello\\nWorld", nullptr,
         [](const W& w) { EXPECT_STREQ(w.m_szSupportMessage, "Hello\nWorld"); }},
        {"message,a\\\\b\\qc\\", nullptr, [](const W& w) { EXPECT_STREQ(w.m_szSupportMessage, "a\\bqc"); }},
        {longLine.c_str(), nullptr,
         [&](const W& w) { EXPECT_EQ(std::string(w.m_szSupportMessage), longText.substr(0, 255)); }},
        {"purchase", nullptr, [](const W&) { EXPECT_TRUE(g_bMadePurchase); }},
        {"rewards,1", nullptr, [](const W&) { EXPECT_TRUE(g_bRewardVideosEnabled); }},
        {"rewards,0", [] { g_bRewardVideosEnabled = true; },
         [](const W&) { EXPECT_FALSE(g_bRewardVideosEnabled); }},
        {"keychain,0\nanalytics,0", nullptr,
         [](const W&) {
             // The file says whether a feature is on, the global says whether it is disabled, so
             // the sense is reversed: 0 in the file sets the flag.
             EXPECT_TRUE(MobLib::g_bDisableKeychain);
             EXPECT_TRUE(MobLib::g_bDisableAnalytics);
         }},
        {"keychain,1\nanalytics,2", [] { MobLib::g_bDisableKeychain = MobLib::g_bDisableAnalytics = true; },
         [](const W&) {
             // Both flags start out set here. The values 1 and 2 each clear one, so a number other
             // than 0 can mean on.
             EXPECT_FALSE(MobLib::g_bDisableKeychain);
             EXPECT_FALSE(MobLib::g_bDisableAnalytics);
         }},
    };
    Run(cases, &W::ParseSupportFile);
}

TEST_F(ServerFileRulesTest, SupportSwitchesPersistInTheFlagsFile) {
    W* w = new W();
    w->Init(kKey, 10, 3);
    // Parsing alone has to write the flags file; nothing else in this test saves it.
    w->ParseSupportFile("keychain,0\r\nanalytics,0\r\n");
    w->release();
    ASSERT_TRUE(fs::exists(m_doc.path() / "ls_mobdata.dat"));
    // Clears the flags in memory, so the values checked at the end can only have come from the
    // file.
    MobLib::g_bDisableKeychain = MobLib::g_bDisableAnalytics = false;
    ASSERT_TRUE(MobLoadGlobalData("ls_mobdata.dat"));
    EXPECT_TRUE(MobLib::g_bDisableKeychain);
    EXPECT_TRUE(MobLib::g_bDisableAnalytics);
}

TEST_F(ServerFileRulesTest, TimeReplySetsTheClockSixHoursEarlier) {
    // The reply is read as local time, so a fixed zone is needed for the expected numbers to hold
    // on every machine.
    testsupport::TimeZoneScope utc("UTC");
    struct {
        const char* body;
        uint64_t time;  // 0: the clock stays as it was
        // Whole days since 1970. 06:00:00 less six hours is midnight, the first second of day
        // 16861; 05:59:59 on 1 January 2020 falls back to 23:59:59 of the day before, the last
        // second of day 18261.
        uint64_t day;
    } cases[] = {
        {"2016-03-01 06:00:00", 1456790400, 16861},
        {"2016-03-01 06:00:00\r\nextra", 1456790400, 16861},
        {"2020-01-01 05:59:59", 1577836799, 18261},
        {"1999-01-01 00:00:00", 0, 0},
        {"not a date", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Gives the clock a known reading of 777 plus 3, so a refused reply can be recognised by
        // the 780 that remains.
        CMobServerTime::getInstance()->setTime(777, 3, 0.5f);
        W* w = new W();
        w->ParseServerTime(c.body);
        if (c.time) {
            EXPECT_EQ(w->m_dwServerTime, c.time);
            EXPECT_EQ(w->m_dwServerDay, c.day);
            EXPECT_EQ(GetTimeInSeconds(), c.time);
            // Accepting a reply also drops the 3 seconds that had elapsed, otherwise they would be
            // added to the new time.
            EXPECT_EQ(CMobServerTime::getInstance()->getElapsedSeconds(), 0u);
        } else {
            EXPECT_EQ(GetTimeInSeconds(), 780u);
            EXPECT_EQ(w->m_dwServerTime, 0u);
        }
        // The text is kept even when it is no valid time, including what follows the date, and is
        // cut only at 255 characters.
        EXPECT_EQ(std::string(w->m_szServerTime), std::string(c.body).substr(0, 255));
        w->release();
    }
}

TEST(ServerQueryAddress, KeyAndNameAreEncodedSoNoNameChangesTheQuery) {
    // This test has no fixture, so it sets the override itself and has to clear it at the end.
    MobSettings::Set(ServerSettingKeys::kFileService, "http://files.test");
    W* w = new W();
    w->Init("k&y=1", 1, 0);
    // The where part is a small JSON object, {"name":"and_status.txt"}, that is then
    // percent-encoded. For the second name the quote is escaped as JSON first and encoded after,
    // giving %5C%22, while the ampersand becomes %26 and the space %20.
    EXPECT_EQ(w->FileQueryUrl("and_status.txt"), "http://files.test/v1/files/query.json?key=k%26y%3D1"
                                                 "&where=%7B%22name%22%3A%22and_status.txt%22%7D");
    // A quote or an ampersand in a name stays inside the name.
    EXPECT_EQ(w->FileQueryUrl("a\"&b c"), "http://files.test/v1/files/query.json?key=k%26y%3D1"
                                          "&where=%7B%22name%22%3A%22a%5C%22%26b%20c%22%7D");
    // A second Init keeps the first values.
    w->Init("other", 2, 5);
    // The ampersand after the key closes the value, so the search also rules out a longer key that
    // merely starts the same way.
    EXPECT_NE(w->FileQueryUrl("x").find("key=k%26y%3D1&"), std::string::npos);
    EXPECT_EQ(w->m_nAppVersion, 1);
    w->release();
    MobSettings::ClearOverrides();
}

}  // namespace
