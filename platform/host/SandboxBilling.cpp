/*
 * Simulates a store: calls from the game update a product list and a set of owned purchases, and
 * the results go back through Bridge::CallNative from tasks posted to a host thread. Owned
 * purchases are mirrored in a ledger file, so one whose answer was never delivered can be reported
 * again after a restart. m_lock guards the product list, the owned set and the log, and is
 * released before calling into the game. Stopping wakes a delayed answer and drops those still
 * queued.
 */
#include "platform/host/SandboxBilling.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/host/HostClasses.h"

#ifndef TORVANE_SANDBOX_PRICES
// Used when the build sets no path; being relative, it is looked up in the working directory.
#define TORVANE_SANDBOX_PRICES "sandbox_prices.txt"
#endif

namespace host {

namespace {

constexpr const char* kSigVoidStringBool = "(Ljava/lang/String;Z)V";
constexpr const char* kSigVoidStringInt = "(Ljava/lang/String;I)V";
constexpr const char* kSigStringString = "(Ljava/lang/String;)Ljava/lang/String;";

// A missing argument or one of another type reads as an empty string, so the handlers need no
// checks of their own.
std::string Text(const Args& args, size_t i) {
    if (i < args.size() && std::holds_alternative<std::string>(args[i]))
        return std::get<std::string>(args[i]);
    return {};
}

bool Flag(const Args& args, size_t i) {
    return i < args.size() && std::holds_alternative<bool>(args[i]) && std::get<bool>(args[i]);
}

// Stripping \r as well lets files with Windows line ends be read. For " ab " the first kept index
// is 1 and the last 2, giving a length of 2.
std::string Trim(const std::string& text) {
    const char* space = " \t\r\n";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The list prices of the products the game sells, as the billing service lists them.
const struct {
    const char* id;
    int cents;
} kListPrices[] = {
    {"rer.evazurudari.zizavevovozoraved.acoin1", 199},
    {"rer.evazurudari.zizavevovozoraved.acoin2", 499},
    {"rer.evazurudari.zizavevovozoraved.acoin3", 999},
    {"rer.evazurudari.zizavevovozoraved.acoin4", 1999},
    {"rer.evazurudari.zizavevovozoraved.acoin5", 2999},
    {"rer.evazurudari.zizavevovozoraved.acoin6", 4999},
    {"rer.evazurudari.zizavevovozoraved.acoin7", 9999},
    {"rer.evazurudari.zizavevovozoraved.spsale1", 999},
    {"rer.evazurudari.zizavevovozoraved.spsale2", 2999},
    {"rer.evazurudari.zizavevovozoraved.spsale3", 6999},
    {"rer.evazurudari.zizavevovozoraved.spsale4", 8999},
    {"rer.evazurudari.zizavevovozoraved.abooster1", 199},
    {"rer.evazurudari.zizavevovozoraved.abooster2", 499},
    {"rer.evazurudari.zizavevovozoraved.abooster3", 1499},
};

// Shared by the ledger's reader and writer, trailing space included; with a changed prefix,
// existing ledgers would load as if nothing were owned.
constexpr const char* kLedgerEntry = "owned ";

// Replaces `path` with `text` so that a crash leaves the old file or the new one: a new file beside
// it (made afresh, never opened through a link left there), flushed, renamed over it.
bool WriteFileDurably(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // A short write counts as a failure, so a truncated file is not renamed over the good one.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // The system call stands before `&& ok` so that it runs even after an earlier failure;
    // otherwise the descriptor could stay open at the close below.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is recorded in the directory, so that is flushed too. The slash is kept, which
    // makes "/ledger" give "/" rather than an empty name. A failure here is not reported, as the
    // new file is already in place.
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace

SandboxBilling::SandboxBilling(SandboxBillingConfig config)
    : m_nPurchaseStatus(config.purchaseStatus), m_nDelayMs(config.delayMs < 0 ? 0 : config.delayMs) {
    m_pricesPath = config.pricesPath.empty() ? DefaultPricesPath() : config.pricesPath;
    m_prices = ReadPriceFile(m_pricesPath);
    m_bPricesFromFile = !m_prices.empty();
    // The built-in prices step in when the file yields no entry at all; the two are not merged, so
    // a file with one product prices just that one.
    if (!m_bPricesFromFile) m_prices = ListPrices();
    m_ledgerPath = config.ledgerPath;
    LoadLedger();
}

SandboxBilling::~SandboxBilling() {
    Stop();
}

void SandboxBilling::Stop() {
    {
        // Set under the lock that the delayed wait uses: otherwise the notification could fall
        // between its check of the flag and its sleep, and the full delay would run.
        std::lock_guard<std::mutex> guard(m_stopLock);
        m_bStopping = true;
    }
    m_stopWake.notify_all();
}

// Lines without the prefix, such as the heading that SaveLedgerLocked writes, are skipped; "owned
// abc" adds "abc".
void SandboxBilling::LoadLedger() {
    if (m_ledgerPath.empty()) return;
    std::ifstream in(m_ledgerPath);
    std::string line;
    std::lock_guard<std::mutex> guard(m_lock);
    while (in && std::getline(in, line))
        if (line.compare(0, std::strlen(kLedgerEntry), kLedgerEntry) == 0)
            m_owned.insert(Trim(line.substr(std::strlen(kLedgerEntry))));
}

// The caller holds m_lock, so the file matches the set at that moment. The whole ledger is
// rewritten each time.
void SandboxBilling::SaveLedgerLocked() {
    if (m_ledgerPath.empty()) return;
    std::ostringstream text;
    text << "# sandbox billing: purchases bought and not yet consumed (nothing was charged)\n";
    for (const std::string& id : m_owned) text << kLedgerEntry << id << "\n";
    // Printed directly because Note would take m_lock a second time and deadlock. The set in
    // memory keeps its change even when the write fails.
    if (!WriteFileDurably(m_ledgerPath, text.str()))
        std::fprintf(stderr, "sandbox billing: cannot write %s\n", m_ledgerPath.c_str());
}

std::string SandboxBilling::DefaultPricesPath() {
    return TORVANE_SANDBOX_PRICES;
}

// 1999 becomes "$19.99" and 5 becomes "$0.05"; a negative amount counts as 0.
std::string SandboxBilling::FormatListPrice(int cents) {
    if (cents < 0) cents = 0;
    char text[32];
    std::snprintf(text, sizeof text, "$%d.%02d", cents / 100, cents % 100);
    return text;
}

std::map<std::string, std::string> SandboxBilling::ReadPriceFile(const std::string& path) {
    std::map<std::string, std::string> prices;
    std::ifstream in(path);
    std::string line;
    while (in && std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        // The id ends at the first blank and the rest is the price, which may itself contain
        // blanks. A line with an id alone is ignored, and a repeated id takes its last price.
        const size_t gap = line.find_first_of(" \t");
        if (gap == std::string::npos) continue;
        std::string price = Trim(line.substr(gap));
        if (!price.empty()) prices[line.substr(0, gap)] = price;
    }
    return prices;
}

std::map<std::string, std::string> SandboxBilling::ListPrices() {
    std::map<std::string, std::string> prices;
    for (const auto& row : kListPrices) prices[row.id] = FormatListPrice(row.cents);
    return prices;
}

// An id without a price gives an empty string.
std::string SandboxBilling::Price(const std::string& productId) const {
    auto it = m_prices.find(productId);
    return it == m_prices.end() ? std::string() : it->second;
}

std::vector<std::string> SandboxBilling::ProductList() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_products;
}

std::vector<std::string> SandboxBilling::Owned() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return {m_owned.begin(), m_owned.end()};
}

std::vector<std::string> SandboxBilling::LogLines() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_log;
}

bool SandboxBilling::Listed(const std::string& productId) const {
    std::lock_guard<std::mutex> guard(m_lock);
    for (const std::string& id : m_products)
        if (id == productId) return true;
    return false;
}

// Takes m_lock, so it must not be called while that is held.
void SandboxBilling::Note(const std::string& line) {
    std::fprintf(stderr, "sandbox billing: %s\n", line.c_str());
    std::lock_guard<std::mutex> guard(m_lock);
    m_log.push_back(line);
}

// Every callback to the game goes through here, so none runs inside the store call that caused it.
// Tasks run one after another, and a delay holds up those behind it: with 800 ms, two purchases
// made together are answered after about 800 and 1600 ms.
void SandboxBilling::Answer(std::function<void()> task, bool delayed) {
    const int delay = delayed ? m_nDelayMs.load() : 0;
    m_thread.Post([this, delay, task = std::move(task)] {
        // The scope ends before the task runs, so m_stopLock is not held during a callback and
        // Stop can still get it.
        if (delay > 0) {
            std::unique_lock<std::mutex> lock(m_stopLock);
            m_stopWake.wait_for(lock, std::chrono::milliseconds(delay),
                                [this] { return m_bStopping.load(); });
        }
        if (m_bStopping) return;  // dropped: what it concerns stays owned
        task();
    });
}

void SandboxBilling::DefineOn(TableHost& table) {
    const char* c = kStoreClass;
    // The key is accepted and never written anywhere.
    table.Define(c, "InitStore", kSigVoidString, [this](const Args&) {
        Note("started; this is a sandbox: purchases are simulated and nothing is ever charged");
        return Value{};
    });
    table.Define(c, "StartIAPService", kSigVoid, [](const Args&) { return Value{}; });
    table.Define(c, "IsStoreAvailable", kSigBool, [](const Args&) { return Value{true}; });
    table.Define(c, "CanMakePurchases", kSigBool, [](const Args&) { return Value{true}; });
    table.Define(c, "ClearProductList", kSigVoid, [this](const Args&) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_products.clear();
        return Value{};
    });
    table.Define(c, "AddToProductList", kSigVoidStringBool, [this](const Args& a) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_products.push_back(Text(a, 0));
        return Value{};
    });
    table.Define(c, "RequestProductList", kSigVoid, [this](const Args&) {
        Answer([] { Bridge::CallNative(kStoreClass, "ProductRequestCallback", kSigVoid); }, false);
        return Value{};
    });
    table.Define(c, "GetItemPrice", kSigStringString,
                 [this](const Args& a) { return Value{Price(Text(a, 0))}; });
    table.Define(c, "PurchaseItem", kSigVoidString, [this](const Args& a) {
        const std::string id = Text(a, 0);
        // A product that was not added to the list gets kUnknownProduct whatever status is
        // configured. The status is fixed now, so a later change to the setting does not alter an
        // answer already waiting.
        const int status = Listed(id) ? m_nPurchaseStatus.load() : kUnknownProduct;
        Note("purchase of " + id + " (" + Price(id) + ", not charged) answered with status " +
             std::to_string(status));
        // Owned from now on, whether or not the answer reaches the game.
        if (status == kPurchased || status == kAlreadyOwned) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_owned.insert(id);
            SaveLedgerLocked();
        }
        Answer(
            [id, status] {
                Bridge::CallNative(kStoreClass, "BuyProductCallback", kSigVoidStringInt,
                                   {Value{id}, Value{static_cast<int32_t>(status)}});
            },
            true);
        return Value{};
    });
    table.Define(c, "ConsumeProduct", kSigVoidStringBool, [this](const Args& a) {
        const std::string id = Text(a, 0);
        const bool consumable = Flag(a, 1);
        Answer(
            [this, id, consumable] {
                // Ownership is checked when the task runs, not when the game asks, so it reflects
                // the consumptions queued earlier. The lock covers just the lookup, because the
                // game may call the store again from its callback.
                bool owned;
                {
                    std::lock_guard<std::mutex> guard(m_lock);
                    owned = m_owned.count(id) != 0;
                }
                if (!owned) {
                    Note("consumption of " + id + " refused: not owned");
                    Bridge::CallNative(kStoreClass, "ConsumeProductCallback", kSigVoidStringBool,
                                       {Value{id}, Value{false}});
                    return;
                }
                // Taken off the owned list only once the game has its answer; an answer that reached
                // nobody leaves the purchase owned, to be reported again.
                if (!Bridge::CallNative(kStoreClass, "ConsumeProductCallback", kSigVoidStringBool,
                                        {Value{id}, Value{true}})) {
                    Note("consumption of " + id + " not delivered: still owned");
                    return;
                }
                Note("consumption of " + id + " confirmed");
                // A product that is not consumable is confirmed to the game but stays owned and in
                // the ledger.
                if (!consumable) return;
                std::lock_guard<std::mutex> guard(m_lock);
                // Looked up again, as the lock was free during the callback and the set may have
                // changed. Erasing through the iterator removes a single entry.
                auto unit = m_owned.find(id);
                if (unit != m_owned.end()) m_owned.erase(unit);
                SaveLedgerLocked();
            },
            true);
        return Value{};
    });
    // Purchases still owned and not consumed are delivered again.
    table.Define(c, "CheckForPurchasedConsumables", kSigVoid, [this](const Args&) {
        Answer(
            [this] {
                // Owned returns a copy, so a callback that changes the owned set does not disturb
                // this loop. The set does not record which products are consumable, so everything
                // owned is reported, with kAlreadyOwned as the status.
                for (const std::string& id : Owned())
                    Bridge::CallNative(kStoreClass, "BuyProductCallback", kSigVoidStringInt,
                                       {Value{id}, Value{static_cast<int32_t>(kAlreadyOwned)}});
            },
            false);
        return Value{};
    });
    table.Define(c, "RestoreAllPurchases", kSigVoid, [this](const Args&) {
        Answer(
            [this] {
                // The same owned set goes to a different callback, which gets the id without a
                // status.
                for (const std::string& id : Owned())
                    Bridge::CallNative(kStoreClass, "RestoreProductCallback", kSigVoidString, {Value{id}});
            },
            false);
        return Value{};
    });
}

}  // namespace host
