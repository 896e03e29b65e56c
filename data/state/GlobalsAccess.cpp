/*
 * Gives text access to the state table's globals and puts them back to their built-in values.
 * Expanding GlobalsTable.def into kEntries pairs each row's name with an address and a kind.
 * Setting and getting both go through Slot, which splits off an index, finds the entry, checks it
 * and yields a typed address; the kind then picks the conversion. The balance has no address and
 * goes through the money functions instead. Restoring skips the lookup and expands the table again
 * into direct assignments.
 */
#include "data/state/GlobalsAccess.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <type_traits>

#include "data/state/Globals.h"
#include "data/state/GlobalsTable.h"
#include "data/state/Money.h"
#include "moblib/MobLibGlobals.h"

namespace {

// Records the type lost when an address is stored as void*, so it decides which cast is valid. A
// new kind needs a case in Slot and in both the setter and the getter.
enum class Kind {
    Int,
    Bool,
    U64,
    I64,
    Balance,  // the player's balance, through the money functions
    Other
};

// Types must match exactly. Where int64_t is long, for instance, a global declared long long would
// come out as Other and be refused by name.
template <class T>
constexpr Kind KindOf() {
    if constexpr (std::is_same_v<T, bool>) return Kind::Bool;
    if constexpr (std::is_same_v<T, int>) return Kind::Int;
    if constexpr (std::is_same_v<T, unsigned long long>) return Kind::U64;
    if constexpr (std::is_same_v<T, int64_t>) return Kind::I64;
    return Kind::Other;
}

// One global: where it is, what its entries are and how many (1 for a scalar, 0 for no array).
struct Entry {
    const char* pszName;
    // Null for the balance.
    void* pFirst;
    Kind kind;
    std::size_t nCount;
    // Tells an array of one entry from a scalar, as both have a count of 1; it decides whether an
    // index is required.
    bool bArray;
};

// Taking the global by reference keeps an array from decaying to a pointer, so its length is still
// known: an int[5] gives kind Int, count 5 and bArray true.
template <class T>
Entry MakeEntry(const char* name, T& global) {
    if constexpr (std::is_array_v<T>) {
        using E = std::remove_extent_t<T>;
        return {name, &global[0], KindOf<E>(), std::extent_v<T>, true};
    } else {
        return {name, &global, KindOf<T>(), 1, false};
    }
}

// MakeEntry is not constexpr, so this table may be filled during start-up; lookups must not run
// from another file's static initializers.
const Entry kEntries[] = {
#define STATE_GLOBAL(name, type, width, builtIn, reset, tag, meaning) MakeEntry(#name, name),
#define STATE_MOBLIB(name, type, width, builtIn, reset, tag, meaning) MakeEntry(#name, name),
#define STATE_BALANCE(name, type, width, builtIn, reset, tag, meaning)                                       \
    Entry{#name, nullptr, Kind::Balance, 1, false},
#include "data/state/GlobalsTable.def"
};

// The match is exact and case-sensitive, and the pointer returned stays valid because the table is
// static.
const Entry* Find(const std::string& name) {
    for (const Entry& e : kEntries)
        if (name == e.pszName) return &e;
    return nullptr;
}

// "name[3]" into "name" and 3; "name" into "name" and -1. False for a malformed index.
bool SplitIndex(const std::string& text, std::string* name, long long* index) {
    const std::size_t open = text.find('[');
    *index = -1;
    if (open == std::string::npos) {
        *name = text;
        return true;
    }
    // The bracket must close the text and enclose at least one character. For "a[]", open is 1 and
    // 3 > 2 refuses it; for "a[3]", 3 > 3 is false and parsing goes on.
    if (text.back() != ']' || open + 2 > text.size() - 1) return false;
    *name = text.substr(0, open);
    const char* first = text.data() + open + 1;
    const char* last = text.data() + text.size() - 1;
    auto [p, ec] = std::from_chars(first, last, *index);
    // Refuses "3x", numbers too large for long long and negatives; a "[-1]" let through would look
    // like a name without an index.
    return ec == std::errc() && p == last && *index >= 0;
}

// Decimal only, and the whole text must be used: an empty string, a leading space or a plus sign
// fails, as does a minus sign for an unsigned type.
template <class T>
bool ParseNumber(const std::string& text, T* out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && p == text.data() + text.size();
}

// The entry's slot for `name` (with an optional index): false with the reason when there is none. The
// balance has no slot (null): it is read and written through the money functions.
bool Slot(const std::string& text, const Entry** entry, void** slot, std::string* why) {
    std::string name;
    long long index = -1;
    if (!SplitIndex(text, &name, &index)) {
        if (why) *why = "'" + text + "' is not a name or name[index]";
        return false;
    }
    *entry = Find(name);
    if (!*entry) {
        if (why) *why = "there is no global called " + name;
        return false;
    }
    const Entry& e = **entry;
    // Refused here, so the callers' switches do not meet Other after a successful lookup.
    if (e.kind == Kind::Other) {
        if (why) *why = name + " is not an integer or a flag";
        return false;
    }
    if (e.bArray != (index >= 0)) {
        if (why)
            *why = e.bArray ? name + " is an array: write " + name + "[index]" : name + " is not an array";
        return false;
    }
    // A scalar is treated as entry 0 of 1, so it passes the same bounds test as an array.
    const std::size_t i = index < 0 ? 0 : static_cast<std::size_t>(index);
    if (i >= e.nCount) {
        if (why) *why = name + " has " + std::to_string(e.nCount) + " entries";
        return false;
    }
    *slot = nullptr;
    // The cast comes before the addition so that i counts entries, not bytes: index 3 of an int
    // array lies 12 bytes in.
    switch (e.kind) {
    case Kind::Bool:
        *slot = static_cast<bool*>(e.pFirst) + i;
        break;
    case Kind::Int:
        *slot = static_cast<int*>(e.pFirst) + i;
        break;
    case Kind::U64:
        *slot = static_cast<unsigned long long*>(e.pFirst) + i;
        break;
    case Kind::I64:
        *slot = static_cast<int64_t*>(e.pFirst) + i;
        break;
    case Kind::Balance:
    case Kind::Other:
        break;
    }
    return true;
}

// Built-in arrays cannot be assigned with =, so they are copied entry by entry.
template <class T>
void AssignBuiltIn(T& global, const T& builtIn) {
    if constexpr (std::is_array_v<T>)
        std::copy(std::begin(builtIn), std::end(builtIn), std::begin(global));
    else
        global = builtIn;
}

}  // namespace

bool SetStateGlobalByName(const std::string& name, const std::string& value, std::string* why) {
    const Entry* entry = nullptr;
    void* slot = nullptr;
    if (!Slot(name, &entry, &slot, why)) return false;
    bool ok = false;
    switch (entry->kind) {
    case Kind::Bool: {
        // Any other spelling, such as "TRUE" or "2", leaves ok false and the flag unchanged.
        const bool on = value == "1" || value == "true";
        ok = on || value == "0" || value == "false";
        if (ok) *static_cast<bool*>(slot) = on;
        break;
    }
    case Kind::Int:
        ok = ParseNumber(value, static_cast<int*>(slot));
        break;
    case Kind::U64:
        ok = ParseNumber(value, static_cast<unsigned long long*>(slot));
        break;
    case Kind::I64:
        ok = ParseNumber(value, static_cast<int64_t*>(slot));
        break;
    case Kind::Balance: {
        // The balance set by hand is where the meters count from.
        unsigned long long balance = 0;
        // Parsed into a local first, so the money functions see only a balance that was read in
        // full.
        ok = ParseNumber(value, &balance);
        if (ok) MoneySetBalance(balance);
        break;
    }
    case Kind::Other:
        break;
    }
    if (!ok) {
        if (why) *why = "'" + value + "' is not a value for " + name;
        return false;
    }
    return true;
}

// The text returned is in a form the setter accepts. When Slot refuses the name, *value is not
// touched.
bool GetStateGlobalByName(const std::string& name, std::string* value) {
    const Entry* entry = nullptr;
    void* slot = nullptr;
    if (!Slot(name, &entry, &slot, nullptr)) return false;
    switch (entry->kind) {
    case Kind::Bool:
        *value = *static_cast<bool*>(slot) ? "1" : "0";
        return true;
    case Kind::Int:
        *value = std::to_string(*static_cast<int*>(slot));
        return true;
    case Kind::U64:
        *value = std::to_string(*static_cast<unsigned long long*>(slot));
        return true;
    case Kind::I64:
        *value = std::to_string(*static_cast<int64_t*>(slot));
        return true;
    case Kind::Balance:
        *value = std::to_string(MoneyBalance());
        return true;
    case Kind::Other:
        break;
    }
    return false;
}

void RestoreBuiltInGlobals() {
    // Must come before the assignments: the log owns heap copies of its product names, and
    // overwriting the pointers first would leak them.
    ClearPurchaseLog();
// The built-in value may be a brace list, which can initialize an array but not be assigned to
// one, so it first becomes a constant of the row's type.
#define STATE_GLOBAL(name, type, width, builtIn, reset, tag, meaning)                                        \
    {                                                                                                        \
        static const std::type_identity_t<type> kBuiltIn = builtIn;                                          \
        AssignBuiltIn(name, kBuiltIn);                                                                       \
    }
#define STATE_MOBLIB(name, type, width, builtIn, reset, tag, meaning)                                        \
    {                                                                                                        \
        static const std::type_identity_t<type> kBuiltIn = builtIn;                                          \
        AssignBuiltIn(name, kBuiltIn);                                                                       \
    }
#define STATE_BALANCE(name, type, width, builtIn, reset, tag, meaning) MoneyRestoreBalance(builtIn);
#include "data/state/GlobalsTable.def"
}
