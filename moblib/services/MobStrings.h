#pragma once
// String utilities. Heap texts made here (MobStrDup, MobUrlEncode) belong to
// the caller and are released with MobStrFree (they come from malloc).

#include <cstddef>

char* MobStrDup(const char* text);  // null for null
void MobStrFree(char* text);
int MobStrCaseCmp(const char* a, const char* b);  // ignores the case of ASCII letters
char* MobStrRev(char* text);                      // in place; answers text
char* MobStrlwr(char* text);                      // in place; answers text
// Digits with thousands separators, fraction kept: 1234567 -> 1,234,567, 1000.50 -> 1,000.50.
// out must hold strlen(number) * 4 / 3 + 2 bytes.
char* MobStrFormatWithCommas(const char* number, char* out);
// Percent-encodes every byte that is not a letter, digit or one of _~:=?'&,-./
// (lower-case hex digits). Null for null.
char* MobUrlEncode(const char* text);
