// Names and value texts of state records for inspection tools.
#include <cstdio>

#include "data/state/Settings.h"
#include "data/state/SettingsRecords.h"

bool DescribeStateRecord(const sStateRecordRead& record, char* name, int nameSize, char* value,
                         int valueSize) {
    const int tag = record.tag;
    const int index = record.index;
    if (!record.applied) {
        // The file's version makes the game skip this value.
        if (!DescribeStateRecord(sStateRecordRead{tag, index, true, record.rawValue}, name, nameSize, value,
                                 valueSize))
            return false;
        std::snprintf(value, valueSize, "%lld (ignored)", record.rawValue);
        return true;
    }
    if (const sSimpleRecord* r = FindSimpleRecord(tag)) {
        std::snprintf(name, nameSize, "%s", r->name);
        switch (r->kind) {
        case eRecordKind::Int:
            std::snprintf(value, valueSize, "%d", *static_cast<int*>(r->target));
            break;
        case eRecordKind::Bool:
            std::snprintf(value, valueSize, "%s", *static_cast<bool*>(r->target) ? "true" : "false");
            break;
        case eRecordKind::SignedLong:
            std::snprintf(value, valueSize, "%lld",
                          static_cast<long long>(*static_cast<int64_t*>(r->target)));
            break;
        case eRecordKind::Long:
        case eRecordKind::Credit:
            std::snprintf(value, valueSize, "%llu", *static_cast<unsigned long long*>(r->target));
            break;
        }
        return true;
    }
    const bool inDenoms = index >= 0 && index < kNumDenoms;
    switch (tag) {
    case DATA_TAG_VERSION:
        std::snprintf(name, nameSize, "version");
        std::snprintf(value, valueSize, "%lld", record.rawValue);
        return true;
    case DATA_TAG_INTEGRITY:
        std::snprintf(name, nameSize, "integrity");
        std::snprintf(value, valueSize, "0x%llX", static_cast<unsigned long long>(record.rawValue));
        return true;
    case DATA_TAG_ACHIEVEMENT:
        if (index < 0 || index >= kNumAchievements) return false;
        std::snprintf(name, nameSize, "g_bAchievementUnlocked[%d]", index);
        std::snprintf(value, valueSize, "%s", g_bAchievementUnlocked[index] ? "true" : "false");
        return true;
    case DATA_TAG_BIG_WIN_COUNT:
        if (!inDenoms) return false;
        std::snprintf(name, nameSize, "g_nBigWinCount[%d]", index);
        std::snprintf(value, valueSize, "%d", g_nBigWinCount[index]);
        return true;
    case DATA_TAG_BIG_WINS:
        if (!inDenoms) return false;
        std::snprintf(name, nameSize, "g_nBigWins[%d]", index);
        std::snprintf(value, valueSize, "%llu", g_nBigWins[index]);
        return true;
    case DATA_TAG_SUPPORT_GUID:
        std::snprintf(name, nameSize, "g_szSupportGUID");
        std::snprintf(value, valueSize, "%s", g_szSupportGUID);
        return true;
    case DATA_TAG_PURCHASE_LOG: {
        if (index < 0 || index >= kNumPurchaseLogEntries) return false;
        const sPurchaseLogInfo& e = g_sPurchaseLogInfo[index];
        std::snprintf(name, nameSize, "g_sPurchaseLogInfo[%d]", index);
        std::snprintf(value, valueSize, "%s %d %llu", e.szProductId ? e.szProductId : "", e.nCount,
                      e.dwLastDay);
        return true;
    }
    default:
        return false;
    }
}
