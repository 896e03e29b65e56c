// The line rules of the status, update and support files and of package lists.

#include "data/server/CAppceleratorWrapper.h"

#include "data/net/CMobServerTime.h"
#include "data/state/Globals.h"
#include "data/state/ProgressionLevels.h"
#include "data/state/ProgressionSales.h"
#include "data/state/Settings.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobDevice.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

// Lines split at "\r\n" when the text holds that pair anywhere, else at "\n";
// empty lines are left out.
std::vector<std::string> SplitLines(const std::string& text) {
    // The separator is chosen once for the whole text, so where one "\r\n" occurs a lone "\n"
    // stays inside its line: "a\r\nb\nc" gives "a" and "b\nc".
    const std::string sep = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::vector<std::string> lines;
    size_t start = 0;
    // The loop ends because a missing separator sets end to the text's size, which pushes start
    // past it. For "a\nb" start goes 0, 2, 4 and the size is 3, so the last line needs no
    // separator after it.
    while (start <= text.size()) {
        size_t end = text.find(sep, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + sep.size();
    }
    return lines;
}

// Case counts, and nothing checks what follows the key. A key without its comma therefore also
// matches longer words, which makes the order of the tests in the parsers matter.
bool StartsWith(const char* line, const char* key) {
    return std::strncmp(line, key, std::strlen(key)) == 0;
}

// A number that counts only when the text starts with a digit.
bool LeadingNumber(const char* text, int& out) {
    // A sign or a leading space fails here and leaves out untouched, while text after the digits
    // is ignored: "30x" gives 30. The cast is needed because isdigit is undefined for negative
    // char values.
    if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    out = std::atoi(text);
    return true;
}

bool LeadingUnsigned(const char* text, unsigned long long& out) {
    // strtoull accepts a minus sign and wraps the value to a huge one; the digit test keeps "-1"
    // from getting that far.
    if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    out = std::strtoull(text, nullptr, 10);
    return true;
}

// A provider word, compared without regard to case.
bool Word(const char* line, const char* format, char (&word)[64]) {
    // The format must limit its %s to 63 characters, which leaves room for the terminator in the
    // 64-byte array. An empty field makes this false, and the callers then skip the line.
    return std::sscanf(line, format, word) == 1;
}

bool Is(const char* word, const char* name) {
    return strcasecmp(word, name) == 0;
}

// Puts the provider at the first free place, so count must equal the number of entries in use.
// When the list is full the provider is dropped.
void AppendPriority(int* list, int& count, int capacity, int provider) {
    if (count >= 0 && count < capacity) list[count++] = provider;
}

// The limits are inclusive and apply to the number as written, before the factor. With 15, 1440
// and 60, "15" stores 900, while "10" or "abc" leaves the setting as it was.
void SetRange(int& setting, const char* value, int low, int high, int factor) {
    int n = 0;
    if (LeadingNumber(value, n) && n >= low && n <= high) setting = n * factor;
}

// "message," text: backslash-n is a line break, two backslashes are one, and
// a backslash before anything else is dropped.
void UnescapeMessage(const char* text, char* out, size_t size) {
    // The test n + 1 < size keeps one byte for the terminator, so longer text is cut. The size
    // must be at least 1.
    size_t n = 0;
    for (const char* p = text; *p && n + 1 < size; ++p) {
        if (*p != '\\') {
            out[n++] = *p;
            continue;
        }
        const char next = p[1];
        // A backslash at the very end stops the copy. Stepping over it as an escape would carry p
        // past the terminator.
        if (next == '\0') break;
        ++p;
        if (next == 'n')
            out[n++] = '\n';
        else
            out[n++] = next;
    }
    out[n] = '\0';
}

}  // namespace

