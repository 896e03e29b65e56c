/*
 * Answers the game library's host calls on a Linux desktop. The constructor completes the
 * configuration and registers the handlers, which turn calls into files under docDir, addresses
 * for the desktop's opener, or values read from the system. Sharing by social post or mail does
 * two things: it writes the text to the outbox and passes an address to Open(). With no docDir
 * nothing is written, and an address that cannot be opened is printed. m_fileLock guards the
 * outbox counter and the analytics log, m_adLock the list of ad calls.
 */
#include "platform/host/DesktopHost.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <thread>

#include "platform/host/BuildDate.h"
#include "platform/host/HostClasses.h"

#ifndef TORVANE_VERSION
// Stands in only when the build defines no version; the constructor uses it when the configuration
// gives none either.
#define TORVANE_VERSION "0.0.0"
#endif

// POSIX leaves this declaration to the program. Open() passes it on so the opener sees the same
// display settings.
extern char** environ;

namespace host {

namespace {

// A missing argument, a null text and a value of another kind all read as an empty text, so the
// handlers need no checks of their own.
std::string Str(const Args& args, size_t i) {
    if (i < args.size() && std::holds_alternative<std::string>(args[i]))
        return std::get<std::string>(args[i]);
    return {};
}

bool HaveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Tries each PATH directory in turn for an executable of that name. Empty entries, which a shell
// would take as the current directory, are skipped.
bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string all(path);
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        std::string dir = all.substr(start, end - start);
        if (!dir.empty()) {
            std::string full = dir + "/" + program;
            if (access(full.c_str(), X_OK) == 0) return true;
        }
        start = end + 1;
    }
    return false;
}

// Only addresses of these schemes are handed to the desktop's opener; anything
// else (a local file, an option-looking text) is printed instead.
bool SafeToOpen(const std::string& address) {
    static const char* kSchemes[] = {"http://", "https://", "mailto:"};
    for (const char* s : kSchemes)
        if (address.compare(0, std::strlen(s), s) == 0) return true;
    return false;
}

