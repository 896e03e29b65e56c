/*
 * String helpers on plain C strings: duplication, comparison, in-place changes, digit grouping and
 * URL encoding. Case handling goes through one ASCII-only helper, so results do not depend on the
 * locale. Functions that return new text allocate it with malloc, and the others work in buffers
 * supplied by the caller.
 */
#include "moblib/services/MobStrings.h"

#include <cstdlib>
#include <cstring>

namespace {

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool KeptInUrl(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr also finds the terminating zero of its list, so a zero byte has to be excluded
    // explicitly.
    return std::strchr("_~:=?'&,-./", c) != nullptr && c != '\0';
}

}  // namespace

char* MobStrDup(const char* text) {
    if (!text) return nullptr;
    size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

void MobStrFree(char* text) {
    std::free(text);
}

// Both pointers must be non-null. Bytes are compared as unsigned, so those above 127 sort after
// ASCII, and the zero test ends the loop when both texts finish together.
int MobStrCaseCmp(const char* a, const char* b) {
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    for (;; ++x, ++y) {
        int cx = static_cast<unsigned char>(Lower(static_cast<char>(*x)));
        int cy = static_cast<unsigned char>(Lower(static_cast<char>(*y)));
        if (cx != cy || cx == 0) return cx - cy;
    }
}

char* MobStrRev(char* text) {
    if (!text) return text;
    size_t n = std::strlen(text);
    // Swaps the ends inwards over n / 2 pairs, so an odd middle byte stays put. It reverses bytes,
    // which breaks up multi-byte characters.
    for (size_t i = 0; i < n / 2; ++i) {
        char t = text[i];
        text[i] = text[n - 1 - i];
        text[n - 1 - i] = t;
    }
    return text;
}

char* MobStrlwr(char* text) {
    if (!text) return text;
    for (char* p = text; *p; ++p) *p = Lower(*p);
    return text;
}

char* MobStrFormatWithCommas(const char* number, char* out) {
    if (!out) return out;
    // Writing here before number is read means the two buffers must not overlap. It also leaves an
    // empty text when number is null.
    out[0] = '\0';
    if (!number) return out;
    const char* dot = std::strchr(number, '.');
    size_t intLen = dot ? static_cast<size_t>(dot - number) : std::strlen(number);
    char* w = out;
    for (size_t i = 0; i < intLen; ++i) {
        *w++ = number[i];
        // Counts the integer digits still to come. For 1234567 it is 6 after the 1 and 3 after the
        // 4, which gives 1,234,567.
        size_t after = intLen - 1 - i;
        if (after > 0 && after % 3 == 0) *w++ = ',';
    }
    if (dot) {
        size_t n = std::strlen(dot);
        std::memcpy(w, dot, n);
        w += n;
    }
    *w = '\0';
    return out;
}

char* MobUrlEncode(const char* text) {
    if (!text) return nullptr;
    static const char* kHex = "0123456789abcdef";
    size_t n = std::strlen(text);
    // In the worst case each byte becomes three characters, plus the terminator. The percent sign
    // is itself escaped, so text that is already encoded is encoded again: %20 becomes %2520.
    char* out = static_cast<char*>(std::malloc(n * 3 + 1));
    if (!out) return nullptr;
    char* w = out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (KeptInUrl(*p)) {
            *w++ = static_cast<char>(*p);
        } else {
            *w++ = '%';
            *w++ = kHex[*p >> 4];
            *w++ = kHex[*p & 15];
        }
    }
    *w = '\0';
    return out;
}
