#include "data/state/Settings.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/state/ProgressionBonus.h"
#include "data/state/SettingsCrc.h"
#include "data/state/SettingsDurable.h"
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

unsigned char CSettings::s_pDataBuffer[kSettingsBufferSize];

namespace {

// The value that closes every state file; it fits in 32 bits so that a
// 32-bit device's 4-byte field holds it whole.
constexpr const char* kIntegritySetting = "state.integrity";
constexpr const char* kIntegrityDefaultText = "0x4C53A7C2";
const MobSettings::Default kIntegrityDefault(kIntegritySetting, kIntegrityDefaultText);

constexpr int kNoIndex = -1;

char g_szLastFailure[256] = "";

// Little-endian field writers.
void PutInt(unsigned char* out, int value) {
    const unsigned int v = static_cast<unsigned int>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

void PutLong(unsigned char* out, unsigned long long value) {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

unsigned long long GetLittleEndian(const unsigned char* in, int width) {
    unsigned long long v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<unsigned long long>(in[i]) << (8 * i);
    return v;
}

// A bounded reader over the loaded bytes.
struct Reader {
    const unsigned char* pos;
    const unsigned char* end;
    bool ok = true;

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

bool FileExists(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

}  // namespace

unsigned long long GetStateIntegrityValue() {
    const std::string text = MobSettings::GetString(kIntegritySetting, kIntegrityDefaultText);
    return std::strtoull(text.c_str(), nullptr, 0);
}

CSettings::CSettings() = default;
CSettings::~CSettings() = default;

const char* CSettings::GetLastFailure() {
    return g_szLastFailure;
}

bool CSettings::Fail(const char* format, ...) {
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
    if (size > m_nCapacity || m_nLength > m_nCapacity - size) return false;
    std::memcpy(s_pDataBuffer + m_nLength, data, size);
    m_nLength += size;
    return true;
}

bool CSettings::AppendTagData(eDataTag tag, const void* data, unsigned int size) {
    unsigned char tagBytes[4];
    PutInt(tagBytes, tag);
    if (!AppendData(tagBytes, 4)) return Fail("Error_AppendTagData_%d", static_cast<int>(tag));
    return AppendData(data, size);
}

bool CSettings::AppendRecords() {
    unsigned char v[8];
    auto appendInt = [&](int tag, int value) {
        PutInt(v, value);
        return AppendTagData(static_cast<eDataTag>(tag), v, 4);
    };
    auto appendLong = [&](int tag, unsigned long long value) {
        PutLong(v, value);
        return AppendTagData(static_cast<eDataTag>(tag), v, 8);
    };
    auto appendSimple = [&](int tag) {
        const sSimpleRecord* r = FindSimpleRecord(tag);
        switch (r->kind) {
        case eRecordKind::Int:
            return appendInt(tag, *static_cast<int*>(r->target));
        case eRecordKind::Bool:
            v[0] = *static_cast<bool*>(r->target) ? 1 : 0;
            return AppendTagData(static_cast<eDataTag>(tag), v, 1);
        case eRecordKind::SignedLong:
            return appendLong(tag, static_cast<unsigned long long>(*static_cast<int64_t*>(r->target)));
        case eRecordKind::Long:
        case eRecordKind::Credit:
            return appendLong(tag, *static_cast<unsigned long long*>(r->target));
        }
        return false;
    };
    auto appendIndexed = [&](int tag, int index, const void* value, unsigned int size) {
        PutInt(v, index);
        return AppendTagData(static_cast<eDataTag>(tag), v, 4) && AppendData(value, size);
    };
    // Tag, length with the NUL, then the text and its NUL.
    auto appendText = [&](int tag, const char* text) {
        const unsigned int n = static_cast<unsigned int>(std::strlen(text) + 1);
        PutInt(v, static_cast<int>(n));
        return AppendTagData(static_cast<eDataTag>(tag), v, 4) && AppendData(text, n);
    };

    if (!appendInt(DATA_TAG_VERSION, kStateFileVersion)) return false;
    for (int tag = 1; tag <= 37; ++tag)
        if (tag != 34 && !appendSimple(tag)) return false;
    for (int a = 0; a < kNumAchievements; ++a)
        if (g_bAchievementUnlocked[a] && !appendInt(DATA_TAG_ACHIEVEMENT, a)) return false;
    for (int tag = 40; tag <= 47; ++tag)
        if (!appendSimple(tag)) return false;
    for (int i = 0; i < kNumDenoms; ++i) {
        unsigned char count[4];
        PutInt(count, g_nBigWinCount[i]);
        if (!appendIndexed(DATA_TAG_BIG_WIN_COUNT, i, count, 4)) return false;
    }
    for (int i = 0; i < kNumDenoms; ++i) {
        unsigned char amount[8];
        PutLong(amount, g_nBigWins[i]);
        if (!appendIndexed(DATA_TAG_BIG_WINS, i, amount, 8)) return false;
    }
    for (int tag = 50; tag <= 58; ++tag) {
        if (tag == DATA_TAG_SUPPORT_GUID) {
            if (!appendText(tag, g_szSupportGUID)) return false;
        } else if (!appendSimple(tag)) {
            return false;
        }
    }
    for (const sPurchaseLogInfo& e : g_sPurchaseLogInfo) {
        if (!e.szProductId) break;
        unsigned char count[4], day[8];
        PutInt(count, e.nCount);
        PutLong(day, e.dwLastDay);
        if (!appendText(DATA_TAG_PURCHASE_LOG, e.szProductId) || !AppendData(count, 4) || !AppendData(day, 8))
            return false;
    }
    for (int tag = 60; tag <= 69; ++tag)
        if (!appendSimple(tag)) return false;
    return appendLong(DATA_TAG_INTEGRITY, GetStateIntegrityValue());
}

bool CSettings::SaveBinary(const char* name) {
    return SaveBinaryToPath(DocPath(name).c_str());
}

bool CSettings::SaveBinaryToPath(const char* path) {
    SaveDataToKeychain();
    InitDataBuffer();
    g_szLastFailure[0] = '\0';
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
    if (!DurableCommit(f, path)) return Fail("Error_SaveBinary_Buffer_Size_Mismatch");
    return true;
}

bool CSettings::LoadBinary(const char* name) {
    return LoadBinaryFromPath(DocPath(name).c_str());
}

bool CSettings::LoadBinaryFromPath(const char* path, StateRecordObserver observer, void* context) {
    InitDataBuffer();
    g_szLastFailure[0] = '\0';
    std::FILE* f = std::fopen(path, "rb");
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
    if (stored != MobCrc32(s_pDataBuffer + crcWidth, m_nCapacity - crcWidth)) {
        CMobFile::g_nSizeOfLong = 8;
        return Fail("ErrorLoadBinary_CRC_Invalid");
    }
    m_nLength = crcWidth;
    const bool ok = ReadRecords(observer, context);
    CMobFile::g_nSizeOfLong = 8;
    if (!ok) return false;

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

bool CSettings::ReadRecords(StateRecordObserver observer, void* context) {
    Reader in{s_pDataBuffer + m_nLength, s_pDataBuffer + m_nCapacity};
    const int longWidth = CMobFile::g_nSizeOfLong;
    const unsigned long long integrityMask = longWidth == 4 ? 0xFFFFFFFFULL : ~0ULL;
    int version = 0;
    int lastTag = 0;
    int purchaseEntries = 0;

    while (in.pos < in.end) {
        // A tag cut short by the end of the data is invalid.
        const bool whole = in.Has(4);
        const int tag = whole ? in.Int() : static_cast<int>(in.Unsigned(static_cast<int>(in.end - in.pos)));
        sStateRecordRead record{tag, kNoIndex, true, 0};
        bool valid = whole;

        if (const sSimpleRecord* r = valid ? FindSimpleRecord(tag) : nullptr) {
            switch (r->kind) {
            case eRecordKind::Int: {
                int value = in.Int();
                record.rawValue = value;
                if (tag == DATA_TAG_NUM_LINES && value < 5)
                    value = 5;
                else if (tag == DATA_TAG_DENOM_INDEX && version <= 32 && value >= 3)
                    value -= 3;
                if (tag == DATA_TAG_NO_WIN_COUNT && version <= 23) record.applied = false;
                if (in.ok && record.applied) *static_cast<int32_t*>(r->target) = value;
                break;
            }
            case eRecordKind::Bool: {
                const bool value = in.Bool();
                record.rawValue = value;
                if (in.ok) *static_cast<bool*>(r->target) = value;
                break;
            }
            case eRecordKind::Long: {
                unsigned long long value = in.Unsigned(longWidth);
                record.rawValue = static_cast<long long>(value);
                if (tag == DATA_TAG_NEW_USER_DAY_COUNT) value = 4;
                if (in.ok) *static_cast<unsigned long long*>(r->target) = value;
                break;
            }
            case eRecordKind::SignedLong: {
                const long long value = in.Signed(longWidth);
                record.rawValue = value;
                if (in.ok) *static_cast<int64_t*>(r->target) = value;
                break;
            }
            case eRecordKind::Credit: {
                const unsigned long long value = in.Credit(version);
                record.rawValue = static_cast<long long>(value);
                if (in.ok) *static_cast<unsigned long long*>(r->target) = value;
                break;
            }
            }
            valid = in.ok;
        } else if (valid) {
            switch (tag) {
            case DATA_TAG_VERSION:
                version = in.Int();
                record.rawValue = version;
                break;
            case DATA_TAG_INTEGRITY: {
                const unsigned long long value = in.Unsigned(longWidth);
                record.rawValue = static_cast<long long>(value);
                valid = value == (GetStateIntegrityValue() & integrityMask);
                break;
            }
            case DATA_TAG_ACHIEVEMENT: {
                const int index = in.Int();
                record.index = index;
                record.rawValue = 1;
                valid = index >= 0 && index < kNumAchievements;
                if (valid && in.ok) g_bAchievementUnlocked[index] = true;
                break;
            }
            case DATA_TAG_BIG_WIN_COUNT:
            case DATA_TAG_BIG_WINS: {
                const int index = in.Int();
                record.index = index;
                valid = index >= 0 && index < kNumDenoms;
                record.applied = version > 23;
                if (tag == DATA_TAG_BIG_WINS) {
                    const unsigned long long amount = in.Credit(version);
                    record.rawValue = static_cast<long long>(amount);
                    if (valid && in.ok && record.applied) g_nBigWins[index] = amount;
                } else {
                    const int count = in.Int();
                    record.rawValue = count;
                    if (valid && in.ok && record.applied) g_nBigWinCount[index] = count;
                }
                break;
            }
            case DATA_TAG_SUPPORT_GUID: {
                const int n = in.Int();
                valid = in.ok && n >= 1 && n <= kSupportGUIDSize && in.Has(n);
                if (valid) {
                    std::memcpy(g_szSupportGUID, in.Take(n), static_cast<std::size_t>(n));
                    g_szSupportGUID[n - 1] = '\0';
                }
                break;
            }
            case DATA_TAG_PURCHASE_LOG: {
                const int n = in.Int();
                valid = in.ok && n >= 1 && in.Has(n) && purchaseEntries < kNumPurchaseLogEntries;
                if (!valid) break;
                std::string id(reinterpret_cast<const char*>(in.Take(n)), static_cast<std::size_t>(n - 1));
                id.resize(std::strlen(id.c_str()));
                const int count = in.Int();
                const unsigned long long day = in.Unsigned(longWidth);
                valid = in.ok;
                if (!valid) break;
                record.index = purchaseEntries;
                record.rawValue = count;
                // Entries fill the log in file order, from its first slot.
                sPurchaseLogInfo& slot = g_sPurchaseLogInfo[purchaseEntries];
                MobStrFree(slot.szProductId);
                slot.szProductId = MobStrDup(id.c_str());
                slot.nCount = count;
                slot.dwLastDay = day;
                valid = slot.szProductId != nullptr;
                ++purchaseEntries;
                break;
            }
            default:
                valid = false;
                break;
            }
            valid = valid && in.ok;
        }

        if (!valid) {
            CMobFile::g_nSizeOfLong = 8;
            return Fail("ErrorLoadBinary_Tag_Invalid_%d_Last_Good_%d", tag, lastTag);
        }
        m_nLength = static_cast<unsigned int>(in.pos - s_pDataBuffer);
        if (observer) observer(record, context);
        lastTag = tag;
    }
    return true;
}

bool CSettings::SaveBackup(const char* name) {
    const std::string file = DocPath(name);
    if (!FileExists(file)) return false;
    // The old backup is replaced only once the new copy is whole on disk.
    return DurableCopy(file.c_str(), BackupPathOf(name).c_str());
}

bool CSettings::LoadBackup(const char* name) {
    const std::string backup = BackupPathOf(name);
    if (!FileExists(backup)) return false;
    if (!DurableCopy(backup.c_str(), DocPath(name).c_str())) return false;
    return LoadBinary(name);
}
