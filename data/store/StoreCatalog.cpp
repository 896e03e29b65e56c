/*
 * Works out what a store product gives: coins, a percentage bonus and boosters. A product id is
 * looked up in g_pProducts, and its position there selects both the group and the row in that
 * group's item table, so the tables must keep the same order. Coin offers also read g_eSaleType
 * and g_bTimedSale at the time of the call, so one product can give different amounts as sales
 * start and end. The describe functions turn a finished offer into text.
 */
#include "data/store/StoreCatalog.h"

#include <cstdio>
#include <cstring>

#include "data/state/Globals.h"
#include "moblib/services/MobStrings.h"

// clang-format off
const sMobProductInfo g_pProducts[kNumStoreProducts] = {
    {"rer.evazurudari.zizavevovozoraved.acoin1",    true,  199},
    {"rer.evazurudari.zizavevovozoraved.acoin2",    true,  499},
    {"rer.evazurudari.zizavevovozoraved.acoin3",    true,  999},
    {"rer.evazurudari.zizavevovozoraved.acoin4",    true, 1999},
    {"rer.evazurudari.zizavevovozoraved.acoin5",    true, 2999},
    {"rer.evazurudari.zizavevovozoraved.acoin6",    true, 4999},
    {"rer.evazurudari.zizavevovozoraved.acoin7",    true, 9999},
    {"rer.evazurudari.zizavevovozoraved.spsale1",   true,  999},
    {"rer.evazurudari.zizavevovozoraved.spsale2",   true, 2999},
    {"rer.evazurudari.zizavevovozoraved.spsale3",   true, 6999},
    {"rer.evazurudari.zizavevovozoraved.spsale4",   true, 8999},
    {"rer.evazurudari.zizavevovozoraved.abooster1", true,  199},
    {"rer.evazurudari.zizavevovozoraved.abooster2", true,  499},
    {"rer.evazurudari.zizavevovozoraved.abooster3", true, 1499},
};

// Each row holds coins, then boosters, before any multiplier. The percentage tables below are
// indexed by the same row, so a row added or moved here must be added or moved there too.
const sStoreItem s_CoinStoreItems[kNumCoinStoreItems] = {
    {20000, 0}, {50000, 1}, {100000, 2}, {200000, 4}, {300000, 7}, {500000, 10}, {1000000, 20},
};
const sStoreItem s_BoosterStoreItems[kNumBoosterStoreItems] = {{0, 10}, {0, 30}, {0, 90}};
const sStoreItem s_FirstTimeSaleStoreItems[kNumFirstTimeSaleStoreItems] = {
    {100000, 2}, {300000, 7}, {700000, 14}, {900000, 18},
};

// Percentages are extra coins on top of the multiplied amount. Each sale entry is 50 points above
// its base entry, such as 75 against 25 for the second item.
const int s_nBaseCoinPercentages[kNumCoinStoreItems] = {0, 25, 40, 80, 100, 140, 240};
const int s_nSaleCoinPercentages[kNumCoinStoreItems] = {50, 75, 90, 130, 150, 190, 290};
const int s_nFirstTimeSaleBaseCoinPercentages[kNumFirstTimeSaleStoreItems] = {40, 100, 180, 220};
// clang-format on

int g_eStoreSectionStart = 0;
bool g_bFromStore = false;

// Sale types 2 and 3 serve directly as the multiplier. Type 1 leaves it at 1 and raises the
// percentages instead.
int StoreCoinMultiplier() {
    return (g_eSaleType == 2 || g_eSaleType == 3) ? g_eSaleType : 1;
}

// Types 2 and 3 alone keep the base percentages. A timed sale that runs alongside them adds the
// higher percentages to their multiplier, so the two effects stack.
const int* StoreCoinPercentages() {
    return (g_eSaleType == 1 || g_bTimedSale) ? s_nSaleCoinPercentages : s_nBaseCoinPercentages;
}

bool StoreSaleRunning() {
    return (g_eSaleType >= 1 && g_eSaleType <= 3) || g_bTimedSale;
}

namespace {

sStoreOffer MakeOffer(const sStoreItem& item, unsigned long long multiplier, int percent) {
    sStoreOffer offer;
    offer.nCoins = multiplier * item.nCoins;
    offer.nPercent = percent;
    // The bonus is taken from the coins after the multiplier, and the product is formed before the
    // division because 25 / 100 would be 0 in integers. The second coin item at multiplier 2 and
    // 25 percent gives 100000 coins, a bonus of 25000 and 2 boosters.
    offer.nBonus = offer.nCoins * static_cast<unsigned long long>(percent) / 100ULL;
    offer.nBoosters = static_cast<int>(multiplier) * item.nBoosters;
    return offer;
}

// "1234567" -> "1,234,567".
const char* WithCommas(unsigned long long value, char (&out)[40]) {
    // The largest 64-bit value has 20 digits, which fit here with the closing zero. Its six commas
    // bring the result to 27 bytes, within the 40 of the output.
    char digits[24];
    std::snprintf(digits, sizeof digits, "%llu", value);
    return MobStrFormatWithCommas(digits, out);
}

}  // namespace

