/*
 * Sends store requests to the host's billing class by method name and signature, and brings its
 * answers back. InitStore registers natives that unpack the host's arguments and end in three
 * static callbacks, which update the atomic flags or call the function held in a static slot with
 * its object. One lock guards the slots, while the flags are read without it. InitStore has to run
 * before an answer can arrive.
 */
#include "moblib/store/MobStore.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/host/Bridge.h"
#include "platform/host/HostClasses.h"

// Static because the natives are lambdas without captures and have no CMobStore to reach, so every
// instance shares these flags and slots.
std::atomic<bool> CMobStore::m_bIsStoreReady{false};
std::atomic<bool> CMobStore::m_bTransactionComplete{false};
std::atomic<int32_t> CMobStore::m_nTransactionStatus{TRANSACTION_NONE};
CMobStore::RequestProductsCallback CMobStore::m_RequestProductsCallback = nullptr;
void* CMobStore::m_pRequestProductsObj = nullptr;
CMobStore::TransactionCallback CMobStore::m_TransactionCallback = nullptr;
void* CMobStore::m_pBuyProductObj = nullptr;
CMobStore::ConsumeCallback CMobStore::m_ConsumeCallback = nullptr;
void* CMobStore::m_pConsumeProductObj = nullptr;

namespace {

// Held while a callback slot is changed or called: the host calls from its own thread, and the
// slots are set and cleared on the main thread. Recursive, since a callback may itself reach the
// host, and a host may answer on the calling thread.
std::recursive_mutex& SlotLock() {
    // Built on first use, which C++ does once even when two threads arrive together.
    static std::recursive_mutex lock;
    return lock;
}

constexpr const char* kSigVoidStringBool = "(Ljava/lang/String;Z)V";
constexpr const char* kSigVoidStringInt = "(Ljava/lang/String;I)V";
constexpr const char* kSigStringString = "(Ljava/lang/String;)Ljava/lang/String;";

std::string TextArg(const host::Args& args, std::size_t i) {
    if (i < args.size())
        if (const auto* s = std::get_if<std::string>(&args[i])) return *s;
    return "";
}

// T must be the exact type held: a bool asked for as int32_t yields the fallback, as get_if does
// not convert.
template <class T>
T ValueArg(const host::Args& args, std::size_t i, T fallback) {
    if (i < args.size())
        if (const auto* v = std::get_if<T>(&args[i])) return *v;
    return fallback;
}

bool Call(const char* name, const char* sig, const host::Args& args = {}) {
    return host::Bridge::CallVoid(host::kStoreClass, name, sig, args);
}

}  // namespace

// The slots are static, so destroying one store clears them for all; the atomic flags keep their
// last values.
CMobStore::~CMobStore() {
    host::Bridge::UnregisterNatives(host::kStoreClass);
    // Waits for a callback the host is running, then makes sure none runs any more.
    std::lock_guard<std::recursive_mutex> guard(SlotLock());
    m_RequestProductsCallback = nullptr;
    m_TransactionCallback = nullptr;
    m_ConsumeCallback = nullptr;
    m_pRequestProductsObj = m_pBuyProductObj = m_pConsumeProductObj = nullptr;
}

void CMobStore::InitStore(const char* pszKey) {
    host::Bridge::RegisterNatives(
        host::kStoreClass,
        {
            {"ProductRequestCallback", host::kSigVoid, [](const host::Args&) { ProductRequestCallback(); }},
            {"BuyProductCallback", kSigVoidStringInt,
             [](const host::Args& a) {
                 // The text is a temporary that lives until this call returns, so a receiver must
                 // copy the id to keep it. A missing status arrives as -1 and still marks the
                 // transaction complete.
                 ProductBuyCallback(TextArg(a, 0).c_str(), ValueArg<int32_t>(a, 1, -1));
             }},
            {"RestoreProductCallback", host::kSigVoidString,
             [](const host::Args& a) { ProductBuyCallback(TextArg(a, 0).c_str(), TRANSACTION_PURCHASED); }},
            {"ConsumeProductCallback", kSigVoidStringBool,
             [](const host::Args& a) {
                 ProductConsumeCallback(TextArg(a, 0).c_str(), ValueArg<bool>(a, 1, false));
             }},
        });
    Call("InitStore", host::kSigVoidString, {std::string(pszKey ? pszKey : "")});
}

void CMobStore::StartIAPService() {
    Call("StartIAPService", host::kSigVoid);
}

bool CMobStore::IsStoreAvailable() {
    return host::Bridge::CallBool(host::kStoreClass, "IsStoreAvailable", host::kSigBool, {}, true);
}

