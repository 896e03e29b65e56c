// The store bridge: asks the host's billing class for products, prices and purchases by product id,
// and receives its answers through native methods the host may call on a thread of its own. The
// answers only set the static flags below and call the registered callbacks; the scenes poll the
// flags once per frame on the main thread.
#pragma once

#include <atomic>
#include <cstdint>

// One product of the catalogue.
struct sMobProductInfo {
    const char* pszProductId;
    bool bConsumable;
    int32_t nListPrice;  // cents; informational, the shown price comes from the host
};

class CMobStore {
public:
    using RequestProductsCallback = void (*)(void* pObj);
    using TransactionCallback = void (*)(void* pObj, const char* pszProductId, int nStatus);
    using ConsumeCallback = void (*)(void* pObj, const char* pszProductId, bool bSuccess);

    // Purchase results as the library reads them; any other value is a failure.
    enum eTransactionStatus {
        TRANSACTION_NONE = -1,
        TRANSACTION_PURCHASED = 1,
        TRANSACTION_CANCELLED = 2,
        TRANSACTION_ALREADY_OWNED = 4,
    };

    CMobStore() = default;
    ~CMobStore();
    CMobStore(const CMobStore&) = delete;
    CMobStore& operator=(const CMobStore&) = delete;

    // Registers the four native methods on the host's billing class, then passes the public key.
    void InitStore(const char* pszKey);
    void StartIAPService();
    // True once billing is connected; true when the host has no such method.
    bool IsStoreAvailable();
    // Hands the host the catalogue: ClearProductList, then AddToProductList per product.
    void LoadStore(int nCount, const sMobProductInfo* pProducts);
    // False when the host has no such method.
    bool CanMakePurchases();
    // Clears m_bIsStoreReady; the host answers through ProductRequestCallback.
    void RequestProductList();
    // Clears m_bTransactionComplete, sets m_nTransactionStatus to -1 and starts the purchase.
    void PurchaseItem(const char* pszProductId);
    // The host's display price, cut to nSize - 1 characters ("" when the host gives none).
    void GetItemPrice(const char* pszProductId, char* pszBuffer, int nSize);
    void ConsumeProduct(const char* pszProductId, bool bConsumable);
    // The host reports purchases still owned and not consumed, as purchase results.
    void ProcessConsumables(int nCount, const sMobProductInfo* pProducts);
    void RestoreAllPurchases();

    void SetRequestProductsCallBack(void* pObj, RequestProductsCallback callback);
    void SetBuyProductCallback(void* pObj, TransactionCallback callback);
    void SetConsumeProductCallback(void* pObj, ConsumeCallback callback);

    // The natives' actions (also reachable directly, for tests).
    static void ProductRequestCallback();
    static void ProductBuyCallback(const char* pszProductId, int nStatus);
    static void ProductConsumeCallback(const char* pszProductId, bool bSuccess);

    // Shared with the host's callback thread.
    static std::atomic<bool> m_bIsStoreReady;
    static std::atomic<bool> m_bTransactionComplete;
    static std::atomic<int32_t> m_nTransactionStatus;

    static RequestProductsCallback m_RequestProductsCallback;
    static void* m_pRequestProductsObj;
    static TransactionCallback m_TransactionCallback;
    static void* m_pBuyProductObj;
    static ConsumeCallback m_ConsumeCallback;
    static void* m_pConsumeProductObj;
};
