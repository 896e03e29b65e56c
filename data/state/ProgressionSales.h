// The calendar of preset sales.
#pragma once

struct sPresetSaleInfo {
    const char* szDate;   // "MM/dd/yyyy"
    const char* szTitle;  // upper-case title, or null when the image carries the text
    const char* szImage;  // popup image file
    int eSaleType;        // value of g_eSaleType while the sale runs (1 or 2)
};

constexpr int g_nNumPresetSales = 49;
extern const sPresetSaleInfo g_sPresetSales[g_nNumPresetSales];

// The first calendar entry whose date is today by MobIsDateToday, or null.
const sPresetSaleInfo* GetPresetSaleInfo();
