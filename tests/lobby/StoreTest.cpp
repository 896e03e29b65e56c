// The store played as a player would: its sections, purchases answered by the sandbox billing from
// its own thread, sales, the last-chance offer, failures and the ways out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "StoreTestSupport.h"
#include "data/state/Money.h"
#include "data/state/Settings.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobButton.h"
#include "platform/engine/Texture.h"
#include "tests/support/LayoutTestSupport.h"

namespace {

using namespace storetest;

// Gives the count held in the first log entry with this id, or 0 when the product was not logged.
// Null ids mark unused entries and are tested first, because strcmp cannot take null.
int PurchaseCount(const char* productId) {
    for (const sPurchaseLogInfo& e : g_sPurchaseLogInfo)
        if (e.szProductId && std::strcmp(e.szProductId, productId) == 0) return e.nCount;
    return 0;
}

// The parameters of the analytics events of one name, as "name=value".
std::vector<std::string> EventParams(host::FakeHost& host, const std::string& event) {
    std::vector<std::string> out;
    for (const host::RecordedCall& call : host.CallsTo("LogEventWithParam")) {
        // The size is checked before the arguments are read, so a call of another shape is passed
        // over rather than indexed out of range. Argument 0 is the event, 1 the parameter's name
        // and 2 its value.
        if (call.args.size() != 3 || std::get<std::string>(call.args[0]) != event) continue;
        out.push_back(std::get<std::string>(call.args[1]) + "=" + std::get<std::string>(call.args[2]));
    }
    return out;
}

// Uses EnterStore rather than OpenStore in order to see the loading screen and the generic exit
// button, both of which are gone by the time the main menu is up.
TEST_F(StoreTest, OpensOnItsMainMenuWithTheCatalogueHandedToTheHost) {
    ASSERT_TRUE(EnterStore());
    CSceneStore* store = Store();
    EXPECT_TRUE(store->IsLoadingShown());
    EXPECT_TRUE(store->IsGenericExitShown());
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_MAIN_MENU));
    EXPECT_FALSE(store->IsLoadingShown());
    EXPECT_TRUE(store->IsMainMenuShown());
    EXPECT_EQ(store->GetMainMenuBurst(), nullptr);  // no sale
    std::vector<std::string> ids;
    for (const sMobProductInfo& p : g_pProducts) ids.push_back(p.pszProductId);
    // Compares whole vectors, so the products must reach the host in catalogue order as well as in
    // full.
    EXPECT_EQ(Billing().ProductList(), ids);
    EXPECT_EQ(EventParams(m_host, "Entered"), std::vector<std::string>{"Entered=Store"});
    // The status file was asked for, and the generic exit button is gone once the list is in.
    EXPECT_NE(m_server->log().find("and_status.txt"), std::string::npos);
    EXPECT_FALSE(store->IsGenericExitShown());
}

// A slow network: every reply of the server takes a second. The store waits for its status file as
// long as that takes, and only then asks the billing, whose time limits it is not charged to.
class StoreSlowServerTest : public StoreTest {
protected:
    StoreSlowServerTest() { m_serverArgs = {"--delay-ms", "1000"}; }
};

TEST_F(StoreSlowServerTest, OpensOnItsMainMenuOnceTheStatusFileArrives) {
    ASSERT_TRUE(EnterStore());
    EXPECT_TRUE(Store()->IsLoadingShown());
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_MAIN_MENU));
    EXPECT_NE(m_server->log().find("and_status.txt"), std::string::npos);
    EXPECT_EQ(Billing().ProductList().size(), std::size(g_pProducts));
    EXPECT_FALSE(Store()->IsMessageBoxShown());
}

