#pragma once
// The bridge between the game library and its host application: static host
// methods reached by class path, method name and signature, and native methods
// that the library registers on host classes and the host calls back (from any
// thread of its own).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host {

// One argument or result of a host call. The kinds follow the type letters of
// a method signature: Z a flag, I a 32-bit int, Ljava/lang/String; a text
// (std::monostate stands for a null text), V no result.
using Value = std::variant<std::monostate, bool, int32_t, std::string>;
using Args = std::vector<Value>;

enum class Kind {
    Void,
    Bool,
    Int,
    String
};

struct Signature {
    bool valid = false;
    std::vector<Kind> params;
    Kind result = Kind::Void;
};

// Parses "(Ljava/lang/String;Z)V" and the like; only Z, I, V and
// Ljava/lang/String; are understood, anything else gives an invalid signature.
Signature ParseSignature(std::string_view sig);

// True when the value may stand in a slot of that kind (a null text fits a String).
bool Fits(Kind kind, const Value& value);

// The body of a static method provided by a host.
using StaticMethod = std::function<Value(const Args&)>;

// What a host application offers the library.
class Host {
public:
    virtual ~Host() = default;
    // The body of a static method, or an empty function when there is none.
    virtual StaticMethod Resolve(std::string_view cls, std::string_view name, std::string_view sig) = 0;
    // The value of a static field, or nothing when there is none.
    virtual std::optional<Value> Field(std::string_view cls, std::string_view name, std::string_view sig);
    // Told after the library registered native methods on one of its classes.
    virtual void NativesRegistered(std::string_view cls, const std::vector<std::string>& names);
};

// A native method of the library: name, signature and body.
struct NativeMethod {
    std::string name;
    std::string signature;
    std::function<void(const Args&)> body;
};

class Bridge {
public:
    // Installs the host (not owned; it must outlive its use). Null means no host.
    static void SetHost(Host* h);
    static Host* GetHost();

    // Calls a static method. Nothing when there is no host, the method cannot be
    // resolved, the signature is not understood, the arguments do not fit it or
    // the host answers a value of the wrong kind.
    static std::optional<Value> CallStatic(std::string_view cls, std::string_view name, std::string_view sig,
                                           const Args& args = {});

    // Typed forms; the fallback is the answer whenever CallStatic gives nothing.
    static bool CallVoid(std::string_view cls, std::string_view name, std::string_view sig,
                         const Args& args = {});
    static bool CallBool(std::string_view cls, std::string_view name, std::string_view sig, const Args& args,
                         bool fallback);
    static int32_t CallInt(std::string_view cls, std::string_view name, std::string_view sig,
                           const Args& args, int32_t fallback);
    // Nothing also when the host answers a null text.
    static std::optional<std::string> CallString(std::string_view cls, std::string_view name,
                                                 std::string_view sig, const Args& args = {});

    // A static text field of a host class (for example the device model).
    static std::optional<std::string> GetStaticStringField(std::string_view cls, std::string_view name);

    // Registers native methods on a class, replacing same-named ones. False (and
    // nothing registered) when a signature is not understood or a body is empty.
    static bool RegisterNatives(std::string_view cls, const std::vector<NativeMethod>& methods);
    static void UnregisterNatives(std::string_view cls);
    static bool IsNativeRegistered(std::string_view cls, std::string_view name, std::string_view sig);

    // The host's way in, safe from any thread: runs a registered native. False
    // when none is registered under that name and signature or the arguments do not fit.
    static bool CallNative(std::string_view cls, std::string_view name, std::string_view sig,
                           const Args& args = {});
};

// Installs a host for the lifetime of the object and puts the previous one back.
class ScopedHost {
public:
    explicit ScopedHost(Host* h) : m_prev(Bridge::GetHost()) { Bridge::SetHost(h); }
    ~ScopedHost() { Bridge::SetHost(m_prev); }
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

private:
    Host* m_prev;
};

// Map key of a host member: "class.name signature".
std::string MemberKey(std::string_view cls, std::string_view name, std::string_view sig);

}  // namespace host
