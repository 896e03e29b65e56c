/*
 * Computes the state file's checksum one byte at a time through a 256-entry table that the first
 * call builds and later calls reuse.
 */
#include "data/state/SettingsCrc.h"

namespace {

unsigned int g_crcTable[256];
bool g_crcTableReady = false;

}  // namespace

void MobCrc32Init() {
    if (g_crcTableReady) return;
    for (unsigned int n = 0; n < 256; ++n) {
        unsigned int c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        g_crcTable[n] = c;
    }
    g_crcTableReady = true;
}

unsigned int MobCrc32(const unsigned char* data, unsigned int length) {
    MobCrc32Init();
    unsigned int crc = 0xFFFFFFFFu;
    for (unsigned int i = 0; i < length; ++i) crc = g_crcTable[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    // With no bytes the initial value and this inversion cancel out, which gives 0.
    return crc ^ 0xFFFFFFFFu;
}
