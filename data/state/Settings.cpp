#include "data/state/Settings.h"

#include "data/state/Money.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/state/Money.h"
#include "data/state/ProgressionBonus.h"
#include "data/state/SettingsCrc.h"
#include "data/state/SettingsDurable.h"
#include "data/state/SettingsJournal.h"
#include "data/state/SettingsRecords.h"
#include "data/state/StateClock.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobFile.h"
#include "moblib/services/MobSettings.h"
#include "moblib/services/MobStrings.h"

const char* const kStateFileName = "ud.dat";
const char* const kBackupPrefix = "backup_";
const char* const kErrorFileName = "ls_error.dat";
const char* const kMobDataFileName = "ls_mobdata.dat";

// One buffer serves all instances for both saving and loading, so two operations must not overlap.
unsigned char CSettings::s_pDataBuffer[kSettingsBufferSize];

namespace {

// The value that closes every state file; it fits in 32 bits so that a
// 32-bit device's 4-byte field holds it whole.
constexpr const char* kIntegritySetting = "state.integrity";
constexpr const char* kIntegrityDefaultText = "0x4C53A7C2";
const MobSettings::Default kIntegrityDefault(kIntegritySetting, kIntegrityDefaultText);

constexpr int kNoIndex = -1;

char g_szLastFailure[256] = "";
int g_nLastFailureErrno = 0;

// Little-endian field writers.
void PutInt(unsigned char* out, int value) {
    // Shifting the unsigned copy keeps negative values well defined: -2 is written as FE FF FF FF.
    const unsigned int v = static_cast<unsigned int>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

void PutLong(unsigned char* out, unsigned long long value) {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

unsigned long long GetLittleEndian(const unsigned char* in, int width) {
    unsigned long long v = 0;
    // Each byte is widened before the shift, because a shift by 32 or more would not fit an int.
    for (int i = 0; i < width; ++i) v |= static_cast<unsigned long long>(in[i]) << (8 * i);
    return v;
}

// A bounded reader over the loaded bytes.
struct Reader {
    const unsigned char* pos;
    const unsigned char* end;
    // Once false it stays false: later reads return 0 and do not move, so a caller may read
    // several fields and check once.
    bool ok = true;

    // Compares n with the bytes left instead of advancing pos, so a huge length from the file
    // cannot form a pointer past the end.
    bool Has(long long n) const { return n >= 0 && end - pos >= n; }
    const unsigned char* Take(int n) {
        if (!ok || !Has(n)) {
            ok = false;
            return nullptr;
        }
        const unsigned char* p = pos;
        pos += n;
        return p;
    }
    int Int() {
        const unsigned char* p = Take(4);
        return p ? static_cast<int>(static_cast<unsigned int>(GetLittleEndian(p, 4))) : 0;
    }
    bool Bool() {
        const unsigned char* p = Take(1);
        return p && *p != 0;
    }
    unsigned long long Unsigned(int width) {
        const unsigned char* p = Take(width);
        return p ? GetLittleEndian(p, width) : 0;
    }
    long long Signed(int width) {
        const unsigned char* p = Take(width);
        if (!p) return 0;
        unsigned long long v = GetLittleEndian(p, width);
        // Extends the sign of a 4-byte field: FF FF FF FF becomes -1, not 4294967295.
        if (width == 4) return static_cast<long long>(static_cast<int>(static_cast<unsigned int>(v)));
        return static_cast<long long>(v);
    }
    // Credits and experience: 8 bytes from version 13 on, else a signed long.
    unsigned long long Credit(int version) {
        if (version >= 13) return Unsigned(8);
        return static_cast<unsigned long long>(Signed(CMobFile::g_nSizeOfLong));
    }
};

std::string DocPath(const char* name) {
    char path[256];
    CMobFile::GetFileWithDocPath(path, name);
    return path;
}

std::string BackupPathOf(const char* name) {
    return DocPath((std::string(kBackupPrefix) + name).c_str());
}

}  // namespace

unsigned long long GetStateIntegrityValue() {
    const std::string text = MobSettings::GetString(kIntegritySetting, kIntegrityDefaultText);
    // Base 0 lets the setting be written in hexadecimal with 0x or in decimal.
    return std::strtoull(text.c_str(), nullptr, 0);
}

CSettings::CSettings() = default;
CSettings::~CSettings() = default;

const char* CSettings::GetLastFailure() {
    return g_szLastFailure;
}

int CSettings::GetLastFailureErrno() {
    return g_nLastFailureErrno;
}

bool CSettings::Fail(const char* format, ...) {
    g_nLastFailureErrno = errno;  // before the analytics event can change it
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_szLastFailure, sizeof g_szLastFailure, format, args);
    va_end(args);
    if (g_pAnalytics) g_pAnalytics->logEvent("%s", g_szLastFailure);
    return false;
}

void CSettings::InitDataBuffer() {
    std::memset(s_pDataBuffer, 0, sizeof s_pDataBuffer);
    m_nCapacity = kSettingsBufferSize;
    m_nLength = 0;
}

bool CSettings::AppendData(const void* data, unsigned int size) {
    // Checking size against the capacity first keeps the subtraction from wrapping; a refused
    // append leaves buffer and length as they were.
    if (size > m_nCapacity || m_nLength > m_nCapacity - size) return false;
    std::memcpy(s_pDataBuffer + m_nLength, data, size);
    m_nLength += size;
    return true;
}

bool CSettings::AppendTagData(eDataTag tag, const void* data, unsigned int size) {
    unsigned char tagBytes[4];
    PutInt(tagBytes, tag);
    // Only a tag that does not fit sets a failure text here; a value that does not fit just
    // returns false, and SaveBinaryToPath supplies the text.
    if (!AppendData(tagBytes, 4)) return Fail("Error_AppendTagData_%d", static_cast<int>(tag));
    return AppendData(data, size);
}

bool CSettings::AppendRecords() {
    unsigned char v[8];
    // The version goes first because ReadRecords needs it to choose the reading rules of the
    // records that follow.
    PutInt(v, kStateFileVersion);
    if (!AppendTagData(DATA_TAG_VERSION, v, 4)) return false;
    // The records in the order of their tags, the integrity value last.
    for (int tag = 1; tag <= LastStateRecordTag(); ++tag) {
        const sStateRecord* record = FindStateRecord(tag);
        // Tag numbers without a table entry are gaps and are skipped.
        if (record && !AppendRecord(*record)) return false;
    }
    PutLong(v, GetStateIntegrityValue());
    return AppendTagData(DATA_TAG_INTEGRITY, v, 8);
}

bool CSettings::AppendRecord(const sStateRecord& r) {
    using namespace StateTable;
    const eDataTag tag = static_cast<eDataTag>(r.tag);
    unsigned char v[8];
    auto appendInt = [&](int value) {
        PutInt(v, value);
        return AppendTagData(tag, v, 4);
    };
    auto appendLong = [&](unsigned long long value) {
        PutLong(v, value);
        return AppendTagData(tag, v, 8);
    };
    // The index of an entry, then its value.
    auto appendIndexed = [&](int index, const unsigned char* value, unsigned int size) {
        return appendInt(index) && AppendData(value, size);
    };
    // The length with the NUL, then the text and its NUL.
    auto appendText = [&](const char* text, std::size_t length) {
        const unsigned int n = static_cast<unsigned int>(length);
        const unsigned char nul = 0;
        return appendInt(static_cast<int>(n + 1)) && AppendData(text, n) && AppendData(&nul, 1);
    };

    switch (r.width) {
    case Int:
        return appendInt(*static_cast<const int32_t*>(r.target));
    case Bool:
        v[0] = *static_cast<const bool*>(r.target) ? 1 : 0;
        return AppendTagData(tag, v, 1);
    case Long:
    case Credit:
        // The balance as a save must keep it (a pending win and a bet in flight, see Money.h).
        if (!r.target) return appendLong(MoneyBalanceToSave());
        return appendLong(*static_cast<const unsigned long long*>(r.target));
    case SignedLong:
        return appendLong(static_cast<unsigned long long>(*static_cast<const int64_t*>(r.target)));
    case IndexList:
        for (int i = 0; i < r.count; ++i)
            if (static_cast<const bool*>(r.target)[i] && !appendInt(i)) return false;
        return true;
    case IndexedInt:
        for (int i = 0; i < r.count; ++i) {
            unsigned char value[4];
            PutInt(value, static_cast<const int32_t*>(r.target)[i]);
            if (!appendIndexed(i, value, 4)) return false;
        }
        return true;
    case IndexedCredit:
        for (int i = 0; i < r.count; ++i) {
            unsigned char value[8];
            PutLong(value, static_cast<const unsigned long long*>(r.target)[i]);
            if (!appendIndexed(i, value, 8)) return false;
        }
        return true;
    case Text:
        // At most the array less its NUL, even if something filled it to the end.
        return appendText(static_cast<const char*>(r.target),
                          strnlen(static_cast<const char*>(r.target), static_cast<std::size_t>(r.count - 1)));
    case PurchaseLog:
        // Up to the first entry without a product.
        for (int i = 0; i < r.count; ++i) {
            const sPurchaseLogInfo& e = static_cast<const sPurchaseLogInfo*>(r.target)[i];
            if (!e.szProductId) break;
            unsigned char count[4], day[8];
            PutInt(count, e.nCount);
            PutLong(day, e.dwLastDay);
            if (!appendText(e.szProductId, std::strlen(e.szProductId)) || !AppendData(count, 4) ||
                !AppendData(day, 8))
                return false;
        }
        return true;
    case None:
    case Parts:
        break;
    }
    return false;
}

bool CSettings::SaveBinary(const char* name) {
    return SaveBinaryToPath(DocPath(name).c_str());
}

bool CSettings::SaveBinaryToPath(const char* path) {
    SaveDataToKeychain();
    InitDataBuffer();
    g_szLastFailure[0] = '\0';
    g_nLastFailureErrno = 0;
    errno = 0;
    if (!AppendRecords()) {
        if (!g_szLastFailure[0])
            std::snprintf(g_szLastFailure, sizeof g_szLastFailure, "Error_AppendTagData_Buffer_Full");
        return false;
    }

    // The new file is written beside the old one and renamed over it only once it is on disk.
    std::FILE* f = DurableOpen(path);
    if (!f) {
        const char* slash = std::strrchr(path, '/');
        return Fail("Error_SaveBinary_UnableToWriteFile_%s", slash ? slash + 1 : path);
    }
    unsigned char crc[8];
    PutLong(crc, MobCrc32(s_pDataBuffer, m_nLength));
    if (std::fwrite(crc, 1, 8, f) != 8) {
        DurableAbandon(f, path);
        return Fail("Error_SaveBinary_CRC_Size_Mismatch");
    }
    if (std::fwrite(s_pDataBuffer, 1, m_nLength, f) != m_nLength) {
        DurableAbandon(f, path);
        return Fail("Error_SaveBinary_Buffer_Size_Mismatch");
    }
    // The journal's line is on disk before the new file can be loaded.
    if (!WriteSaveJournalLine(path)) {
        DurableAbandon(f, path);
        return Fail("Error_SaveBinary_Journal");
    }
    if (!DurableCommit(f, path)) return Fail("Error_SaveBinary_Buffer_Size_Mismatch");
    return true;
}

bool CSettings::LoadBinary(const char* name) {
    return LoadBinaryFromPath(DocPath(name).c_str());
}

bool CSettings::LoadBinaryFromPath(const char* path, StateRecordObserver observer, void* context,
                                   bool evenWithBadChecksum) {
    InitDataBuffer();
    g_szLastFailure[0] = '\0';
    g_nLastFailureErrno = 0;
    errno = 0;
    // A folder, a FIFO or a device is no file to load (and a FIFO is never waited on).
    std::FILE* f = OpenRegularFileForReading(path);
    if (!f) {
        CMobFile::g_nSizeOfLong = 8;
        return Fail("ErrorLoadBinary_OpeningFile");
    }
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    if (size < 0 || size > static_cast<long>(kSettingsBufferSize)) {
        std::fclose(f);
        return Fail("ErrorLoadBinary_Size_Overflow");
    }
    m_nCapacity = static_cast<unsigned int>(size);
    const std::size_t got = std::fread(s_pDataBuffer, 1, m_nCapacity, f);
    std::fclose(f);
    if (got != m_nCapacity) return Fail("ErrorLoadBinary_Buffer_Size_Mismatch");

    // 8-byte layout: offset 4 holds the CRC's upper half (0) and offset 8 the
    // first tag (0). A 32-bit device's file has the first tag at offset 4.
    // Bytes past the end read as 0 (the buffer was cleared).
    if (GetLittleEndian(s_pDataBuffer + 8, 4) == 0) {
        CMobFile::g_nSizeOfLong = 8;
    } else if (GetLittleEndian(s_pDataBuffer + 4, 4) == 0) {
        CMobFile::g_nSizeOfLong = 4;
    } else {
        return Fail("ErrorLoadBinary_CRC_Issue");
    }
    const unsigned int crcWidth = static_cast<unsigned int>(CMobFile::g_nSizeOfLong);
    if (m_nCapacity < crcWidth) {
        // Too short to hold its CRC (an empty file, for one): nothing to trust.
        CMobFile::g_nSizeOfLong = 8;
        return Fail("ErrorLoadBinary_CRC_Issue");
    }
    const unsigned long long stored = GetLittleEndian(s_pDataBuffer, static_cast<int>(crcWidth));
    const bool checksumOk = stored == MobCrc32(s_pDataBuffer + crcWidth, m_nCapacity - crcWidth);
    if (!checksumOk && !evenWithBadChecksum) {
        CMobFile::g_nSizeOfLong = 8;
        return Fail("ErrorLoadBinary_CRC_Invalid");
    }
    m_nLength = crcWidth;
    const bool ok = ReadRecords(observer, context);
    CMobFile::g_nSizeOfLong = 8;
    if (!ok) return false;
    if (!checksumOk) return Fail("ErrorLoadBinary_CRC_Invalid");

    const unsigned long long now = StateTimeNow();
    for (unsigned long long* t : {&g_dwBonusCreditTime, &g_dwRatePopupTime, &g_dwSharePopupTime,
                                  &g_dwStorePopupTime, &g_dwSelfPromoPopupTime, &g_dwTimedSaleTimer})
        if (*t == 0) *t = now;
    if (!g_bMadePurchase && g_dwLastPurchaseDayCount <= 14) g_dwLastPurchaseDayCount = 15;
    long long pieces = 0;
    for (int c : g_nBigWinCount) pieces += c;
    if (pieces >= 20) {
        for (int i = 0; i < kNumDenoms; ++i) g_nBigWinCount[i] = 0;
        if (g_nDenomIndex >= 0 && g_nDenomIndex < kNumDenoms) g_nBigWinCount[g_nDenomIndex] = 19;
    }
    return true;
}

namespace {

// Reads the value of one record into its global with the tag's reading rule,
// and fills in what the inspection tools see. False for a value that is out
// of range; a value cut short leaves the reader not ok.
bool ReadRecord(Reader& in, const sStateRecord& r, int version, int& purchaseEntries,
                sStateRecordRead& record) {
    using namespace StateTable;
    const int tag = r.tag;
    const int longWidth = CMobFile::g_nSizeOfLong;
    switch (r.width) {
    case Int: {
        int value = in.Int();
        record.rawValue = value;
        if (tag == DATA_TAG_NUM_LINES && value < 5)
            value = 5;
        else if (tag == DATA_TAG_DENOM_INDEX && version <= 32 && value >= 3)
            value -= 3;
        if (tag == DATA_TAG_NO_WIN_COUNT && version <= 23) record.applied = false;
        if (in.ok && record.applied) *static_cast<int32_t*>(r.target) = value;
        return true;
    }
    case Bool: {
        const bool value = in.Bool();
        record.rawValue = value;
        if (in.ok) *static_cast<bool*>(r.target) = value;
        return true;
    }
    case Long: {
        unsigned long long value = in.Unsigned(longWidth);
        record.rawValue = static_cast<long long>(value);
        if (tag == DATA_TAG_NEW_USER_DAY_COUNT) value = 4;
        if (in.ok) *static_cast<unsigned long long*>(r.target) = value;
        return true;
    }
    case SignedLong: {
        const long long value = in.Signed(longWidth);
        record.rawValue = value;
        if (in.ok) *static_cast<int64_t*>(r.target) = value;
        return true;
    }
    case Credit: {
        const unsigned long long value = in.Credit(version);
        record.rawValue = static_cast<long long>(value);
        if (in.ok && r.target) *static_cast<unsigned long long*>(r.target) = value;
        if (in.ok && !r.target) MoneyRestoreBalance(value);
        return true;
    }
    case IndexList: {
        const int index = in.Int();
        record.index = index;
        record.rawValue = 1;
        const bool valid = index >= 0 && index < r.count;
        if (valid && in.ok) static_cast<bool*>(r.target)[index] = true;
        return valid;
    }
    case IndexedInt:
    case IndexedCredit: {
        const int index = in.Int();
        record.index = index;
        const bool valid = index >= 0 && index < r.count;
        record.applied = version > 23;
        if (r.width == IndexedCredit) {
            const unsigned long long amount = in.Credit(version);
            record.rawValue = static_cast<long long>(amount);
            if (valid && in.ok && record.applied) static_cast<unsigned long long*>(r.target)[index] = amount;
        } else {
            const int count = in.Int();
            record.rawValue = count;
            if (valid && in.ok && record.applied) static_cast<int32_t*>(r.target)[index] = count;
        }
        return valid;
    }
    case Text: {
        const int n = in.Int();
        if (!in.ok || n < 1 || n > r.count || !in.Has(n)) return false;
        char* text = static_cast<char*>(r.target);
        std::memcpy(text, in.Take(n), static_cast<std::size_t>(n));
        text[n - 1] = '\0';
        return true;
    }
    case PurchaseLog: {
        const int n = in.Int();
        if (!in.ok || n < 1 || !in.Has(n) || purchaseEntries >= r.count) return false;
        std::string id(reinterpret_cast<const char*>(in.Take(n)), static_cast<std::size_t>(n - 1));
        id.resize(std::strlen(id.c_str()));
        const int count = in.Int();
        const unsigned long long day = in.Unsigned(longWidth);
        if (!in.ok) return false;
        record.index = purchaseEntries;
        record.rawValue = count;
        // Entries fill the log in file order, from its first slot.
        sPurchaseLogInfo& slot = static_cast<sPurchaseLogInfo*>(r.target)[purchaseEntries];
        MobStrFree(slot.szProductId);
        slot.szProductId = MobStrDup(id.c_str());
        slot.nCount = count;
        slot.dwLastDay = day;
        ++purchaseEntries;
        return slot.szProductId != nullptr;
    }
    case None:
    case Parts:
        break;
    }
    return false;
}

}  // namespace

bool CSettings::ReadRecords(StateRecordObserver observer, void* context) {
    Reader in{s_pDataBuffer + m_nLength, s_pDataBuffer + m_nCapacity};
    // A 4-byte field holds just the lower half of the integrity value, so the expected value is
    // cut to the same width.
    const unsigned long long integrityMask = CMobFile::g_nSizeOfLong == 4 ? 0xFFFFFFFFULL : ~0ULL;
    // Stays 0 until the version record is read; records ahead of it would get the rules for the
    // oldest files.
    int version = 0;
    int lastTag = 0;
    int purchaseEntries = 0;

    while (in.pos < in.end) {
        // A tag cut short by the end of the data is invalid.
        const bool whole = in.Has(4);
        // With 1 to 3 bytes left, they are read as a partial tag so that the failure text can show
        // them.
        const int tag = whole ? in.Int() : static_cast<int>(in.Unsigned(static_cast<int>(in.end - in.pos)));
        sStateRecordRead record{tag, kNoIndex, true, 0};
        const sStateRecord* r = whole ? FindStateRecord(tag) : nullptr;
        bool valid = false;
        if (whole && tag == DATA_TAG_VERSION) {
            version = in.Int();
            record.rawValue = version;
            valid = true;
        } else if (whole && tag == DATA_TAG_INTEGRITY) {
            const unsigned long long value = in.Unsigned(CMobFile::g_nSizeOfLong);
            record.rawValue = static_cast<long long>(value);
            valid = value == (GetStateIntegrityValue() & integrityMask);
        } else if (r) {
            // An unknown tag stays invalid and ends the load: without a table entry its length is
            // unknown, so the next record cannot be found.
            valid = ReadRecord(in, *r, version, purchaseEntries, record);
        }
        // Catches values cut short, for which ReadRecord may still have returned true.
        valid = valid && in.ok;

        if (!valid) {
            CMobFile::g_nSizeOfLong = 8;
            return Fail("ErrorLoadBinary_Tag_Invalid_%d_Last_Good_%d", tag, lastTag);
        }
        // Moves to the end of the last good record, so after a failure it shows how far the data
        // could be read.
        m_nLength = static_cast<unsigned int>(in.pos - s_pDataBuffer);
        // Called after the value is stored and for valid records only, so an observer can already
        // read the new global.
        if (observer) observer(record, context);
        lastTag = tag;
    }
    return true;
}

bool CSettings::SaveBackup(const char* name) {
    const std::string file = DocPath(name);
    if (!IsRegularFile(file.c_str())) return false;
    // The old backup is replaced only once the new copy is whole on disk.
    return DurableCopy(file.c_str(), BackupPathOf(name).c_str());
}

bool CSettings::LoadBackup(const char* name) {
    const std::string backup = BackupPathOf(name);
    if (!IsRegularFile(backup.c_str())) return false;
    // The backup is loaded where it is, so that a file that cannot be put back in place (the name
    // taken by a folder, a full disk) never costs the player a good backup; the file is then
    // restored from it, and the next save writes it in any case.
    if (!LoadBinaryFromPath(backup.c_str())) return false;
    DurableCopy(backup.c_str(), DocPath(name).c_str());
    return true;
}