// Lines take effect in file order, so a later line overrules an earlier one of its kind. Unknown
// keys are ignored. The preset sale is looked up after the last line, when it is known whether the
// file named a sale.
void CAppceleratorWrapper::ParseStatusFile(const std::string& text) {
    // News, preset sale and experience bonus start from nothing, so a file without their lines
    // switches them off. The advertising settings are not reset here and keep their values until a
    // line changes them.
    m_nNewsNum = 0;
    m_bNews = false;
    m_bNewsLink = false;
    m_pPresetSale = nullptr;
    g_nSpecialXPMult = 1;
    g_eSpecialXPBonusType = 0;

    for (const std::string& s : SplitLines(text)) {
        const char* line = s.c_str();
        char word[64];
        if (StartsWith(line, "vers")) {
            // The file's version: read, not used.
        } else if (StartsWith(line, "online")) {
            // This method raises the flag but does not lower it; a file without the line leaves it
            // as it stood.
            m_bOnline = true;
        } else if (StartsWith(line, "sale_duration,")) {
            // This key must be tested before "sale", which is a prefix of it and would take the
            // line.
            unsigned long long n = 0;
            if (LeadingUnsigned(line + std::strlen("sale_duration,"), n)) g_dwTimedSaleDuration = n;
        } else if (StartsWith(line, "sale")) {
            // A bare "sale" means type 1, and so does a number outside 1 to 3: "sale,2" gives 2,
            // "sale,7" gives 1. The comma test also ensures that line + 5 still lies within the
            // string.
            g_eSaleType = 1;
            int n = 0;
            if (line[4] == ',' && std::sscanf(line + 5, "%d", &n) == 1 && n >= 1 && n <= 3) g_eSaleType = n;
        } else if (StartsWith(line, "news,")) {
            int number = 0;
            char picture[256], folder[256];
            // All three fields must be present and not empty, or the line changes nothing. The
            // widths of 255 fit the 256-byte buffers with their terminators.
            if (std::sscanf(line, "news,%d,%255[^,],%255s", &number, picture, folder) == 3) {
                m_nNewsNum = number;
                m_bNews = true;
                // The two news flags exclude each other; with several news lines the last valid
                // one decides the kind and the number.
                m_bNewsLink = false;
                Download(picture, kFileNewsPicture, folder);
            }
        } else if (StartsWith(line, "link_news,")) {
            int number = 0;
            char picture[256], folder[256], link[256];
            // Here the folder ends at a comma because the link follows it. The link is read up to
            // white space, so it may hold commas itself.
            if (std::sscanf(line, "link_news,%d,%255[^,],%255[^,],%255s", &number, picture, folder, link) ==
                4) {
                m_nNewsNum = number;
                m_bNewsLink = true;
                m_bNews = false;
                std::snprintf(m_szNewsLink, sizeof m_szNewsLink, "%s", link);
                Download(picture, kFileNewsPicture, folder);
            }
        } else if (StartsWith(line, "banner_ads,")) {
            if (!Word(line, "banner_ads,%63s", word)) continue;
            if (Is(word, "none")) {
                // Entry 0 is left alone, as no banner provider uses it.
                g_bBannerAdProviders[1] = g_bBannerAdProviders[2] = false;
            } else if (Is(word, "AppLovin")) {
                g_bBannerAdProviders[1] = true;
            } else if (Is(word, "Flurry")) {
                g_bBannerAdProviders[2] = true;
            } else if (Is(word, "All")) {
                g_bBannerAdProviders[1] = g_bBannerAdProviders[2] = true;
            }
        } else if (StartsWith(line, "interstitial_ads,")) {
            if (!Word(line, "interstitial_ads,%63s", word)) continue;
            if (Is(word, "none")) {
                // Clears switches, priorities and count together so that the lines after it can
                // build a new order. "none" followed by "AppLovin" gives the list 1, -1, -1 and so
                // on with a count of 1.
                std::fill(std::begin(g_bInterstitialAdProviders), std::end(g_bInterstitialAdProviders),
                          false);
                std::fill(std::begin(g_nInterstitialAdPriorities), std::end(g_nInterstitialAdPriorities), -1);
                g_nInterstitialAdPriorityCount = 0;
            } else if (Is(word, "AppLovin")) {
                g_bInterstitialAdProviders[1] = true;
                AppendPriority(g_nInterstitialAdPriorities, g_nInterstitialAdPriorityCount,
                               kNumInterstitialAdProviders, 1);
            } else if (Is(word, "All")) {
                // Only the switches change; the priority list and its count stay as earlier lines
                // left them.
                std::fill(std::begin(g_bInterstitialAdProviders), std::end(g_bInterstitialAdProviders), true);
            }
        } else if (StartsWith(line, "interstitial_time,")) {
            // The file gives minutes and the setting holds seconds: 15 to 1440 becomes 900 to
            // 86400.
            SetRange(g_nInterstitialInterval, line + std::strlen("interstitial_time,"), 15, 1440, 60);
        } else if (StartsWith(line, "interstitial_menu_time,")) {
            SetRange(g_nMenuInterstitialInterval, line + std::strlen("interstitial_menu_time,"), 60, 1440,
                     60);
        } else if (StartsWith(line, "interstitial_spin,")) {
            SetRange(g_nInterstitialSpinCount, line + std::strlen("interstitial_spin,"), 25, 500, 1);
        } else if (StartsWith(line, "interstitial_max,")) {
            SetRange(g_nMaxInterstitialShownToday, line + std::strlen("interstitial_max,"), 1, 8, 1);
        } else if (StartsWith(line, "loyalty_coin_bonus,")) {
            int version = 0;
            unsigned long long coins = 0;
            // Both numbers are required; with one missing the stored bonus and its version stay.
            if (std::sscanf(line, "loyalty_coin_bonus,%d,%llu", &version, &coins) != 2) continue;
            // The cap comes before the multiplication, so the stored bonus is at most 10000 * 100
            // = 1000000 and cannot overflow.
            coins = std::min(coins, 10000ULL);
            // A bonus counts once per version. With version 2 stored, "loyalty_coin_bonus,3,500"
            // stores version 3 and 50000; reading the same line again changes nothing, because 3
            // is not above 3.
            if (version > g_nLoyaltyCoinBonusVersion) {
                g_nLoyaltyCoinBonusVersion = version;
                g_nLoyaltyCoinBonus = coins * 100;
            }
        } else if (StartsWith(line, "incentivized_ads,")) {
            if (!Word(line, "incentivized_ads,%63s", word)) continue;
            if (Is(word, "none")) {
                std::fill(std::begin(g_bIncentivizedAdProviders), std::end(g_bIncentivizedAdProviders),
                          false);
                std::fill(std::begin(g_nIncentivizedAdPriorities), std::end(g_nIncentivizedAdPriorities), -1);
                g_nIncentivizedAdPriorityCount = 0;
            } else if (Is(word, "AppLovin")) {
                // AppLovin is provider 0 in this list, but provider 1 in the banner and
                // interstitial lists.
                g_bIncentivizedAdProviders[0] = true;
                AppendPriority(g_nIncentivizedAdPriorities, g_nIncentivizedAdPriorityCount,
                               kNumIncentivizedAdProviders, 0);
            } else if (Is(word, "All")) {
                std::fill(std::begin(g_bIncentivizedAdProviders), std::end(g_bIncentivizedAdProviders), true);
            }
        } else if (StartsWith(line, "daily_bonus_per_game,")) {
            int coins = 0;
            const bool read = std::sscanf(line + std::strlen("daily_bonus_per_game,"), "%d", &coins) == 1;
            // Unlike the range settings above, a bad value does not keep the old one but gives
            // 2500. "5" stores 500, "250" stores 25000, and "300" falls back to 2500.
            g_nDailyBonusCredits =
                read && coins >= 5 && coins <= 250 ? static_cast<unsigned long long>(coins) * 100 : 2500;
        } else if (StartsWith(line, "xp_bonus,")) {
            int kind = 0;
            // A kind outside 0 to 2 leaves the multiplier 1 and type 0 set at the top.
            if (std::sscanf(line, "xp_bonus,%d", &kind) != 1 || kind < 0 || kind > 2) continue;
            g_eSpecialXPBonusType = kind;
            // Kind 1 doubles, kind 2 triples and kind 0 means no bonus. The time below is taken
            // anew at each reading of such a line, so it tells when the file was read.
            g_nSpecialXPMult = kind == 1 ? 2 : kind == 2 ? 3 : 1;
            g_dwSpecialXPBonusTime = GetTimeInSeconds();
        } else if (StartsWith(line, "free_play_time,")) {
            m_dwFreePlayTime = 0;
        }
    }

    // A valid sale line sets at least 1, so a sale from the server goes before the preset one.
    // m_pPresetSale stays null in that case, and also when no preset sale is found.
    if (g_eSaleType == 0) {
        m_pPresetSale = GetPresetSaleInfo();
        if (m_pPresetSale) g_eSaleType = m_pPresetSale->eSaleType;
    }
}

