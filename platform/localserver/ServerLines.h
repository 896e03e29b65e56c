#pragma once
// How the game reads the lines of its server files (the status, update and
// support files and package lists). One reader serves both the game, which acts
// on what a line says, and torvane-server --check, which reports the lines the
// game would refuse, ignore or read differently. Nothing here has effects.

#include <string>
#include <vector>

namespace serverlines {

// Lines split at "\r\n" when the text holds that pair anywhere, else at "\n";
// empty lines are left out. Each line keeps its number in the file (from 1).
struct Line {
    int number = 0;
    std::string text;
};
std::vector<Line> SplitLines(const std::string& text);

// The game's rules for names that come from the server files.
// True for a single file name: not empty, no '/', not "." or "..".
bool IsPlainFileName(const std::string& name);
// True for a relative path none of whose '/'-separated parts is "..": it
// stays below the folder it is appended to. Empty counts as relative.
bool IsContainedPath(const std::string& path);

// The game's built-in limits on what a server sends (net.max_text_kb,
// net.max_image_kb and net.max_image_side change them).
inline constexpr int kDefaultTextKb = 256;      // a text file, a query or time reply
inline constexpr int kDefaultImageKb = 4096;    // a news picture
inline constexpr int kDefaultImageSide = 4096;  // a picture's width and height, in pixels

// The value ranges the game accepts.
struct Range {
    int low, high;
    bool Holds(long long n) const { return n >= low && n <= high; }
};
inline constexpr Range kSaleTypes{1, 3};
inline constexpr Range kInterstitialMinutes{15, 1440};
inline constexpr Range kMenuInterstitialMinutes{60, 1440};
inline constexpr Range kInterstitialSpins{25, 500};
inline constexpr Range kInterstitialMax{1, 8};
inline constexpr Range kDailyBonusCoins{5, 250};
inline constexpr Range kXpBonusKinds{0, 2};
inline constexpr unsigned long long kLoyaltyCoinCap = 10000;
inline constexpr int kDefaultDailyBonusCredits = 2500;

// What a provider word of an advertising line does.
enum class Provider {
    Unread,    // no word after the comma
    None,      // "none": every provider of the kind off
    AppLovin,  // that provider on
    Flurry,    // banners only
    All,       // every provider of the kind on
    NoEffect,  // a provider the game names but does not act on for this kind of ad
    Unknown,   // a word the game does not know
};

// ---- The status file.

enum class StatusKey {
    Unknown,
    Version,
    Online,
    SaleDuration,
    Sale,
    News,
    LinkNews,
    BannerAds,
    InterstitialAds,
    InterstitialTime,
    InterstitialMenuTime,
    InterstitialSpin,
    InterstitialMax,
    LoyaltyCoinBonus,
    IncentivizedAds,
    DailyBonusPerGame,
    XpBonus,
    FreePlayTime,
};

struct StatusLine {
    StatusKey key = StatusKey::Unknown;
    const char* keyword = "";  // the beginning that was recognised ("sale", "news,", ...)
    // The line gives the fields its key needs, in range where the game checks
    // a range; when false the game leaves the setting alone (the sale type
    // and the daily bonus take their fallbacks, below).
    bool read = false;
    long long number = 0;               // sale type, news number, minutes, spins, count, coins, kind
    unsigned long long amount = 0;      // sale duration, loyalty coins (before the cap)
    int version = 0;                    // loyalty bonus version
    std::string picture, folder, link;  // news lines
    std::string word;                   // provider word
    Provider provider = Provider::Unread;
    int saleType = 0;                          // the sale type the line sets (1 when its number is not taken)
    unsigned long long dailyBonusCredits = 0;  // the daily bonus the line sets, in credits
};
StatusLine ReadStatusLine(const std::string& line);

// ---- The update file.

enum class UpdateKey {
    Unknown,
    Version,
    SoftwareForced,
    SoftwareOptional,
    OsForced,
    OsOptional,
    Data,
};

struct UpdateLine {
    UpdateKey key = UpdateKey::Unknown;
    const char* keyword = "";
    bool read = false;
    int version = 0;  // file version, software version
    int major = 0, minor = 0, revision = 0;
    int build = 0;                   // data line
    std::string file, kind, folder;  // data line
    bool zip = false;                // the data file is unpacked (kind exactly "zip"), else copied
};
UpdateLine ReadUpdateLine(const std::string& line);

// ---- The support file.

enum class SupportKey {
    Unknown,
    Credits,
    AddCredits,
    Boosters,
    AddBoosters,
    Experience,
    Level,
    Unlocks,
    Message,
    Purchase,
    Rewards,
    Keychain,
    Analytics,
    ClearKeychain,
};

struct SupportLine {
    SupportKey key = SupportKey::Unknown;
    const char* keyword = "";
    bool read = false;
    long long number = 0;           // credits, add credits, boosters, level, unlocks, flags
    unsigned long long points = 0;  // experience
    std::string message;            // unescaped, at most kMessageBytes - 1 bytes
};
inline constexpr size_t kMessageBytes = 256;
SupportLine ReadSupportLine(const std::string& line);

// ---- Package lists: name, kind, destination folder.

struct PackageLine {
    bool read = false;  // the line has two commas
    std::string name, kind, folder;
    bool zip = false;  // kind "zip" in any case: unpacked, else copied
};
PackageLine ReadPackageLine(const std::string& line);

}  // namespace serverlines
