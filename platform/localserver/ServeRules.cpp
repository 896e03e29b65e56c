/*
 * Decides which names can be opened in a folder and how bytes and times become text. OpenInRoot
 * checks the name first, then opens it, then inspects the open descriptor, so the name is looked
 * up only once. No function keeps state between calls.
 */
#include "platform/localserver/ServeRules.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>

namespace tvserver {

bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // NUL is refused because OpenInRoot passes c_str(), which would cut the name short there
        // and open a different file.
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

int OpenInRoot(int rootFd, const std::string& name) {
    if (rootFd < 0 || !IsPlainName(name)) return -1;
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    const int fd = openat(rootFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

std::string PercentEncode(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // The high half of the byte picks the first digit, the low half the second: a space,
            // 0x20, becomes %20.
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
        // A backslash is escaped too, so \x0a in the result can only mean a real newline byte.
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
    // Adding the hours before the split into calendar fields carries the date over: 20:30 on 31
    // December gives 02:30 on 1 January.
    const std::time_t later = now + 6 * 60 * 60;
    std::tm local{};
    localtime_r(&later, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

}  // namespace tvserver
