// The library flags file: pairs of little-endian int32, tag then value.
#include <cstdio>

#include "data/state/Settings.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobFile.h"

namespace {

bool ReadInt32(std::FILE* f, int& out) {
    unsigned char b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    out = static_cast<int>(static_cast<unsigned int>(b[0]) | static_cast<unsigned int>(b[1]) << 8 |
                           static_cast<unsigned int>(b[2]) << 16 | static_cast<unsigned int>(b[3]) << 24);
    return true;
}

bool WriteInt32(std::FILE* f, int value) {
    const unsigned int v = static_cast<unsigned int>(value);
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    return std::fwrite(b, 1, 4, f) == 4;
}

}  // namespace

bool MobLoadGlobalData(const char* name) {
    char path[256];
    CMobFile::GetFileWithDocPath(path, name);
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return true;
    bool ok = true;
    int tag = 0;
    // Only tags 0 to 2 carry a value; after any other tag the next 4 bytes are the next tag.
    while (ReadInt32(f, tag)) {
        if (tag < 0 || tag > 2) continue;
        int value = 0;
        if (!ReadInt32(f, value)) {
            ok = false;
            break;
        }
        if (tag == 1)
            MobLib::g_bDisableKeychain = value != 0;
        else if (tag == 2)
            MobLib::g_bDisableAnalytics = value != 0;
    }
    std::fclose(f);
    return ok;
}

bool MobSaveGlobalData(const char* name) {
    char path[256];
    CMobFile::GetFileWithDocPath(path, name);
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const int pairs[3][2] = {
        {0, 1},
        {1, MobLib::g_bDisableKeychain ? 1 : 0},
        {2, MobLib::g_bDisableAnalytics ? 1 : 0},
    };
    for (const auto& pair : pairs)
        if (!WriteInt32(f, pair[0]) || !WriteInt32(f, pair[1])) break;
    std::fclose(f);
    return false;
}