// Works on bytes, so a space becomes %20 and a UTF-8 "é" becomes %C3%A9. The loop variable must be
// unsigned: a negative char would break both isalnum and the index into kHex.
std::string PercentEncode(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// A header value on one line: line breaks would start new header fields.
std::string HeaderValue(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

// Creates every level of the path: "/a/b/" makes "/a/" and then "/a/b/". The results of mkdir are
// ignored because it also fails for directories that exist; the stat at the end decides.
bool MakeDirs(const std::string& path) {
    std::string part;
    for (size_t i = 0; i < path.size(); ++i) {
        part += path[i];
        if (path[i] == '/' && part.size() > 1) mkdir(part.c_str(), 0777);
    }
    if (!part.empty() && part.back() != '/') mkdir(part.c_str(), 0777);
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// UTC keeps file names and log times independent of the time zone. The format must give fewer than
// 64 characters; the longest used here, the mail date, gives 31.
std::string UtcStamp(const char* format) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

}  // namespace

// m_probe and m_billing are built from m_config, so the class must declare m_config before them:
// members are initialised in the order of declaration.
DesktopHost::DesktopHost(DesktopConfig config)
    : m_config(std::move(config)), m_probe(m_config.probeHost, m_config.probePort, m_config.probeTimeoutMs),
      m_billing(m_config.billing) {
    if (m_config.version.empty()) m_config.version = TORVANE_VERSION;
    if (m_config.build.empty()) m_config.build = BuildDate(__DATE__);
    // The trailing slash lets paths be joined by plain appending. An empty docDir stays empty,
    // since it means that no files are written; a slash would turn it into the root directory.
    if (!m_config.docDir.empty() && m_config.docDir.back() != '/') m_config.docDir += '/';
    DefineHelper();
    DefineAds();
    m_billing.DefineOn(*this);
    DefineField(kBuildClass, "MODEL", "Ljava/lang/String;", Value{DeviceModel()});
}

// Returns a copy made under the lock, so the caller can walk it while handlers add further calls.
std::vector<std::string> DesktopHost::AdCalls() const {
    std::lock_guard<std::mutex> guard(m_adLock);
    return m_adCalls;
}

// This is the kernel's release, not the version of the distribution.
std::string DesktopHost::OsRelease() {
    struct utsname u {};
    if (uname(&u) != 0) return {};
    return u.release;
}

std::string DesktopHost::RandomUuid() {
    std::random_device rd;
    unsigned char b[16];
    for (int i = 0; i < 16; i += 4) {
        // Four 32-bit draws fill the sixteen bytes.
        uint32_t r = rd();
        std::memcpy(b + i, &r, 4);
    }
    // Only the upper bits are fixed, the rest stays random: 0xA7 here becomes 0x47, and 0xFF in
    // byte 8 becomes 0xBF.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
    char out[40];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return out;
}

// "de_AT.UTF-8" gives "AT". The first variable that is not empty decides alone: with LC_ALL set to
// "C" the answer is empty, even if LANG names a country.
std::string DesktopHost::CountryFromLocale() {
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* v : vars) {
        const char* value = std::getenv(v);
        if (!value || !*value) continue;
        std::string locale(value);
        size_t us = locale.find('_');
        if (us == std::string::npos) return {};
        std::string country;
        for (size_t i = us + 1; i < locale.size() && locale[i] != '.' && locale[i] != '@'; ++i)
            country += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
        // Only two or three letters pass as a country, so a numeric region as in "es_419" gives an
        // empty text.
        if (country.size() < 2 || country.size() > 3) return {};
        for (char c : country)
            if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        return country;
    }
    return {};
}

// Takes the first line of the file, trimmed at both ends. A missing, unreadable or blank file
// leads to the fixed text, so the result is not empty.
std::string DesktopHost::DeviceModel(const std::string& dmiPath) {
    std::ifstream in(dmiPath);
    std::string model;
    if (in) std::getline(in, model);
    while (!model.empty() && std::isspace(static_cast<unsigned char>(model.back()))) model.pop_back();
    size_t lead = 0;
    while (lead < model.size() && std::isspace(static_cast<unsigned char>(model[lead]))) ++lead;
    model.erase(0, lead);
    return model.empty() ? std::string("Linux Desktop") : model;
}

int DesktopHost::Probe(const std::string& hostName, int port, int timeoutMs) {
    return ReachabilityProbe::Connect(hostName, port, timeoutMs);
}

// True means the opener was started, not that it managed to show the address; false means the
// address was printed instead.
bool DesktopHost::Open(const std::string& address) {
    if (m_config.openExternal && HaveDisplay() && SafeToOpen(address) && OnPath("xdg-open")) {
        // No shell: the address is one argument and cannot run anything.
        char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(address.c_str()), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0) {
            // A finished child stays a zombie until it is waited for. The detached thread does
            // that without holding up the caller, and it takes pid by value because this function
            // returns first.
            std::thread([pid] {
                int status = 0;
                waitpid(pid, &status, 0);
            }).detach();
            return true;
        }
    }
    std::printf("Open: %s\n", address.c_str());
    // Output to a pipe or file is buffered, so without the flush the address could appear much
    // later.
    std::fflush(stdout);
    return false;
}

