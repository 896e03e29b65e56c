// How credit amounts (hundredths of a coin) are written.
#pragma once

// A buffer this size holds any amount with "$" and separators.
constexpr int kCreditsStringSize = 32;

// Writes value/100 "." value%100 (two digits) into buffer, which must hold
// kCreditsStringSize bytes, and returns buffer. bDollar puts "$" in front;
// bCommas inserts "," between groups of three digits of the whole part.
// 123456789 with both flags gives "$1,234,567.89"; 5 gives "$0.05".
char* FormatCreditsString(unsigned long long value, char* buffer, bool bDollar, bool bCommas);