TEST_F(StoreTest, SectionsDescribeTheirOffersWithTheHostsPrices) {
    ASSERT_TRUE(OpenStore());
    Tap(kCoinsButton);
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_COINS_MENU));
    CSceneStore* store = Store();
    EXPECT_EQ(store->GetNumItems(), 7);
    EXPECT_EQ(store->GetSelectedItem(), 3);
    EXPECT_EQ(store->GetDescriptionText(0), "20,000");
    EXPECT_EQ(store->GetDescriptionText(1), "50,000 +25% = 62,500 + 1 BOOSTER");
    EXPECT_EQ(store->GetDescriptionText(2), "100,000 +40% = 140,000 + 2 BOOSTERS");
    EXPECT_EQ(store->GetDescriptionText(6), "1,000,000 +240% = 3,400,000 + 20 BOOSTERS");
    EXPECT_EQ(store->GetPriceText(0), "$1.99");
    EXPECT_EQ(store->GetPriceText(6), "$99.99");
    EXPECT_EQ(store->GetItemBurst(0), nullptr);

    Tap(kSectionBack);  // the last-chance offer comes first; closed, the main menu
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_LAST_CHANCE));
    Tap(kLastChanceClose);
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_MAIN_MENU));
    Tap(kBoostersButton);
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_BOOSTER_MENU));
    EXPECT_EQ(store->GetNumItems(), 3);
    EXPECT_EQ(store->GetSelectedItem(), 1);
    EXPECT_EQ(store->GetDescriptionText(0), "10 BOOSTERS");
    EXPECT_EQ(store->GetDescriptionText(2), "90 BOOSTERS");
    EXPECT_EQ(store->GetPriceText(2), "$14.99");

    Tap(kSectionBack);
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_MAIN_MENU));
    g_eStoreSectionStart = STORE_SECTION_SPECIAL_SALE;
    Tap(kExitButton);
    ASSERT_TRUE(RunUntil("CStandInLobby", -1, 5.0f));
    ASSERT_TRUE(OpenStore(CSceneStore::STATE_SPECIAL_SALE_COINS_MENU));
    store = Store();
    EXPECT_EQ(store->GetSelectedItem(), 1);
    const char* special[] = {
        "300,000 +40% = 420,000 + 6 BOOSTERS",
        "900,000 +100% = 1,800,000 + 21 BOOSTERS",
        "2,100,000 +180% = 5,880,000 + 42 BOOSTERS",
        "2,700,000 +220% = 8,640,000 + 54 BOOSTERS",
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(store->GetDescriptionText(i), special[i]);
        ASSERT_NE(store->GetItemBurst(i), nullptr);
        EXPECT_EQ(store->GetItemBurst(i)->getTag(), 101 + i);
        // The burst's star (the middle 84% of its picture) ends before the row's coins, which start 18
        // units into the row's picture.
        const eng::Rect burst = layouttest::WorldBox(store->GetItemBurst(i));
        const eng::Rect row = layouttest::WorldBox(store->GetItem(i));
        EXPECT_LE(burst.minX() + 0.92f * burst.size.width, row.minX() + 18.0f)
            << "the SALE burst covers the coins";
    }
    EXPECT_EQ(store->GetPriceText(3), "$89.99");
    if (const char* dir = std::getenv("TORVANE_LAYOUT_SHOTS"))
        m_driver->screenshot(std::string(dir) + "/store-special.png");
}

// One purchase of each section, answered and consumed by the sandbox billing on its own thread.
struct PurchaseCase {
    const char* name;
    // Also the index into the table of expected states in the test, so it must be one of the
    // STORE_SECTION_ values.
    int section;  // the section the store opens on
    int item;
    scenetest::DesignPoint tap;
    // Index into g_pProducts, not the position within the section: booster item 2 is product 13.
    int product;
    unsigned long long credits;  // added to the balance
    int boosters;                // added to the boosters
};
// Test names show the case, not its bytes.
void PrintTo(const PurchaseCase& c, std::ostream* os) {
    *os << c.name;
}

class StorePurchaseTest : public StoreTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(StorePurchaseTest, CreditsWhatTheProductGivesOnceConsumed) {
    const PurchaseCase c = GetParam();
    g_eStoreSectionStart = c.section;
    const int section[] = {0, CSceneStore::STATE_COINS_MENU, CSceneStore::STATE_BOOSTER_MENU,
                           CSceneStore::STATE_SPECIAL_SALE_COINS_MENU};
    ASSERT_TRUE(OpenStore(section[c.section]));
    EXPECT_EQ(g_eStoreSectionStart, 0);
    const unsigned long long credits = MoneyBalance();
    const int boosters = g_nNumWandsOwned;
    const char* id = g_pProducts[c.product].pszProductId;

