// The desktop's sandbox billing: the billing class's methods, display prices from the shipped file
// or the list prices, and purchases and consumptions answered from its own thread, never charged.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ServicesTestSupport.h"
#include "moblib/services/MobFile.h"
#include "moblib/services/MobHost.h"
#include "moblib/services/MobSettings.h"
#include "moblib/store/MobStoreSettings.h"
#include "platform/host/Bridge.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HostClasses.h"
#include "platform/host/SandboxBilling.h"

using host::Bridge;
using host::SandboxBilling;
using host::Value;

namespace {

// The Java class name under which every bridge call and native of these tests is looked up; the
// last billing test compares it with its literal text.
constexpr const char* kStore = host::kStoreClass;
const std::string kCoin1 = "rer.evazurudari.zizavevovozoraved.acoin1";

// What the natives of the store class heard, and on which thread.
struct Heard {
    // Add runs on the billing's thread while the test thread goes on. The lock covers only Add, so
    // a test calls Drain before it reads or clears the lists directly.
    std::mutex lock;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    void Add(const std::string& e) {
        std::lock_guard<std::mutex> guard(lock);
        events.push_back(e);
        threads.push_back(std::this_thread::get_id());
    }
};

// Puts a table of methods in place of the desktop host. A test calls a store method through the
// Bridge, which finds it in m_table and runs it on m_billing; the answer comes back later through
// the natives registered in SetUp and is kept in m_heard as one line of text. Checks on answers or
// on ownership therefore follow a Drain.
class SandboxBillingTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::SandboxBillingConfig config;
        config.delayMs = 1;
        // Nothing writes this file in the temporary folder, so prices fall back to the list
        // prices.
        config.pricesPath = m_tmp / "none.txt";
        m_billing = std::make_unique<SandboxBilling>(config);
        m_billing->DefineOn(m_table);
        Bridge::SetHost(&m_table);
        // The natives below copy this helper, because they are called long after SetUp has
        // returned and its locals are gone.
        auto text = [](const host::Args& a, size_t i) { return std::get<std::string>(a[i]); };
        Bridge::RegisterNatives(
            kStore, {{"ProductRequestCallback", "()V", [this](const host::Args&) { m_heard.Add("list"); }},
                     {"BuyProductCallback", "(Ljava/lang/String;I)V",
                      [this, text](const host::Args& a) {
                          // The int is the purchase status, so a purchase of "b" answered with 1
                          // reads "buy b 1".
                          m_heard.Add("buy " + text(a, 0) + " " + std::to_string(std::get<int32_t>(a[1])));
                      }},
                     {"RestoreProductCallback", "(Ljava/lang/String;)V",
                      [this, text](const host::Args& a) { m_heard.Add("restore " + text(a, 0)); }},
                     {"ConsumeProductCallback", "(Ljava/lang/String;Z)V", [this, text](const host::Args& a) {
                          m_heard.Add("consume " + text(a, 0) + (std::get<bool>(a[1]) ? " ok" : " refused"));
                      }}});
    }
    void TearDown() override {
        // Waiting answers must arrive before the natives go: they write to m_heard, which is
        // declared after m_billing and so is destroyed before it.
        m_billing->Drain();
        Bridge::UnregisterNatives(kStore);
        Bridge::SetHost(nullptr);
    }
    void Call(const char* name, const char* sig, const host::Args& args = {}) {
        // A method missing from the table, or defined under another signature, fails the test here
        // with its name instead of passing unnoticed.
        EXPECT_TRUE(Bridge::CallVoid(kStore, name, sig, args)) << name;
    }
    // Replaces the product list rather than adding to it, since it clears first. Only listed
    // products can be bought, so purchases come after this.
    void List(const std::vector<std::string>& ids) {
        Call("ClearProductList", "()V");
        for (const std::string& id : ids)
            Call("AddToProductList", "(Ljava/lang/String;Z)V", {Value{id}, Value{true}});
    }

    // Declared first and so destroyed last: the folder outlives the billing object that may keep
    // its ledger there.
    moblibtest::TempDir m_tmp;
    host::TableHost m_table;
    // Held by pointer so that a test can drop it and build another with a different configuration,
    // as a restart would.
    std::unique_ptr<SandboxBilling> m_billing;
    Heard m_heard;
};