// The order of lines matters: version lines set the forced version that the data lines after them
// are judged by.
void CAppceleratorWrapper::ParseUpdateFile(const std::string& text) {
    bool fetched = false;
    int highestBuild = 0;
    for (const std::string& s : SplitLines(text)) {
        const char* line = s.c_str();
        if (StartsWith(line, "vers")) {
            int version = 0;
            if (std::sscanf(line, "version,%d", &version) == 1) m_nUpdateFileVersion = version;
        } else if (StartsWith(line, "software,")) {
            // The prefix guarantees a comma, so strrchr cannot return null here. Taking the last
            // field lets "software,12" set the optional version and "software,forced,12" the
            // forced one.
            const char* number = std::strrchr(line, ',') + 1;
            int version = 0;
            if (std::sscanf(number, "%d", &version) != 1) continue;
            if (std::strstr(line, "forced"))
                m_nForcedSoftwareVersion = version;
            else
                m_nOptionalSoftwareVersion = version;
        } else if (StartsWith(line, "os_forced,") || StartsWith(line, "os_optional,")) {
            const bool forced = StartsWith(line, "os_forced,");
            int major = 0, minor = 0, revision = 0, version = 0;
            const char* format = forced ? "os_forced,%d,%d,%d,%d" : "os_optional,%d,%d,%d,%d";
            if (std::sscanf(line, format, &major, &minor, &revision, &version) != 4) continue;
            int deviceMajor = 0, deviceMinor = 0, deviceRevision = 0;
            MobGetOSVersion(&deviceMajor, &deviceMinor, &deviceRevision);
            // A row for a newer system than the device has is skipped. Among the rows that apply
            // the last one wins, and its software version also replaces that of an earlier
            // "software," line.
            if (MobCompareVersions(deviceMajor, deviceMinor, deviceRevision, major, minor, revision) < 0)
                continue;
            if (forced) {
                m_nForcedOSMajor = major;
                m_nForcedOSMinor = minor;
                m_nForcedOSRevision = revision;
                m_nForcedSoftwareVersion = version;
            } else {
                m_nOptionalOSMajor = major;
                m_nOptionalOSMinor = minor;
                m_nOptionalOSRevision = revision;
                m_nOptionalSoftwareVersion = version;
            }
        } else if (StartsWith(line, "data,")) {
            int build = 0;
            char file[256], kind[64], folder[256];
            if (std::sscanf(line, "data,%d,%255[^,],%63[^,],%255s", &build, file, kind, folder) != 4)
                continue;
            // Judged against the forced version as it stands when the line is read.
            if (m_nAppVersion < m_nForcedSoftwareVersion || build <= m_nDataBuildNum) continue;
            // "zip" must be in lower case here, whereas a package list accepts it in any case;
            // other kinds are fetched as plain data.
            Download(file, std::strcmp(kind, "zip") == 0 ? kFileZip : kFileData, folder);
            highestBuild = fetched ? std::max(highestBuild, build) : build;
            fetched = true;
        }
    }
    // Raised after the loop so that each data line is compared with the old number. From build 10,
    // lines with 12 and then 11 are both fetched and 12 is kept; raising it at once would skip the
    // 11.
    if (fetched) m_nDataBuildNum = highestBuild;
}

