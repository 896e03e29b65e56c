#pragma once
// The small rules of torvane-server that decide what is served and how names
// and times are written.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace tvserver {

// The file for a requested name when the name is a plain file name (no folder
// part, not "." or "..", no NUL or backslash) of a regular file whose real
// path lies directly inside the root; nothing otherwise.
std::optional<std::filesystem::path> ResolveInRoot(const std::filesystem::path& root,
                                                   const std::string& name);

// Percent-encodes every byte except ASCII letters, digits and - . _ ~.
std::string PercentEncode(const std::string& text);

// The text with control and non-ASCII bytes written as \xNN, for log lines.
std::string Printable(const std::string& text);

// True for a Host header made only of the characters of a host name, an IPv4
// or bracketed IPv6 address and a port.
bool IsPlainHostHeader(const std::string& host);

// The time service's reply for a moment: its local calendar time six hours
// later, written "YYYY-MM-DD HH:MM:SS".
std::string TimeReply(std::time_t now);

}  // namespace tvserver
