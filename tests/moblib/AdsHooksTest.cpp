// The advertising hooks over a fake host: flags, one registration per network,
// the cache calls, host results that change nothing, and self-promotion.

#include <gtest/gtest.h>

#include <string>

#include "moblib/ads/MobAds.h"
#include "moblib/ads/MobGameAdInfo.h"
#include "moblib/services/MobAnalytics.h"
#include "moblib/services/MobSettings.h"
#include "platform/host/FakeHost.h"
#include "platform/host/HostClasses.h"
#include "platform/host/HostThread.h"

using host::FakeHost;
using host::kAdsClass;

namespace {

// Drives the advertising hooks against a FakeHost that the fixture installs in the bridge, then
// reads the host's recorded calls and registrations and the static state of CMobAds. Init must
// come before the cache calls, because the flags it stores decide whether they do anything. The
// first cache call that gets through also registers the five callbacks, which the host side can
// then invoke by name through CallNative. The last tests follow self-promotion from a table row to
// an analytics event and a page address, and check the table itself.
const char* const kResults[] = {"CallInterstitialDoneCallback", "CallInterstitialErrorCallback",
                                "CallVideoDoneCallback", "CallVideoErrorCallback",
                                "CallVideoCancelledCallback"};

class MobAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::Bridge::SetHost(&fake);
        host::Bridge::UnregisterNatives(kAdsClass);
        // These words are static and outlive a test, so they are zeroed here; otherwise the exact
        // values expected below would depend on the order in which the tests run.
        CMobAds::s_nInitFlags = 0;
        CMobAds::s_nOldAdProviderRegistered = 0;
        // The fake resolves only what it has been given an answer for, so both cache methods must
        // be declared before a call to them can be recorded.
        fake.Answer(kAdsClass, "InterstitialCache", host::kSigVoid);
        fake.Answer(kAdsClass, "IncentivizedVideoCache", host::kSigVoid);
    }
    // The bridge holds a plain pointer to the fake, which dies with the fixture, so the host is
    // taken out first.
    void TearDown() override {
        host::Bridge::UnregisterNatives(kAdsClass);
        host::Bridge::SetHost(nullptr);
        MobSettings::ClearOverrides();
    }
    FakeHost fake;
};

// Counted at namespace scope because the lambda put in the callback slot captures nothing. The
// host thread writes it, and the test reads it only after that thread's block has ended.
int g_nSlotRuns = 0;

}  // namespace

TEST_F(MobAdsTest, InitKeepsOnlyTheConsultedNetworkBits) {
    struct Case {
        // Bits 2, 128 and 256 survive the mask. So 6 (2 + 4) becomes 2, 0x3ff becomes 0x182, and
        // the last case, which sets exactly the bits of 0x27d, becomes 0.
        uint32_t in, kept;
    } cases[] = {{6, 2}, {0x3ff, 0x3ff & ~0x27du}, {2 | 256, 2 | 256}, {1 | 4 | 8 | 16 | 32 | 64 | 512, 0}};
    for (const Case& c : cases) {
        CMobAds::Init(c.in);
        EXPECT_EQ(CMobAds::s_nInitFlags, c.kept) << std::hex << c.in;
    }
}

TEST_F(MobAdsTest, WithoutTheAppLovinBitTheCacheCallsDoNothing) {
    CMobAds::Init(1 | 256);
    CMobAds::AppLovinInterstitialCache();
    CMobAds::AppLovinIncentivizedVideoCache();
    EXPECT_TRUE(fake.Calls().empty());
    EXPECT_TRUE(fake.Registrations().empty());
    EXPECT_EQ(CMobAds::s_nOldAdProviderRegistered, 0u);
}

TEST_F(MobAdsTest, NativesAreRegisteredOnceAndEachCacheCallReachesTheHost) {
    CMobAds::Init(6);
    CMobAds::AppLovinInterstitialCache();
    CMobAds::AppLovinIncentivizedVideoCache();
    CMobAds::AppLovinInterstitialCache();

    ASSERT_EQ(fake.Registrations().size(), 1u);  // the second and third calls register nothing
    EXPECT_EQ(fake.Registrations()[0].cls, kAdsClass);
    EXPECT_EQ(fake.Registrations()[0].names,
              std::vector<std::string>(std::begin(kResults), std::end(kResults)));
    for (const char* name : kResults)
        EXPECT_TRUE(host::Bridge::IsNativeRegistered(kAdsClass, name, "()V")) << name;
    // The registered word uses the same bit value as the init flags: 2 for this network.
    EXPECT_EQ(CMobAds::s_nOldAdProviderRegistered, 2u);
    EXPECT_EQ(fake.CountOf("InterstitialCache"), 2u);
    EXPECT_EQ(fake.CountOf("IncentivizedVideoCache"), 1u);
}

TEST_F(MobAdsTest, MissingHostMethodsAreHarmless) {
    fake.Forget(kAdsClass, "InterstitialCache", host::kSigVoid);
    CMobAds::Init(2);
    CMobAds::AppLovinInterstitialCache();
    // Registration does not depend on the host method being found: the bit is set although the
    // call itself resolves to nothing.
    EXPECT_EQ(CMobAds::s_nOldAdProviderRegistered, 2u);
    EXPECT_TRUE(fake.Calls().empty());
}

