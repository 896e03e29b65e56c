// The money functions are the only writers of the balance. The compiler enforces it (the balance is held
// inside Money.cpp); this scan is the second line. The program's sources are scanned for every
// assignment, compound assignment, increment, decrement, address-taking, non-const reference and swap
// of g_nCreditsAvailable, for every file that expands the globals table's balance row (STATE_BALANCE),
// and for every call of the money functions that set the balance outside play (MoneyRestoreBalance,
// MoneyRaiseBalanceTo, MoneySetBalance). Each one found must be one of the places listed below, with its
// reason; a new one fails the test with its file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kBalance = "g_nCreditsAvailable";
// The money functions that set the balance to a value rather than crediting or debiting it.
const char* const kSetters[] = {"MoneyRestoreBalance", "MoneyRaiseBalanceTo", "MoneySetBalance"};

// Blanks out comments and string and character literals (keeping the newlines), so only code is
// scanned: a comment or a log text that names the balance is not a write.
std::string CodeOnly(const std::string& src) {
    std::string out = src;
    size_t i = 0;
    const size_t n = src.size();
    auto blank = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < n; ++k)
            if (out[k] != '\n') out[k] = ' ';
    };
    while (i < n) {
        if (src.compare(i, 2, "//") == 0) {
            const size_t end = src.find('\n', i);
            const size_t stop = end == std::string::npos ? n : end;
            blank(i, stop);
            i = stop;
        } else if (src.compare(i, 2, "/*") == 0) {
            const size_t end = src.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? n : end + 2;
            blank(i, stop);
            i = stop;
        } else if (src[i] == 'R' && i + 1 < n && src[i + 1] == '"' &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(src[i - 1])) || src[i - 1] == '_'))) {
            const size_t open = src.find('(', i + 2);
            if (open == std::string::npos) break;
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const size_t end = src.find(close, open);
            const size_t stop = end == std::string::npos ? n : end + close.size();
            blank(i, stop);
            i = stop;
        } else if (src[i] == '\'' && i > 0 && std::isalnum(static_cast<unsigned char>(src[i - 1]))) {
            ++i;  // a digit separator (1'000), or the prefix of a character literal
        } else if (src[i] == '"' || src[i] == '\'') {
            const char quote = src[i];
            size_t k = i + 1;
            while (k < n && src[k] != quote && src[k] != '\n') k += src[k] == '\\' ? 2 : 1;
            blank(i, k + 1);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

struct Finding {
    std::string file;  // relative to the source root
    int line = 0;
    std::string kind;  // "write", "address", "reference", "swap", "table", "setter"
    std::string text;  // the line, trimmed
};

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    const size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// What one use of the balance at `at` (the first character of the name) does to it, or "" for a read.
std::string UseKind(const std::string& code, size_t at) {
    size_t after = at + kBalance.size();
    while (after < code.size() && std::isspace(static_cast<unsigned char>(code[after]))) ++after;
    const std::string next = code.substr(after, 3);
    if (next.rfind("++", 0) == 0 || next.rfind("--", 0) == 0) return "write";
    if (next.rfind("<<=", 0) == 0 || next.rfind(">>=", 0) == 0) return "write";
    for (const char* op : {"+=", "-=", "*=", "/=", "%=", "&=", "|=", "^="})
        if (next.rfind(op, 0) == 0) return "write";
    if (!next.empty() && next[0] == '=' && (next.size() < 2 || next[1] != '=')) return "write";

    size_t before = at;
    while (before > 0 && std::isspace(static_cast<unsigned char>(code[before - 1]))) --before;
    if (before >= 2 && (code.compare(before - 2, 2, "++") == 0 || code.compare(before - 2, 2, "--") == 0))
        return "write";
    if (before >= 1 && code[before - 1] == '&' && (before < 2 || code[before - 2] != '&')) {
        // A unary &: what stands before it is not an operand (so it is not a bitwise and).
        size_t k = before - 1;
        while (k > 0 && std::isspace(static_cast<unsigned char>(code[k - 1]))) --k;
        const char prev = k > 0 ? code[k - 1] : '\0';
        if (!(IsWordChar(prev) || prev == ')' || prev == ']')) return "address";
    }
    // The statement up to the use: `T& name = balance`, `T& name{balance}`, swap(balance, ...).
    size_t start = before > 0 ? before - 1 : 0;  // the `{` of `T& name{balance}` is part of it
    while (start > 0 && code[start - 1] != ';' && code[start - 1] != '{' && code[start - 1] != '}') --start;
    const std::string head = code.substr(start, before - start);
    for (const char* call : {"swap(", "exchange(", "memcpy(", "memset(", "memmove("}) {
        const size_t c = head.rfind(call);
        if (c != std::string::npos && head.find(')', c) == std::string::npos) return "swap";
    }
    if (!head.empty() && (head.back() == '=' || head.back() == '{' || head.back() == '(')) {
        std::string decl = Trim(head.substr(0, head.size() - 1));
        while (!decl.empty() && IsWordChar(decl.back())) decl.pop_back();
        decl = Trim(decl);
        if (!decl.empty() && decl.back() == '&' && decl.find("const") == std::string::npos &&
            (decl.size() < 2 || decl[decl.size() - 2] != '&'))
            return "reference";
    }
    return "";
}

std::vector<Finding> ScanText(const std::string& file, const std::string& src) {
    std::vector<Finding> found;
    const std::string code = CodeOnly(src);
    std::vector<size_t> lineStarts{0};
    for (size_t i = 0; i < src.size(); ++i)
        if (src[i] == '\n') lineStarts.push_back(i + 1);
    auto lineOf = [&](size_t at) {
        return static_cast<int>(std::upper_bound(lineStarts.begin(), lineStarts.end(), at) -
                                lineStarts.begin());
    };
    auto lineText = [&](int line) {
        const size_t a = lineStarts[line - 1];
        const size_t b = src.find('\n', a);
        return Trim(src.substr(a, b == std::string::npos ? std::string::npos : b - a));
    };
    for (size_t at = code.find(kBalance); at != std::string::npos; at = code.find(kBalance, at + 1)) {
        if (at > 0 && IsWordChar(code[at - 1])) continue;
        if (at + kBalance.size() < code.size() && IsWordChar(code[at + kBalance.size()])) continue;
        const std::string kind = UseKind(code, at);
        if (!kind.empty()) found.push_back({file, lineOf(at), kind, lineText(lineOf(at))});
    }
    // A file that expands the table's balance row decides what the row does to the balance.
    const std::string row = "#define STATE_BALANCE";
    for (size_t at = code.find(row); at != std::string::npos; at = code.find(row, at + 1))
        found.push_back({file, lineOf(at), "table", lineText(lineOf(at))});
    for (const std::string setter : kSetters) {
        for (size_t at = code.find(setter); at != std::string::npos; at = code.find(setter, at + 1)) {
            // A call, and also the function's address, which would let a caller out of sight set it.
            if (at > 0 && IsWordChar(code[at - 1])) continue;
            if (at + setter.size() < code.size() && IsWordChar(code[at + setter.size()])) continue;
            found.push_back({file, lineOf(at), "setter", lineText(lineOf(at))});
        }
    }
    return found;
}

// The program's sources: every folder of the source root (a new one is scanned too) but the tests and
// the build folders.
std::vector<Finding> ScanSources(const fs::path& root) {
    std::vector<Finding> found;
    for (const auto& top : fs::directory_iterator(root)) {
        const std::string dir = top.path().filename().string();
        if (!top.is_directory() || dir == "tests" || dir.rfind("build", 0) == 0 || dir.rfind(".", 0) == 0)
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            if (!entry.is_regular_file()) continue;
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".cc" && ext != ".inc" &&
                ext != ".def")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            for (Finding& f : ScanText(rel, text.str())) found.push_back(std::move(f));
        }
    }
    return found;
}

