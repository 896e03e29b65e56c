#include "data/state/ProgressionPurchases.h"

#include <cstdlib>
#include <cstring>

#include "data/state/Globals.h"
#include "data/state/ProgressionDays.h"

namespace {

char* CopyText(const char* text)
{
    const std::size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy)
        std::memcpy(copy, text, n);
    return copy;
}

}  // namespace

int LogPurchaseOnDay(const char* productId, unsigned long long day)
{
    if (!productId)
        return 0;
    for (sPurchaseLogInfo& e : g_sPurchaseLogInfo) {
        if (!e.szProductId) {
            e.szProductId = CopyText(productId);
            if (!e.szProductId)
                return 0;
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

int LogPurchase(const char* productId)
{
    return LogPurchaseOnDay(productId, GetCurrentDay());
}

void ClearPurchaseLog()
{
    for (sPurchaseLogInfo& e : g_sPurchaseLogInfo) {
        std::free(e.szProductId);
        e = sPurchaseLogInfo{};
    }
}

bool AppendPurchaseLogEntry(const char* productId, int count, unsigned long long day)
{
    if (!productId)
        return false;
    for (sPurchaseLogInfo& e : g_sPurchaseLogInfo) {
        if (e.szProductId)
            continue;
        e.szProductId = CopyText(productId);
        if (!e.szProductId)
            return false;
        e.nCount = count;
        e.dwLastDay = day;
        return true;
    }
    return false;
}
