// The line rules of the status, update and support files and of package lists:
// the lines are read by serverlines (shared with torvane-server --check) and
// acted on here.

#include "data/server/CAppceleratorWrapper.h"

#include "data/net/CMobServerTime.h"
#include "data/state/Globals.h"
#include "data/state/ProgressionLevels.h"
#include "data/state/ProgressionSales.h"
#include "data/state/Settings.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobDevice.h"
#include "platform/localserver/ServerLines.h"

#include <algorithm>
#include <cstdio>

namespace {

using namespace serverlines;

// Line order becomes priority order. A full list or a negative count leaves everything unchanged,
// so no write lands outside the array.
void AppendPriority(int* list, int& count, int capacity, int provider) {
    if (count >= 0 && count < capacity) list[count++] = provider;
}

}  // namespace

// Resets news, preset sale and XP bonus, then applies the lines in order. The online flag and sale
// type are not reset here but in ResetStatus, which Download runs before the fetch. Most other
// settings keep their earlier value when the file has no line for them.
void CAppceleratorWrapper::ParseStatusFile(const std::string& text) {
    m_nNewsNum = 0;
    m_bNews = false;
    m_bNewsLink = false;
    m_pPresetSale = nullptr;
    g_nSpecialXPMult = 1;
    g_eSpecialXPBonusType = 0;

    for (const Line& l : SplitLines(text)) {
        const StatusLine r = ReadStatusLine(l.text);
        const int n = static_cast<int>(r.number);
        switch (r.key) {
        case StatusKey::Unknown:
        case StatusKey::Version:  // read, not used
            break;
        // The presence of the line is enough; without one the flag stays false from ResetStatus.
        case StatusKey::Online:
            m_bOnline = true;
            break;
        case StatusKey::SaleDuration:
            if (r.read) g_dwTimedSaleDuration = r.amount;
            break;
        case StatusKey::Sale:
            g_eSaleType = r.saleType;
            break;
        case StatusKey::News:
        case StatusKey::LinkNews:
            // A line that cannot be read leaves earlier news in place; otherwise the last line
            // wins, and just one of the two flags ends up set.
            if (!r.read) break;
            m_nNewsNum = n;
            m_bNews = r.key == StatusKey::News;
            m_bNewsLink = r.key == StatusKey::LinkNews;
            if (m_bNewsLink) std::snprintf(m_szNewsLink, sizeof m_szNewsLink, "%s", r.link.c_str());
            // Started before the status file itself is counted as finished, so the check stays
            // open until the picture has been handled.
            Download(r.picture.c_str(), kFileNewsPicture, r.folder.c_str());
            break;
        case StatusKey::BannerAds:
            // Lines add up: each one switches on its own provider and leaves the others alone,
            // until a None line switches both off.
            if (r.provider == Provider::None) {
                g_bBannerAdProviders[1] = g_bBannerAdProviders[2] = false;
            } else if (r.provider == Provider::AppLovin) {
                g_bBannerAdProviders[1] = true;
            } else if (r.provider == Provider::Flurry) {
                g_bBannerAdProviders[2] = true;
            } else if (r.provider == Provider::All) {
                g_bBannerAdProviders[1] = g_bBannerAdProviders[2] = true;
            }
            break;
        case StatusKey::InterstitialAds:
            // None empties the priority list along with the flags, so a file can open with it and
            // then name providers in the order it wants.
            if (r.provider == Provider::None) {
                std::fill(std::begin(g_bInterstitialAdProviders), std::end(g_bInterstitialAdProviders),
                          false);
                std::fill(std::begin(g_nInterstitialAdPriorities), std::end(g_nInterstitialAdPriorities), -1);
                g_nInterstitialAdPriorityCount = 0;
            } else if (r.provider == Provider::AppLovin) {
                g_bInterstitialAdProviders[1] = true;
                AppendPriority(g_nInterstitialAdPriorities, g_nInterstitialAdPriorityCount,
                               kNumInterstitialAdProviders, 1);
            } else if (r.provider == Provider::All) {
                std::fill(std::begin(g_bInterstitialAdProviders), std::end(g_bInterstitialAdProviders), true);
            }
            break;
        case StatusKey::InterstitialTime:
            // The number is multiplied by 60 for storage, so 5 is kept as 300; the menu interval
            // below works the same way.
            if (r.read) g_nInterstitialInterval = n * 60;
            break;
        case StatusKey::InterstitialMenuTime:
            if (r.read) g_nMenuInterstitialInterval = n * 60;
            break;
        case StatusKey::InterstitialSpin:
            if (r.read) g_nInterstitialSpinCount = n;
            break;
        case StatusKey::InterstitialMax:
            if (r.read) g_nMaxInterstitialShownToday = n;
            break;
        case StatusKey::LoyaltyCoinBonus:
            // The version must rise for the bonus to be taken, so reading the same file again does
            // not set it a second time.
            if (r.read && r.version > g_nLoyaltyCoinBonusVersion) {
                g_nLoyaltyCoinBonusVersion = r.version;
                // The cap applies before the multiplication, so the result cannot exceed 100 times
                // the cap; an amount of 50 below the cap becomes 5000.
                g_nLoyaltyCoinBonus = std::min(r.amount, kLoyaltyCoinCap) * 100;
            }
            break;
        case StatusKey::IncentivizedAds:
            if (r.provider == Provider::None) {
                std::fill(std::begin(g_bIncentivizedAdProviders), std::end(g_bIncentivizedAdProviders),
                          false);
                std::fill(std::begin(g_nIncentivizedAdPriorities), std::end(g_nIncentivizedAdPriorities), -1);
                g_nIncentivizedAdPriorityCount = 0;
            } else if (r.provider == Provider::AppLovin) {
                // This provider has index 0 in the incentivized arrays but index 1 in the
                // interstitial ones, so the numbers cannot be carried over between them.
                g_bIncentivizedAdProviders[0] = true;
                AppendPriority(g_nIncentivizedAdPriorities, g_nIncentivizedAdPriorityCount,
                               kNumIncentivizedAdProviders, 0);
            } else if (r.provider == Provider::All) {
                std::fill(std::begin(g_bIncentivizedAdProviders), std::end(g_bIncentivizedAdProviders), true);
            }
            break;
        case StatusKey::DailyBonusPerGame:
            g_nDailyBonusCredits = r.dailyBonusCredits;
            break;
        case StatusKey::XpBonus:
            if (!r.read) break;
            g_eSpecialXPBonusType = n;
            // Type 1 doubles XP, type 2 triples it, and any other type leaves the multiplier at 1.
            g_nSpecialXPMult = n == 1 ? 2 : n == 2 ? 3 : 1;
            // The bonus time is the moment of reading, so each parse of such a line sets it anew.
            g_dwSpecialXPBonusTime = GetTimeInSeconds();
            break;
        case StatusKey::FreePlayTime:
            m_dwFreePlayTime = 0;
            break;
        }
    }

    // A sale named by the file takes precedence. The preset is looked up only when the type is
    // still 0, and m_pPresetSale stays null otherwise.
    if (g_eSaleType == 0) {
        m_pPresetSale = GetPresetSaleInfo();
        if (m_pPresetSale) g_eSaleType = m_pPresetSale->eSaleType;
    }
}