// Returns the path of the written file, or an empty text when there is no docDir or something
// fails.
std::string DesktopHost::WriteOutbox(const std::string& kind, const std::string& ext,
                                     const std::string& text) {
    if (m_config.docDir.empty()) return {};
    std::string dir = m_config.docDir + "outbox/";
    if (!MakeDirs(dir)) return {};
    unsigned n;
    {
        std::lock_guard<std::mutex> guard(m_fileLock);
        // The number keeps files written within the same second apart. Only the counter needs the
        // lock; the writing itself runs outside it.
        n = ++m_outboxCounter;
    }
    char name[64];
    // The seventh file gets "-007-", giving a name of time stamp, "-007-", kind and extension.
    // After 999 the number goes on at 000, and the time stamp tells the files apart.
    std::snprintf(name, sizeof name, "-%03u-", n % 1000);
    std::string path = dir + UtcStamp("%Y%m%d-%H%M%S") + name + kind + "." + ext;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return {};
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered data may reach the disk only on closing, so a full disk can show up here. fclose
    // stands first in the condition so that the file is closed even after a short write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        // A partly written file is removed, so a failed write leaves no broken message behind.
        std::remove(path.c_str());
        return {};
    }
    return path;
}

// Adds one JSON object per line to the log. The params object appears only when both pointers are
// given.
void DesktopHost::AppendAnalytics(const std::string& event, const std::string* paramName,
                                  const std::string* paramValue) {
    if (m_config.docDir.empty() || !MakeDirs(m_config.docDir)) return;
    rapidjson::StringBuffer sb;
    rapidjson::Writer<rapidjson::StringBuffer> w(sb);
    w.StartObject();
    w.Key("time");
    std::string stamp = UtcStamp("%Y-%m-%dT%H:%M:%SZ");
    w.String(stamp.c_str(), static_cast<rapidjson::SizeType>(stamp.size()));
    w.Key("event");
    w.String(event.c_str(), static_cast<rapidjson::SizeType>(event.size()));
    if (paramName && paramValue) {
        w.Key("params");
        w.StartObject();
        w.Key(paramName->c_str(), static_cast<rapidjson::SizeType>(paramName->size()));
        // Str() has already turned a null text into an empty one, so both are logged as null.
        if (paramValue->empty())
            w.Null();
        else
            w.String(paramValue->c_str(), static_cast<rapidjson::SizeType>(paramValue->size()));
        w.EndObject();
    }
    w.EndObject();
    // The line is complete by now, so the lock covers only the size check, the renaming and the
    // append, which must not mix with another thread's.
    std::lock_guard<std::mutex> guard(m_fileLock);
    const std::string path = m_config.docDir + "analytics.log";
    // The extra byte is the line break that is written after the object.
    const long long line = static_cast<long long>(sb.GetSize()) + 1;
    struct stat st {};
    // With a limit of 1000, a log of 950 bytes and a line of 60, 1010 is too much and the log is
    // moved aside first. A limit of zero or less turns this off. An empty log is not moved, so a
    // line longer than the limit is still written whole.
    if (m_config.analyticsMaxBytes > 0 && stat(path.c_str(), &st) == 0 && st.st_size > 0 &&
        st.st_size + line > m_config.analyticsMaxBytes)
        std::rename(path.c_str(), (path + ".1").c_str());  // replaces the older file
    if (FILE* f = std::fopen(path.c_str(), "ab")) {
        std::fprintf(f, "%s\n", sb.GetString());
        std::fclose(f);
    }
}

