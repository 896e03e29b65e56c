// The store bridge: the host's billing class called by name and signature, the answers the library
// relies on when a method is missing, and the four natives that report back from the host's thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "moblib/store/MobStore.h"
#include "platform/host/Bridge.h"
#include "platform/host/FakeHost.h"
#include "platform/host/HostClasses.h"
#include "platform/host/HostThread.h"

using host::Value;

namespace {

constexpr const char* kStore = host::kStoreClass;

// Gives each test its own recording host and resets the static flags of CMobStore, which would
// otherwise keep the values left by the test before.
class StoreBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::Bridge::SetHost(&m_host);
        CMobStore::m_bIsStoreReady = false;
        CMobStore::m_bTransactionComplete = false;
        CMobStore::m_nTransactionStatus = CMobStore::TRANSACTION_NONE;
    }
    // The bridge was given a pointer to m_host, so it has to let go before the fixture destroys
    // that member.
    void TearDown() override { host::Bridge::SetHost(nullptr); }

    // std::get throws when the argument is not a string, so a wrong argument type fails the test
    // as well.
    std::string Text(const host::RecordedCall& call, size_t i) { return std::get<std::string>(call.args[i]); }

    host::FakeHost m_host;
};

// Collects what the store's callbacks report. It is filled on the host's thread and read by the
// test after that thread has been drained.
struct Seen {
    std::vector<std::string> bought, consumed;
    std::vector<int> statuses;
    std::vector<bool> successes;
    int lists = 0;
    std::thread::id thread;
};

TEST_F(StoreBridgeTest, CallsTheBillingClassWithItsSignatures) {
    for (const char* name : {"StartIAPService", "ClearProductList", "RequestProductList",
                             "RestoreAllPurchases", "CheckForPurchasedConsumables"})
        m_host.Answer(kStore, name, "()V");
    m_host.Answer(kStore, "InitStore", "(Ljava/lang/String;)V");
    m_host.Answer(kStore, "AddToProductList", "(Ljava/lang/String;Z)V");
    m_host.Answer(kStore, "PurchaseItem", "(Ljava/lang/String;)V");
    m_host.Answer(kStore, "ConsumeProduct", "(Ljava/lang/String;Z)V");
    m_host.Answer(kStore, "GetItemPrice", "(Ljava/lang/String;)Ljava/lang/String;",
                  Value{std::string("$1.99")});
    // Both answers are the opposite of what the library falls back on when the method is absent,
    // so they can only have come from the host.
    m_host.Answer(kStore, "IsStoreAvailable", "()Z", Value{false});
    m_host.Answer(kStore, "CanMakePurchases", "()Z", Value{true});

    CMobStore store;
    store.InitStore("KEY");
    const sMobProductInfo products[] = {{"a.b.one", true, 99}, {"two", false, 199}};
    // Loading clears the host's list first and then adds the products one by one, in array order.
    // Only the id and the boolean travel; the signature has no place for the number.
    store.LoadStore(2, products);
    store.StartIAPService();
    EXPECT_FALSE(store.IsStoreAvailable());
    EXPECT_TRUE(store.CanMakePurchases());
    // Raised by hand so that the request can be seen to lower it. It goes up again when the host
    // reports back through ProductRequestCallback.
    CMobStore::m_bIsStoreReady = true;
    store.RequestProductList();
    EXPECT_FALSE(CMobStore::m_bIsStoreReady);
    // Stands for the result of an earlier purchase. PurchaseItem must wipe both values, or a
    // caller polling them would take the old result for the new one.
    CMobStore::m_bTransactionComplete = true;
    CMobStore::m_nTransactionStatus = 1;
    store.PurchaseItem("a.b.one");
    EXPECT_FALSE(CMobStore::m_bTransactionComplete);
    EXPECT_EQ(CMobStore::m_nTransactionStatus, CMobStore::TRANSACTION_NONE);
    store.ConsumeProduct("a.b.one", true);
    // Two products go in, but the host sees a single CheckForPurchasedConsumables call.
    store.ProcessConsumables(2, products);
    store.RestoreAllPurchases();

    // The natives are registered before the key is passed.
    ASSERT_EQ(m_host.Registrations().size(), 1u);
    EXPECT_EQ(m_host.Registrations()[0].cls, kStore);
    EXPECT_EQ(m_host.Registrations()[0].names,
              (std::vector<std::string>{"ProductRequestCallback", "BuyProductCallback",
                                        "RestoreProductCallback", "ConsumeProductCallback"}));
    // Comparing the complete list of names checks the order and also that no additional call was
    // made.
    std::vector<std::string> order;
    for (const host::RecordedCall& call : m_host.Calls()) order.push_back(call.name);
    EXPECT_EQ(order, (std::vector<std::string>{"InitStore", "ClearProductList", "AddToProductList",
                                               "AddToProductList", "StartIAPService", "IsStoreAvailable",
                                               "CanMakePurchases", "RequestProductList", "PurchaseItem",
                                               "ConsumeProduct", "CheckForPurchasedConsumables",
                                               "RestoreAllPurchases"}));
    EXPECT_EQ(Text(m_host.CallsTo("InitStore")[0], 0), "KEY");
    const auto adds = m_host.CallsTo("AddToProductList");
    EXPECT_EQ(Text(adds[1], 0), "two");
    EXPECT_FALSE(std::get<bool>(adds[1].args[1]));
    EXPECT_TRUE(std::get<bool>(m_host.CallsTo("ConsumeProduct")[0].args[1]));

    char price[6];
    // Replaces the short price given earlier, which was never fetched. The new text has nine
    // characters and the buffer holds six bytes, terminator included.
    m_host.Answer(kStore, "GetItemPrice", "(Ljava/lang/String;)Ljava/lang/String;",
                  Value{std::string("$1,234.99")});
    store.GetItemPrice("a.b.one", price, sizeof price);
    EXPECT_STREQ(price, "$1,23");  // cut to the buffer, size minus one characters
    EXPECT_EQ(Text(m_host.CallsTo("GetItemPrice")[0], 0), "a.b.one");
}

