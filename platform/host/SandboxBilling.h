#pragma once
// The desktop's sandbox billing: it answers the store class (MobStoreGoogle) the way a phone's
// billing service would, without any payment. Products, prices and purchases are simulated: display
// prices come from a small text file shipped with the game (or from the list prices when it is
// missing), and every purchase and consumption is answered from a thread of its own after a short
// delay, with the result the configuration or a test asks for. Nothing is ever charged.
//
// Like a real billing service it keeps what was bought and not yet consumed, in a file when one is
// given, so that a purchase whose answer never reached the game (the game quit or was killed first) is
// reported again by CheckForPurchasedConsumables at the next start. A consumption is taken off the
// owned list only once its answer has been delivered to the game.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/host/HostThread.h"
#include "platform/host/TableHost.h"

namespace host {

struct SandboxBillingConfig {
    // "product-id display-price" lines; empty: the price file shipped with the game.
    std::string pricesPath;
    // Milliseconds before each purchase and consumption is answered.
    int delayMs = 300;
    // The result of every purchase: 1 bought, 2 cancelled, 4 already owned, anything else failed.
    int purchaseStatus = 1;
    // The file that keeps the owned, unconsumed purchases across runs; empty: kept in memory only.
    std::string ledgerPath;
};

class SandboxBilling {
public:
    // The results a purchase can be answered with, as the store reads them.
    static constexpr int kPurchased = 1;
    static constexpr int kCancelled = 2;
    static constexpr int kAlreadyOwned = 4;
    // A purchase of a product the store never listed.
    static constexpr int kUnknownProduct = 5;

    explicit SandboxBilling(SandboxBillingConfig config = {});
    ~SandboxBilling();  // Stop(), then ends its thread
    SandboxBilling(const SandboxBilling&) = delete;
    SandboxBilling& operator=(const SandboxBilling&) = delete;

    // Puts the store class's methods into a host's table.
    void DefineOn(TableHost& table);

    void SetPurchaseStatus(int status) { m_nPurchaseStatus = status; }
    int PurchaseStatus() const { return m_nPurchaseStatus; }
    void SetDelayMs(int ms) { m_nDelayMs = ms < 0 ? 0 : ms; }
    int DelayMs() const { return m_nDelayMs; }
    // Blocks until every answer posted so far has been delivered (or dropped after Stop).
    void Drain() { m_thread.Drain(); }
    // Answers nothing more: a delay under way ends at once and what is still queued is dropped, the
    // purchases it concerns staying owned (and in the ledger) for the next start. Returns at once.
    void Stop();
    bool IsAnswerThread() const { return m_thread.IsCurrent(); }

    // What the host has been told and holds, for tests and tools.
    std::vector<std::string> ProductList() const;
    // Bought and not yet consumed, one entry per purchase.
    std::vector<std::string> Owned() const;
    const std::string& LedgerPath() const { return m_ledgerPath; }
    // The lines written to the host's log, oldest first.
    std::vector<std::string> LogLines() const;
    // The display price of a product ("" for a product without one).
    std::string Price(const std::string& productId) const;
    const std::string& PricesPath() const { return m_pricesPath; }
    bool PricesFromFile() const { return m_bPricesFromFile; }

    // "$1.99" for 199 cents.
    static std::string FormatListPrice(int cents);
    // The prices of a price file; empty when it cannot be read.
    static std::map<std::string, std::string> ReadPriceFile(const std::string& path);
    // The prices the sandbox lists when there is no price file: every product's list price.
    static std::map<std::string, std::string> ListPrices();
    // The price file shipped with the game.
    static std::string DefaultPricesPath();

private:
    void Note(const std::string& line);
    // Runs `task` on the answer thread, after the delay when `delayed`.
    void Answer(std::function<void()> task, bool delayed);
    bool Listed(const std::string& productId) const;
    // The owned list from the ledger file, and back to it (durably); m_lock held for the second.
    void LoadLedger();
    void SaveLedgerLocked();

    std::atomic<int> m_nPurchaseStatus;
    std::atomic<int> m_nDelayMs;
    std::atomic<bool> m_bStopping{false};
    std::mutex m_stopLock;
    std::condition_variable m_stopWake;
    std::string m_pricesPath;
    std::string m_ledgerPath;
    bool m_bPricesFromFile = false;
    std::map<std::string, std::string> m_prices;  // fixed after construction

    mutable std::mutex m_lock;
    std::vector<std::string> m_products;
    std::multiset<std::string> m_owned;
    std::vector<std::string> m_log;

    HostThread m_thread;  // last, so it stops before the members its tasks use go
};

}  // namespace host
