// The library flags file: pairs of little-endian int32, tag then value.
#include <cstdio>
#include <vector>

#include "data/state/Settings.h"
#include "data/state/SettingsDurable.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobFile.h"

namespace {

int GetInt32(const unsigned char* b) {
    return static_cast<int>(static_cast<unsigned int>(b[0]) | static_cast<unsigned int>(b[1]) << 8 |
                            static_cast<unsigned int>(b[2]) << 16 | static_cast<unsigned int>(b[3]) << 24);
}

bool WriteInt32(std::FILE* f, int value) {
    const unsigned int v = static_cast<unsigned int>(value);
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    return std::fwrite(b, 1, 4, f) == 4;
}

// The whole file; false when it cannot be read or is no regular file.
bool ReadWhole(const char* path, std::vector<unsigned char>& bytes) {
    std::FILE* f = OpenRegularFileForReading(path);
    if (!f) return false;
    unsigned char chunk[256];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

bool MobLoadGlobalData(const char* name) {
    char path[256];
    CMobFile::GetFileWithDocPath(path, name);
    std::vector<unsigned char> bytes;
    if (!ReadWhole(path, bytes)) return true;

    // Only tags 0 to 2 carry a value; after any other tag the next 4 bytes are
    // the next tag. The flags are set only from a whole file: an empty one, or
    // one that ends inside a tag or a value (a write that never finished), is
    // taken as missing.
    bool keychainOff = MobLib::g_bDisableKeychain;
    bool analyticsOff = MobLib::g_bDisableAnalytics;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 4) return true;
        const int tag = GetInt32(&bytes[at]);
        at += 4;
        if (tag < 0 || tag > 2) continue;
        if (bytes.size() - at < 4) return true;
        const int value = GetInt32(&bytes[at]);
        at += 4;
        if (tag == 1)
            keychainOff = value != 0;
        else if (tag == 2)
            analyticsOff = value != 0;
    }
    MobLib::g_bDisableKeychain = keychainOff;
    MobLib::g_bDisableAnalytics = analyticsOff;
    return true;
}

bool MobSaveGlobalData(const char* name) {
    char path[256];
    CMobFile::GetFileWithDocPath(path, name);
    // Written beside the old file and renamed over it once it is on disk, so
    // that a crash leaves the old flags or the new ones, never a part.
    std::FILE* f = DurableOpen(path);
    if (!f) return false;
    const int pairs[3][2] = {
        {0, 1},
        {1, MobLib::g_bDisableKeychain ? 1 : 0},
        {2, MobLib::g_bDisableAnalytics ? 1 : 0},
    };
    for (const auto& pair : pairs) {
        if (!WriteInt32(f, pair[0]) || !WriteInt32(f, pair[1])) {
            DurableAbandon(f, path);
            return false;
        }
    }
    DurableCommit(f, path);
    return false;
}