TEST_F(SandboxBillingTest, AnswersPurchasesAndConsumptionsFromItsOwnThread) {
    Call("InitStore", "(Ljava/lang/String;)V", {Value{std::string("SECRET-KEY")}});
    EXPECT_TRUE(Bridge::CallBool(kStore, "IsStoreAvailable", "()Z", {}, false));
    EXPECT_TRUE(Bridge::CallBool(kStore, "CanMakePurchases", "()Z", {}, false));
    List({kCoin1, "b"});
    EXPECT_EQ(m_billing->ProductList(), (std::vector<std::string>{kCoin1, "b"}));
    Call("RequestProductList", "()V");
    Call("PurchaseItem", "(Ljava/lang/String;)V", {Value{kCoin1}});
    m_billing->Drain();
    EXPECT_EQ(m_billing->Owned(), std::vector<std::string>{kCoin1});
    // Answered with status 4, where the fresh purchase above got 1.
    Call("CheckForPurchasedConsumables", "()V");  // still owned: delivered again
    Call("RestoreAllPurchases", "()V");
    Call("ConsumeProduct", "(Ljava/lang/String;Z)V", {Value{kCoin1}, Value{true}});
    Call("ConsumeProduct", "(Ljava/lang/String;Z)V", {Value{kCoin1}, Value{true}});  // consumed already
    m_billing->Drain();
    EXPECT_TRUE(m_billing->Owned().empty());
    // The comparison covers order as well as content: answers arrive in the order of the calls.
    // InitStore and the list changes add no line.
    EXPECT_EQ(m_heard.events, (std::vector<std::string>{
                                  "list", "buy " + kCoin1 + " 1", "buy " + kCoin1 + " 4", "restore " + kCoin1,
                                  "consume " + kCoin1 + " ok", "consume " + kCoin1 + " refused"}));
    for (std::thread::id id : m_heard.threads) EXPECT_NE(id, std::this_thread::get_id());
    // Its log says it charges nothing, and the key is never written.
    std::string log;
    for (const std::string& line : m_billing->LogLines()) log += line + "\n";
    EXPECT_NE(log.find("nothing is ever charged"), std::string::npos);
    EXPECT_NE(log.find("not charged"), std::string::npos);
    EXPECT_EQ(log.find("SECRET-KEY"), std::string::npos);
}

TEST_F(SandboxBillingTest, PurchaseResultIsTheOneAskedFor) {
    const struct {
        int status;
        // Statuses 1 and 4 leave the product owned; the others do not, and even -7 reaches the
        // game unchanged.
        bool owned;
    } cases[] = {{1, true}, {2, false}, {4, true}, {3, false}, {-7, false}};
    List({kCoin1});
    for (const auto& c : cases) {
        m_heard.events.clear();
        m_billing->SetPurchaseStatus(c.status);
        Call("PurchaseItem", "(Ljava/lang/String;)V", {Value{kCoin1}});
        m_billing->Drain();
        EXPECT_EQ(m_heard.events, std::vector<std::string>{"buy " + kCoin1 + " " + std::to_string(c.status)});
        EXPECT_EQ(m_billing->Owned().size(), c.owned ? 1u : 0u) << c.status;
        // Also clears the way for the next case. After status 1 the count goes from one back to
        // zero; after status 2 there is nothing to consume and the answer is a refusal.
        Call("ConsumeProduct", "(Ljava/lang/String;Z)V", {Value{kCoin1}, Value{true}});
        m_billing->Drain();
        EXPECT_EQ(m_heard.events.back(), "consume " + kCoin1 + (c.owned ? " ok" : " refused"));
    }
    // A product the store never listed cannot be bought.
    m_heard.events.clear();
    // Back to success, so that the 5 below can only come from the product not being listed.
    m_billing->SetPurchaseStatus(1);
    Call("PurchaseItem", "(Ljava/lang/String;)V", {Value{std::string("unlisted")}});
    m_billing->Drain();
    EXPECT_EQ(m_heard.events, std::vector<std::string>{"buy unlisted 5"});
    EXPECT_TRUE(m_billing->Owned().empty());
}

