/*
 * Keeps the purchase log in a fixed array filled from its first slot, where a null szProductId
 * marks a free entry. Lookups compare product text, and logging either raises a match or takes the
 * first free slot.
 */
#include "data/state/ProgressionPurchases.h"

#include <cstring>

#include "data/state/Globals.h"
#include "data/state/ProgressionDays.h"
#include "moblib/services/MobStrings.h"

int LogPurchaseOnDay(const char* productId, unsigned long long day) {
    if (!productId) return 0;
    for (sPurchaseLogInfo& e : g_sPurchaseLogInfo) {
        if (!e.szProductId) {
            e.szProductId = MobStrDup(productId);
            // A failed copy leaves the pointer null, so the slot still counts as free.
            if (!e.szProductId) return 0;
            e.nCount = 1;
            e.dwLastDay = day;
            return 1;
        }
        if (std::strcmp(e.szProductId, productId) == 0) {
            e.nCount += 1;
            e.dwLastDay = day;
            return e.nCount;
        }
    }
    return 0;
}

int LogPurchase(const char* productId) {
    return LogPurchaseOnDay(productId, GetCurrentDay());
}

int PurchaseLogCount(const char* productId) {
    if (!productId) return 0;
    for (const sPurchaseLogInfo& e : g_sPurchaseLogInfo)
        if (e.szProductId && std::strcmp(e.szProductId, productId) == 0) return e.nCount;
    return 0;
}

void ClearPurchaseLog() {
    for (sPurchaseLogInfo& e : g_sPurchaseLogInfo) {
        MobStrFree(e.szProductId);
        // Nulling the freed pointer frees the slot for reuse and keeps a second clear from freeing
        // the old text again.
        e = sPurchaseLogInfo{};
    }
}