    Tap(c.tap);
    EXPECT_EQ(Store()->GetSelectedItem(), c.item);
    Tap(kBuy);
    EXPECT_EQ(State(), CSceneStore::STATE_BUY_PRODUCT_ENTER);
    ASSERT_TRUE(SettlePurchase());
    EXPECT_EQ(State(), CSceneStore::STATE_DISPLAY_MESSAGE_WAIT);
    EXPECT_EQ(Store()->GetMessageTitle(), "THANK YOU");
    EXPECT_EQ(Store()->GetMessageText(), "Product purchased.");
    EXPECT_EQ(MoneyBalance(), credits + c.credits);
    EXPECT_EQ(g_nNumWandsOwned, boosters + c.boosters);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_PURCHASE], c.credits);
    EXPECT_TRUE(MoneyIsBalanced());
    EXPECT_EQ(PurchaseCount(id), 1);
    EXPECT_TRUE(g_bMadePurchase);
    EXPECT_EQ(g_dwLastPurchaseDayCount, 0u);
    EXPECT_TRUE(Billing().Owned().empty());  // consumed
    const std::string shortName = StoreProductShortName(id);
    EXPECT_EQ(EventParams(m_host, "Purchase"), std::vector<std::string>{shortName + "=US"});
    EXPECT_EQ(EventParams(m_host, "VerifiedPurchase"), std::vector<std::string>{shortName + "=US"});

    // The paid-for balance is on disk already, before the store is left.
    const unsigned long long after = MoneyBalance();
    const int boostersAfter = g_nNumWandsOwned;
    MoneyRestoreBalance(0);
    g_nNumWandsOwned = 0;
    ASSERT_TRUE(CSettings().LoadBinary(kStateFileName));
    EXPECT_EQ(MoneyBalance(), after);
    EXPECT_EQ(g_nNumWandsOwned, boostersAfter);

    Tap(kMessageOkay);
    EXPECT_TRUE(WaitForState(CSceneStore::STATE_IDLE));
    EXPECT_FALSE(Store()->IsMessageBoxShown());
}

INSTANTIATE_TEST_SUITE_P(
    Sections, StorePurchaseTest,
    ::testing::Values(PurchaseCase{"Coins", STORE_SECTION_COINS, 1, CoinItem(1), 1, 6250000ULL, 1},
                      PurchaseCase{"CoinsTop", STORE_SECTION_COINS, 6, CoinItem(6), 6, 340000000ULL, 20},
                      PurchaseCase{"Boosters", STORE_SECTION_BOOSTERS, 2, BoosterItem(2), 13, 0ULL, 90},
                      PurchaseCase{"SpecialSale", STORE_SECTION_SPECIAL_SALE, 0, SpecialSaleItem(0), 7,
                                   42000000ULL, 6}),
    [](const ::testing::TestParamInfo<PurchaseCase>& p) { return std::string(p.param.name); });