// Applies version limits and starts data downloads in file order. That order matters, because a
// data line is tested against the limits set by the lines above it.
void CAppceleratorWrapper::ParseUpdateFile(const std::string& text) {
    bool fetched = false;
    int highestBuild = 0;
    for (const Line& l : SplitLines(text)) {
        const UpdateLine r = ReadUpdateLine(l.text);
        if (!r.read) continue;
        switch (r.key) {
        case UpdateKey::Unknown:
            break;
        case UpdateKey::Version:
            m_nUpdateFileVersion = r.version;
            break;
        case UpdateKey::SoftwareForced:
            m_nForcedSoftwareVersion = r.version;
            break;
        case UpdateKey::SoftwareOptional:
            m_nOptionalSoftwareVersion = r.version;
            break;
        case UpdateKey::OsForced:
        case UpdateKey::OsOptional: {
            int deviceMajor = 0, deviceMinor = 0, deviceRevision = 0;
            MobGetOSVersion(&deviceMajor, &deviceMinor, &deviceRevision);
            // A device whose system compares below the line's version ignores the line: 4.4.0
            // skips one for 5.0.0. Among the lines that pass, the last of each kind counts.
            if (MobCompareVersions(deviceMajor, deviceMinor, deviceRevision, r.major, r.minor, r.revision) <
                0)
                break;
            // An OS line also brings a software version and writes it to the same field as the
            // plain software line, so whichever comes later decides.
            if (r.key == UpdateKey::OsForced) {
                m_nForcedOSMajor = r.major;
                m_nForcedOSMinor = r.minor;
                m_nForcedOSRevision = r.revision;
                m_nForcedSoftwareVersion = r.version;
            } else {
                m_nOptionalOSMajor = r.major;
                m_nOptionalOSMinor = r.minor;
                m_nOptionalOSRevision = r.revision;
                m_nOptionalSoftwareVersion = r.version;
            }
            break;
        }
        case UpdateKey::Data:
            // Judged against the forced version as it stands when the line is read.
            if (m_nAppVersion < m_nForcedSoftwareVersion || r.build <= m_nDataBuildNum) break;
            // m_nDataBuildNum stays unchanged during the loop so that all files of a new build
            // pass. With build 7 installed, two lines for build 8 are both fetched; raising the
            // number at once would drop the second.
            Download(r.file.c_str(), r.zip ? kFileZip : kFileData, r.folder.c_str());
            highestBuild = fetched ? std::max(highestBuild, r.build) : r.build;
            fetched = true;
            break;
        }
    }
    // Takes the highest build among the fetched lines; a file with nothing to fetch leaves the
    // number alone.
    if (fetched) m_nDataBuildNum = highestBuild;
}