// What was bought and not consumed outlives the sandbox in its ledger file: a purchase whose answer was
// still waiting when the program quit, and a consumption whose answer reached nobody, are owned at
// the next start and reported again; a delivered consumption is gone for good.
TEST_F(SandboxBillingTest, OwnedPurchasesOutliveTheProgramInTheLedger) {
    const std::string ledger = m_tmp / "sandbox_purchases.txt";
    const std::string kCoin2 = "rer.evazurudari.zizavevovozoraved.acoin2";
    auto start = [&](int delayMs) {
        host::SandboxBillingConfig config;
        config.delayMs = delayMs;
        config.pricesPath = m_tmp / "none.txt";
        config.ledgerPath = ledger;
        // The new object is built before the old one is destroyed, so whatever the ledger should
        // hold must have been settled by a Drain beforehand.
        m_billing = std::make_unique<SandboxBilling>(config);
        // Points the table's methods at the new object; the List call that follows depends on it.
        m_billing->DefineOn(m_table);
        List({kCoin1, kCoin2});
    };
    start(1);
    Call("PurchaseItem", "(Ljava/lang/String;)V", {Value{kCoin1}});
    Call("PurchaseItem", "(Ljava/lang/String;)V", {Value{kCoin1}});  // two purchases, two to consume
    Call("PurchaseItem", "(Ljava/lang/String;)V", {Value{kCoin2}});
    m_billing->Drain();
    Call("ConsumeProduct", "(Ljava/lang/String;Z)V", {Value{kCoin2}, Value{true}});
    m_billing->Drain();
    // Ownership counts purchases, not products: three were bought, one consumed, and the same id
    // remains twice.
    EXPECT_EQ(m_billing->Owned(), (std::vector<std::string>{kCoin1, kCoin1}));

    // A consumption nobody hears (the game's store is gone) is not taken.
    Bridge::UnregisterNatives(kStore);
    Call("ConsumeProduct", "(Ljava/lang/String;Z)V", {Value{kCoin1}, Value{true}});
    m_billing->Drain();
    EXPECT_EQ(m_billing->Owned().size(), 2u);

    // Quitting with a purchase's answer still waiting (a long delay) drops the answer, not the purchase.
    m_billing->SetDelayMs(60000);
    Call("PurchaseItem", "(Ljava/lang/String;)V", {Value{kCoin2}});
    // Stop has to come before Drain, which would otherwise sit out the 60000 ms delay.
    m_billing->Stop();
    m_billing->Drain();  // the delay ends at once
    // With the object gone, the ledger file is the only place the three purchases can come back
    // from.
    m_billing.reset();

    // The next start owns all three and reports each again.
    SetUp();
    start(1);
    EXPECT_EQ(m_billing->Owned(), (std::vector<std::string>{kCoin1, kCoin1, kCoin2}));
    // The list still holds the answers from before the restart.
    m_heard.events.clear();
    Call("CheckForPurchasedConsumables", "()V");
    m_billing->Drain();
    EXPECT_EQ(m_heard.events, (std::vector<std::string>{"buy " + kCoin1 + " 4", "buy " + kCoin1 + " 4",
                                                        "buy " + kCoin2 + " 4"}));
    // Four consumptions against three owned purchases: the second one for kCoin2 finds nothing
    // left and is refused.
    for (const std::string& id : {kCoin1, kCoin1, kCoin2, kCoin2})
        Call("ConsumeProduct", "(Ljava/lang/String;Z)V", {Value{id}, Value{true}});
    m_billing->Drain();
    EXPECT_EQ(m_heard.events.back(), "consume " + kCoin2 + " refused");  // each consumed once
    EXPECT_TRUE(m_billing->Owned().empty());
    // A third start on the same ledger shows that the consumptions were written to the file, not
    // just dropped from memory.
    start(1);
    EXPECT_TRUE(m_billing->Owned().empty());
}

