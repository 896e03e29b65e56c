// The store's catalogue: the products the host sells, what each gives, and the sale rules that change
// the coin offers. The store scene reads it to describe its items and the application reads it to
// credit a consumed purchase, so it lives below both.
#pragma once

#include <cstddef>

#include "moblib/store/MobStore.h"

// What one store item gives: whole coins (one coin is 100 credits) and boosters.
struct sStoreItem {
    unsigned long long nCoins;
    int nBoosters;
};

constexpr int kNumStoreProducts = 14;
constexpr int kNumCoinStoreItems = 7;
constexpr int kNumBoosterStoreItems = 3;
constexpr int kNumFirstTimeSaleStoreItems = 4;
// Where each section's items start in the catalogue.
constexpr int kFirstCoinProduct = 0;
constexpr int kFirstSpecialSaleProduct = 7;
constexpr int kFirstBoosterProduct = 11;

extern const sMobProductInfo g_pProducts[kNumStoreProducts];

extern const sStoreItem s_CoinStoreItems[kNumCoinStoreItems];
extern const sStoreItem s_BoosterStoreItems[kNumBoosterStoreItems];
extern const sStoreItem s_FirstTimeSaleStoreItems[kNumFirstTimeSaleStoreItems];
extern const int s_nBaseCoinPercentages[kNumCoinStoreItems];
extern const int s_nSaleCoinPercentages[kNumCoinStoreItems];
extern const int s_nFirstTimeSaleBaseCoinPercentages[kNumFirstTimeSaleStoreItems];
constexpr int s_nFirstTimeSaleMultiplier = 3;

// The section the next visit of the store opens on (1 coins, 2 boosters, 3 special sale; anything
// else its main menu). The store resets it to 0 once it has opened.
extern int g_eStoreSectionStart;
// Set when the store is left; the lobby reads it.
extern bool g_bFromStore;

// The sections of the store.
enum eStoreSection {
    STORE_SECTION_COINS = 1,
    STORE_SECTION_BOOSTERS = 2,
    STORE_SECTION_SPECIAL_SALE = 3,
};

// What a product gives under the running sale: coins and the bonus coins on top of them (both whole
// coins), the bonus percentage they came from, and boosters.
struct sStoreOffer {
    unsigned long long nCoins = 0;
    unsigned long long nBonus = 0;
    int nPercent = 0;
    int nBoosters = 0;
    // Credits (hundredths of a coin) the offer adds to the balance.
    unsigned long long Credits() const { return (nCoins + nBonus) * 100ULL; }
};

// The coin multiplier of the running sale: 2 or 3 during a double- or triple-coin sale, else 1.
int StoreCoinMultiplier();
// The bonus percentages of the coin items: the sale table during a coin sale or the timed sale.
const int* StoreCoinPercentages();
// True while any sale is running (a sale type or the timed sale); the store then shows its bursts.
bool StoreSaleRunning();

// The offer of coins item i (0..6), special-sale item j (0..3) and booster item k (0..2); an index out
// of range gives an empty offer.
sStoreOffer StoreCoinOffer(int item);
sStoreOffer StoreSpecialSaleOffer(int item);
sStoreOffer StoreBoosterOffer(int item);

// The catalogue index of a product id, or -1.
int StoreFindProduct(const char* pszProductId);
// The offer of a product of the catalogue; false (and an empty offer) for an id not in it.
bool StoreProductOffer(const char* pszProductId, sStoreOffer* pOffer);

// The text of a coin offer: "20,000", "50,000 +25% = 62,500 + 1 BOOSTER", "100,000 + 2 BOOSTERS", ...
void StoreDescribeCoinOffer(const sStoreOffer& offer, char* pszBuffer, std::size_t nSize);
// The text of a booster offer: "10 BOOSTERS".
void StoreDescribeBoosterOffer(const sStoreOffer& offer, char* pszBuffer, std::size_t nSize);

// The part of a product id after its last full stop (the whole id when it has none), as analytics
// names a product.
const char* StoreProductShortName(const char* pszProductId);
