// The last-error slot.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobLastError.h"

// The slot is one global number and text: setting it replaces both, and reading returns the number
// and copies the text into the caller's buffer. That buffer needs 256 bytes for the longest text,
// and a null one asks for the number alone.
TEST(MobLastError, StoresACopyCutTo255AndNullAsEmpty) {
    char buffer[256] = "untouched";
    EXPECT_EQ(MobGetLastError(nullptr), MobLib::g_nLastErrorValue);

    std::string text = "Missing sprite sheet";
    MobSetLastError(17, text.c_str());
    text[0] = 'X';  // a copy was stored
    EXPECT_EQ(MobGetLastError(buffer), 17);
    EXPECT_STREQ(buffer, "Missing sprite sheet");

    std::string longText(400, 'e');
    MobSetLastError(3, longText.c_str());
    EXPECT_EQ(MobGetLastError(buffer), 3);
    EXPECT_EQ(std::strlen(buffer), 255u);

    MobSetLastError(0, nullptr);
    EXPECT_EQ(MobGetLastError(buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_STREQ(MobLib::g_szLastErrorStr, "");
}
