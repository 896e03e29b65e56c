#pragma once
// Writing values into request addresses.

#include <string>

// Percent-encodes every byte except ASCII letters, digits and - . _ ~ (upper-case hex).
std::string MobNetQueryEncode(const std::string& value);

// The text as the inside of a JSON string: quote, backslash and control bytes escaped.
std::string MobNetJsonEscape(const std::string& text);
