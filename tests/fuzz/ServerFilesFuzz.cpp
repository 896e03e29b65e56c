// The line rules of the server's status, update and support files and of package lists. The
// input's first byte chooses the file ('0' status, '1' update, '2' support, '3' package list,
// taken modulo 4); the rest is the file's text. Files the text names are asked for and fail
// (no network), so the failure path of every download runs too.
//
// Promises checked: nothing a server file says writes or deletes the player's state files, the
// flags file (except the support file's own save of it) or anything outside the document folder;
// the money a status file grants stays within its stated bounds; the support message is a
// terminated text of at most 255 characters.
#include <cstring>
#include <string>
#include <vector>

#include "FuzzTestSupport.h"
#include "NetFuzzTestSupport.h"
#include "data/net/CMobServerTime.h"
#include "data/server/CAppceleratorWrapper.h"
#include "data/state/Globals.h"
#include "data/state/Settings.h"
#include "moblib/services/MobFile.h"

namespace {

enum eKind {
    kStatus,
    kUpdate,
    kSupport,
    kPackageList
};

struct Guarded {
    std::string path;
    std::string bytes;
};

struct Setup {
    std::string root = fuzz::ScratchDir("server-files");
    std::string doc = root + "/doc";
    std::vector<Guarded> guarded;

    Setup() {
        fuzz::fs::create_directories(doc);
        CMobFile::SetDocPath((doc + "/").c_str());
        CMobServerTime::getInstance()->setTime(1700000000, 0, 0.0f);
        fuzz::OfflineHttpClient();
        const std::string backup = std::string(kBackupPrefix) + kStateFileName;
        for (const std::string& name : {std::string(kStateFileName), backup, std::string(kErrorFileName),
                                        std::string(kMobDataFileName)})
            guarded.push_back({doc + "/" + name, "state of the player: " + name});
        guarded.push_back({root + "/outside.txt", "outside the document folder"});
    }

    void Arrange() const {
        fuzz::EmptyDir(doc);
        for (const Guarded& g : guarded) fuzz::WriteFile(g.path, g.bytes);
    }
};

void ResetServerGlobals() {
    g_eSaleType = 0;
    g_nLoyaltyCoinBonus = 0;
    g_nLoyaltyCoinBonusVersion = 0;
    g_nDailyBonusCredits = 2500;
    g_nSpecialXPMult = 1;
    g_eSpecialXPBonusType = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Setup setup;
    if (size == 0) return 0;
    const auto kind = static_cast<eKind>(data[0] % 4);
    const std::string text = fuzz::Text(data + 1, size - 1);
    setup.Arrange();
    ResetServerGlobals();

    auto* wrapper = new CAppceleratorWrapper();
    wrapper->Init("0123456789abcdef0123456789abcdef", 120, 5);
    wrapper->m_bBusy = true;
    wrapper->m_bOk = true;
    switch (kind) {
    case kStatus:
        wrapper->ResetStatus();
        wrapper->ParseStatusFile(text);
        break;
    case kUpdate:
        wrapper->ResetVersions();
        wrapper->ParseUpdateFile(text);
        break;
    case kSupport:
        wrapper->ClearSupportAnswer();
        wrapper->ParseSupportFile(text);
        break;
    case kPackageList:
        wrapper->ParsePackageList(text);
        break;
    }
    fuzz::DrainHttpClient();

    for (const Guarded& g : setup.guarded) {
        if (kind == kSupport && g.path == setup.doc + "/" + kMobDataFileName) continue;
        FUZZ_CHECK(fuzz::ReadFile(g.path) == g.bytes, "a server file leaves the player's files alone");
    }
    FUZZ_CHECK(g_nLoyaltyCoinBonus <= 10000ULL * 100, "a loyalty bonus is at most 10000 coins");
    FUZZ_CHECK(g_nDailyBonusCredits >= 500 && g_nDailyBonusCredits <= 25000,
               "the daily bonus is 5 to 250 coins");
    FUZZ_CHECK(g_eSaleType >= 0 && g_eSaleType <= 3, "a sale type is 0 to 3");
    FUZZ_CHECK(std::memchr(wrapper->m_szSupportMessage, '\0', sizeof wrapper->m_szSupportMessage) != nullptr,
               "the support message is a terminated text");
    wrapper->release();
    return 0;
}
