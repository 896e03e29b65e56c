/*
 * Credits store purchases and tracks them in a small ledger until a saved player state holds their
 * credit. A consumed purchase is queued as waiting; StoreApplyQueuedPurchases marks it with the
 * purchase-log count it will reach, writes the ledger and then credits it; StorePlayerStateSaved
 * drops the marked entries. When the ledger is opened, those counts are compared with the purchase
 * log to tell saved credits from lost ones, so the player's state has to be loaded first. One
 * mutex guards the path and the entries.
 */
#include "data/store/StorePurchases.h"

#include <climits>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "data/state/ProgressionPurchases.h"
#include "data/state/SettingsDurable.h"
#include "data/store/StoreCatalog.h"
#include "moblib/services/MobAnalytics.h"
#include "moblib/services/MobDevice.h"

const char* const kPurchaseLedgerFileName = "ls_purchases.dat";

namespace {

// One consumed purchase: waiting to be credited (nCountAfter 0), or credited, its purchase-log count
// having become nCountAfter, and waiting for a save of the player's state.
struct sLedgerEntry {
    std::string id;
    int nCountAfter = 0;
};

struct Ledger {
    std::mutex lock;
    std::string path;  // empty: nothing is written
    std::vector<sLedgerEntry> entries;
};

Ledger& TheLedger() {
    static Ledger ledger;
    return ledger;
}

// These words are the file format: StoreOpenPurchaseLedger skips a line that starts with any other
// word.
constexpr const char* kConsumed = "consumed";
constexpr const char* kCredited = "credited";

// Writes the entries over the ledger file (removing it when there are none); lock held.
void WriteLocked(Ledger& ledger) {
    if (ledger.path.empty()) return;
    if (ledger.entries.empty()) {
        std::remove(ledger.path.c_str());
        return;
    }
    std::FILE* f = DurableOpen(ledger.path.c_str());
    bool ok = f != nullptr;
    if (ok) std::fputs("# consumed purchases whose credit no saved state holds yet\n", f);
    for (const sLedgerEntry& e : ledger.entries) {
        if (!ok) break;
        if (e.nCountAfter == 0)
            ok = std::fprintf(f, "%s %s\n", kConsumed, e.id.c_str()) > 0;
        else
            ok = std::fprintf(f, "%s %s %d\n", kCredited, e.id.c_str(), e.nCountAfter) > 0;
    }
    // DurableCommit and DurableAbandon both close the file, so exactly one of them gets it, and
    // neither when the open failed.
    if (ok)
        ok = DurableCommit(f, ledger.path.c_str());
    else if (f)
        DurableAbandon(f, ledger.path.c_str());
    if (!ok)
        std::fprintf(stderr, "store: cannot write %s; a purchase waits in memory only\n",
                     ledger.path.c_str());
}

}  // namespace

bool StoreCreditConsumedPurchase(const char* pszProductId) {
    // The offer is worked out at the time of the credit, so the sale running then decides the
    // amount. An unknown id returns before anything changes.
    sStoreOffer offer;
    if (!StoreProductOffer(pszProductId, &offer)) return false;
    if (offer.Credits() > 0) MoneyCredit(MONEY_PURCHASE, offer.Credits());
    // The booster count is a 32-bit count: it stops at its largest value rather than wrapping.
    const long long boosters = static_cast<long long>(g_nNumWandsOwned) + offer.nBoosters;
    g_nNumWandsOwned = boosters > INT_MAX ? INT_MAX : static_cast<int>(boosters);
    if (g_pAnalytics)
        g_pAnalytics->logEventWithParam("VerifiedPurchase", StoreProductShortName(pszProductId),
                                        MobGetCountryCode());
    // This moves the count the ledger compares against. It belongs to the same player state as the
    // money and boosters, so a save holds them together.
    LogPurchase(pszProductId);
    g_dwLastPurchaseDayCount = 0;
    g_bMadePurchase = true;
    return true;
}

void StoreOpenPurchaseLedger(const char* path) {
    Ledger& ledger = TheLedger();
    std::lock_guard<std::mutex> guard(ledger.lock);
    ledger.path = path ? path : "";
    if (ledger.path.empty()) return;
    std::ifstream in(ledger.path);
    std::string line;
    bool dropped = false;
    while (in && std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, id;
        int countAfter = 0;
        words >> kind >> id;
        if (kind == kCredited) words >> countAfter;
        // The file's heading line is dropped here too, since its first word is neither kind.
        if (id.empty() || StoreFindProduct(id.c_str()) < 0 || (kind != kConsumed && kind != kCredited))
            continue;
        // Credited and saved already: the saved purchase log has reached the entry's count.
        if (kind == kCredited && PurchaseLogCount(id.c_str()) >= countAfter) {
            dropped = true;
            continue;
        }
        // A marked entry whose count the log has not reached lost its credit with an unsaved
        // state, so it waits again. With entries marked 3 and 4 and a saved count of 3, the first
        // is dropped and the second is queued.
        ledger.entries.push_back({id, 0});
    }
    if (dropped) WriteLocked(ledger);
}

void StoreQueueConsumedPurchase(const char* pszProductId) {
    if (!pszProductId || StoreFindProduct(pszProductId) < 0) return;
    Ledger& ledger = TheLedger();
    std::lock_guard<std::mutex> guard(ledger.lock);
    ledger.entries.push_back({pszProductId, 0});
    WriteLocked(ledger);
}

int StoreApplyQueuedPurchases() {
    Ledger& ledger = TheLedger();
    std::vector<std::string> credit;
    {
        std::lock_guard<std::mutex> guard(ledger.lock);
        for (sLedgerEntry& e : ledger.entries) {
            // Already marked entries are passed over, so a second call before the next save does
            // not credit them again.
            if (e.nCountAfter != 0) continue;
            int same = 0;
            for (const std::string& id : credit) same += id == e.id;
            // The log does not move until the credits below, so earlier entries of the same
            // product in this batch are added in. With a count of 5, two such entries get 6 and 7.
            e.nCountAfter = PurchaseLogCount(e.id.c_str()) + same + 1;
            credit.push_back(e.id);
        }
        // On disk before any credit is made, so that a credit is never made twice.
        if (!credit.empty()) WriteLocked(ledger);
    }
    // The credits run after the lock is released; the mutex is not recursive, so a ledger call
    // made from within a credit would otherwise deadlock.
    int credited = 0;
    for (const std::string& id : credit)
        if (StoreCreditConsumedPurchase(id.c_str())) ++credited;
    return credited;
}

int StoreQueuedPurchaseCount() {
    Ledger& ledger = TheLedger();
    std::lock_guard<std::mutex> guard(ledger.lock);
    int n = 0;
    for (const sLedgerEntry& e : ledger.entries) n += e.nCountAfter == 0;
    return n;
}

void StorePlayerStateSaved() {
    Ledger& ledger = TheLedger();
    std::lock_guard<std::mutex> guard(ledger.lock);
    const size_t before = ledger.entries.size();
    // Call this only once a save holding the credits has succeeded: it forgets every marked entry,
    // and with it the means to repeat a lost credit. Waiting entries stay.
    std::erase_if(ledger.entries, [](const sLedgerEntry& e) { return e.nCountAfter != 0; });
    if (ledger.entries.size() != before) WriteLocked(ledger);
}

void StoreClearQueuedPurchases() {
    Ledger& ledger = TheLedger();
    std::lock_guard<std::mutex> guard(ledger.lock);
    // Only memory is cleared. The file stays on disk, and with no path nothing more is written
    // until a ledger is opened again.
    ledger.entries.clear();
    ledger.path.clear();
}