// Fields without a line keep the zeros that ClearSupportAnswer set before the fetch. Each readable
// line acts at once, and some change global switches instead of this object's fields.
void CAppceleratorWrapper::ParseSupportFile(const std::string& text) {
    for (const Line& l : SplitLines(text)) {
        const SupportLine r = ReadSupportLine(l.text);
        if (!r.read) continue;
        const int n = static_cast<int>(r.number);
        switch (r.key) {
        case SupportKey::Unknown:
            break;
        case SupportKey::Credits:
            m_nSupportCredits = r.number;
            break;
        case SupportKey::AddCredits:
            m_nSupportAddCredits = r.number;
            break;
        case SupportKey::Boosters:
            m_nSupportBoosters = n;
            break;
        case SupportKey::AddBoosters:
            m_nSupportAddBoosters = n;
            break;
        case SupportKey::Experience:
            m_nSupportExperience = r.points;
            break;
        case SupportKey::Level:
            // A level is turned into experience points and shares the field with the Experience
            // line, so the later of the two counts.
            m_nSupportExperience = GetExperienceForLevel(n);
            break;
        case SupportKey::Unlocks:
            m_nSupportUnlocks = n;
            break;
        case SupportKey::Message:
            std::snprintf(m_szSupportMessage, sizeof m_szSupportMessage, "%s", r.message.c_str());
            break;
        case SupportKey::Purchase:
            g_bMadePurchase = true;
            break;
        case SupportKey::Rewards:
            g_bRewardVideosEnabled = n != 0;
            break;
        case SupportKey::Keychain:
            // The line says whether the feature is on while the flag says it is off, so 0 sets the
            // flag and any other number clears it. Analytics below follows the same pattern.
            MobLib::g_bDisableKeychain = n == 0;
            break;
        case SupportKey::Analytics:
            MobLib::g_bDisableAnalytics = n == 0;
            break;
        case SupportKey::ClearKeychain:
            CSettings::ClearKeychain();
            break;
        }
    }
    // The keychain and analytics switches persist in the library's flags file.
    MobSaveGlobalData("ls_mobdata.dat");
}

// Each readable line joins the running check. With three valid names, 4 files are started before
// the list itself counts as the first one finished.
void CAppceleratorWrapper::ParsePackageList(const std::string& text) {
    for (const Line& l : SplitLines(text)) {
        const PackageLine r = ReadPackageLine(l.text);
        if (r.read) Download(r.name.c_str(), r.zip ? kFileZip : kFileData, r.folder.c_str());
    }
}