// The credits, boosters, experience, unlocks and message are stored in members for others to read,
// while the purchase, rewards, keychain and analytics lines act at once. A line whose number
// cannot be read leaves its value unchanged.
void CAppceleratorWrapper::ParseSupportFile(const std::string& text) {
    for (const std::string& s : SplitLines(text)) {
        const char* line = s.c_str();
        long long signedValue = 0;
        unsigned long long unsignedValue = 0;
        int n = 0;
        if (StartsWith(line, "credits,")) {
            if (std::sscanf(line, "credits,%lld", &signedValue) == 1) m_nSupportCredits = signedValue;
        } else if (StartsWith(line, "add_credits,")) {
            if (std::sscanf(line, "add_credits,%lld", &signedValue) == 1) m_nSupportAddCredits = signedValue;
        } else if (StartsWith(line, "boosters,")) {
            if (std::sscanf(line, "boosters,%d", &n) == 1) m_nSupportBoosters = n;
        } else if (StartsWith(line, "add_boosters,")) {
            if (std::sscanf(line, "add_boosters,%d", &n) == 1) m_nSupportAddBoosters = n;
        } else if (StartsWith(line, "experience,")) {
            if (std::sscanf(line, "experience,%llu", &unsignedValue) == 1)
                m_nSupportExperience = unsignedValue;
        } else if (StartsWith(line, "level,")) {
            // A level is turned into experience and shares the field with "experience,", so the
            // later of the two lines wins.
            if (std::sscanf(line, "level,%d", &n) == 1) m_nSupportExperience = GetExperienceForLevel(n);
        } else if (StartsWith(line, "unlocks,")) {
            if (std::sscanf(line, "unlocks,%d", &n) == 1) m_nSupportUnlocks = n;
        } else if (StartsWith(line, "message,")) {
            // The rest of the line is taken whole, commas and spaces included, and cut to 255
            // characters.
            UnescapeMessage(line + std::strlen("message,"), m_szSupportMessage, sizeof m_szSupportMessage);
        } else if (StartsWith(line, "purchase")) {
            g_bMadePurchase = true;
        } else if (StartsWith(line, "rewards,")) {
            if (std::sscanf(line, "rewards,%d", &n) == 1) g_bRewardVideosEnabled = n != 0;
        } else if (StartsWith(line, "keychain,")) {
            // The file says whether the feature is on and the switch says whether it is off, hence
            // the inversion: "keychain,0" sets the disable flag. The analytics line works the same
            // way.
            if (std::sscanf(line, "keychain,%d", &n) == 1) MobLib::g_bDisableKeychain = n == 0;
        } else if (StartsWith(line, "analytics,")) {
            if (std::sscanf(line, "analytics,%d", &n) == 1) MobLib::g_bDisableAnalytics = n == 0;
        } else if (StartsWith(line, "clear_keychain")) {
            CSettings::ClearKeychain();
        }
    }
    // The keychain and analytics switches persist in the library's flags file.
    MobSaveGlobalData("ls_mobdata.dat");
}

void CAppceleratorWrapper::ParsePackageList(const std::string& text) {
    for (const std::string& line : SplitLines(text)) {
        const size_t first = line.find(',');
        // A missing first comma is passed on as npos, so the single test below covers lines with
        // no comma and with one.
        const size_t second = first == std::string::npos ? first : line.find(',', first + 1);
        if (second == std::string::npos) continue;
        const std::string name = line.substr(0, first);
        // In "art.zip,zip,gfx" the commas are at 7 and 11, so the kind is the 3 characters from 8
        // and the folder starts at 12. The folder is the whole rest, further commas included.
        const std::string kind = line.substr(first + 1, second - first - 1);
        const std::string folder = line.substr(second + 1);
        Download(name.c_str(), strcasecmp(kind.c_str(), "zip") == 0 ? kFileZip : kFileData, folder.c_str());
    }
}