// Many of these handlers capture this object, so they must not be called once it is gone.
void DesktopHost::DefineHelper() {
    const char* c = kHelperClass;
    // The analytics key is the service's secret: it is accepted and never written.
    Define(c, "InitAnalytics", kSigVoidString, [](const Args&) { return Value{}; });
    Define(c, "LogEvent", kSigVoidString, [this](const Args& a) {
        AppendAnalytics(Str(a, 0), nullptr, nullptr);
        return Value{};
    });
    Define(c, "LogEventWithParam", kSigVoidString3, [this](const Args& a) {
        // The arguments are the event, the parameter's name and its value. The locals may be
        // passed by address because AppendAnalytics() keeps neither pointer.
        std::string name = Str(a, 1), value = Str(a, 2);
        AppendAnalytics(Str(a, 0), &name, &value);
        return Value{};
    });
    Define(c, "OpenURL", kSigVoidString, [this](const Args& a) {
        Open(Str(a, 0));
        return Value{};
    });
    Define(c, "SendFacebook", kSigVoidString, [this](const Args& a) {
        WriteOutbox("facebook", "txt", Str(a, 0) + "\n");
        // The text goes in as the query string just as it comes, whereas SendTwitter encodes its
        // text as a single value.
        Open("https://www.facebook.com/dialog/feed?" + Str(a, 0));
        return Value{};
    });
    Define(c, "SendTwitter", kSigVoidString, [this](const Args& a) {
        WriteOutbox("twitter", "txt", Str(a, 0) + "\n");
        Open("https://twitter.com/intent/tweet?text=" + PercentEncode(Str(a, 0)));
        return Value{};
    });
    Define(c, "ComposeMessage", kSigVoidString, [this](const Args& a) {
        WriteOutbox("message", "txt", Str(a, 0) + "\n");
        return Value{};
    });
    Define(c, "SendEmail", kSigVoidString3, [this](const Args& a) {
        // The order is subject, body, recipient, unlike the order in which the message lists them.
        std::string subject = Str(a, 0), body = Str(a, 1), to = Str(a, 2);
        std::string eml;
        eml += "To: " + HeaderValue(to) + "\r\n";
        eml += "Subject: " + HeaderValue(subject) + "\r\n";
        eml += "Date: " + UtcStamp("%a, %d %b %Y %H:%M:%S +0000") + "\r\n";
        eml += "MIME-Version: 1.0\r\n";
        eml += "Content-Type: text/plain; charset=UTF-8\r\n";
        // The second line break makes the blank line that ends the headers; the body must follow
        // it directly.
        eml += "Content-Transfer-Encoding: 8bit\r\n\r\n";
        eml += body;
        // Ends the last line if the body did not. An empty body needs nothing, as the headers
        // already end in a line break.
        if (eml.empty() || eml.back() != '\n') eml += "\r\n";
        WriteOutbox("email", "eml", eml);
        // Each part is encoded on its own, so a subject such as "A&B" becomes "A%26B" and does not
        // start a new field.
        Open("mailto:" + PercentEncode(to) + "?subject=" + PercentEncode(subject) +
             "&body=" + PercentEncode(body));
        return Value{};
    });
    Define(c, "CanSendMessage", kSigBool, [](const Args&) { return Value{false}; });
    Define(c, "IsAppInstalled", kSigBoolString, [](const Args&) { return Value{false}; });
    Define(c, "IsAudioAlreadyPlaying", kSigBool, [](const Args&) { return Value{false}; });
    // The last answer of the probe thread: the frame thread never waits for the network.
    Define(c, "CheckReachability", kSigInt,
           [this](const Args&) { return Value{static_cast<int32_t>(m_probe.Answer())}; });
    Define(c, "GetVersionString", kSigString, [this](const Args&) { return Value{m_config.version}; });
    Define(c, "GetBuildString", kSigString, [this](const Args&) { return Value{m_config.build}; });
    Define(c, "GetOSVersionString", kSigString, [](const Args&) { return Value{OsRelease()}; });
    // Each call makes a new identifier and nothing here stores it, so a caller that needs a
    // lasting one must keep it.
    Define(c, "GenerateGUID", kSigString, [](const Args&) { return Value{RandomUuid()}; });
    Define(c, "GetCountryCode", kSigString, [](const Args&) { return Value{CountryFromLocale()}; });
}

void DesktopHost::DefineAds() {
    // The desktop has no ad network: the calls are noted and nothing is reported back.
    for (const char* name : {"InterstitialCache", "IncentivizedVideoCache"}) {
        // Each handler holds its own copy of the name, so the loop variable may change and go
        // while the right method is still noted for AdCalls().
        Define(kAdsClass, name, kSigVoid, [this, n = std::string(name)](const Args&) {
            std::lock_guard<std::mutex> guard(m_adLock);
            m_adCalls.push_back(n);
            return Value{};
        });
    }
}

}  // namespace host
