/*
 * Recognises a PNG, JPEG, GIF or BMP file by its first bytes and takes the declared width and
 * height from the header. ReadImageHeader reads up to 26 bytes and compares signatures; PNG, GIF
 * and BMP have the size at fixed offsets there, while a JPEG is handed to ReadJpeg, which walks
 * the file. Successful paths end in Set, which checks the size before it writes, so the caller's
 * header is left untouched on failure.
 */
#include "platform/engine/ImageHeader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace eng {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

uint32_t Be16(const unsigned char* p) {
    return (uint32_t{p[0]} << 8) | p[1];
}
uint32_t Be32(const unsigned char* p) {
    return (Be16(p) << 16) | Be16(p + 2);
}
uint32_t Le16(const unsigned char* p) {
    return (uint32_t{p[1]} << 8) | p[0];
}
uint32_t Le32(const unsigned char* p) {
    return (Le16(p + 2) << 16) | Le16(p);
}

bool Set(ImageHeader* header, ImageFormat format, uint32_t width, uint32_t height) {
    // The upper limit is the largest 32-bit int, so the casts below cannot change the value.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return false;
    header->format = format;
    header->width = static_cast<int>(width);
    header->height = static_cast<int>(height);
    return true;
}

// Walks a JPEG's markers to its first frame header (SOF0 to SOF15 but DHT,
// JPG and DAC), which holds the size. At most 64 markers are looked at.
bool ReadJpeg(std::FILE* f, ImageHeader* header) {
    for (int markers = 0; markers < 64; ++markers) {
        int c = std::fgetc(f);
        if (c != 0xFF) return false;
        // Extra 0xFF fill bytes may stand before the marker code; the loop ends at the first other
        // byte or at EOF.
        do c = std::fgetc(f);
        while (c == 0xFF);
        if (c == EOF) return false;
        if (c == 0xD8 || (c >= 0xD0 && c <= 0xD7) || c == 0x01) continue;  // markers without a length
        unsigned char len[2];
        if (std::fread(len, 1, 2, f) != 2 || Be16(len) < 2) return false;
        // The stored length counts its own two bytes: a length of 17 leaves 15 to read or skip.
        const uint32_t body = Be16(len) - 2;
        if (c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC) {
            unsigned char sof[5];
            if (body < 5 || std::fread(sof, 1, 5, f) != 5) return false;
            // The height comes before the width, after one byte of sample precision: 08 01 2C 01
            // 90 is 400 wide and 300 high.
            return Set(header, ImageFormat::Jpeg, Be16(sof + 3), Be16(sof + 1));
        }
        if (c == 0xD9 || c == 0xDA) return false;  // the end, or the data, before any frame header
        if (std::fseek(f, static_cast<long>(body), SEEK_CUR) != 0) return false;
    }
    return false;
}

}  // namespace

bool ReadImageHeader(const std::string& path, ImageHeader* header) {
    File f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return false;
    unsigned char head[26] = {};
    const size_t got = std::fread(head, 1, sizeof head, f.get());
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got >= 24 && std::memcmp(head, kPng, 8) == 0) {
        if (std::memcmp(head + 12, "IHDR", 4) != 0) return false;
        return Set(header, ImageFormat::Png, Be32(head + 16), Be32(head + 20));
    }
    if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
        // The first read went past the markers, so the walk restarts just after the two-byte start
        // marker.
        if (std::fseek(f.get(), 2, SEEK_SET) != 0) return false;
        return ReadJpeg(f.get(), header);
    }
    if (got >= 10 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0))
        return Set(header, ImageFormat::Gif, Le16(head + 6), Le16(head + 8));
    if (got >= 26 && head[0] == 'B' && head[1] == 'M') {
        // The height is negative for rows stored top down.
        const auto height = static_cast<int32_t>(Le32(head + 22));
        // Negating as unsigned is defined even for the lowest int32_t, which becomes 0x80000000
        // and is refused by Set; -200 gives 200 rows.
        const uint32_t rows = height < 0 ? 0u - static_cast<uint32_t>(height) : static_cast<uint32_t>(height);
        return Set(header, ImageFormat::Bmp, Le32(head + 18), rows);
    }
    return false;
}

}  // namespace eng
