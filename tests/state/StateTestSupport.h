// Shared helpers of the state tests: a private document directory, the
// globals put back to their built-in values and snapshots of them (both from
// the globals table), hand-made state files and kept ones.
#pragma once

#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "data/net/CMobServerTime.h"
#include "data/state/Globals.h"
#include "data/state/GlobalsTable.h"
#include "data/state/Money.h"
#include "data/state/ProgressionPurchases.h"
#include "data/state/Settings.h"
#include "data/state/SettingsDurable.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobFile.h"
#include "tests/support/TempDirTestSupport.h"

namespace statetest {

// The low byte goes first whatever the machine: 0x0102 at width 4 becomes 02 01 00 00. Bits above
// the width are dropped, and width must not pass 8, the size of v.
inline void PutLE(std::vector<unsigned char>& out, unsigned long long v, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Records written by hand, in either layout; the CRC comes from zlib.
class FileBuilder {
public:
    // longWidth is the layout's size of a long in bytes. It sets the width of Long() values, of
    // the day in Purchase() and of the CRC in front; tags, ints, counts and lengths keep four
    // bytes in either layout.
    explicit FileBuilder(int longWidth = 8) : m_long(longWidth) {}
    FileBuilder& Int(int tag, int v) {
        Tag(tag);
        PutLE(m_body, static_cast<unsigned int>(v), 4);
        return *this;
    }
    FileBuilder& Bool(int tag, bool v) {
        Tag(tag);
        m_body.push_back(v ? 1 : 0);
        return *this;
    }
    FileBuilder& Long(int tag, unsigned long long v) {
        Tag(tag);
        PutLE(m_body, v, m_long);
        return *this;
    }
    // The width is chosen per call and does not follow the layout's long.
    FileBuilder& Credit(int tag, unsigned long long v, int width = 8) {
        Tag(tag);
        PutLE(m_body, v, width);
        return *this;
    }
    FileBuilder& Indexed(int tag, int index, unsigned long long v, int width) {
        Tag(tag);
        PutLE(m_body, static_cast<unsigned int>(index), 4);
        PutLE(m_body, v, width);
        return *this;
    }
    // n is written as given and not checked against bytes, so a caller can state a length that
    // differs from what follows.
    FileBuilder& Text(int tag, int n, const std::string& bytes) {
        Tag(tag);
        PutLE(m_body, static_cast<unsigned int>(n), 4);
        m_body.insert(m_body.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // The length counts the closing zero: id "abc" writes 4, then a b c 0. Count and day follow
    // without tags of their own, as parts of the same record.
    FileBuilder& Purchase(const std::string& id, int count, unsigned long long day) {
        Text(59, static_cast<int>(id.size() + 1), id + std::string(1, '\0'));
        PutLE(m_body, static_cast<unsigned int>(count), 4);
        PutLE(m_body, day, m_long);
        return *this;
    }
    FileBuilder& Raw(std::vector<unsigned char> bytes) {
        m_body.insert(m_body.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // The value is fetched at this call, not when Bytes() runs.
    FileBuilder& Integrity() { return Long(38, GetStateIntegrityValue()); }

    // The CRC covers the body alone and stands before it. It has 32 bits, so at a long width of 8
    // its upper four bytes are zero. The body is left as it is, so records can still be added and
    // Bytes() called again.
    std::vector<unsigned char> Bytes() const {
        std::vector<unsigned char> out;
        PutLE(out, crc32(0L, m_body.data(), static_cast<uInt>(m_body.size())), m_long);
        out.insert(out.end(), m_body.begin(), m_body.end());
        return out;
    }

private:
    void Tag(int tag) { PutLE(m_body, static_cast<unsigned int>(tag), 4); }
    int m_long;
    std::vector<unsigned char> m_body;
};

// A file that cannot be opened gives an empty vector, just as an empty file does; the fixture
// checks below count both as missing.
inline std::vector<unsigned char> ReadFile(const std::string& path) {
    std::vector<unsigned char> out;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        unsigned char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
        std::fclose(f);
    }
    return out;
}

inline void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A fatal assertion returns from this function only: the test is marked failed, but the caller
    // runs on unless it checks for that.
    ASSERT_NE(f, nullptr) << path;
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    std::fclose(f);
}

// Files kept beside the tests (tests/state/fixtures). A test compares what the
// code writes now with them, byte for byte, so any change of the file format
// shows. Run with TORVANE_WRITE_FIXTURES=1 to rewrite them after a deliberate change.
inline std::string Fixture(const std::string& name) {
    return std::string(TORVANE_SOURCE_DIR) + "/tests/state/fixtures/" + name;
}

inline bool RewritingFixtures() {
    const char* v = std::getenv("TORVANE_WRITE_FIXTURES");
    // Unset, empty and "0" mean no; any other value means yes.
    return v && *v && std::string(v) != "0";
}

inline void ExpectFixtureBytes(const std::vector<unsigned char>& got, const std::string& name) {
    // When rewriting, nothing is compared: the new bytes become the fixture.
    if (RewritingFixtures()) {
        WriteFile(Fixture(name), got);
        return;
    }
    const std::vector<unsigned char> want = ReadFile(Fixture(name));
    ASSERT_FALSE(want.empty()) << "missing fixture " << name;
    // Ends at the first differing byte, or at the shorter length when one is the start of the
    // other: 1 2 3 against 1 2 gives 2.
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    EXPECT_TRUE(got == want) << name << ": " << got.size() << " bytes against " << want.size()
                             << ", first difference at byte " << at;
}

inline void ExpectFixtureText(const std::string& got, const std::string& name) {
    if (RewritingFixtures()) {
        WriteFile(Fixture(name), std::vector<unsigned char>(got.begin(), got.end()));
        return;
    }
    const std::vector<unsigned char> want = ReadFile(Fixture(name));
    ASSERT_FALSE(want.empty()) << "missing fixture " << name;
    EXPECT_EQ(got, std::string(want.begin(), want.end())) << name;
}

// Puts a global back to its built-in value.
template <typename T>
void Restore(T& global, const T& builtIn) {
    global = builtIn;
}
// Arrays cannot be assigned, so this overload copies the elements. Both sides share N, so a
// built-in value of another length does not compile.
template <typename T, std::size_t N>
void Restore(T (&global)[N], const T (&builtIn)[N]) {
    std::copy(std::begin(builtIn), std::end(builtIn), std::begin(global));
}

// Every global of the table at its built-in value, and the flags file's switches off.
inline void RestoreBuiltInState() {
    ClearPurchaseLog();  // frees the product copies that the built-in value forgets
// Each row gets its own block, so the name kBuiltIn can be used again. std::type_identity_t lets
// an array type stand in front of the name: const int[5] kBuiltIn would not parse.
#define STATE_GLOBAL(name, type, width, builtIn, reset, tag, meaning)                                        \
    {                                                                                                        \
        static const std::type_identity_t<type> kBuiltIn = builtIn;                                          \
        Restore(name, kBuiltIn);                                                                             \
    }
#define STATE_MOBLIB                                                   STATE_GLOBAL
// The balance is set through MoneyRestoreBalance, not by assignment; TakeSnapshot likewise reads
// it through MoneyBalance.
#define STATE_BALANCE(name, type, width, builtIn, reset, tag, meaning) MoneyRestoreBalance(builtIn);
#include "data/state/GlobalsTable.def"
    MobLib::g_bDisableKeychain = false;
    MobLib::g_bDisableAnalytics = false;
}

// Every global of the table as text, one entry per value: "g_nNumLines" "15",
// "g_nBigWins[3]" "0", "g_sScoreCardStats.nSpins" "2", "g_sPurchaseLogInfo[0]" "<id> <count> <day>".
using Snapshot = std::map<std::string, std::string>;

// Enums are cast first because std::to_string does not accept a scoped enum.
template <typename T>
void PutValue(Snapshot& out, const std::string& name, const T& value) {
    if constexpr (std::is_enum_v<T>)
        out[name] = std::to_string(static_cast<long long>(value));
    else
        out[name] = std::to_string(value);
}
// The fields are listed by hand, so a new one shows in snapshots only once it is added here.
inline void PutValue(Snapshot& out, const std::string& name, const sScoreCardStats& s) {
    PutValue(out, name + ".nSessions", s.nSessions);
    PutValue(out, name + ".nSpins", s.nSpins);
    PutValue(out, name + ".nFreeSpinsWon", s.nFreeSpinsWon);
    PutValue(out, name + ".nBonusRounds", s.nBonusRounds);
    PutValue(out, name + ".nBiggestWin", s.nBiggestWin);
    PutValue(out, name + ".nTotalWon", s.nTotalWon);
}
inline void PutValue(Snapshot& out, const std::string& name, const sPurchaseLogInfo& e) {
    // A null id gives an empty text; building a std::string from it would be undefined.
    out[name] = e.szProductId ? std::string(e.szProductId) + " " + std::to_string(e.nCount) + " " +
                                    std::to_string(e.dwLastDay)
                              : "";
}
// Chosen over the general array overload below, so text becomes one entry. strnlen stops at N, so
// a buffer filled to its last byte without a closing zero is not read past its end.
template <std::size_t N>
void PutValue(Snapshot& out, const std::string& name, const char (&text)[N]) {
    out[name] = std::string(text, strnlen(text, N));
}
// Calls the overload that suits the element type, or itself for nested arrays. Overloads for
// further element types must be declared above, or the call inside will not find them.
template <typename T, std::size_t N>
void PutValue(Snapshot& out, const std::string& name, const T (&entries)[N]) {
    for (std::size_t i = 0; i < N; ++i) PutValue(out, name + "[" + std::to_string(i) + "]", entries[i]);
}

inline Snapshot TakeSnapshot() {
    Snapshot s;
#define STATE_GLOBAL(name, type, width, builtIn, reset, tag, meaning)  PutValue(s, #name, name);
#define STATE_MOBLIB                                                   STATE_GLOBAL
#define STATE_BALANCE(name, type, width, builtIn, reset, tag, meaning) PutValue(s, #name, MoneyBalance());
#include "data/state/GlobalsTable.def"
    return s;
}

// Each test gets its own document directory and built-in globals.
class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_tmp.ok());
        m_dir = m_tmp.path().string();
        // SetDocPath gets the form ending in '/', while m_dir keeps the one without.
        CMobFile::SetDocPath(m_tmp.str().c_str());
        CMobServerTime::getInstance()->setTime(1700000000, 0, 0.0f);
        RestoreBuiltInState();
    }
    // m_tmp is a member, so the folder is still there now and goes only when the fixture object is
    // destroyed.
    void TearDown() override {
        RestoreBuiltInState();
        CMobFile::SetDocPath(nullptr);
    }
    std::string Doc(const std::string& name) const { return m_dir + "/" + name; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Doc(name)); }

    testsupport::TempDir m_tmp{"torvane-state"};
    std::string m_dir;  // without the trailing '/'
};

}  // namespace statetest
