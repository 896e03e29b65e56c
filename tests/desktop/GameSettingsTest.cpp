// Every build-time setting of the game is registered with a built-in value in the program itself,
// so torvane.ini and --set take it and --help-settings lists it without showing a secret.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/desktop/DesktopTestSupport.h"
#include "tests/support/ProcessTestSupport.h"
#include "tests/support/TempDirTestSupport.h"

namespace {

using desktoptest::kGame;
using testsupport::RunProgram;

// The listing's "key = value" lines.
std::map<std::string, std::string> Listing(const std::string& out) {
    std::map<std::string, std::string> settings;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t eq = line.find(" = ");
        if (line.rfind("  ", 0) != 0 || eq == std::string::npos) continue;
        settings[line.substr(2, eq - 2)] = line.substr(eq + 3);
    }
    return settings;
}

TEST(GameSettingsTest, EveryBuildTimeSettingIsListedAndSecretsAreNotShown) {
    const testsupport::ProcessResult r = RunProgram(kGame, {"--help-settings"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto settings = Listing(r.out);
    struct Setting {
        const char* key;
        bool secret;
    } expected[] = {
        {"server.file_service", false},  {"server.time_service", false}, {"server.app_key", true},
        {"server.time_guid", true},      {"server.local_folder", false}, {"host.probe_host", false},
        {"host.probe_port", false},      {"links.store_page", false},    {"links.privacy_page", false},
        {"links.support_email", false},  {"links.products_page", false}, {"social.facebook_app_id", false},
        {"ads.redirect_host", false},    {"analytics.key", true},        {"store.public_key", true},
        {"store.sandbox_prices", false}, {"paths.doc_dir", false},       {"state.integrity", false},
    };
    for (const Setting& s : expected) {
        auto it = settings.find(s.key);
        ASSERT_NE(it, settings.end()) << s.key << " is not registered in the game:\n" << r.out;
        if (s.secret) {
            EXPECT_EQ(it->second, "(set)") << s.key;
        }
    }
    // The built-in key and GUID of the service never appear.
    EXPECT_EQ(r.out.find("c07b0e0d4ae955d12abcbac7cbaea783"), std::string::npos);
    EXPECT_EQ(r.out.find("E1A1D977-B9B1-4424-BCC6-04B8681C4216"), std::string::npos);
}

// The game takes every listed setting on its command line (it refuses keys it does not know), and
// from torvane.ini, and starts with them.
TEST(GameSettingsTest, TheGameTakesEveryListedSetting) {
    const testsupport::ProcessResult listing = RunProgram(kGame, {"--help-settings"});
    const auto settings = Listing(listing.out);
    ASSERT_GT(settings.size(), 20u) << listing.out;
    testsupport::TempDir dir("torvane-settings");
    std::vector<std::string> args = {"--headless", "--frames", "2", "--data-dir", dir.str() + "doc"};
    std::string ini;
    for (const auto& [key, value] : settings) {
        // A secret's value is not shown; any other text stands in for it.
        const std::string v = value == "(set)" ? "0123456789abcdef0123456789abcdef" : value;
        args.push_back("--set");
        args.push_back(key + "=" + v);
        const size_t dot = key.find('.');
        ini += "[" + key.substr(0, dot) + "]\n" + key.substr(dot + 1) + " = " + v + "\n";
    }
    testsupport::ProcessResult r = RunProgram(kGame, args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("screenshot: "), std::string::npos) << r.out;

    std::filesystem::create_directories(dir / "ini");
    std::ofstream(dir / "ini/torvane.ini") << ini;
    r = RunProgram(kGame, {"--headless", "--frames", "2", "--data-dir", dir.str() + "ini"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("is not a setting"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(from the settings)"), std::string::npos) << "the ini names the service: " << r.err;
}

}  // namespace
