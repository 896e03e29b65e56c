#include "data/state/SettingsRecords.h"

#include <array>

#include "data/state/Globals.h"
#include "data/state/Settings.h"
#include "moblib/MobLibGlobals.h"

namespace {

using namespace StateTable;

// Every row of the table; the unsaved ones and the globals saved in parts
// have no tag of their own and are never found.
#define STATE_ROW(name, width, tag, count, meaning) sStateRecord{tag, #name, width, &name, count, meaning},
#define STATE_GLOBAL(name, type, width, builtIn, reset, tag, meaning)                                        \
    STATE_ROW(name, width, tag, CountOf<type>(), meaning)
#define STATE_MOBLIB(name, type, width, builtIn, reset, tag, meaning)                                        \
    STATE_ROW(name, width, tag, CountOf<type>(), meaning)
#define STATE_BALANCE(name, type, width, builtIn, reset, tag, meaning)                                       \
    sStateRecord{tag, #name, width, nullptr, CountOf<type>(), meaning},
#define STATE_PART(tag, part, width) STATE_ROW(part, width, tag, 1, "")
constexpr sStateRecord kRows[] = {
#include "data/state/GlobalsTable.def"
};
#undef STATE_ROW

constexpr int kUnusedTag = 34;  // no file has ever held it

constexpr int TagCount() {
    int last = DATA_TAG_INTEGRITY;
    for (const sStateRecord& r : kRows)
        if (r.tag > last) last = r.tag;
    return last + 1;
}
constexpr int kTagCount = TagCount();

// The row of each tag, checked while the program is compiled: no tag is used
// twice, and every tag up to the last one but the unused one and the file's
// own (the version and the integrity value) has a record.
constexpr std::array<int, kTagCount> IndexByTag() {
    std::array<int, kTagCount> index{};
    for (int& i : index) i = -1;
    for (int row = 0; row < static_cast<int>(std::size(kRows)); ++row) {
        const int tag = kRows[row].tag;
        if (tag < 0) continue;
        if (tag == DATA_TAG_VERSION || tag == DATA_TAG_INTEGRITY || tag == kUnusedTag || index[tag] != -1)
            throw "a tag is the file's own or used twice";
        index[tag] = row;
    }
    for (int tag = 1; tag < kTagCount; ++tag)
        if ((index[tag] == -1) != (tag == kUnusedTag || tag == DATA_TAG_INTEGRITY))
            throw "a tag has no record";
    return index;
}
constexpr std::array<int, kTagCount> kByTag = IndexByTag();

}  // namespace

const sStateRecord* FindStateRecord(int tag) {
    if (tag < 0 || tag >= kTagCount || kByTag[tag] < 0) return nullptr;
    return &kRows[kByTag[tag]];
}

int LastStateRecordTag() {
    return kTagCount - 1;
}