// The sales change the coin offers; the special sale ignores them.
struct SaleCase {
    const char* name;
    // Empty when the status file has no sale and only the timed sale applies.
    const char* status;  // the status file's sale line
    bool timedSale;
    int product;  // a coins item or a special-sale item
    const char* description;
    unsigned long long credits;
    int boosters;
    // Part of the texture's path, matched with find, so it need not be the whole file name.
    const char* burst;  // the main menu's burst
};
// Test names show the case, not its bytes.
void PrintTo(const SaleCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreSaleTest : public StoreTest, public ::testing::WithParamInterface<SaleCase> {
protected:
    // The status file is set in the constructor because that runs before SetUp, so the text is in
    // place before the fixture starts anything. For "sale,2\n" the whole file is
    // "online\nsale,2\n".
    StoreSaleTest() { m_statusFile = std::string("online\n") + GetParam().status; }
};

TEST_P(StoreSaleTest, SaleRulesChangeTheCoinOffers) {
    const SaleCase c = GetParam();
    g_bTimedSale = c.timedSale;
    ASSERT_TRUE(OpenStore());
    ASSERT_NE(Store()->GetMainMenuBurst(), nullptr);
    EXPECT_NE(Store()->GetMainMenuBurst()->getTexture()->getPath().find(c.burst), std::string::npos);
    const bool special = c.product >= kFirstSpecialSaleProduct;
    const int item = special ? c.product - kFirstSpecialSaleProduct : c.product;
    if (special) {
        g_eStoreSectionStart = STORE_SECTION_SPECIAL_SALE;
        Tap(kExitButton);
        ASSERT_TRUE(RunUntil("CStandInLobby", -1, 5.0f));
        ASSERT_TRUE(OpenStore(CSceneStore::STATE_SPECIAL_SALE_COINS_MENU));
        Tap(SpecialSaleItem(item));
    } else {
        Tap(kCoinsButton);
        ASSERT_TRUE(WaitForState(CSceneStore::STATE_COINS_MENU));
        EXPECT_NE(Store()->GetItemBurst(item), nullptr);
        Tap(CoinItem(item));
    }
    EXPECT_EQ(Store()->GetDescriptionText(item), c.description);
    const unsigned long long credits = MoneyBalance();
    const int boosters = g_nNumWandsOwned;
    Tap(kBuy);
    ASSERT_TRUE(SettlePurchase());
    EXPECT_EQ(MoneyBalance() - credits, c.credits);
    EXPECT_EQ(g_nNumWandsOwned - boosters, c.boosters);
}

INSTANTIATE_TEST_SUITE_P(
    Sales, StoreSaleTest,
    ::testing::Values(SaleCase{"DoubleCoinsItem2", "sale,2\n", false, 1,
                               "100,000 +25% = 125,000 + 2 BOOSTERS", 12500000ULL, 2, "burst_2x"},
                      SaleCase{"CoinSaleItem1", "sale\n", false, 0, "20,000 +50% = 30,000", 3000000ULL, 0,
                               "sale_burst.png"},
                      SaleCase{"TripleCoinsItem1", "sale,3\n", false, 0, "60,000", 6000000ULL, 0, "burst_3x"},
                      SaleCase{"TimedSaleItem3", "", true, 2, "100,000 +90% = 190,000 + 2 BOOSTERS",
                               19000000ULL, 2, "sale_burst.png"},
                      SaleCase{"SpecialSaleIgnoresDoubleCoins", "sale,2\n", false, 7,
                               "300,000 +40% = 420,000 + 6 BOOSTERS", 42000000ULL, 6, "burst_2x"}),
    [](const ::testing::TestParamInfo<SaleCase>& p) { return std::string(p.param.name); });

// What the billing answers decides what the player sees; only bought and already-owned purchases
// are consumed and credited.
struct ResultCase {
    const char* name;
    // The code the sandbox billing will answer the purchase with.
    int status;
    int state;  // where the store waits afterwards
    // Null when the result brings up no message box; the text is then null too.
    const char* title;
    const char* text;
    bool credited;
};
// Test names show the case, not its bytes.
void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreResultTest : public StoreTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(StoreResultTest, PurchaseResultLeadsToItsMessage) {
    const ResultCase c = GetParam();
    g_eStoreSectionStart = STORE_SECTION_COINS;
    ASSERT_TRUE(OpenStore(CSceneStore::STATE_COINS_MENU));
    Billing().SetPurchaseStatus(c.status);
    const unsigned long long credits = MoneyBalance();
    Tap(CoinItem(2));
    Tap(kBuy);
    ASSERT_TRUE(SettlePurchase());
    EXPECT_EQ(State(), c.state);
    EXPECT_EQ(Store()->IsMessageBoxShown(), c.title != nullptr);
    if (c.title) {
        EXPECT_EQ(Store()->GetMessageTitle(), c.title);
        EXPECT_EQ(Store()->GetMessageText(), c.text);
    }
    EXPECT_EQ(MoneyBalance(), c.credited ? credits + 14000000ULL : credits);
    EXPECT_EQ(g_dwGameStats.nIn[MONEY_PURCHASE], c.credited ? 14000000ULL : 0ULL);
    EXPECT_EQ(g_bMadePurchase, c.credited);
    EXPECT_EQ(CMobStore::m_nTransactionStatus, CMobStore::TRANSACTION_NONE);
    if (c.title) Tap(kMessageOkay);
    // Back in the section with its menus working: another item can be chosen.
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_IDLE));
    Tap(CoinItem(5));
    EXPECT_EQ(Store()->GetSelectedItem(), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Results, StoreResultTest,
    ::testing::Values(
        ResultCase{"Cancelled", 2, CSceneStore::STATE_IDLE, nullptr, nullptr, false},
        ResultCase{"Failed", 3, CSceneStore::STATE_DISPLAY_MESSAGE_WAIT, "COMMUNICATIONS ERROR",
                   "Cannot connect to Google Play store.\nCheck your wifi and cellular data settings.",
                   false},
        ResultCase{"FailedOtherCode", 7, CSceneStore::STATE_DISPLAY_MESSAGE_WAIT, "COMMUNICATIONS ERROR",
                   "Cannot connect to Google Play store.\nCheck your wifi and cellular data settings.",
                   false},
        ResultCase{"AlreadyOwned", 4, CSceneStore::STATE_DISPLAY_MESSAGE_WAIT, "Product already purchased",
                   "Product restored.", true}),
    [](const ::testing::TestParamInfo<ResultCase>& p) { return std::string(p.param.name); });

