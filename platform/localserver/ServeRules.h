#pragma once
// The small rules of torvane-server that decide what is served and how names
// and times are written.

#include <ctime>
#include <string>

namespace tvserver {

// True for a plain file name: not empty, not "." or "..", no '/', backslash or NUL.
bool IsPlainName(const std::string& name);

// Opens the file of a requested name directly inside the opened root folder:
// a plain name, never through a symbolic link, and only when what was opened
// is a regular file. The open descriptor (the caller closes it), or -1. What
// is checked is what is read, so a link swapped in after a check is never
// served.
int OpenInRoot(int rootFd, const std::string& name);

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
