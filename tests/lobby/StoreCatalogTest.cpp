// The catalogue and the crediting rule on their own: every product's offer under each sale, the
// descriptions' forms, and what a consumed purchase changes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "data/state/ProgressionPurchases.h"
#include "data/store/StoreCatalog.h"
#include "data/store/StorePurchases.h"
#include "platform/host/SandboxBilling.h"
#include "tests/support/TempDirTestSupport.h"

namespace {

class StoreCatalogTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        Reset();
        ClearPurchaseLog();
    }
    static void Reset() {
        g_eSaleType = 0;
        g_bTimedSale = false;
        MoneyRestoreBalance(100000);
        g_nNumWandsOwned = 0;
        g_bMadePurchase = false;
        g_dwLastPurchaseDayCount = 15;
        MoneyResetMeters();
        StoreClearQueuedPurchases();
    }
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Describe(const sStoreOffer& offer) {
    char text[96];
    StoreDescribeCoinOffer(offer, text, sizeof text);
    return text;
}

// Traces the offer arithmetic. Product 1 without a sale is 50,000 coins plus 25%, 62,500 coins, or
// 6,250,000 credits at 100 credits a coin. Sale 2 doubles the base coins and the boosters and
// keeps the 25%: 125,000 coins and 2 boosters. A timed sale raises the percentage instead, here to
// 75%, and with sale 2 both apply: 100,000 becomes 175,000.
TEST_F(StoreCatalogTest, OffersUnderEachSale) {
    struct Case {
        int saleType;
        bool timed;
        int product;
        // In credits, 100 to a coin, while the description counts coins.
        unsigned long long credits;
        int boosters;
        const char* description;  // null for boosters
    } cases[] = {
        {0, false, 0, 2000000, 0, "20,000"},
        {0, false, 1, 6250000, 1, "50,000 +25% = 62,500 + 1 BOOSTER"},
        {0, false, 2, 14000000, 2, "100,000 +40% = 140,000 + 2 BOOSTERS"},
        {0, false, 6, 340000000, 20, "1,000,000 +240% = 3,400,000 + 20 BOOSTERS"},
        {2, false, 1, 12500000, 2, "100,000 +25% = 125,000 + 2 BOOSTERS"},
        {1, false, 0, 3000000, 0, "20,000 +50% = 30,000"},
        {3, false, 0, 6000000, 0, "60,000"},
        {3, false, 1, 18750000, 3, "150,000 +25% = 187,500 + 3 BOOSTERS"},
        {0, true, 0, 3000000, 0, "20,000 +50% = 30,000"},
        {2, true, 1, 17500000, 2, "100,000 +75% = 175,000 + 2 BOOSTERS"},  // both: doubled, sale table
        {0, false, 7, 42000000, 6, "300,000 +40% = 420,000 + 6 BOOSTERS"},
        {0, false, 8, 180000000, 21, "900,000 +100% = 1,800,000 + 21 BOOSTERS"},
        {0, false, 9, 588000000, 42, "2,100,000 +180% = 5,880,000 + 42 BOOSTERS"},
        {0, false, 10, 864000000, 54, "2,700,000 +220% = 8,640,000 + 54 BOOSTERS"},
        {3, true, 7, 42000000, 6, "300,000 +40% = 420,000 + 6 BOOSTERS"},  // special sale ignores sales
        {0, false, 11, 0, 10, nullptr},
        {2, true, 12, 0, 30, nullptr},
        {0, false, 13, 0, 90, nullptr},
    };
    for (const Case& c : cases) {
        g_eSaleType = c.saleType;
        g_bTimedSale = c.timed;
        sStoreOffer offer;
        // An unknown id must stop the test here, since the checks below would then read an offer
        // that was not filled in.
        ASSERT_TRUE(StoreProductOffer(g_pProducts[c.product].pszProductId, &offer));
        EXPECT_EQ(offer.Credits(), c.credits) << c.product << " sale " << c.saleType;
        EXPECT_EQ(offer.nBoosters, c.boosters) << c.product << " sale " << c.saleType;
        if (c.description) {
            EXPECT_EQ(Describe(offer), c.description) << c.product << " sale " << c.saleType;
        }
    }
    // The form without a percentage, and the booster texts.
    sStoreOffer plain;
    // Only coins and boosters are set. The percentage keeps the struct's initial value, so the
    // text has neither a "+25%" part nor an "=" total.
    plain.nCoins = 100000;
    plain.nBoosters = 2;
    EXPECT_EQ(Describe(plain), "100,000 + 2 BOOSTERS");
    plain.nBoosters = 1;
    EXPECT_EQ(Describe(plain), "100,000 + 1 BOOSTER");
    char text[32];
    // The index counts within the booster products, so 0 is catalogue product 11 with its 10
    // boosters.
    StoreDescribeBoosterOffer(StoreBoosterOffer(0), text, sizeof text);
    EXPECT_STREQ(text, "10 BOOSTERS");
    // The short name is what follows the last dot; an id without a dot comes back whole.
    EXPECT_STREQ(StoreProductShortName("rer.evazurudari.zizavevovozoraved.acoin1"), "acoin1");
    EXPECT_STREQ(StoreProductShortName("plain"), "plain");
}

