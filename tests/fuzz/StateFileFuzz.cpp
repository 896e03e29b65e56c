// The state file loader over any bytes, as the game and `torvane-save dump` read a file: the
// layout test, the CRC, and the records with the dump's description of each. Built twice: as
// fuzz_state_file over the bytes as they are, and with TORVANE_FUZZ_FIX_CRC as
// fuzz_state_records, which first writes the right CRC for the layout the loader will see, so
// that mutations reach the record parser.
//
// Promises checked: the long width is back at 8 after every load; a file that loads saves (or
// fails only for want of room), and the saved file loads and saves again to the same bytes.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "FuzzTestSupport.h"
#include "data/net/CMobServerTime.h"
#include "data/state/Globals.h"
#include "data/state/Settings.h"
#include "moblib/services/MobFile.h"

namespace {

struct Setup {
    std::string dir = fuzz::ScratchDir("state");
    std::string input = dir + "/input.dat";
    std::string saved = dir + "/saved.dat";
    std::string again = dir + "/again.dat";
    std::string baseline = dir + "/baseline.dat";

    Setup() {
        CMobFile::SetDocPath((dir + "/").c_str());
        CMobServerTime::getInstance()->setTime(1700000000, 0, 0.0f);
        ClearPurchaseLog();
        ResetGlobalData(false);
        CSettings settings;
        FUZZ_CHECK(settings.SaveBinaryToPath(baseline.c_str()), "a reset state saves");
    }

    // The same starting state for every input: the reset values, as the baseline file holds them.
    void Restore() const {
        ClearPurchaseLog();
        std::fill(std::begin(g_bAchievementUnlocked), std::end(g_bAchievementUnlocked), false);
        CSettings settings;
        FUZZ_CHECK(settings.LoadBinaryFromPath(baseline.c_str()), "the baseline file loads");
    }
};

#ifdef TORVANE_FUZZ_FIX_CRC
unsigned int LittleEndian32(const std::string& bytes, size_t at) {
    unsigned int v = 0;
    for (size_t i = 0; i < 4; ++i)
        if (at + i < bytes.size())
            v |= static_cast<unsigned int>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

// The width of the CRC field the loader will choose (bytes past the end read as 0); 0 when it
// will refuse the layout.
size_t CrcWidth(const std::string& bytes) {
    if (LittleEndian32(bytes, 8) == 0) return 8;
    if (LittleEndian32(bytes, 4) == 0) return 4;
    return 0;
}

// Writes zlib's CRC-32 of the records into the field (an 8-byte field's upper half is 0).
void FixCrc(std::string& bytes, size_t width) {
    const auto* records = reinterpret_cast<const Bytef*>(bytes.data() + width);
    const uLong crc = crc32(0L, records, static_cast<uInt>(bytes.size() - width));
    for (size_t i = 0; i < width; ++i) bytes[i] = static_cast<char>(i < 4 ? (crc >> (8 * i)) & 0xFF : 0);
}
#endif

void Describe(const sStateRecordRead& record, void*) {
    char name[128];
    char value[512];
    if (DescribeStateRecord(record, name, sizeof name, value, sizeof value)) {
        FUZZ_CHECK(std::memchr(name, '\0', sizeof name) != nullptr, "a record's name is terminated");
        FUZZ_CHECK(std::memchr(value, '\0', sizeof value) != nullptr, "a record's value is terminated");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Setup setup;
    std::string bytes = fuzz::Text(data, size);
#ifdef TORVANE_FUZZ_FIX_CRC
    const size_t width = CrcWidth(bytes);
    const bool crcFixed = width != 0 && bytes.size() >= width && bytes.size() <= kSettingsBufferSize;
    if (crcFixed) FixCrc(bytes, width);
#endif
    setup.Restore();
    fuzz::WriteFile(setup.input, bytes);

    CSettings settings;
    const bool loaded = settings.LoadBinaryFromPath(setup.input.c_str(), Describe, nullptr);
    FUZZ_CHECK(CMobFile::g_nSizeOfLong == 8, "every load ends with the long width at 8");
#ifdef TORVANE_FUZZ_FIX_CRC
    if (crcFixed)
        FUZZ_CHECK(std::strcmp(CSettings::GetLastFailure(), "ErrorLoadBinary_CRC_Invalid") != 0,
                   "the state file's CRC is zlib's CRC-32");
#endif
    if (!loaded) return 0;

    if (!settings.SaveBinaryToPath(setup.saved.c_str())) {
        FUZZ_CHECK(std::strncmp(CSettings::GetLastFailure(), "Error_AppendTagData", 19) == 0,
                   "a loaded state saves unless its records do not fit the buffer");
        return 0;
    }
    const std::string first = fuzz::ReadFile(setup.saved);
    setup.Restore();
    FUZZ_CHECK(settings.LoadBinaryFromPath(setup.saved.c_str()), "a saved file loads");
    FUZZ_CHECK(settings.SaveBinaryToPath(setup.again.c_str()), "a state loaded from a save saves");
    FUZZ_CHECK(fuzz::ReadFile(setup.again) == first, "load and save of a saved file give the same bytes");
    return 0;
}