// A null pProducts or a count of 0 sends only the clear. Each pszProductId must be non-null, since
// a std::string is built from it.
void CMobStore::LoadStore(int nCount, const sMobProductInfo* pProducts) {
    Call("ClearProductList", host::kSigVoid);
    for (int i = 0; pProducts && i < nCount; ++i)
        Call("AddToProductList", kSigVoidStringBool,
             {std::string(pProducts[i].pszProductId), pProducts[i].bConsumable});
}

bool CMobStore::CanMakePurchases() {
    return host::Bridge::CallBool(host::kStoreClass, "CanMakePurchases", host::kSigBool, {}, false);
}

void CMobStore::RequestProductList() {
    // Cleared before the call, because the host may answer on this very thread and a later clear
    // would wipe out that answer.
    m_bIsStoreReady = false;
    Call("RequestProductList", host::kSigVoid);
}

void CMobStore::PurchaseItem(const char* pszProductId) {
    m_bTransactionComplete = false;
    m_nTransactionStatus = TRANSACTION_NONE;
    Call("PurchaseItem", host::kSigVoidString, {std::string(pszProductId ? pszProductId : "")});
}

void CMobStore::GetItemPrice(const char* pszProductId, char* pszBuffer, int nSize) {
    if (!pszBuffer || nSize <= 0) return;
    // Emptied first, so that the return for a missing price leaves a valid string.
    pszBuffer[0] = '\0';
    auto price = host::Bridge::CallString(host::kStoreClass, "GetItemPrice", kSigStringString,
                                          {std::string(pszProductId ? pszProductId : "")});
    if (!price) return;
    // One byte is kept for the terminator: with nSize 8, a 9-byte price gives n = min(9, 7) = 7,
    // and the zero goes to index 7.
    const std::size_t n = std::min(price->size(), static_cast<std::size_t>(nSize - 1));
    std::memcpy(pszBuffer, price->data(), n);
    pszBuffer[n] = '\0';
}

void CMobStore::ConsumeProduct(const char* pszProductId, bool bConsumable) {
    Call("ConsumeProduct", kSigVoidStringBool, {std::string(pszProductId ? pszProductId : ""), bConsumable});
}

// Both arguments are ignored; the host is asked without a product list.
void CMobStore::ProcessConsumables(int, const sMobProductInfo*) {
    Call("CheckForPurchasedConsumables", host::kSigVoid);
}

void CMobStore::RestoreAllPurchases() {
    Call("RestoreAllPurchases", host::kSigVoid);
}

// Object and function change under one lock, so the host's thread cannot pair a new function with
// an old object. The lock also waits for a callback running on another thread, so clear the slot
// before destroying pObj.
void CMobStore::SetRequestProductsCallBack(void* pObj, RequestProductsCallback callback) {
    std::lock_guard<std::recursive_mutex> guard(SlotLock());
    m_pRequestProductsObj = pObj;
    m_RequestProductsCallback = callback;
}

void CMobStore::SetBuyProductCallback(void* pObj, TransactionCallback callback) {
    std::lock_guard<std::recursive_mutex> guard(SlotLock());
    m_pBuyProductObj = pObj;
    m_TransactionCallback = callback;
}

void CMobStore::SetConsumeProductCallback(void* pObj, ConsumeCallback callback) {
    std::lock_guard<std::recursive_mutex> guard(SlotLock());
    m_pConsumeProductObj = pObj;
    m_ConsumeCallback = callback;
}

void CMobStore::ProductRequestCallback() {
    m_bIsStoreReady = true;
    std::lock_guard<std::recursive_mutex> guard(SlotLock());
    if (m_RequestProductsCallback) m_RequestProductsCallback(m_pRequestProductsObj);
}

void CMobStore::ProductBuyCallback(const char* pszProductId, int nStatus) {
    // Stored before the complete flag, so a thread that sees the flag set finds the status already
    // there. Restored purchases come this way too, as TRANSACTION_PURCHASED.
    m_nTransactionStatus = nStatus;
    m_bTransactionComplete = true;
    std::lock_guard<std::recursive_mutex> guard(SlotLock());
    if (m_TransactionCallback) m_TransactionCallback(m_pBuyProductObj, pszProductId, nStatus);
}

// Sets no flag, so without a registered callback the result is dropped.
void CMobStore::ProductConsumeCallback(const char* pszProductId, bool bSuccess) {
    std::lock_guard<std::recursive_mutex> guard(SlotLock());
    if (m_ConsumeCallback) m_ConsumeCallback(m_pConsumeProductObj, pszProductId, bSuccess);
}
