/*
 * Builds the texts around a support request: the help shown to the player, a compact digest of
 * purchases, and the e-mail's subject and body. The digest walks the store catalogue, looks up
 * each product in the purchase log, and joins the counts with a score weighted by price. The body
 * does not compute the digest itself but receives it as an argument, and adds the player's current
 * state and device details. Nothing here changes the game's state.
 */
#include "screens/SupportMail.h"

#include "data/store/StoreCatalog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "data/state/ProgressionBonus.h"
#include "data/state/ProgressionCredits.h"
#include "data/state/ProgressionLevels.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobDevice.h"

namespace {

// "2 hours" for 7200 seconds, "90 minutes" for 5400.
std::string Duration(unsigned long long seconds) {
    // Hours are used only when they come out even; otherwise seconds short of a full minute are
    // dropped, so 90 gives "1 minute".
    const bool hours = seconds % 3600 == 0;
    const unsigned long long n = hours ? seconds / 3600 : seconds / 60;
    return std::to_string(n) + (hours ? " hour" : " minute") + (n == 1 ? "" : "s");
}

}  // namespace

// The amounts and waits come from the game's own constants, so the wording follows when those
// change.
std::string MobOptionsHelpText() {
    char cap[kCreditsStringSize];
    FormatCreditsString(kLobbyMaxBonusCredits, cap, false, true);
    std::string text =
        "WELCOME\nThank you for playing Torvane Tokens, a fun casino app.  Scroll down\nfor Technical "
        "Support info.\n\nHOW TO PLAY\nTap on a game to launch it from the main menu.\n\nFREE COINS\nThere "
        "are a number of ways you can get FREE Coins in our app. The Coin Bonus\ncan be collected from the "
        "main menu at any time and fills up in ";
    text += Duration(kBonusCoinsFillSeconds);
    text += ",\nup to a max of ";
    text += cap;
    text += " in virtual Coins.\nAdditional FREE coins can be won with the ";
    text += kDailySpinName;
    text += " wheel of the main menu,\nfree to spin every ";
    text += Duration(kDailySpinIntervalSeconds);
    text +=
        ".\n\nTECHNICAL SUPPORT\nPress the SUPPORT button below to send us an email that will contain a "
        "unique\nsupport request ID and non-personal device information. Please add your\ncomments to the "
        "email to let us know what issue you are having with our app.\n\nDISCLAIMER\nThis game is for "
        "entertainment purposes only.  No real money is earned or\nwagered. This game uses virtual coins "
        "called 'Credits'.  You can purchase\nadditional credits for real money via the 'BUY' button.  "
        "These credits\ncannot be exchanged, cashed out, transferred or redeemed for real "
        "money.\n\n\n\n\nTorvane Tokens Version: ";
    text += g_szVersion;
    text += "\n\n";
    return text;
}

int MobSupportProductWeight(const sMobProductInfo& product) {
    // Adding 50 before the integer division rounds to the nearest dollar: 499 gives 5, 449 gives
    // 4.
    return (product.nListPrice + 50) / 100;
}

namespace {

// The part of an identifier after its last '.', or all of it.
const char* ShortName(const char* id) {
    // The result points into the given string and is valid only as long as that string is.
    const char* dot = std::strrchr(id, '.');
    return dot ? dot + 1 : id;
}

// The digest's character for a count: a digit below 10, then 'a' for 10, 'b' for 11 and so on. The
// characters stop at '~' so that a very large count cannot put a control character (or a NUL that
// would cut the e-mail short) into the text.
char CountCharacter(int count) {
    if (count < 0) count = 0;
    if (count < 10) return static_cast<char>('0' + count);
    // 87 is 'a' minus 10, so 10 gives 'a' and 35 gives 'z'. 39 reaches '~', and 40 reads the same.
    return count + 87 > '~' ? '~' : static_cast<char>(count + 87);
}

const char* VipTier(long long score) {
    // Tested from the highest threshold down, so the first match is the best tier. The leading
    // space separates it from the score.
    if (score >= 200) return " VIP-Platinum";
    if (score >= 100) return " VIP-Gold";
    if (score >= 50) return " VIP-Silver";
    if (score >= 20) return " VIP-Bronze";
    return "";
}

}  // namespace

int MobPurchaseLogCount(const char* pszProductId) {
    if (!pszProductId) return 0;
    const char* name = ShortName(pszProductId);
    for (const sPurchaseLogInfo& entry : g_sPurchaseLogInfo) {
        // An entry without an identifier ends the log; entries after it are not looked at.
        if (!entry.szProductId) break;
        if (std::strcmp(ShortName(entry.szProductId), name) == 0) return entry.nCount;
    }
    return 0;
}

// With counts 0, 2 and 11 and weights 5, 10 and 1, the score is 2 * 10 + 11 * 1 = 31 and the
// digest reads "PD1: 02b!31 VIP-Bronze".
std::string MobPurchaseDigest() {
    std::string digest = "PD1: ";
    long long score = 0;
    for (const sMobProductInfo& product : g_pProducts) {
        const int count = MobPurchaseLogCount(product.pszProductId);
        // Written for a count of 0 too, because a character's position is what identifies its
        // product.
        digest += CountCharacter(count);
        if (count > 0) score += static_cast<long long>(count) * MobSupportProductWeight(product);
    }
    digest += "!" + std::to_string(score);
    digest += VipTier(score);
    return digest;
}

std::string MobSupportEmailSubject(const char* pszTrackingId) {
    char subject[256];
    // snprintf cuts an overlong identifier to fit the buffer, and a null one leaves the brackets
    // with no identifier.
    std::snprintf(subject, sizeof subject, "%s Support [Tracking ID: %s]", "Torvane Tokens",
                  pszTrackingId ? pszTrackingId : "");
    return subject;
}

std::string MobSupportEmailBody(const char* pszTrackingId, const std::string& digest) {
    int major = 0, minor = 0, revision = 0;
    MobGetOSVersion(&major, &minor, &revision);
    const std::string country = MobGetCountryCode();
    char body[2048];
    // The state line is hexadecimal: balance 25000, 3 boosters, 1200 whole experience points and
    // level 12 read "61A8-3-4B0-C". Text beyond the buffer is cut from the end, so the digest,
    // country and model would be lost before the tracking identifier.
    std::snprintf(
        body, sizeof body,
        "\n\n\n\n\n\n\n\n------------------------------------------\nPlease do not remove the info "
        "below\n------------------------------------------\nTracking ID: %s\nv%s-%s\n%d.%d.%d\n%llX-%X-"
        "%llX-%X\n%s\n%s\n%s\n------------------------------------------\n\n\n",
        pszTrackingId ? pszTrackingId : "", g_szVersion, g_szBuildVersion, major, minor, revision,
        MoneyBalance(), static_cast<unsigned>(g_nNumWandsOwned), g_nExperience / 100,
        static_cast<unsigned>(GetLevel()), digest.c_str(), country.c_str(), MobLib::g_szDeviceModelName);
    return body;
}
