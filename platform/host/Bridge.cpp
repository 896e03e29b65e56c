/*
 * Carries calls both ways between the library and one process-wide host. An outgoing call parses
 * its signature, checks the arguments, lets the host resolve a body, runs it and checks the kind
 * of the result. An incoming call finds its body in a table that RegisterNatives fills, and its
 * arguments pass the same check. The host pointer is atomic and the table has a mutex, which is
 * released before a native body or a host method is called.
 */
#include "platform/host/Bridge.h"

#include <atomic>
#include <map>
#include <mutex>

namespace host {

namespace {

std::atomic<Host*> g_host{nullptr};

// The signature is part of the key, so overloads of one name live side by side.
struct NativeKey {
    std::string cls, name, sig;
    bool operator<(const NativeKey& o) const {
        if (cls != o.cls) return cls < o.cls;
        if (name != o.name) return name < o.name;
        return sig < o.sig;
    }
};

// The signature is kept parsed, so CallNative checks arguments without parsing again.
struct NativeEntry {
    Signature sig;
    std::function<void(const Args&)> body;
};

// A function-local static is built on first use, so natives can be registered even during static
// initialisation.
std::mutex& NativeLock() {
    static std::mutex lock;
    return lock;
}

std::map<NativeKey, NativeEntry>& Natives() {
    static std::map<NativeKey, NativeEntry> natives;
    return natives;
}

// Kinds are matched by position without conversion: "(Z)V" takes a bool but refuses an int32_t 1.
// An invalid signature fits nothing, not even an empty list.
bool ArgsFit(const Signature& s, const Args& args) {
    if (!s.valid || s.params.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i)
        if (!Fits(s.params[i], args[i])) return false;
    return true;
}

}  // namespace

// Steps through the parameters by index. In "(Ljava/lang/String;Z)V" the text type moves i from 1
// to 19, Z moves it to 20, the bracket, and "V" is left as the result. Failures return a fresh
// Signature, so half-read parameters don't get out.
Signature ParseSignature(std::string_view sig) {
    Signature out;
    constexpr std::string_view kString = "Ljava/lang/String;";
    if (sig.empty() || sig[0] != '(') return out;
    size_t i = 1;
    while (i < sig.size() && sig[i] != ')') {
        if (sig[i] == 'Z') {
            out.params.push_back(Kind::Bool);
            ++i;
        } else if (sig[i] == 'I') {
            out.params.push_back(Kind::Int);
            ++i;
        } else if (sig.substr(i, kString.size()) == kString) {
            out.params.push_back(Kind::String);
            i += kString.size();
        } else {
            return Signature{};
        }
    }
    // No closing bracket, as in "(I". Going on would make substr throw, since i + 1 lies past the
    // end.
    if (i >= sig.size()) return Signature{};
    std::string_view ret = sig.substr(i + 1);
    if (ret == "V")
        out.result = Kind::Void;
    else if (ret == "Z")
        out.result = Kind::Bool;
    else if (ret == "I")
        out.result = Kind::Int;
    else if (ret == kString)
        out.result = Kind::String;
    else
        return Signature{};
    out.valid = true;
    return out;
}

bool Fits(Kind kind, const Value& value) {
    switch (kind) {
    case Kind::Void:
        return std::holds_alternative<std::monostate>(value);
    case Kind::Bool:
        return std::holds_alternative<bool>(value);
    case Kind::Int:
        return std::holds_alternative<int32_t>(value);
    case Kind::String:
        return std::holds_alternative<std::string>(value) || std::holds_alternative<std::monostate>(value);
    }
    return false;
}

std::optional<Value> Host::Field(std::string_view, std::string_view, std::string_view) {
    return std::nullopt;
}

void Host::NativesRegistered(std::string_view, const std::vector<std::string>&) {}

void Bridge::SetHost(Host* h) {
    g_host.store(h);
}

Host* Bridge::GetHost() {
    return g_host.load();
}

// The host is loaded once, so a SetHost during the call does not switch hosts halfway.
std::optional<Value> Bridge::CallStatic(std::string_view cls, std::string_view name, std::string_view sig,
                                        const Args& args) {
    Host* h = g_host.load();
    if (!h) return std::nullopt;
    Signature s = ParseSignature(sig);
    if (!ArgsFit(s, args)) return std::nullopt;
    StaticMethod body = h->Resolve(cls, name, sig);
    if (!body) return std::nullopt;
    Value result = body(args);
    // The body has already run here, so an empty answer does not prove that nothing happened.
    if (!Fits(s.result, result)) return std::nullopt;
    return result;
}

bool Bridge::CallVoid(std::string_view cls, std::string_view name, std::string_view sig, const Args& args) {
    return CallStatic(cls, name, sig, args).has_value();
}

bool Bridge::CallBool(std::string_view cls, std::string_view name, std::string_view sig, const Args& args,
                      bool fallback) {
    auto r = CallStatic(cls, name, sig, args);
    // With "()I" the call may succeed with an int; this test gives the fallback where std::get
    // would throw.
    if (!r || !std::holds_alternative<bool>(*r)) return fallback;
    return std::get<bool>(*r);
}

int32_t Bridge::CallInt(std::string_view cls, std::string_view name, std::string_view sig, const Args& args,
                        int32_t fallback) {
    auto r = CallStatic(cls, name, sig, args);
    if (!r || !std::holds_alternative<int32_t>(*r)) return fallback;
    return std::get<int32_t>(*r);
}

std::optional<std::string> Bridge::CallString(std::string_view cls, std::string_view name,
                                              std::string_view sig, const Args& args) {
    auto r = CallStatic(cls, name, sig, args);
    if (!r || !std::holds_alternative<std::string>(*r)) return std::nullopt;
    return std::get<std::string>(std::move(*r));
}

std::optional<std::string> Bridge::GetStaticStringField(std::string_view cls, std::string_view name) {
    Host* h = g_host.load();
    if (!h) return std::nullopt;
    auto v = h->Field(cls, name, "Ljava/lang/String;");
    if (!v || !std::holds_alternative<std::string>(*v)) return std::nullopt;
    return std::get<std::string>(std::move(*v));
}

bool Bridge::RegisterNatives(std::string_view cls, const std::vector<NativeMethod>& methods) {
    // Collected first and stored later, so a bad last method leaves the table untouched.
    std::vector<std::pair<NativeKey, NativeEntry>> entries;
    std::vector<std::string> names;
    for (const NativeMethod& m : methods) {
        Signature s = ParseSignature(m.signature);
        if (!s.valid || !m.body) return false;
        entries.push_back({NativeKey{std::string(cls), m.name, m.signature}, NativeEntry{s, m.body}});
        names.push_back(m.name);
    }
    {
        std::lock_guard<std::mutex> guard(NativeLock());
        // Stored under one lock, so other threads see the whole set or none of it. For a key
        // listed twice the later body wins.
        for (auto& e : entries) Natives()[e.first] = std::move(e.second);
    }
    // The lock is released by now; a host that calls a native from here would otherwise deadlock.
    if (Host* h = g_host.load()) h->NativesRegistered(cls, names);
    return true;
}

// A body that CallNative has already copied can still run after this returns.
void Bridge::UnregisterNatives(std::string_view cls) {
    std::lock_guard<std::mutex> guard(NativeLock());
    auto& natives = Natives();
    for (auto it = natives.begin(); it != natives.end();) {
        if (it->first.cls == cls)
            it = natives.erase(it);
        else
            ++it;
    }
}

bool Bridge::IsNativeRegistered(std::string_view cls, std::string_view name, std::string_view sig) {
    std::lock_guard<std::mutex> guard(NativeLock());
    return Natives().count(NativeKey{std::string(cls), std::string(name), std::string(sig)}) != 0;
}

bool Bridge::CallNative(std::string_view cls, std::string_view name, std::string_view sig, const Args& args) {
    std::function<void(const Args&)> body;
    {
        std::lock_guard<std::mutex> guard(NativeLock());
        auto it = Natives().find(NativeKey{std::string(cls), std::string(name), std::string(sig)});
        if (it == Natives().end() || !ArgsFit(it->second.sig, args)) return false;
        // The copy keeps the body alive if another thread unregisters it meanwhile.
        body = it->second.body;
    }
    // Run outside the lock so that a native may itself register or call natives.
    body(args);
    return true;
}

std::string MemberKey(std::string_view cls, std::string_view name, std::string_view sig) {
    std::string key;
    key.reserve(cls.size() + name.size() + sig.size() + 2);
    key.append(cls).append(1, '.').append(name).append(1, ' ').append(sig);
    return key;
}

}  // namespace host