TEST_F(SandboxBillingTest, PricesComeFromTheFileOrFromTheListPrices) {
    auto price = [](const std::string& id) {
        return Bridge::CallString(kStore, "GetItemPrice", "(Ljava/lang/String;)Ljava/lang/String;",
                                  {Value{id}});
    };
    // No file: every product at its list price.
    EXPECT_FALSE(m_billing->PricesFromFile());
    EXPECT_EQ(price(kCoin1), "$1.99");
    EXPECT_EQ(price("rer.evazurudari.zizavevovozoraved.acoin7"), "$99.99");
    EXPECT_EQ(price("rer.evazurudari.zizavevovozoraved.abooster3"), "$14.99");
    EXPECT_EQ(price("unknown"), "");
    // The amount is in cents, and the cents are padded to two digits.
    EXPECT_EQ(SandboxBilling::FormatListPrice(5), "$0.05");
    EXPECT_EQ(SandboxBilling::ListPrices().size(), 14u);

    // Covers a comment, an empty line, padding with a Windows line end, a line without a price,
    // and a tab as separator. Only the first run of blanks separates id from price, so "2,49 EUR"
    // keeps its inner space while the blanks and carriage return after it are cut.
    moblibtest::WriteFile(m_tmp / "prices.txt",
                          "# comment\n\n" + kCoin1 + "   2,49 EUR  \r\nbroken-line\nb\t$3\n");
    EXPECT_EQ(SandboxBilling::ReadPriceFile(m_tmp / "prices.txt"),
              (std::map<std::string, std::string>{{kCoin1, "2,49 EUR"}, {"b", "$3"}}));
    host::SandboxBillingConfig config;
    config.pricesPath = m_tmp / "prices.txt";
    // Never defined on the table, so it is asked directly and the fixture's own billing stays in
    // place.
    SandboxBilling fromFile(config);
    EXPECT_TRUE(fromFile.PricesFromFile());
    EXPECT_EQ(fromFile.Price(kCoin1), "2,49 EUR");

    // The file shipped with the game lists every product at its list price.
    SandboxBilling shipped;
    EXPECT_TRUE(shipped.PricesFromFile()) << shipped.PricesPath();
    for (const auto& [id, listPrice] : SandboxBilling::ListPrices())
        EXPECT_EQ(shipped.Price(id), listPrice) << id;
}

TEST(DesktopSandboxBilling, TheDesktopHostAnswersTheBillingClassFromTheSettings) {
    moblibtest::TempDir tmp;
    CMobFile::SetDocPath(tmp.path().c_str());
    MobSettings::Set(MobSettingKeys::kOpenExternal, "0");
    // Set before the host is installed, because the checks below expect its billing to have
    // started with these values, read from text as numbers.
    MobSettings::Set(MobStoreSettingKeys::kSandboxStatus, "2");
    MobSettings::Set(MobStoreSettingKeys::kSandboxDelayMs, "3");
    host::DesktopHost* desktop = MobInstallDesktopHost();
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(desktop->Billing().PurchaseStatus(), 2);
    EXPECT_EQ(desktop->Billing().DelayMs(), 3);
    const char* s = "(Ljava/lang/String;)V";
    const struct {
        const char* name;
        const char* sig;
    } methods[] = {
        {"InitStore", s},
        {"StartIAPService", "()V"},
        {"IsStoreAvailable", "()Z"},
        {"ClearProductList", "()V"},
        {"AddToProductList", "(Ljava/lang/String;Z)V"},
        {"CanMakePurchases", "()Z"},
        {"RequestProductList", "()V"},
        {"PurchaseItem", s},
        {"GetItemPrice", "(Ljava/lang/String;)Ljava/lang/String;"},
        {"ConsumeProduct", "(Ljava/lang/String;Z)V"},
        {"CheckForPurchasedConsumables", "()V"},
        {"RestoreAllPurchases", "()V"},
    };
    EXPECT_EQ(std::string(kStore), "com/vedevadezav/moblib/MobStoreGoogle");
    // Resolve only looks the method up by name and signature; nothing is called, so no purchase
    // starts.
    for (const auto& m : methods) EXPECT_TRUE(desktop->Resolve(kStore, m.name, m.sig)) << m.name;
    EXPECT_EQ(desktop->Billing().Price(kCoin1), "$1.99");
    // This test has no fixture, so it takes down the host, the overrides and the document path
    // itself, before the temporary folder goes.
    MobRemoveDesktopHost();
    MobSettings::ClearOverrides();
    CMobFile::SetDocPath(nullptr);
}

// The built-in billing key: 392 base64 characters, kept secret.
TEST(StoreSettings, PublicKeyIsASecretBase64Text) {
    const std::string key = MobStorePublicKey();
    // The checks compare a length and a position, so a failure prints numbers and not the key.
    EXPECT_EQ(key.size(), 392u);
    EXPECT_EQ(key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_TRUE(MobSettings::IsSecret(MobStoreSettingKeys::kPublicKey));
    // Searching for the first 40 characters also catches a line that shows the key cut short.
    for (const std::string& line : MobSettings::Describe())
        EXPECT_EQ(line.find(key.substr(0, 40)), std::string::npos) << line;
}

}  // namespace
