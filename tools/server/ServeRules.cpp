/*
 * Decides which files may be served and how names, log text and times are written. The functions
 * share no state and work only from their arguments, the file system and the local time zone.
 */
#include "ServeRules.h"

#include <cctype>
#include <cstdio>

namespace fs = std::filesystem;

namespace tvserver {

std::optional<fs::path> ResolveInRoot(const fs::path& root, const std::string& name) {
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') return std::nullopt;
    }
    std::error_code ec;
    // Canonical resolves symbolic links, so a link in the root to a file elsewhere fails the
    // parent test. The comparison is exact, so root must itself be canonical.
    const fs::path real = fs::canonical(root / name, ec);
    if (ec || real.parent_path() != root) return std::nullopt;
    if (!fs::is_regular_file(real, ec) || ec) return std::nullopt;
    return real;
}

std::string PercentEncode(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep isalnum defined and the table index within 0 to 15: byte 0xE9 becomes
    // %E9.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string Printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        // Escaping the backslash too keeps a literal \x0a distinct from an escaped newline.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

bool IsPlainHostHeader(const std::string& host) {
    if (host.empty() || host.size() > 255) return false;
    for (unsigned char c : host) {
        if (!(std::isalnum(c) || c == '-' || c == '.' || c == ':' || c == '[' || c == ']')) return false;
    }
    return true;
}

std::string TimeReply(std::time_t now) {
    // Added before the conversion so the date rolls over.
    const std::time_t later = now + 6 * 60 * 60;
    std::tm local{};
    localtime_r(&later, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

}  // namespace tvserver
