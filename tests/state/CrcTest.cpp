/*
 * Compares MobCrc32 with zlib's crc32 on inputs from empty to 8192 bytes, and with two fixed
 * values that hold without zlib.
 */
#include <zlib.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/state/SettingsCrc.h"

namespace {

// Starts from 0, zlib's initial value, so the empty input gives 0.
unsigned int Zlib(const std::vector<unsigned char>& bytes) {
    return static_cast<unsigned int>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

std::vector<unsigned char> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(MobCrc32, AgreesWithZlib) {
    std::vector<unsigned char> every(256);
    for (int i = 0; i < 256; ++i) every[i] = static_cast<unsigned char>(i);
    std::vector<unsigned char> long_run(8192);
    // The shifted term changes every 32 bytes, so the data does not simply repeat after 256.
    for (size_t i = 0; i < long_run.size(); ++i)
        long_run[i] = static_cast<unsigned char>((i * 131 + 7) ^ (i >> 5));

    const std::vector<std::vector<unsigned char>> inputs = {
        {}, {0x00}, {0xFF}, Bytes("123456789"), Bytes("Torvane Tokens"), every, long_run,
    };
    for (const auto& in : inputs)
        EXPECT_EQ(MobCrc32(in.data(), static_cast<unsigned int>(in.size())), Zlib(in))
            << "length " << in.size();
}

TEST(MobCrc32, KnownValues) {
    // 0xCBF43926 is the standard CRC-32 check value for these nine digits.
    const auto check = Bytes("123456789");
    EXPECT_EQ(MobCrc32(check.data(), 9), 0xCBF43926u);
    EXPECT_EQ(MobCrc32(nullptr, 0), 0u);
}

}  // namespace
