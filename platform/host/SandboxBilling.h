#pragma once
// The desktop's sandbox billing: it answers the store class (MobStoreGoogle) the way a phone's
// billing service would, without any payment. Products, prices and purchases are simulated: display
// prices come from a small text file shipped with the game (or from the list prices when it is
// missing), and every purchase and consumption is answered from a thread of its own after a short
// delay, with the result the configuration or a test asks for. Nothing is ever charged.

#include <atomic>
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
    ~SandboxBilling();  // delivers what is still queued (without the delay), then stops its thread
    SandboxBilling(const SandboxBilling&) = delete;
    SandboxBilling& operator=(const SandboxBilling&) = delete;

    // Puts the store class's methods into a host's table.
    void DefineOn(TableHost& table);

    void SetPurchaseStatus(int status) { m_nPurchaseStatus = status; }
    int PurchaseStatus() const { return m_nPurchaseStatus; }
    void SetDelayMs(int ms) { m_nDelayMs = ms < 0 ? 0 : ms; }
    int DelayMs() const { return m_nDelayMs; }
    // Blocks until every answer posted so far has been delivered.
    void Drain() { m_thread.Drain(); }
    bool IsAnswerThread() const { return m_thread.IsCurrent(); }

    // What the host has been told and holds, for tests and tools.
    std::vector<std::string> ProductList() const;
    // Bought and not yet consumed.
    std::vector<std::string> Owned() const;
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

    std::atomic<int> m_nPurchaseStatus;
    std::atomic<int> m_nDelayMs;
    std::atomic<bool> m_bStopping{false};
    std::string m_pricesPath;
    bool m_bPricesFromFile = false;
    std::map<std::string, std::string> m_prices;  // fixed after construction

    mutable std::mutex m_lock;
    std::vector<std::string> m_products;
    std::set<std::string> m_owned;
    std::vector<std::string> m_log;

    HostThread m_thread;  // last, so it stops before the members its tasks use go
};

}  // namespace host
