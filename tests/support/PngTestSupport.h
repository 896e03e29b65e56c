#pragma once
// PNG files made byte by byte for the image tests: a file from its size and its compressed image
// data, and one whose sound header claims any size over a scrap of data.

#include <cstddef>
#include <cstdint>
#include <string>

namespace testsupport {

inline uint32_t PngCrc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void PutBe32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// A PNG of width x height pixels of the colour type (2 RGB, 6 RGBA, 8 bits a channel) whose image
// data (the zlib stream of the filtered rows) is `idat`.
inline std::string PngFile(uint32_t width, uint32_t height, char colourType, const std::string& idat) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    auto chunk = [&](const char* type, const std::string& data) {
        PutBe32(png, static_cast<uint32_t>(data.size()));
        const std::string body = std::string(type, 4) + data;
        png += body;
        PutBe32(png, PngCrc32(body));
    };
    std::string ihdr;
    PutBe32(ihdr, width);
    PutBe32(ihdr, height);
    ihdr += '\x08';
    ihdr += colourType;
    ihdr += std::string(3, '\0');
    chunk("IHDR", ihdr);
    chunk("IDAT", idat);
    chunk("IEND", "");
    return png;
}

// 62 bytes whose header claims width x height RGBA pixels, with a scrap of image data behind it.
inline std::string ClaimingPng(uint32_t width, uint32_t height) {
    return PngFile(width, height, '\x06', std::string("\x78\x9c\x63\x00\x00", 5));
}

}  // namespace testsupport