TEST_F(StoreCatalogTest, CreditingAConsumedPurchase) {
    // Queued from another thread, nothing changes until the main thread applies the queue.
    StoreQueueConsumedPurchase(g_pProducts[2].pszProductId);
    StoreQueueConsumedPurchase(g_pProducts[11].pszProductId);
    StoreQueueConsumedPurchase("not.in.the.catalogue");  // not even queued
    EXPECT_EQ(MoneyBalance(), 100000u);
    EXPECT_EQ(StoreQueuedPurchaseCount(), 2);
    EXPECT_EQ(StoreApplyQueuedPurchases(), 2);
    EXPECT_EQ(StoreQueuedPurchaseCount(), 0);
    EXPECT_EQ(MoneyBalance(), 100000u + 14000000u);
    EXPECT_EQ(g_nNumWandsOwned, 2 + 10);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_PURCHASE], 14000000u);
    EXPECT_EQ(g_dwGameStats.nCredits[MONEY_PURCHASE], 1u);  // the booster product added no credits
    EXPECT_TRUE(MoneyIsBalanced());
    EXPECT_TRUE(g_bMadePurchase);
    EXPECT_EQ(g_dwLastPurchaseDayCount, 0u);
    int logged = 0;
    for (const sPurchaseLogInfo& e : g_sPurchaseLogInfo)
        if (e.szProductId) {
            ++logged;
            EXPECT_NE(std::strcmp(e.szProductId, "not.in.the.catalogue"), 0);
        }
    EXPECT_EQ(logged, 2);

    // An unknown id on its own changes nothing at all.
    Reset();
    EXPECT_FALSE(StoreCreditConsumedPurchase("not.in.the.catalogue"));
    EXPECT_FALSE(StoreCreditConsumedPurchase(nullptr));
    EXPECT_EQ(MoneyBalance(), 100000u);
    EXPECT_FALSE(g_bMadePurchase);
    EXPECT_EQ(g_dwLastPurchaseDayCount, 15u);
}

// A consumed purchase stays in the ledger file until a save holds its credit. Whatever moment the
// program dies at, the next start (the saved state as it was at that moment, and the ledger) credits
// it exactly once.
TEST_F(StoreCatalogTest, TheLedgerCreditsAConsumedPurchaseOnceWhereverTheProgramDied) {
    const char* coins = g_pProducts[1].pszProductId;  // 50,000 coins + 25% and 1 booster
    const unsigned long long packCredits = 6250000;
    enum Death {
        kBeforeTheCredit,
        kBeforeTheSave,
        kBeforeTheLedgerWasCleared,
        kNever
    };
    for (Death death : {kBeforeTheCredit, kBeforeTheSave, kBeforeTheLedgerWasCleared, kNever}) {
        SCOPED_TRACE(death);
        testsupport::TempDir tmp;
        const std::string ledger = (tmp.path() / "ls_purchases.dat").string();
        Reset();
        ClearPurchaseLog();
        LogPurchase(coins);  // bought once before: the log's count starts at 1
        StoreOpenPurchaseLedger(ledger.c_str());
        // The host thread's report is on disk before it returns.
        StoreQueueConsumedPurchase(coins);
        EXPECT_NE(ReadFile(ledger).find("consumed " + std::string(coins)), std::string::npos);
        bool savedCredit = false;
        if (death != kBeforeTheCredit) {
            ASSERT_EQ(StoreApplyQueuedPurchases(), 1);
            EXPECT_NE(ReadFile(ledger).find("credited " + std::string(coins) + " 2"), std::string::npos);
            if (death != kBeforeTheSave) savedCredit = true;  // the state file now holds the credit
            if (death == kNever) {
                StorePlayerStateSaved();
                EXPECT_FALSE(std::filesystem::exists(ledger));
            }
        }
        // The next start: the state as last saved, then the ledger.
        StoreClearQueuedPurchases();
        Reset();
        ClearPurchaseLog();
        LogPurchase(coins);
        unsigned long long balance = 100000;
        if (savedCredit) {
            LogPurchase(coins);
            balance += packCredits;
        }
        MoneyRestoreBalance(balance);
        StoreOpenPurchaseLedger(ledger.c_str());
        const int expected = savedCredit ? 0 : 1;
        EXPECT_EQ(StoreQueuedPurchaseCount(), expected);
        EXPECT_EQ(StoreApplyQueuedPurchases(), expected);
        StorePlayerStateSaved();
        EXPECT_EQ(MoneyBalance(), 100000u + packCredits);
        EXPECT_EQ(PurchaseLogCount(coins), 2);
        EXPECT_FALSE(std::filesystem::exists(ledger));
        StoreClearQueuedPurchases();
    }
}

TEST_F(StoreCatalogTest, TheSandboxListsTheCataloguesProductsAtTheirListPrices) {
    const auto listed = host::SandboxBilling::ListPrices();
    // Equal sizes, together with each catalogue id being found below, mean the sandbox lists no
    // product beyond the catalogue's.
    ASSERT_EQ(listed.size(), static_cast<size_t>(kNumStoreProducts));
    for (const sMobProductInfo& p : g_pProducts) {
        ASSERT_EQ(listed.count(p.pszProductId), 1u) << p.pszProductId;
        EXPECT_EQ(listed.at(p.pszProductId), host::SandboxBilling::FormatListPrice(p.nListPrice));
        EXPECT_TRUE(p.bConsumable);
    }
}

}  // namespace
