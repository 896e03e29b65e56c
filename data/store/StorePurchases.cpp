/*
 * Product ids reported as consumed wait in one process-wide queue, and every access to it takes
 * the same mutex. The main thread empties it with StoreApplyQueuedPurchases, which looks up each
 * id's offer in the catalogue and pays it through StoreCreditConsumedPurchase. Since the queue
 * holds ids rather than offers, the coins and bonus follow the sale running when the credit is
 * applied, not when the purchase was queued.
 */
#include "data/store/StorePurchases.h"

#include <climits>
#include <deque>
#include <mutex>
#include <string>

#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "data/state/ProgressionPurchases.h"
#include "data/store/StoreCatalog.h"
#include "moblib/services/MobAnalytics.h"
#include "moblib/services/MobDevice.h"

namespace {

std::mutex& QueueLock() {
    static std::mutex lock;
    return lock;
}

std::deque<std::string>& Queue() {
    static std::deque<std::string> queue;
    return queue;
}

}  // namespace

bool StoreCreditConsumedPurchase(const char* pszProductId) {
    sStoreOffer offer;
    if (!StoreProductOffer(pszProductId, &offer)) return false;
    if (offer.Credits() > 0) MoneyCredit(MONEY_PURCHASE, offer.Credits());
    // The booster count is a 32-bit count: it stops at its largest value rather than wrapping.
    const long long boosters = static_cast<long long>(g_nNumWandsOwned) + offer.nBoosters;
    g_nNumWandsOwned = boosters > INT_MAX ? INT_MAX : static_cast<int>(boosters);
    if (g_pAnalytics)
        g_pAnalytics->logEventWithParam("VerifiedPurchase", StoreProductShortName(pszProductId),
                                        MobGetCountryCode());
    LogPurchase(pszProductId);
    g_dwLastPurchaseDayCount = 0;
    g_bMadePurchase = true;
    return true;
}

void StoreQueueConsumedPurchase(const char* pszProductId) {
    std::lock_guard<std::mutex> guard(QueueLock());
    Queue().emplace_back(pszProductId ? pszProductId : "");
}

int StoreApplyQueuedPurchases() {
    // The queue is taken whole under the lock and credited outside it, so a report arriving
    // meanwhile is not held up; it waits for the next call.
    std::deque<std::string> pending;
    {
        std::lock_guard<std::mutex> guard(QueueLock());
        pending.swap(Queue());
    }
    int credited = 0;
    for (const std::string& id : pending)
        if (StoreCreditConsumedPurchase(id.c_str())) ++credited;
    return credited;
}

int StoreQueuedPurchaseCount() {
    std::lock_guard<std::mutex> guard(QueueLock());
    return static_cast<int>(Queue().size());
}

void StoreClearQueuedPurchases() {
    std::lock_guard<std::mutex> guard(QueueLock());
    Queue().clear();
}