// The places allowed to write the balance other than the money functions, each with its reason. A
// place is a file, the kind of use and a piece of its line, so a second write in the same file is
// still caught.
struct Allowed {
    const char* file;
    const char* kind;
    const char* line;  // a part of the trimmed line
    const char* reason;
};

const Allowed kAllowed[] = {
    {"data/state/Money.cpp", "write", "", "the money functions themselves: every credit and debit, metered"},
    {"data/state/Money.cpp", "table", "", "holds the balance, with its row's built-in value"},
    {"data/state/Money.cpp", "setter", "", "the setters' definitions"},
    {"data/state/Money.h", "setter", "", "the setters' declarations"},
    {"data/state/GlobalsTable.def", "table", "", "the row's default expansion, to nothing"},
    {"data/state/Globals.cpp", "table", "", "checks the row's type, width and tag; writes nothing"},
    {"data/state/GlobalsReset.cpp", "table", "", "the reset to a first start's state"},
    {"data/state/GlobalsReset.cpp", "setter", "MoneyRestoreBalance(balance);",
     "the reset to a first start's state restores the row's reset value"},
    {"data/state/SettingsRecords.cpp", "table", "",
     "the state file's record: no address, the loader and the saver go through the money functions"},
    {"data/state/Settings.cpp", "setter", "MoneyRestoreBalance(value);",
     "the loader restores a saved balance, before the meters start"},
    {"data/state/GlobalsAccess.cpp", "table", "",
     "globals by name: the script's `set` and the inspection tools"},
    {"data/state/GlobalsAccess.cpp", "setter", "MoneySetBalance(balance);",
     "the script's `set` of the balance, which restarts the meters"},
    {"data/state/GlobalsAccess.cpp", "setter", "MoneyRestoreBalance(builtIn);",
     "the built-in state, before the meters start"},
    {"data/state/SettingsKeychain.cpp", "setter", "MoneyRestoreBalance(",
     "start-up restores the balance kept in the keychain, before the state file loads and the meters start"},
    {"app/startup/InitGlobals.cpp", "setter", "MoneyRaiseBalanceTo(credits);",
     "start-up raises a loaded balance to the keychain's floor before the meters start from it"},
};

