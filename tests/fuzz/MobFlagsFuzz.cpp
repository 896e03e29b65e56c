// The library flags file "ls_mobdata.dat" over any bytes. Promises checked: whatever the file
// held, the flags the game then writes read back as they were, and the write leaves no other
// file in the document folder.
#include <string>

#include "FuzzTestSupport.h"
#include "data/state/Settings.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobFile.h"

namespace {

struct Setup {
    std::string dir = fuzz::ScratchDir("flags");
    std::string file = dir + "/" + kMobDataFileName;
    Setup() { CMobFile::SetDocPath((dir + "/").c_str()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Setup setup;
    fuzz::EmptyDir(setup.dir);
    fuzz::WriteFile(setup.file, data, size);
    MobLib::g_bDisableKeychain = false;
    MobLib::g_bDisableAnalytics = false;
    MobLoadGlobalData(kMobDataFileName);

    const bool keychain = MobLib::g_bDisableKeychain;
    const bool analytics = MobLib::g_bDisableAnalytics;
    MobSaveGlobalData(kMobDataFileName);
    size_t files = 0;
    for (const auto& entry : fuzz::fs::directory_iterator(setup.dir)) {
        FUZZ_CHECK(entry.path() == setup.file, "saving the flags leaves only the flags file");
        ++files;
    }
    FUZZ_CHECK(files == 1, "the flags file is there after a save");

    MobLib::g_bDisableKeychain = !keychain;
    MobLib::g_bDisableAnalytics = !analytics;
    FUZZ_CHECK(MobLoadGlobalData(kMobDataFileName), "a written flags file reads to its end");
    FUZZ_CHECK(MobLib::g_bDisableKeychain == keychain && MobLib::g_bDisableAnalytics == analytics,
               "the flags read back as they were written");
    return 0;
}
