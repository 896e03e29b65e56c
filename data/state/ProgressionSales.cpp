/*
 * Checks the preset sales in calendar order and stops at the first match.
 */
#include "data/state/ProgressionSales.h"

#include "moblib/services/MobDevice.h"

const sPresetSaleInfo* GetPresetSaleInfo() {
    for (const sPresetSaleInfo& sale : g_sPresetSales)
        if (MobIsDateToday("MM/dd/yyyy", sale.szDate)) return &sale;
    return nullptr;
}
