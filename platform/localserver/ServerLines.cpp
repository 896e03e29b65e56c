/*
 * Turns the text of line-based server replies into typed records, one line at a time. SplitLines
 * cuts a reply into numbered lines, and the status, update, support and package readers each parse
 * a single line and return a fresh record, so no state passes from one line to the next. The first
 * three pick a branch by the line's prefix and record the key even when the value does not parse;
 * `read` then says whether the value can be used. That lets a caller tell an unknown line from a
 * known one with a bad value. The two path checks stand apart and are not called by the readers.
 */
#include "platform/localserver/ServerLines.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace serverlines {

namespace {

// A line shorter than the key compares unequal, so short and empty lines need no separate length
// check.
bool StartsWith(const std::string& line, const char* key) {
    return line.compare(0, std::strlen(key), key) == 0;
}

// The text after a key.
const char* After(const std::string& line, const char* key) {
    // Valid only once StartsWith has matched the same key; on a shorter line the pointer would lie
    // past the end.
    return line.c_str() + std::strlen(key);
}

// A number that counts only when the text starts with a digit.
bool LeadingNumber(const char* text, long long& out) {
    // The digit test turns away signs, leading spaces and empty text, and leaves `out` untouched.
    // Text after the digits is ignored, so "12x" gives 12.
    if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    out = std::atoi(text);
    return true;
}

// Works as LeadingNumber does for 64-bit amounts. The digit test matters more here, since strtoull
// accepts "-1" and wraps it to a huge value.
bool LeadingUnsigned(const char* text, unsigned long long& out) {
    if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    out = std::strtoull(text, nullptr, 10);
    return true;
}

bool Is(const char* word, const char* name) {
    return strcasecmp(word, name) == 0;
}

// The provider word after a key, compared without regard to case. `acted`
// are the words that do something for this kind of ad, `named` the providers
// the game knows but does nothing with here.
Provider ReadProvider(const std::string& line, const char* format, std::string& word,
                      std::initializer_list<Provider> acted, std::initializer_list<const char*> named) {
    // The size is tied to the %63s in every caller's format: 63 characters and the terminator. %s
    // also stops at white space, so only the first word is taken.
    char text[64];
    if (std::sscanf(line.c_str(), format, text) != 1) return Provider::Unread;
    // Stored before the lookup, so the caller still has the word as written when the result is
    // NoEffect or Unknown.
    word = text;
    static const struct {
        const char* name;
        Provider provider;
    } kWords[] = {{"none", Provider::None},
                  {"AppLovin", Provider::AppLovin},
                  {"Flurry", Provider::Flurry},
                  {"All", Provider::All}};
    for (const auto& w : kWords) {
        if (!Is(text, w.name)) continue;
        // A word from the table that this kind of ad does not act on falls through to `named`.
        // "Flurry" is thus acted on for banners but gives NoEffect for interstitials.
        for (Provider p : acted)
            if (p == w.provider) return p;
    }
    for (const char* name : named)
        if (Is(text, name)) return Provider::NoEffect;
    return Provider::Unknown;
}

// "message," text: backslash-n is a line break, two backslashes are one, and
// a backslash before anything else is dropped.
std::string UnescapeMessage(const char* text) {
    std::string out;
    // Stops at kMessageBytes - 1 characters, leaving room for a terminator in a buffer of
    // kMessageBytes. The limit counts unescaped characters, so an escape pair counts once.
    for (const char* p = text; *p && out.size() + 1 < kMessageBytes; ++p) {
        if (*p != '\\') {
            out += *p;
            continue;
        }
        const char next = p[1];
        // A lone backslash at the very end is dropped; stepping over it would carry the loop past
        // the terminator.
        if (next == '\0') break;
        ++p;
        out += next == 'n' ? '\n' : next;
    }
    return out;
}

}  // namespace

