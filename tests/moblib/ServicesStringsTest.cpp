// String utilities: URL encoding, thousands separators, version comparison and
// the small in-place helpers.

#include <gtest/gtest.h>

#include <string>

#include "moblib/services/MobDevice.h"
#include "moblib/services/MobStrings.h"

namespace {

// Runs the C-style text helpers over tables of inputs and expected results, with small adapters
// that turn their output into std::string. The encoder hands out a buffer the caller must give
// back through MobStrFree, so the text is copied before the release. A null result becomes
// "(null)", which shows up as a mismatch instead of building a string from null.
std::string Encoded(const char* text) {
    char* out = MobUrlEncode(text);
    std::string s = out ? out : "(null)";
    MobStrFree(out);
    return s;
}

// The result is written into the caller's buffer, which needs room for the added commas and the
// terminator. The return builds a std::string before the local array goes away.
std::string Commas(const char* number) {
    char out[64];
    return MobStrFormatWithCommas(number, out);
}

}  // namespace

TEST(MobStrings, UrlEncodeKeepsTheQuerySetAndEscapesTheRestInLowerCase) {
    // Escaping works byte by byte, so the two UTF-8 bytes of one accented letter give two escapes,
    // "%c3%a9".
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a b&c=d/e", "a%20b&c=d/e"},
        {"AZaz09_~:=?'&,-./", "AZaz09_~:=?'&,-./"},
        {"\xc3\xa9", "%c3%a9"},
        {"+#%\"", "%2b%23%25%22"},
        {"\n", "%0a"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Encoded(c.in), c.out) << c.in;
    EXPECT_EQ(MobUrlEncode(nullptr), nullptr);
}

TEST(MobStrings, ThousandsSeparatorsOnTheIntegerPartOnly) {
    // Groups of three are counted leftwards from the first dot: "12345.6789" has 12 and 345 before
    // it, and everything after it is copied as it stands.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"1234567", "1,234,567"},
        {"100", "100"},
        {"999", "999"},
        {"1000", "1,000"},
        {"1000.50", "1,000.50"},
        {".5", ".5"},
        {"", ""},
        {"12345.6789", "12,345.6789"},
        {"123456", "123,456"},
        {"1", "1"},
        {"1234.5.6", "1,234.5.6"},
    };
    for (const Case& c : cases) EXPECT_EQ(Commas(c.in), c.out) << c.in;
}

TEST(MobStrings, VersionsCompareAsNumbersMajorFirst) {
    // Compared as text, "10" would sort before "6"; as numbers 1.6.5 is older than 1.10.0. A
    // higher major number outweighs any minor one, as 2.0.0 against 1.99.99 shows.
    struct Case {
        int a[3], b[3];
        int expected;
    } cases[] = {
        {{1, 6, 5}, {1, 10, 0}, -1}, {{1, 10, 0}, {1, 6, 5}, 1}, {{2, 0, 0}, {1, 99, 99}, 1},
        {{1, 2, 3}, {1, 2, 3}, 0},   {{1, 2, 3}, {1, 2, 4}, -1}, {{0, 0, 10}, {0, 0, 9}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MobCompareVersions(c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2]), c.expected)
            << c.a[0] << "." << c.a[1] << "." << c.a[2] << " vs " << c.b[0] << "." << c.b[1] << "." << c.b[2];
}

TEST(MobStrings, CaseInsensitiveCompareReverseAndLowerInPlace) {
    EXPECT_EQ(MobStrCaseCmp("Hello", "hELLO"), 0);
    // By plain byte order 'B' comes before 'a', so this holds only if case is folded first.
    EXPECT_LT(MobStrCaseCmp("apple", "Banana"), 0);
    EXPECT_GT(MobStrCaseCmp("abcd", "ABC"), 0);

    // An array rather than a pointer to a literal, because the helpers below change the characters
    // in place.
    char text[] = "Abc1";
    EXPECT_EQ(MobStrRev(text), text);
    EXPECT_STREQ(text, "1cbA");
    EXPECT_STREQ(MobStrlwr(text), "1cba");
    char even[] = "ab";
    EXPECT_STREQ(MobStrRev(even), "ba");

    char* copy = MobStrDup(text);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text);
    EXPECT_STREQ(copy, "1cba");
    MobStrFree(copy);
    EXPECT_EQ(MobStrDup(nullptr), nullptr);
}