TEST_F(StoreTest, LastChanceAtMostEveryFourSecondsAndNeverAfterABuyPress) {
    ASSERT_TRUE(OpenStore());
    auto leaveCoinsAt = [&](unsigned long long now) {
        Tap(kCoinsButton);
        EXPECT_TRUE(WaitForState(CSceneStore::STATE_COINS_MENU));
        CMobServerTime::getInstance()->setTime(now, 0, 0.0f);
        Tap(kSectionBack);
        Step();
        return State();
    };
    ASSERT_EQ(leaveCoinsAt(kNow + 100), CSceneStore::STATE_LAST_CHANCE);
    EXPECT_TRUE(Store()->IsLastChanceShown());
    EXPECT_FALSE(Store()->IsMainMenuShown());
    EXPECT_EQ(Store()->GetLastChanceDescription(), "300,000 +40% = 420,000 + 6 BOOSTERS");
    EXPECT_EQ(Store()->GetLastChancePrice(), "ONLY $9.99");
    EXPECT_EQ(g_dwShowLastChanceSaleTimer, kNow + 100);
    Tap(kLastChanceClose);
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_MAIN_MENU));
    EXPECT_FALSE(Store()->IsLastChanceShown());

    EXPECT_EQ(leaveCoinsAt(kNow + 102), CSceneStore::STATE_MAIN_MENU);
    EXPECT_EQ(leaveCoinsAt(kNow + 104), CSceneStore::STATE_MAIN_MENU);  // 4 s is not more than 4
    EXPECT_EQ(leaveCoinsAt(kNow + 105), CSceneStore::STATE_LAST_CHANCE);
    Tap(kLastChanceClose);
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_MAIN_MENU));
    // Stamped ahead of now (by a clock that has since gone back): due, not done.
    g_dwShowLastChanceSaleTimer = kNow + 31536000;
    EXPECT_EQ(leaveCoinsAt(kNow + 106), CSceneStore::STATE_LAST_CHANCE);
    Tap(kLastChanceClose);
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_MAIN_MENU));

    // Leaving the booster section never offers it.
    CMobServerTime::getInstance()->setTime(kNow + 200, 0, 0.0f);
    Tap(kBoostersButton);
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_BOOSTER_MENU));
    Tap(kSectionBack);
    Step();
    EXPECT_EQ(State(), CSceneStore::STATE_MAIN_MENU);

    // A buy press in the coins section, even a cancelled one, ends the offer for this run.
    Billing().SetPurchaseStatus(2);
    Tap(kCoinsButton);
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_COINS_MENU));
    Tap(kBuy);
    ASSERT_TRUE(SettlePurchase());
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_IDLE));
    EXPECT_FALSE(CSceneStore::IsLastChanceAllowed());
    CMobServerTime::getInstance()->setTime(kNow + 300, 0, 0.0f);
    Tap(kSectionBack);
    Step();
    EXPECT_EQ(State(), CSceneStore::STATE_MAIN_MENU);
    EXPECT_EQ(leaveCoinsAt(kNow + 400), CSceneStore::STATE_MAIN_MENU);
}