std::vector<Line> SplitLines(const std::string& text) {
    const std::string sep = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::vector<Line> lines;
    size_t start = 0;
    int number = 0;
    while (start <= text.size()) {
        size_t end = text.find(sep, start);
        if (end == std::string::npos) end = text.size();
        ++number;
        if (end > start) lines.push_back({number, text.substr(start, end - start)});
        // When no separator was left, this moves past text.size() and ends the loop.
        start = end + sep.size();
    }
    return lines;
}

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Refuses absolute paths and any path with a ".." component, even one that would stay inside, such
// as "a/../b". Only a whole component counts, so "a..b" passes, as does the empty path.
bool IsContainedPath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

// Prefixes are tried in order and the first match wins. A line that matches none comes back as a
// default StatusLine.
StatusLine ReadStatusLine(const std::string& line) {
    StatusLine r;
    const char* s = line.c_str();
    auto key = [&](StatusKey k, const char* keyword) {
        r.key = k;
        r.keyword = keyword;
    };
    auto range = [&](StatusKey k, const char* keyword, Range valid) {
        key(k, keyword);
        // A number outside the range stays in r.number while `read` is false, so check `read`
        // before using it.
        r.read = LeadingNumber(After(line, keyword), r.number) && valid.Holds(r.number);
    };
    if (StartsWith(line, "vers")) {
        key(StatusKey::Version, "vers");
        r.read = true;
    } else if (StartsWith(line, "online")) {
        key(StatusKey::Online, "online");
        // The keyword alone is enough here; nothing after it is parsed.
        r.read = true;
    } else if (StartsWith(line, "sale_duration,")) {
        // Must be tested before "sale", which is a prefix of it and would otherwise take these
        // lines.
        key(StatusKey::SaleDuration, "sale_duration,");
        r.read = LeadingUnsigned(After(line, "sale_duration,"), r.amount);
    } else if (StartsWith(line, "sale")) {
        key(StatusKey::Sale, "sale");
        int n = 0;
        // The length check guards line[4]. For "sale," alone, s + 5 points at the terminator and
        // sscanf finds no number.
        r.read = line.size() > 4 && line[4] == ',' && std::sscanf(s + 5, "%d", &n) == 1;
        r.number = n;
        // A number outside kSaleTypes falls back to type 1 but still counts as read, with r.number
        // keeping the original value.
        r.saleType = r.read && kSaleTypes.Holds(n) ? n : 1;
    } else if (StartsWith(line, "news,")) {
        key(StatusKey::News, "news,");
        int number = 0;
        char picture[256], folder[256];
        // Each width is one less than its buffer. %[^,] needs at least one character, so an empty
        // picture fails the line; the last field runs to white space and may contain commas.
        r.read = std::sscanf(s, "news,%d,%255[^,],%255s", &number, picture, folder) == 3;
        // The buffers are uninitialised until every field has converted, so nothing is copied from
        // a partial match.
        if (r.read) {
            r.number = number;
            r.picture = picture;
            r.folder = folder;
        }
    } else if (StartsWith(line, "link_news,")) {
        key(StatusKey::LinkNews, "link_news,");
        int number = 0;
        char picture[256], folder[256], link[256];
        // Here the folder ends at a comma, because the link follows it.
        r.read = std::sscanf(s, "link_news,%d,%255[^,],%255[^,],%255s", &number, picture, folder, link) == 4;
        if (r.read) {
            r.number = number;
            r.picture = picture;
            r.folder = folder;
            r.link = link;
        }
    } else if (StartsWith(line, "banner_ads,")) {
        key(StatusKey::BannerAds, "banner_ads,");
        r.provider = ReadProvider(line, "banner_ads,%63s", r.word,
                                  {Provider::None, Provider::AppLovin, Provider::Flurry, Provider::All}, {});
        r.read = r.provider != Provider::Unread;
    } else if (StartsWith(line, "interstitial_ads,")) {
        key(StatusKey::InterstitialAds, "interstitial_ads,");
        r.provider = ReadProvider(
            line, "interstitial_ads,%63s", r.word, {Provider::None, Provider::AppLovin, Provider::All},
            {"Amazon", "Chartboost", "Flurry", "HeyZap", "Millennial", "RevMob", "Supersonic"});
        r.read = r.provider != Provider::Unread;
    } else if (StartsWith(line, "interstitial_time,")) {
        range(StatusKey::InterstitialTime, "interstitial_time,", kInterstitialMinutes);
    } else if (StartsWith(line, "interstitial_menu_time,")) {
        range(StatusKey::InterstitialMenuTime, "interstitial_menu_time,", kMenuInterstitialMinutes);
    } else if (StartsWith(line, "interstitial_spin,")) {
        range(StatusKey::InterstitialSpin, "interstitial_spin,", kInterstitialSpins);
    } else if (StartsWith(line, "interstitial_max,")) {
        range(StatusKey::InterstitialMax, "interstitial_max,", kInterstitialMax);
    } else if (StartsWith(line, "loyalty_coin_bonus,")) {
        key(StatusKey::LoyaltyCoinBonus, "loyalty_coin_bonus,");
        // The fields are written directly, so r.version may already be set when the amount is
        // missing and `read` is false.
        r.read = std::sscanf(s, "loyalty_coin_bonus,%d,%llu", &r.version, &r.amount) == 2;
    } else if (StartsWith(line, "incentivized_ads,")) {
        key(StatusKey::IncentivizedAds, "incentivized_ads,");
        r.provider = ReadProvider(line, "incentivized_ads,%63s", r.word,
                                  {Provider::None, Provider::AppLovin, Provider::All},
                                  {"Chartboost", "Flurry", "HeyZap", "Supersonic"});
        r.read = r.provider != Provider::Unread;
    } else if (StartsWith(line, "daily_bonus_per_game,")) {
        key(StatusKey::DailyBonusPerGame, "daily_bonus_per_game,");
        int coins = 0;
        r.read = std::sscanf(After(line, "daily_bonus_per_game,"), "%d", &coins) == 1 &&
                 kDailyBonusCoins.Holds(coins);
        r.number = coins;
        // Widened before the multiplication so that it is not done in int. An accepted value of 5
        // coins gives 500 credits; an unreadable or out-of-range one gives the default.
        r.dailyBonusCredits =
            r.read ? static_cast<unsigned long long>(coins) * 100 : kDefaultDailyBonusCredits;
    } else if (StartsWith(line, "xp_bonus,")) {
        key(StatusKey::XpBonus, "xp_bonus,");
        int kind = 0;
        r.read = std::sscanf(s, "xp_bonus,%d", &kind) == 1 && kXpBonusKinds.Holds(kind);
        r.number = kind;
    } else if (StartsWith(line, "free_play_time,")) {
        key(StatusKey::FreePlayTime, "free_play_time,");
        r.read = true;
    }
    return r;
}

