// The words of the globals table (GlobalsTable.def): record widths, the
// markers of the tag and reset columns, and the checks and the reset that
// the table's rows expand to.
#pragma once

#include <cstddef>
#include <type_traits>

struct sPurchaseLogInfo;

namespace StateTable {

// The layout of a global's record in the state file.
enum eWidth {
    None,           // not saved
    Int,            // 4 bytes
    Bool,           // 1 byte, 0 or 1
    Long,           // 8 bytes (4 in a 32-bit device's file), unsigned
    SignedLong,     // as Long, signed
    Credit,         // 8 bytes; before file version 13 a signed Long
    IndexList,      // bool[]: one record per set entry, holding its index (4 bytes)
    IndexedInt,     // int[]: one record per entry, index (4) then value (4)
    IndexedCredit,  // unsigned long long[]: one record per entry, index (4) then a Credit
    Text,           // char[]: length with the NUL (4), then the text and its NUL
    PurchaseLog,    // sPurchaseLogInfo[]: per entry, its identifier as Text, the count (4), the day (Long)
    Parts,          // saved by the STATE_PART rows that follow
};

// Tag column: a record number, or one of these.
inline constexpr int NotSaved = -1;
inline constexpr int SeeParts = -2;

// Reset column: a value, or one of these.
struct Keep_t {};       // ResetGlobalData leaves the global alone
struct Now_t {};        // the game clock at the reset
struct NowIfZero_t {};  // the game clock, only where the global is 0
struct Zero_t {};       // every member 0
template <typename V>
struct All_t {
    V value;  // every entry of an array
};
inline constexpr Keep_t Keep{};
inline constexpr Now_t Now{};
inline constexpr NowIfZero_t NowIfZero{};
inline constexpr Zero_t Zero{};
template <typename V>
constexpr All_t<V> All(V value) {
    return {value};
}

template <typename T>
void ApplyReset(T&, Keep_t, unsigned long long) {}
inline void ApplyReset(unsigned long long& global, Now_t, unsigned long long now) {
    global = now;
}
inline void ApplyReset(unsigned long long& global, NowIfZero_t, unsigned long long now) {
    if (global == 0) global = now;
}
template <typename T>
void ApplyReset(T& global, Zero_t, unsigned long long) {
    global = T{};
}
template <typename T, std::size_t N, typename V>
void ApplyReset(T (&global)[N], All_t<V> all, unsigned long long) {
    for (T& entry : global) entry = static_cast<T>(all.value);
}
template <typename T, typename V>
requires(std::is_arithmetic_v<V> && !std::is_array_v<T>) void ApplyReset(T& global, V value,
                                                                         unsigned long long) {
    global = static_cast<T>(value);
}

// Whether a global of type T can be saved with a record of width w.
// Entries of an array type, 1 for any other.
template <typename T>
constexpr int CountOf() {
    if constexpr (std::is_array_v<T>)
        return static_cast<int>(std::extent_v<T>);
    else
        return 1;
}

template <typename T>
constexpr bool FitsWidth(eWidth w) {
    using E = std::remove_all_extents_t<T>;
    constexpr bool isArray = std::is_array_v<T>;
    constexpr bool int32 = (std::is_integral_v<E> || std::is_enum_v<E>)&&sizeof(E) == 4;
    constexpr bool u64 = std::is_integral_v<E> && std::is_unsigned_v<E> && sizeof(E) == 8;
    constexpr bool i64 = std::is_integral_v<E> && std::is_signed_v<E> && sizeof(E) == 8;
    switch (w) {
    case None:
    case Parts:
        return true;
    case Int:
        return !isArray && int32;
    case Bool:
        return !isArray && std::is_same_v<E, bool>;
    case Long:
    case Credit:
        return !isArray && u64;
    case SignedLong:
        return !isArray && i64;
    case IndexList:
        return isArray && std::is_same_v<E, bool>;
    case IndexedInt:
        return isArray && int32;
    case IndexedCredit:
        return isArray && u64;
    case Text:
        return isArray && std::is_same_v<E, char>;
    case PurchaseLog:
        return isArray && std::is_same_v<E, sPurchaseLogInfo>;
    }
    return false;
}

// A saved global has a tag, an unsaved one none, and a global saved in parts
// leaves its tags to its parts.
constexpr bool TagFitsWidth(int tag, eWidth w) {
    if (w == None) return tag == NotSaved;
    if (w == Parts) return tag == SeeParts;
    return tag >= 0;
}

}  // namespace StateTable

// An array's built-in entries in the table, STATE_LIST(1000, 100, 200, 200),
// so that their commas stay inside one column.
#define STATE_LIST(...)                                                                                      \
    { __VA_ARGS__ }