// The host is present here but answers no method, so each result is the library's own. The last
// checks repeat this with no host at all.
TEST_F(StoreBridgeTest, MissingMethodsGiveTheLibrarysDefaults) {
    CMobStore store;
    // The two defaults differ: an unanswered store counts as available, yet purchases count as not
    // allowed.
    EXPECT_TRUE(store.IsStoreAvailable());
    EXPECT_FALSE(store.CanMakePurchases());
    // The old text shows that a failed price lookup empties the buffer and does not leave it as it
    // was.
    char price[16] = "old";
    store.GetItemPrice("x", price, sizeof price);
    EXPECT_STREQ(price, "");
    store.PurchaseItem("x");  // nothing to call: the result stays "none"
    EXPECT_EQ(CMobStore::m_nTransactionStatus, CMobStore::TRANSACTION_NONE);
    host::Bridge::SetHost(nullptr);
    EXPECT_TRUE(store.IsStoreAvailable());
    EXPECT_FALSE(store.CanMakePurchases());
}

TEST_F(StoreBridgeTest, NativesFromTheHostThreadSetTheFlagsAndReachTheCallbacks) {
    // Declared outside the block because the store's callbacks hold its address and it is read
    // again after the store is gone.
    Seen seen;
    {
        CMobStore store;
        // The lambdas capture nothing, so the receiver travels as the void pointer and is cast
        // back inside.
        store.SetRequestProductsCallBack(&seen, [](void* obj) { ++static_cast<Seen*>(obj)->lists; });
        store.SetBuyProductCallback(&seen, [](void* obj, const char* id, int status) {
            auto* s = static_cast<Seen*>(obj);
            s->bought.push_back(id);
            s->statuses.push_back(status);
            s->thread = std::this_thread::get_id();
        });
        store.SetConsumeProductCallback(&seen, [](void* obj, const char* id, bool ok) {
            static_cast<Seen*>(obj)->consumed.push_back(id);
            static_cast<Seen*>(obj)->successes.push_back(ok);
        });
        // Needed before the posted calls, since it registers the natives. That happens even though
        // this host has no InitStore method to answer.
        store.InitStore("k");
        host::HostThread thread;
        // The order of the posted calls matters: the restore follows the purchase, so its status
        // is the one left in the static field.
        thread.Post([] {
            host::Bridge::CallNative(kStore, "ProductRequestCallback", "()V");
            host::Bridge::CallNative(kStore, "BuyProductCallback", "(Ljava/lang/String;I)V",
                                     {Value{std::string("p1")}, Value{int32_t{4}}});
            host::Bridge::CallNative(kStore, "RestoreProductCallback", "(Ljava/lang/String;)V",
                                     {Value{std::string("p2")}});
            host::Bridge::CallNative(kStore, "ConsumeProductCallback", "(Ljava/lang/String;Z)V",
                                     {Value{std::string("p1")}, Value{false}});
        });
        // Waits for the posted work; the flags and the collected values may only be read after it.
        thread.Drain();
        EXPECT_TRUE(CMobStore::m_bIsStoreReady);
        // Completion does not mean success: the first purchase ended with status 4 and was still
        // reported as complete.
        EXPECT_TRUE(CMobStore::m_bTransactionComplete);
        EXPECT_EQ(CMobStore::m_nTransactionStatus, 1);  // the restore came last, as a purchase
        EXPECT_EQ(seen.lists, 1);
        EXPECT_EQ(seen.bought, (std::vector<std::string>{"p1", "p2"}));
        // The host's 4 is passed on unchanged. A restore carries no status in its signature, so
        // the library supplies the 1 itself.
        EXPECT_EQ(seen.statuses, (std::vector<int>{4, 1}));
        // Callbacks run directly on the host's thread and are not handed over to the caller's, so
        // a receiver has to allow for that.
        EXPECT_NE(seen.thread, std::this_thread::get_id());
        EXPECT_EQ(seen.consumed, std::vector<std::string>{"p1"});
        EXPECT_EQ(seen.successes, std::vector<bool>{false});
    }
    // With the bridge gone its natives are gone, and a late answer reaches nobody.
    EXPECT_FALSE(host::Bridge::CallNative(kStore, "BuyProductCallback", "(Ljava/lang/String;I)V",
                                          {Value{std::string("late")}, Value{int32_t{1}}}));
    // Goes round the bridge to the static entry point. The destroyed store's callback must be
    // forgotten there too, so the count stays at two.
    CMobStore::ProductBuyCallback("late", 1);
    EXPECT_EQ(seen.bought.size(), 2u);
}

}  // namespace
