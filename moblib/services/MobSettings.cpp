/*
 * Keeps settings as text in one map, where each key holds a registered default and at most one
 * override with the source that gave it. The ini reader and the command-line assignments both end
 * in Set, which ranks the sources, and the typed getters all read through Lookup and convert the
 * text on each call. One mutex guards the map and is not recursive, so code that holds it must not
 * call another function here that takes it. Command-line assignments need their keys' defaults
 * registered first, while ini values may arrive before them.
 */
#include "moblib/services/MobSettings.h"

#include <ini.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>

#include "moblib/services/MobFile.h"

namespace MobSettings {

namespace {

struct Entry {
    bool hasDefault = false;
    std::string defaultValue;
    bool hasValue = false;
    std::string value;
    Source source = Source::Default;
    bool secret = false;
};

// Keys are ordered by the map, which gives Describe and KnownKeys their sorted output.
struct Store {
    std::mutex lock;
    std::map<std::string, Entry> entries;
};

Store& TheStore() {
    // Built on first call, so file-scope Default objects in other modules can register before
    // main, whatever order they are constructed in.
    static Store store;
    return store;
}

// The value in force, or null.
const std::string* Current(const Entry& e) {
    if (e.hasValue) return &e.value;
    if (e.hasDefault) return &e.defaultValue;
    return nullptr;
}

// Copies the value out under the lock, so the caller's string stays valid when another thread
// replaces the setting. On false, out is untouched.
bool Lookup(const char* key, std::string& out) {
    if (!key) return false;
    Store& s = TheStore();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return false;
    const std::string* v = Current(it->second);
    if (!v) return false;
    out = *v;
    return true;
}

int IniHandler(void*, const char* section, const char* name, const char* value) {
    // Name max_text_kb under [net] becomes "net.max_text_kb"; a name before any section stands
    // alone.
    std::string key = (section && *section) ? std::string(section) + "." + name : std::string(name);
    Set(key.c_str(), value ? value : "", Source::File);
    // Non-zero tells inih to go on; zero would count as an error on that line.
    return 1;
}

}  // namespace

void RegisterDefault(const char* key, const char* value, bool secret) {
    if (!key) return;
    Store& s = TheStore();
    std::lock_guard<std::mutex> guard(s.lock);
    Entry& e = s.entries[key];
    e.hasDefault = true;
    e.defaultValue = value ? value : "";
    // Once secret, a key stays secret, even if a later registration omits the flag.
    e.secret = e.secret || secret;
}

void Set(const char* key, const char* value, Source source) {
    if (!key) return;
    Store& s = TheStore();
    std::lock_guard<std::mutex> guard(s.lock);
    Entry& e = s.entries[key];
    // Equal rank replaces, so the last of two File values wins, but a File value (1) arriving
    // after a CommandLine one (3) is dropped.
    if (e.hasValue && static_cast<int>(e.source) > static_cast<int>(source)) return;
    e.hasValue = true;
    e.value = value ? value : "";
    e.source = source;
}

void ClearOverrides() {
    Store& s = TheStore();
    std::lock_guard<std::mutex> guard(s.lock);
    for (auto& [key, e] : s.entries) {
        e.hasValue = false;
        e.value.clear();
        e.source = Source::Default;
    }
}

bool Has(const char* key) {
    std::string v;
    return Lookup(key, v);
}

std::string GetString(const char* key, const char* fallback) {
    std::string v;
    if (Lookup(key, v)) return v;
    return fallback ? fallback : "";
}

int GetInt(const char* key, int fallback) {
    std::string v;
    // An empty or malformed value yields the caller's fallback, not the registered default: "12"
    // gives 12, "12kb" leaves end at "k" and gives the fallback.
    if (!Lookup(key, v) || v.empty()) return fallback;
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    if (*end != '\0') return fallback;
    return static_cast<int>(n);
}

bool GetBool(const char* key, bool fallback) {
    std::string v;
    if (!Lookup(key, v)) return fallback;
    for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
    if (v == "0" || v == "false" || v == "no" || v == "off") return false;
    return fallback;
}

double GetDouble(const char* key, double fallback) {
    std::string v;
    if (!Lookup(key, v) || v.empty()) return fallback;
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    return *end == '\0' ? d : fallback;
}

bool IsSecret(const char* key) {
    if (!key) return false;
    Store& s = TheStore();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.entries.find(key);
    return it != s.entries.end() && it->second.secret;
}

Source SourceOf(const char* key) {
    if (!key) return Source::Default;
    Store& s = TheStore();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.entries.find(key);
    return it != s.entries.end() && it->second.hasValue ? it->second.source : Source::Default;
}

bool LoadIniFile(const char* path) {
    if (!path) return false;
    return ini_parse(path, IniHandler, nullptr) == 0;
}

bool LoadIniFromDocDir() {
    char path[256];
    CMobFile::GetFileWithDocPath(path, kIniFileName);
    if (!CMobFile::Exists(path)) return true;
    return LoadIniFile(path);
}

bool IsKnown(const char* key) {
    if (!key) return false;
    Store& s = TheStore();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.entries.find(key);
    return it != s.entries.end() && it->second.hasDefault;
}

namespace {

std::string KnownKeys() {
    Store& s = TheStore();
    std::lock_guard<std::mutex> guard(s.lock);
    std::string keys;
    for (const auto& [key, e] : s.entries) {
        if (!e.hasDefault) continue;
        if (!keys.empty()) keys += ", ";
        keys += key;
    }
    return keys;
}

}  // namespace

// Valid assignments take effect even when others are refused; nothing is rolled back.
bool ApplyAssignments(const std::vector<std::string>& assignments, std::string* problem) {
    bool ok = true;
    auto refuse = [&](const std::string& sentence) {
        if (ok && problem) *problem = sentence;
        ok = false;
    };
    for (const std::string& a : assignments) {
        // Splits at the first '=', so "a.b=c=d" sets a.b to "c=d", and "a.b=" sets an empty value
        // that hides the default.
        size_t eq = a.find('=');
        if (eq == std::string::npos || eq == 0) {
            refuse("The setting \"" + a + "\" is not of the form key=value.");
            continue;
        }
        const std::string key = a.substr(0, eq);
        if (!IsKnown(key.c_str())) {
            refuse("There is no setting \"" + key + "\" in this program (its settings are " + KnownKeys() +
                   ").");
            continue;
        }
        Set(key.c_str(), a.substr(eq + 1).c_str(), Source::CommandLine);
    }
    return ok;
}

std::vector<std::string> Describe() {
    Store& s = TheStore();
    std::lock_guard<std::mutex> guard(s.lock);
    std::vector<std::string> out;
    for (const auto& [key, e] : s.entries) {
        const std::string* v = Current(e);
        if (!v) continue;
        // An empty secret prints as empty, which shows that it is unset without revealing anything
        // else.
        out.push_back(key + " = " + (e.secret ? std::string(v->empty() ? "" : "(set)") : *v));
    }
    return out;
}

}  // namespace MobSettings