TEST_F(MobAdsTest, AdResultsFromTheHostThreadChangeNothing) {
    CMobAds::Init(6);
    // One cache call is needed first, because it registers the natives that the host thread calls
    // below.
    CMobAds::AppLovinInterstitialCache();
    {
        host::HostThread hostThread;
        for (const char* name : kResults)
            hostThread.Post([name] { EXPECT_TRUE(host::Bridge::CallNative(kAdsClass, name, "()V")); });
        hostThread.Drain();
    }
    EXPECT_EQ(CMobAds::s_nInitFlags, 2u);
    EXPECT_EQ(CMobAds::s_nOldAdProviderRegistered, 2u);
    EXPECT_EQ(CMobAds::msInterstitialDoneCallback.load(), nullptr);
    EXPECT_EQ(CMobAds::msVideoCancelledCallback.load(), nullptr);
    EXPECT_EQ(fake.CountOf("InterstitialCache"), 1u);
    // A total of one call shows that no result callback made the host cache again.
    EXPECT_EQ(fake.Calls().size(), 1u);

    // The same path runs a filled slot, so the emptiness above is what kept it quiet.
    g_nSlotRuns = 0;
    CMobAds::msVideoDoneCallback = [] { ++g_nSlotRuns; };
    {
        host::HostThread hostThread;
        hostThread.Post([] { host::Bridge::CallNative(kAdsClass, "CallVideoDoneCallback", "()V"); });
        hostThread.Post([] { host::Bridge::CallNative(kAdsClass, "CallVideoErrorCallback", "()V"); });
    }
    // Only the done slot is filled, so the done callback adds 1 and the error callback adds
    // nothing.
    EXPECT_EQ(g_nSlotRuns, 1);
    // SetUp does not reset the slots, so a filled one would carry over into later tests.
    CMobAds::msVideoDoneCallback = nullptr;
}

TEST_F(MobAdsTest, InterstitialAndBannerHooksAnswerNoAndDoNothing) {
    EXPECT_FALSE(IsTimeForInterstitialAd(true));
    EXPECT_FALSE(IsTimeForInterstitialAd(false));
    InterstitialAdStop();
    BannerAdStart(1, 2, 30);
    BannerAdSetVisible(true);
    BannerAdStop();
    EXPECT_TRUE(fake.Calls().empty());
}

TEST_F(MobAdsTest, SelfPromotionLogsOneEventAndOpensOnePageForRowsUpTo27) {
    fake.Answer(host::kHelperClass, "OpenURL", host::kSigVoidString);
    fake.Answer(host::kHelperClass, "InitAnalytics", host::kSigVoidString);
    fake.Answer(host::kHelperClass, "LogEventWithParam", host::kSigVoidString3);
    MobSettings::Set(MobSettingKeys::kRedirectHost, "promo.example");
    CMobAnalytics analytics;
    ASSERT_TRUE(analytics.init("KEY"));
    CMobAnalytics* saved = g_pAnalytics;
    g_pAnalytics = &analytics;

    struct Case {
        // Row 27 is the last that opens and 28 the first that is refused. Row 12 is this game's
        // own entry and opens like the others.
        int32_t row;
        bool opens;
    } cases[] = {{28, false}, {100, false}, {-1, false}, {0, true}, {12, true}, {27, true}};
    for (const Case& c : cases) {
        // Records are cleared for each row, so the counts of one event and one page belong to that
        // row alone.
        fake.ClearRecords();
        LaunchSelfPromoAd(c.row);
        auto events = fake.CallsTo("LogEventWithParam");
        auto pages = fake.CallsTo("OpenURL");
        if (!c.opens) {
            EXPECT_TRUE(events.empty() && pages.empty()) << c.row;
            continue;
        }
        const std::string code = g_sGameAdInfo[c.row].szCode;
        ASSERT_EQ(events.size(), 1u) << c.row;
        ASSERT_EQ(pages.size(), 1u) << c.row;
        EXPECT_EQ(std::get<std::string>(events[0].args[0]), "Redirect");
        EXPECT_EQ(std::get<std::string>(events[0].args[1]), "Game");
        EXPECT_EQ(std::get<std::string>(events[0].args[2]), code);
        EXPECT_EQ(std::get<std::string>(pages[0].args[0]),
                  "https://promo.example/redirect_mobile_store.asp?GC=" + code + "&MC=google");
    }
    g_pAnalytics = saved;
}

TEST(GameAdTable, OurRowIsThisGameAndCodesAreDistinct) {
    EXPECT_EQ(g_nOurGameAd, 12);
    EXPECT_STREQ(g_sGameAdInfo[g_nOurGameAd].szCode, "ls");
    EXPECT_STREQ(g_sGameAdInfo[g_nOurGameAd].szTitle, "Torvane Tokens");
    // Starting j at i + 1 compares each pair once and no row with itself. The code is what the
    // event and the page address carry, so a shared code would make two games indistinguishable
    // there.
    for (int i = 0; i < kNumGameAds; ++i)
        for (int j = i + 1; j < kNumGameAds; ++j)
            EXPECT_STRNE(g_sGameAdInfo[i].szCode, g_sGameAdInfo[j].szCode) << i << " " << j;
}
