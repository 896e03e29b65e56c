// The self-promotion popup's choice of a sibling game: never this game, and after 27 choices the
// shown flags are rebuilt from the games the host reports installed.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/state/Globals.h"
#include "lobby/SelfPromo.h"
#include "moblib/ads/MobGameAdInfo.h"
#include "platform/host/HostClasses.h"
#include "platform/host/TableHost.h"
#include "slot/Random.h"

namespace {

// A host on which the sibling games of rows 0 to 9 are installed.
class InstalledHost : public host::TableHost {
public:
    InstalledHost() {
        Define(host::kHelperClass, "IsAppInstalled", host::kSigBoolString, [](const host::Args& args) {
            const std::string package = std::get<std::string>(args[0]);
            for (int row = 0; row < 10; ++row)
                if (package == g_sGameAdInfo[row].szPackage) return host::Value{true};
            return host::Value{false};
        });
    }
};

class MenuSelfPromoTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::Bridge::SetHost(&m_host);
        for (bool& shown : g_bSelfPromoAdShown) shown = false;
        g_nSelfPromoAdShownCount = 0;
    }
    void TearDown() override { host::Bridge::SetHost(nullptr); }
    InstalledHost m_host;
};

TEST_F(MenuSelfPromoTest, NeverThisGameAndInstalledGamesAreSkippedAfterTheRebuild) {
    for (unsigned seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(seed);
        SetUp();
        MobSeedRandom(seed);
        std::set<int> first;
        for (int i = 0; i < 27; ++i) {
            const int row = MenuChooseSelfPromoRow();
            ASSERT_GE(row, 0);
            ASSERT_LT(row, kNumGameAds);
            EXPECT_NE(row, g_nOurGameAd);
            first.insert(row);
            EXPECT_EQ(g_nSelfPromoAdShownCount, i + 1);
        }
        // Step 2 may repeat the row after this game's once; every other row comes up.
        EXPECT_GE(first.size(), 26u);
        // The choice after 27 rebuilds the flags: only the ten installed games stay marked.
        EXPECT_NE(MenuChooseSelfPromoRow(), g_nOurGameAd);
        EXPECT_EQ(g_nSelfPromoAdShownCount, 10);
        for (int row = 0; row < kNumGameAds; ++row) EXPECT_EQ(g_bSelfPromoAdShown[row], row < 10) << row;
        // The next cycle offers only games not installed.
        for (int i = 0; i < 17; ++i) {
            const int row = MenuChooseSelfPromoRow();
            EXPECT_GE(row, 10);
            EXPECT_NE(row, g_nOurGameAd);
        }
    }
}

TEST_F(MenuSelfPromoTest, WithEveryFlagSetTheRandomStartIsTakenButNeverThisGame) {
    MobSeedRandom(99);
    for (int i = 0; i < 200; ++i) {
        for (bool& shown : g_bSelfPromoAdShown) shown = true;
        g_nSelfPromoAdShownCount = 5;
        EXPECT_NE(MenuChooseSelfPromoRow(), g_nOurGameAd);
    }
}

}  // namespace