UpdateLine ReadUpdateLine(const std::string& line) {
    UpdateLine r;
    const char* s = line.c_str();
    if (StartsWith(line, "vers")) {
        r.key = UpdateKey::Version;
        r.keyword = "vers";
        // The branch accepts any "vers" prefix but the number needs "version,": "version,12" reads
        // 12, while "vers,12" gets the key with `read` false.
        r.read = std::sscanf(s, "version,%d", &r.version) == 1;
    } else if (StartsWith(line, "software,")) {
        const bool forced = std::strstr(s, "forced") != nullptr;
        r.key = forced ? UpdateKey::SoftwareForced : UpdateKey::SoftwareOptional;
        r.keyword = "software,";
        // The number is taken after the last comma, so both "software,12" and "software,forced,12"
        // give 12. The matched prefix contains a comma, so strrchr cannot return null.
        r.read = std::sscanf(std::strrchr(s, ',') + 1, "%d", &r.version) == 1;
    } else if (StartsWith(line, "os_forced,") || StartsWith(line, "os_optional,")) {
        const bool forced = StartsWith(line, "os_forced,");
        r.key = forced ? UpdateKey::OsForced : UpdateKey::OsOptional;
        r.keyword = forced ? "os_forced," : "os_optional,";
        const char* format = forced ? "os_forced,%d,%d,%d,%d" : "os_optional,%d,%d,%d,%d";
        // All four numbers are required, the last going to r.version: "os_forced,7,1,2,30" gives
        // 7, 1, 2 and version 30.
        r.read = std::sscanf(s, format, &r.major, &r.minor, &r.revision, &r.version) == 4;
    } else if (StartsWith(line, "data,")) {
        r.key = UpdateKey::Data;
        r.keyword = "data,";
        char file[256], kind[64], folder[256];
        r.read = std::sscanf(s, "data,%d,%255[^,],%63[^,],%255s", &r.build, file, kind, folder) == 4;
        if (r.read) {
            r.file = file;
            r.kind = kind;
            r.folder = folder;
            // An exact, case-sensitive match, unlike the one in ReadPackageLine.
            r.zip = r.kind == "zip";
        }
    }
    return r;
}