TEST_F(StoreTest, TakingTheLastChanceOfferBuysTheFirstSpecialSaleItem) {
    ASSERT_TRUE(OpenStore());
    Tap(kCoinsButton);
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_COINS_MENU));
    Tap(kSectionBack);
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_LAST_CHANCE));
    const unsigned long long credits = MoneyBalance();
    Tap(kLastChanceBuy);
    EXPECT_EQ(State(), CSceneStore::STATE_BUY_PRODUCT_ENTER);
    EXPECT_TRUE(Store()->IsMainMenuShown());
    EXPECT_FALSE(Store()->IsLastChanceShown());
    EXPECT_FALSE(CSceneStore::IsLastChanceAllowed());
    ASSERT_TRUE(SettlePurchase());
    EXPECT_EQ(Store()->GetMessageTitle(), "THANK YOU");
    EXPECT_EQ(MoneyBalance(), credits + 42000000ULL);
    EXPECT_EQ(g_nNumWandsOwned, 6);
    EXPECT_EQ(PurchaseCount(g_pProducts[7].pszProductId), 1);
    EXPECT_EQ(EventParams(m_host, "Purchase"), (std::vector<std::string>{"Item=Last_Chance", "spsale1=US"}));
}

TEST_F(StoreTest, SectionStartIsConsumedOnce) {
    g_eStoreSectionStart = STORE_SECTION_BOOSTERS;
    ASSERT_TRUE(OpenStore(CSceneStore::STATE_BOOSTER_MENU));
    EXPECT_EQ(g_eStoreSectionStart, 0);
    Back();  // the back key leaves from a section too
    ASSERT_TRUE(RunUntil("CStandInLobby", -1, 5.0f));
    EXPECT_TRUE(g_bFromStore);
    // Opened again without setting a section, the store has to land on the main menu, which shows
    // that the first visit used the value up.
    ASSERT_TRUE(OpenStore(CSceneStore::STATE_MAIN_MENU));
}

TEST_F(StoreTest, OpenedFromTheMachineItReturnsThereThroughTheBlackChange) {
    ASSERT_TRUE(OpenStore());
    g_bGameOpenStore = true;
    g_eChangeBlackType = 5;
    MoneyRestoreBalance(MoneyBalance() + 100);  // unsaved until the store is left
    const unsigned long long credits = MoneyBalance();
    Tap(kExitButton);
    EXPECT_FALSE(g_bGameOpenStore);
    EXPECT_EQ(g_eChangeBlackType, 0);
    EXPECT_TRUE(g_bFromStore);
    ASSERT_TRUE(RunUntil("CStandInMachine", -1, 5.0f));
    MoneyRestoreBalance(0);
    ASSERT_TRUE(CSettings().LoadBinary(kStateFileName));
    EXPECT_EQ(MoneyBalance(), credits);
}

// Each way the start can fail shows its message; its button (the only way out) leaves the store.
struct FailureCase {
    const char* name;
    std::function<void(StoreTest&)> arrange;
    const char* title;
    const char* text;
    float seconds;  // how long the store waits before it gives up
    int waiting;    // the state it waits in, its time counted from there
};
// Test names show the case, not its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreFailureTest : public StoreTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // The base prepares its hosts first, so the case's change is made last and the base cannot
    // overwrite it. Both happen before the program starts, which matters because the failures
    // occur while the store is starting.
    void BeforeLaunch() override {
        StoreTest::BeforeLaunch();
        GetParam().arrange(*this);
    }

public:
    // Public because the cases' lambdas are written outside the class and could not reach the
    // protected hosts otherwise.
    host::TableHost& Table() { return m_billingHost->Table(); }
    host::FakeHost& Fake() { return m_host; }
};

TEST_P(StoreFailureTest, ShowsItsMessageAndLeaves) {
    const FailureCase c = GetParam();
    ASSERT_TRUE(EnterStore());
    CSceneStore* store = Store();
    if (c.seconds > 0.0f) {
        // The time limit runs from the request the billing leaves unanswered; what comes before (the
        // status file) is waited for in real time.
        ASSERT_TRUE(WaitForState(c.waiting));
        Wait(c.seconds - 1.5f);
        EXPECT_FALSE(store->IsMessageBoxShown()) << "gave up too early";
    }
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_DISPLAY_MESSAGE_WAIT, 5.0f));
    EXPECT_EQ(store->GetMessageTitle(), c.title);
    EXPECT_EQ(store->GetMessageText(), c.text);
    EXPECT_EQ(store->GetStateAfterMessage(), CSceneStore::STATE_EXIT_STORE_ENTER);
    Tap(kMessageOkay);
    ASSERT_TRUE(RunUntil("CStandInLobby", -1, 5.0f));
    EXPECT_TRUE(g_bFromStore);
}

