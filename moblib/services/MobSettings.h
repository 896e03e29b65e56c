#pragma once
// Build-time settings (service addresses, keys, identifiers, support address,
// store page, probe host, redirect host, ...): a key/value store. Each module
// registers the defaults of the keys it owns; a torvane.ini in the document
// directory overrides them, and command-line assignments override that.
// Keys are "section.name" (the ini's [section] and name). Secret values are
// never written to the log or shown.

#include <string>
#include <vector>

namespace MobSettings {

enum class Source {
    Default = 0,
    File = 1,
    Runtime = 2,
    CommandLine = 3
};

// Registers a key's compiled-in default (a later registration of the same key
// replaces the default only).
void RegisterDefault(const char* key, const char* value, bool secret = false);

// Sets a value; a value from a stronger source is not replaced by a weaker one.
void Set(const char* key, const char* value, Source source = Source::Runtime);
// Forgets every value that is not a default (tests).
void ClearOverrides();

bool Has(const char* key);
std::string GetString(const char* key, const char* fallback = "");
int GetInt(const char* key, int fallback = 0);
bool GetBool(const char* key, bool fallback = false);
double GetDouble(const char* key, double fallback = 0.0);
bool IsSecret(const char* key);
// Where the value in force comes from: Default when no file, program or command line gave one.
Source SourceOf(const char* key);

// Reads an ini file (inih); false when it cannot be read or has a syntax error
// (the lines read before the error are kept).
bool LoadIniFile(const char* path);
// The settings file in the document directory.
inline constexpr const char* kIniFileName = "torvane.ini";
// Reads it when it exists; true when absent.
bool LoadIniFromDocDir();
// Whether a part of the program registered a default for the key.
bool IsKnown(const char* key);
// Applies "key=value" assignments from the command line. One without "=", or
// naming a key that no part of this program registered, is refused and not
// applied; `problem`, when given, then receives a sentence about the first
// one refused. False when any was refused.
bool ApplyAssignments(const std::vector<std::string>& assignments, std::string* problem = nullptr);

// "key = value" lines of every known key for display; secrets show as "(set)".
std::vector<std::string> Describe();

// A file-scope object of a module registers one of its defaults.
struct Default {
    Default(const char* key, const char* value, bool secret = false) { RegisterDefault(key, value, secret); }
};

}  // namespace MobSettings

// Keys of the settings the platform services own.
namespace MobSettingKeys {
inline constexpr const char* kDocDir = "paths.doc_dir";      // empty: $XDG_DATA_HOME/torvane-tokens/
inline constexpr const char* kCacheDir = "paths.cache_dir";  // empty: $XDG_CACHE_HOME/torvane-tokens/tmpfile/
inline constexpr const char* kAnalyticsKey = "analytics.key";  // secret
inline constexpr const char* kProbeHost = "host.probe_host";
inline constexpr const char* kProbePort = "host.probe_port";
inline constexpr const char* kProbeTimeoutMs = "host.probe_timeout_ms";
inline constexpr const char* kOpenExternal = "host.open_external";  // desktop host may start a browser
// analytics.log is moved to analytics.log.1 (one old file kept) once it holds this many KiB.
inline constexpr const char* kAnalyticsMaxKb = "host.analytics_max_kb";
inline constexpr const char* kRedirectHost = "ads.redirect_host";
inline constexpr const char* kAudioSilent = "audio.silent";           // no sound device even when one exists
inline constexpr const char* kZipMaxEntries = "net.zip_max_entries";  // entries of one zip package
inline constexpr const char* kZipMaxUnpackedMb = "net.zip_max_unpacked_mb";  // MiB unpacked from one package
// Largest reply kept of each kind; a transfer is broken off once it passes its limit.
inline constexpr const char* kMaxTextKb = "net.max_text_kb";    // text files, query and time replies
inline constexpr const char* kMaxImageKb = "net.max_image_kb";  // a picture from a server
// Largest width or height of a picture decoded from a file; anything larger is refused unread.
inline constexpr const char* kMaxImageSide = "net.max_image_side";
}  // namespace MobSettingKeys