SupportLine ReadSupportLine(const std::string& line) {
    SupportLine r;
    const char* s = line.c_str();
    int n = 0;
    auto number = [&](SupportKey k, const char* keyword, const char* format) {
        r.key = k;
        r.keyword = keyword;
        r.read = std::sscanf(s, format, &n) == 1;
        // `n` stays 0 when nothing converts, so a failed line reports 0 with `read` false.
        r.number = n;
    };
    if (StartsWith(line, "credits,") || StartsWith(line, "add_credits,")) {
        const bool add = StartsWith(line, "add_credits,");
        r.key = add ? SupportKey::AddCredits : SupportKey::Credits;
        r.keyword = add ? "add_credits," : "credits,";
        // Read straight into the 64-bit field, since the shared helper goes through an int.
        r.read = std::sscanf(s, add ? "add_credits,%lld" : "credits,%lld", &r.number) == 1;
    } else if (StartsWith(line, "boosters,")) {
        number(SupportKey::Boosters, "boosters,", "boosters,%d");
    } else if (StartsWith(line, "add_boosters,")) {
        number(SupportKey::AddBoosters, "add_boosters,", "add_boosters,%d");
    } else if (StartsWith(line, "experience,")) {
        r.key = SupportKey::Experience;
        r.keyword = "experience,";
        r.read = std::sscanf(s, "experience,%llu", &r.points) == 1;
    } else if (StartsWith(line, "level,")) {
        number(SupportKey::Level, "level,", "level,%d");
    } else if (StartsWith(line, "unlocks,")) {
        number(SupportKey::Unlocks, "unlocks,", "unlocks,%d");
    } else if (StartsWith(line, "message,")) {
        r.key = SupportKey::Message;
        r.keyword = "message,";
        // Any text counts as read, including an empty message.
        r.read = true;
        r.message = UnescapeMessage(After(line, "message,"));
    } else if (StartsWith(line, "purchase")) {
        r.key = SupportKey::Purchase;
        r.keyword = "purchase";
        r.read = true;
    } else if (StartsWith(line, "rewards,")) {
        number(SupportKey::Rewards, "rewards,", "rewards,%d");
    } else if (StartsWith(line, "keychain,")) {
        number(SupportKey::Keychain, "keychain,", "keychain,%d");
    } else if (StartsWith(line, "analytics,")) {
        number(SupportKey::Analytics, "analytics,", "analytics,%d");
    } else if (StartsWith(line, "clear_keychain")) {
        r.key = SupportKey::ClearKeychain;
        r.keyword = "clear_keychain";
        r.read = true;
    }
    return r;
}

// Package lines have no keyword; the first two commas alone divide them. "lobby,ZIP,packs/a" gives
// name "lobby", kind "ZIP" and folder "packs/a", with zip set. Fields may be empty, and further
// commas stay in the folder.
PackageLine ReadPackageLine(const std::string& line) {
    PackageLine r;
    const size_t first = line.find(',');
    const size_t second = first == std::string::npos ? first : line.find(',', first + 1);
    // With fewer than two commas the default record is returned, none of its fields filled in.
    if (second == std::string::npos) return r;
    r.read = true;
    r.name = line.substr(0, first);
    r.kind = line.substr(first + 1, second - first - 1);
    r.folder = line.substr(second + 1);
    r.zip = strcasecmp(r.kind.c_str(), "zip") == 0;
    return r;
}

}  // namespace serverlines