const char* const kCommError =
    "Cannot connect to Google Play store.\nCheck your wifi and cellular data settings.";

INSTANTIATE_TEST_SUITE_P(
    Failures, StoreFailureTest,
    ::testing::Values(FailureCase{"NoNetwork",
                                  [](StoreTest& test) {
                                      static_cast<StoreFailureTest&>(test).Fake().Answer(
                                          host::kHelperClass, "CheckReachability", host::kSigInt,
                                          host::Value{int32_t{0}});
                                  },
                                  "COMMUNICATIONS ERROR", kCommError, 0.0f, 0},
                      FailureCase{"BillingNeverConnects",
                                  [](StoreTest& test) {
                                      static_cast<StoreFailureTest&>(test).Table().Define(
                                          host::kStoreClass, "IsStoreAvailable", host::kSigBool,
                                          [](const host::Args&) { return host::Value{false}; });
                                  },
                                  "ERROR", "App requires latest Google Play store.", 11.0f,
                                  CSceneStore::STATE_START_IAP_SERVER_WAIT},
                      FailureCase{"PurchasesRestricted",
                                  [](StoreTest& test) {
                                      static_cast<StoreFailureTest&>(test).Table().Define(
                                          host::kStoreClass, "CanMakePurchases", host::kSigBool,
                                          [](const host::Args&) { return host::Value{false}; });
                                  },
                                  "PURCHASES", "In-app purchases are restricted.", 0.0f, 0},
                      FailureCase{"ProductListNeverArrives",
                                  [](StoreTest& test) {
                                      static_cast<StoreFailureTest&>(test).Table().Define(
                                          host::kStoreClass, "RequestProductList", host::kSigVoid,
                                          [](const host::Args&) { return host::Value{}; });
                                  },
                                  "COMMUNICATIONS ERROR", kCommError, 21.0f, CSceneStore::STATE_INIT_WAIT}),
    [](const ::testing::TestParamInfo<FailureCase>& p) { return std::string(p.param.name); });

TEST_F(StoreTest, PurchasesLeftUnconsumedAreDeliveredAgainAndCredited) {
    // A purchase the billing holds but never consumed (the program died before it could).
    ASSERT_TRUE(EnterStore());
    ASSERT_TRUE(WaitForState(CSceneStore::STATE_MAIN_MENU));
    // Bought behind the store's back: the billing owns it, nobody consumed it.
    CGameApplication::m_pStore->SetBuyProductCallback(nullptr, nullptr);
    CGameApplication::m_pStore->PurchaseItem(g_pProducts[12].pszProductId);
    // Lets the billing's thread finish before the owned list is read; otherwise the purchase might
    // not be in it yet.
    Billing().Drain();
    ASSERT_EQ(Billing().Owned(), std::vector<std::string>{g_pProducts[12].pszProductId});
    // Has to be restored before the next visit, or the purchase delivered again would go unheard
    // like the first time.
    CGameApplication::m_pStore->SetBuyProductCallback(m_app.get(),
                                                      &CGameApplication::BuyProductsCallbackWrapper);
    // The main menu of the next visit asks for such purchases; they are consumed and credited.
    Tap(kExitButton);
    ASSERT_TRUE(RunUntil("CStandInLobby", -1, 5.0f));
    // Taken after the purchase and before the second visit, so the 30 boosters of product 12 can
    // only have come from the new delivery.
    const int boosters = g_nNumWandsOwned;
    ASSERT_TRUE(OpenStore());
    Billing().Drain();
    // Draining only finishes the billing thread's part. The consumed purchase is queued for the
    // main thread, which needs these steps to apply it.
    Step(2);
    EXPECT_EQ(g_nNumWandsOwned, boosters + 30);
    EXPECT_TRUE(Billing().Owned().empty());
}

}  // namespace
