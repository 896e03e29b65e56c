// Names and value texts of state records for inspection tools.
#include <cstdio>

#include "data/state/Money.h"
#include "data/state/Settings.h"
#include "data/state/SettingsRecords.h"

// Turns one record the loader has read into a name and a value text. Version and integrity are
// printed from the record itself. Other tags are looked up with FindStateRecord, whose row gives
// the name, the kind of value and the address to print from. An applied value is therefore read
// from the live global, so call this before a later record or the game changes it. On false the
// name buffer may already be filled.
bool DescribeStateRecord(const sStateRecordRead& record, char* name, int nameSize, char* value,
                         int valueSize) {
    using namespace StateTable;
    const int tag = record.tag;
    const int index = record.index;
    // The call with applied set to true fills in the name and rejects unknown tags and indexes;
    // its value text is then overwritten, so a raw 5 reads "5 (ignored)".
    if (!record.applied) {
        // The file's version makes the game skip this value.
        if (!DescribeStateRecord(sStateRecordRead{tag, index, true, record.rawValue}, name, nameSize, value,
                                 valueSize))
            return false;
        std::snprintf(value, valueSize, "%lld (ignored)", record.rawValue);
        return true;
    }
    if (tag == DATA_TAG_VERSION) {
        std::snprintf(name, nameSize, "version");
        std::snprintf(value, valueSize, "%lld", record.rawValue);
        return true;
    }
    if (tag == DATA_TAG_INTEGRITY) {
        std::snprintf(name, nameSize, "integrity");
        std::snprintf(value, valueSize, "0x%llX", static_cast<unsigned long long>(record.rawValue));
        return true;
    }
    const sStateRecord* r = FindStateRecord(tag);
    if (!r) return false;
    // Only these kinds use count as an array length, so the index must be checked here before the
    // switch subscripts the target.
    const bool indexed = r->width == IndexList || r->width == IndexedInt || r->width == IndexedCredit ||
                         r->width == PurchaseLog;
    if (indexed && (index < 0 || index >= r->count)) return false;
    if (indexed)
        std::snprintf(name, nameSize, "%s[%d]", r->name, index);
    else
        std::snprintf(name, nameSize, "%s", r->name);

    switch (r->width) {
    case Int:
        std::snprintf(value, valueSize, "%d", *static_cast<const int32_t*>(r->target));
        return true;
    case Bool:
        std::snprintf(value, valueSize, "%s", *static_cast<const bool*>(r->target) ? "true" : "false");
        return true;
    case SignedLong:
        std::snprintf(value, valueSize, "%lld",
                      static_cast<long long>(*static_cast<const int64_t*>(r->target)));
        return true;
    case Long:
    case Credit:
        // A credit row with a null target has no plain variable to read; its amount comes from
        // MoneyBalance().
        std::snprintf(value, valueSize, "%llu",
                      r->target ? *static_cast<const unsigned long long*>(r->target) : MoneyBalance());
        return true;
    case IndexList:
        std::snprintf(value, valueSize, "%s", static_cast<const bool*>(r->target)[index] ? "true" : "false");
        return true;
    case IndexedInt:
        std::snprintf(value, valueSize, "%d", static_cast<const int32_t*>(r->target)[index]);
        return true;
    case IndexedCredit:
        std::snprintf(value, valueSize, "%llu", static_cast<const unsigned long long*>(r->target)[index]);
        return true;
    case Text:
        // For text, count caps the characters printed, so a full field needs no terminating zero.
        std::snprintf(value, valueSize, "%.*s", r->count, static_cast<const char*>(r->target));
        return true;
    case PurchaseLog: {
        const sPurchaseLogInfo& e = static_cast<const sPurchaseLogInfo*>(r->target)[index];
        std::snprintf(value, valueSize, "%s %d %llu", e.szProductId ? e.szProductId : "", e.nCount,
                      e.dwLastDay);
        return true;
    }
    case None:
    case Parts:
        break;
    }
    return false;
}