const Allowed* Match(const Finding& f) {
    for (const Allowed& a : kAllowed)
        if (f.file == a.file && f.kind == a.kind && f.text.find(a.line) != std::string::npos) return &a;
    return nullptr;
}

TEST(MoneyWritersTest, TheScannerFindsEveryFormOfWriteAndNoRead) {
    struct Case {
        const char* code;
        const char* kind;  // "" for a read or for nothing found
    } cases[] = {
        {"g_nCreditsAvailable = 5;", "write"},
        {"g_nCreditsAvailable=5;", "write"},
        {"x = 1'000; g_nCreditsAvailable += 1'000;", "write"},
        {"g_nCreditsAvailable += bet;", "write"},
        {"g_nCreditsAvailable -= bet;", "write"},
        {"g_nCreditsAvailable <<= 1;", "write"},
        {"g_nCreditsAvailable |= 1;", "write"},
        {"++g_nCreditsAvailable;", "write"},
        {"g_nCreditsAvailable--;", "write"},
        {"x = y ? --g_nCreditsAvailable : 0;", "write"},
        {"Parse(text, &g_nCreditsAvailable);", "address"},
        {"unsigned long long* p = & g_nCreditsAvailable;", "address"},
        {"unsigned long long& balance = g_nCreditsAvailable;", "reference"},
        {"auto& balance{g_nCreditsAvailable};", "reference"},
        {"std::swap(g_nCreditsAvailable, other);", "swap"},
        {"std::exchange(g_nCreditsAvailable, 0);", "swap"},
        {"if (g_nCreditsAvailable == 0) return;", ""},
        {"if (g_nCreditsAvailable >= bet && ok) return;", ""},
        {"if (g_nCreditsAvailable <= 1999) nag();", ""},
        {"bool b = ok && g_nCreditsAvailable > 0;", ""},
        {"unsigned long long shown = g_nCreditsAvailable;", ""},
        {"const unsigned long long& shown = g_nCreditsAvailable;", ""},
        {"Show(FormatCredits(g_nCreditsAvailable));", ""},
        {"unsigned long long low = mask & g_nCreditsAvailable;", ""},
        {"// g_nCreditsAvailable = 0; in a comment", ""},
        {"/* g_nCreditsAvailable += 1 */ int x = 0;", ""},
        {"Log(\"g_nCreditsAvailable = %llu\", v);", ""},
        {"const char* raw = R\"(g_nCreditsAvailable = 1)\";", ""},
        {"my_g_nCreditsAvailable = 1;", ""},
        {"g_nCreditsAvailableShown = 1;", ""},
        // Expansions of the balance row and uses of the setters; other rows and other money calls are not.
        {"#define STATE_BALANCE(n, ...) n = 0;", "table"},
        {"#define STATE_GLOBAL(n, ...) n = 0;", ""},
        {"MoneySetBalance(5);", "setter"},
        {"MoneyRestoreBalance (x);", "setter"},
        {"if (ok) MoneyRaiseBalanceTo(floor);", "setter"},
        {"auto f = &MoneySetBalance;", "setter"},
        {"MoneySetBalanceLater(5);", ""},
        {"MoneyBalance();", ""},
        {"MoneyCredit(MONEY_LINE_WIN, 5);", ""},
        {"MyMoneySetBalance(5);", ""},
        {"// MoneySetBalance(5);", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::vector<Finding> found =
            ScanText("x.cpp", std::string("void f() {\n    ") + c.code + "\n}\n");
        if (*c.kind == '\0') {
            EXPECT_TRUE(found.empty()) << found.front().kind;
        } else {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].kind, c.kind);
            EXPECT_EQ(found[0].line, 2);
        }
    }
}

TEST(MoneyWritersTest, OnlyTheMoneyFunctionsAndTheListedPlacesWriteTheBalance) {
    const std::vector<Finding> found = ScanSources(TORVANE_SOURCE_DIR);
    std::vector<bool> used(std::size(kAllowed), false);
    for (const Finding& f : found) {
        const Allowed* a = Match(f);
        if (a)
            used[a - kAllowed] = true;
        else
            ADD_FAILURE() << f.file << ":" << f.line << ": " << f.kind << " of the balance outside the money "
                          << "functions (use MoneyCredit / MoneyDebit): " << f.text;
    }
    // The list stays true: a place that no longer writes the balance leaves it.
    for (size_t i = 0; i < std::size(kAllowed); ++i)
        EXPECT_TRUE(used[i]) << "no longer found: " << kAllowed[i].file << " (" << kAllowed[i].kind
                             << "): " << kAllowed[i].line;
    // The money functions are found where they are, so the scan looked at the real sources.
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [](const Finding& f) {
        return f.file == "data/state/Money.cpp" && f.kind == "write";
    }));
}

}  // namespace
