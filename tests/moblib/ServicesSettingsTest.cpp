// The settings store: defaults, the ini file, command-line assignments, secrets.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ServicesTestSupport.h"
#include "moblib/services/MobFile.h"
#include "moblib/services/MobSettings.h"

namespace {

// Pits the sources of a setting against each other and checks which value the getters return, how
// text turns into numbers and flags, and what a listing reveals. The store is static, so whatever
// one test sets is visible to the next; the fixture therefore drops the overrides and the document
// path after each test. Registered defaults outlive ClearOverrides, which is why the tests
// register their own under "test." names.
class MobSettingsTest : public ::testing::Test {
protected:
    void TearDown() override {
        MobSettings::ClearOverrides();
        CMobFile::SetDocPath(nullptr);
    }
};

}  // namespace

TEST_F(MobSettingsTest, StrongerSourcesWin) {
    MobSettings::RegisterDefault("test.level", "default");
    EXPECT_EQ(MobSettings::GetString("test.level"), "default");
    MobSettings::Set("test.level", "cli", MobSettings::Source::CommandLine);
    // The weaker source is written last on purpose: "cli" must survive, so rank decides and not
    // the order of the calls.
    MobSettings::Set("test.level", "file", MobSettings::Source::File);
    EXPECT_EQ(MobSettings::GetString("test.level"), "cli");
    MobSettings::ClearOverrides();
    EXPECT_EQ(MobSettings::GetString("test.level"), "default");
    EXPECT_EQ(MobSettings::GetString("test.unknown", "fallback"), "fallback");
    EXPECT_FALSE(MobSettings::Has("test.unknown"));
}

TEST_F(MobSettingsTest, TypedGettersFallBackOnTextsTheyCannotRead) {
    // -1 is also the fallback given to GetInt below, so "4x" yielding -1 shows that a leading
    // digit is not enough: the whole text has to be a number.
    struct Case {
        const char* value;
        int asInt;
        bool asBool;
    } cases[] = {{"42", 42, false}, {"1", 1, true}, {"yes", -1, true}, {"off", -1, false}, {"4x", -1, false}};
    for (const Case& c : cases) {
        MobSettings::Set("test.typed", c.value);
        EXPECT_EQ(MobSettings::GetInt("test.typed", -1), c.asInt) << c.value;
        EXPECT_EQ(MobSettings::GetBool("test.typed", false), c.asBool) << c.value;
    }
    MobSettings::Set("test.typed", "2.5");
    EXPECT_DOUBLE_EQ(MobSettings::GetDouble("test.typed", 0.0), 2.5);
}

TEST_F(MobSettingsTest, IniInTheDocumentDirectoryIsBelowTheCommandLine) {
    moblibtest::TempDir tmp;
    CMobFile::SetDocPath(tmp.path().c_str());
    // A section and its key join with a dot, so probe_port under [host] is the same setting as
    // host.probe_port. Spaces around '=' are optional.
    moblibtest::WriteFile(
        tmp / "torvane.ini",
        "[host]\nprobe_host = ini.example\nprobe_port = 8080\n[ads]\nredirect_host=r.example\n");
    // Applied before the ini is loaded, so the later load has a chance to overwrite it; 9999 must
    // still win over the file's 8080.
    ASSERT_TRUE(MobSettings::ApplyAssignments({"host.probe_port=9999"}));
    ASSERT_TRUE(MobSettings::LoadIniFromDocDir());
    EXPECT_EQ(MobSettings::GetString(MobSettingKeys::kProbeHost), "ini.example");
    EXPECT_EQ(MobSettings::GetInt(MobSettingKeys::kProbePort), 9999);
    EXPECT_EQ(MobSettings::GetString(MobSettingKeys::kRedirectHost), "r.example");

    EXPECT_FALSE(MobSettings::ApplyAssignments({"no-equals-sign"}));
    moblibtest::WriteFile(tmp / "bad.ini", "[broken\n");
    EXPECT_FALSE(MobSettings::LoadIniFile((tmp / "bad.ini").c_str()));
    EXPECT_FALSE(MobSettings::LoadIniFile((tmp / "missing.ini").c_str()));
}

TEST_F(MobSettingsTest, SecretsAreNeverShown) {
    MobSettings::RegisterDefault("test.secret", "S3CR3T-VALUE", true);
    MobSettings::RegisterDefault("test.public", "visible");
    auto lines = MobSettings::Describe();
    auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(has("test.secret = (set)"));
    EXPECT_TRUE(has("test.public = visible"));
    // Searches every line for part of the value, so a leak under another key or in another format
    // fails too.
    for (const std::string& l : lines) EXPECT_EQ(l.find("S3CR3T"), std::string::npos) << l;
    EXPECT_TRUE(MobSettings::IsSecret(MobSettingKeys::kAnalyticsKey));
}