sStoreOffer StoreCoinOffer(int item) {
    // An item out of range gets an empty offer instead of a read past the tables.
    if (item < 0 || item >= kNumCoinStoreItems) return {};
    return MakeOffer(s_CoinStoreItems[item], static_cast<unsigned long long>(StoreCoinMultiplier()),
                     StoreCoinPercentages()[item]);
}

sStoreOffer StoreSpecialSaleOffer(int item) {
    if (item < 0 || item >= kNumFirstTimeSaleStoreItems) return {};
    // The sale type and the timed sale play no part here, unlike in StoreCoinOffer.
    return MakeOffer(s_FirstTimeSaleStoreItems[item], s_nFirstTimeSaleMultiplier,
                     s_nFirstTimeSaleBaseCoinPercentages[item]);
}

sStoreOffer StoreBoosterOffer(int item) {
    if (item < 0 || item >= kNumBoosterStoreItems) return {};
    return MakeOffer(s_BoosterStoreItems[item], 1, 0);
}

int StoreFindProduct(const char* pszProductId) {
    if (!pszProductId) return -1;
    for (int i = 0; i < kNumStoreProducts; ++i)
        if (std::strcmp(g_pProducts[i].pszProductId, pszProductId) == 0) return i;
    return -1;
}

bool StoreProductOffer(const char* pszProductId, sStoreOffer* pOffer) {
    const int product = StoreFindProduct(pszProductId);
    sStoreOffer offer;
    // The groups are tested from the highest start down, because a booster's position would also
    // pass the lower tests. An unknown id gives -1, passes none of them and leaves the offer at
    // its defaults.
    if (product >= kFirstBoosterProduct)
        offer = StoreBoosterOffer(product - kFirstBoosterProduct);
    else if (product >= kFirstSpecialSaleProduct)
        offer = StoreSpecialSaleOffer(product - kFirstSpecialSaleProduct);
    else if (product >= kFirstCoinProduct)
        offer = StoreCoinOffer(product - kFirstCoinProduct);
    // The offer is written for an unknown id as well, so the caller must go by the result to learn
    // whether the product exists.
    if (pOffer) *pOffer = offer;
    return product >= 0;
}

// Parts that are zero are left out. The second coin item outside a sale reads "50,000 +25% =
// 62,500 + 1 BOOSTER", where the total already includes the bonus. Text that does not fit is cut
// but still ends with a zero.
void StoreDescribeCoinOffer(const sStoreOffer& offer, char* pszBuffer, std::size_t nSize) {
    if (!pszBuffer || nSize == 0) return;
    char coins[40], total[40];
    WithCommas(offer.nCoins, coins);
    WithCommas(offer.nCoins + offer.nBonus, total);
    const char* plural = offer.nBoosters >= 2 ? "S" : "";
    if (offer.nPercent != 0 && offer.nBoosters != 0)
        std::snprintf(pszBuffer, nSize, "%s +%d%% = %s + %d %s%s", coins, offer.nPercent, total,
                      offer.nBoosters, "BOOSTER", plural);
    else if (offer.nPercent != 0)
        std::snprintf(pszBuffer, nSize, "%s +%d%% = %s", coins, offer.nPercent, total);
    else if (offer.nBoosters != 0)
        std::snprintf(pszBuffer, nSize, "%s + %d %s%s", coins, offer.nBoosters, "BOOSTER", plural);
    else
        std::snprintf(pszBuffer, nSize, "%s", coins);
}

void StoreDescribeBoosterOffer(const sStoreOffer& offer, char* pszBuffer, std::size_t nSize) {
    if (!pszBuffer || nSize == 0) return;
    std::snprintf(pszBuffer, nSize, "%d %s%s", offer.nBoosters, "BOOSTER", offer.nBoosters >= 2 ? "S" : "");
}

// The result points into the caller's string and lasts only as long as it does. An id that ends in
// ".acoin3" gives "acoin3", and one without a dot comes back whole.
const char* StoreProductShortName(const char* pszProductId) {
    if (!pszProductId) return "";
    const char* dot = std::strrchr(pszProductId, '.');
    return dot ? dot + 1 : pszProductId;
}
