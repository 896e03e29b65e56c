// The desktop host: outbox files, analytics lines, the reachability probe and
// the device answers.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <rapidjson/document.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ServicesTestSupport.h"
#include "moblib/services/MobDevice.h"
#include "moblib/services/MobFile.h"
#include "moblib/services/MobHost.h"
#include "moblib/services/MobSettings.h"
#include "platform/host/Bridge.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HostClasses.h"
#include "tests/support/BlackHoleTestSupport.h"

using host::Bridge;
using host::DesktopHost;
using host::kHelperClass;
using host::Value;

namespace {

// Names starting with a dot are left out, which removes the directory's own two entries along with
// hidden files. A directory that cannot be opened gives an empty list. The order is whatever
// readdir returns, so callers rely on the count or on there being a single file.
std::vector<std::string> ListDir(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        // The entry may be overwritten by the next readdir call, so its name is copied into a
        // string at once.
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// The settings the tests start from: files go to the test's own directory and probes stay on the
// loopback address. The probe port is not set here; tests that need a certain port fill it in
// before they build the host.
host::DesktopConfig Config(const moblibtest::TempDir& tmp) {
    host::DesktopConfig c;
    c.docDir = tmp.path();
    c.openExternal = false;  // never start a browser from a test
    c.probeHost = "127.0.0.1";
    c.probeTimeoutMs = 500;
    return c;
}

using Listener = testsupport::LoopbackListener;

}  // namespace

// The three values are subject, body and address, in that order. The subject contains a line break
// followed by what looks like another header, and it has to stay inside the subject line.
TEST(DesktopHost, EmailGoesToTheOutboxAsAnEmlWithOneLineHeaders) {
    moblibtest::TempDir tmp;
    DesktopHost desktop(Config(tmp));
    host::ScopedHost scope(&desktop);
    ASSERT_TRUE(Bridge::CallVoid(kHelperClass, "SendEmail", host::kSigVoidString3,
                                 {Value{std::string("Help\r\nBcc: evil@example.com")},
                                  Value{std::string("Line one\nLine two")},
                                  Value{std::string("support@example.com")}}));
    auto files = ListDir(tmp / "outbox");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(\d{8}-\d{6}-\d{3}-email\.eml)"))) << files[0];
    std::string eml = moblibtest::ReadFile(tmp / ("outbox/" + files[0]));
    EXPECT_NE(eml.find("To: support@example.com\r\n"), std::string::npos);
    // Carriage return and line feed each become one space, hence the two spaces after "Help".
    EXPECT_NE(eml.find("Subject: Help  Bcc: evil@example.com\r\n"), std::string::npos);
    EXPECT_EQ(eml.find("\r\nBcc:"), std::string::npos);
    // An empty line ends the headers. Line breaks in the body are kept, unlike those in the
    // subject.
    EXPECT_NE(eml.find("\r\n\r\nLine one\nLine two"), std::string::npos);

    // Three messages on top of the e-mail make four files. They are sent back to back, so the
    // count also shows that the names differ and none overwrites another.
    for (const char* m : {"SendFacebook", "SendTwitter", "ComposeMessage"})
        EXPECT_TRUE(
            Bridge::CallVoid(kHelperClass, m, host::kSigVoidString, {Value{std::string("text of ") + m}}));
    EXPECT_EQ(ListDir(tmp / "outbox").size(), 4u);
}

// Each event is one JSON object on a line of its own. The list compared at the end has only two
// entries, so setting the key must not produce an event either.
TEST(DesktopHost, AnalyticsAreJsonLinesAndTheKeyIsNeverWritten) {
    moblibtest::TempDir tmp;
    DesktopHost desktop(Config(tmp));
    host::ScopedHost scope(&desktop);
    Bridge::CallVoid(kHelperClass, "InitAnalytics", host::kSigVoidString,
                     {Value{std::string("SECRETKEY123")}});
    // The quote inside the name has to be escaped in the file; written as it is, it would end the
    // JSON string early and the line would not parse.
    Bridge::CallVoid(kHelperClass, "LogEvent", host::kSigVoidString, {Value{std::string("Quote\"d")}});
    // The arguments are event, parameter name and parameter value. The first two are equal here,
    // so the value is looked up under params.
    Bridge::CallVoid(
        kHelperClass, "LogEventWithParam", host::kSigVoidString3,
        {Value{std::string("Entered")}, Value{std::string("Entered")}, Value{std::string("Options")}});
    std::string log = moblibtest::ReadFile(tmp / "analytics.log");
    EXPECT_EQ(log.find("SECRETKEY123"), std::string::npos);
    std::istringstream lines(log);
    std::string line;
    std::vector<std::string> events;
    while (std::getline(lines, line)) {
        rapidjson::Document d;
        ASSERT_FALSE(d.Parse(line.c_str()).HasParseError()) << line;
        ASSERT_TRUE(d.HasMember("event") && d.HasMember("time"));
        events.push_back(d["event"].GetString());
        if (events.back() == "Entered") {
            EXPECT_STREQ(d["params"]["Entered"].GetString(), "Options");
        }
    }
    EXPECT_EQ(events, (std::vector<std::string>{"Quote\"d", "Entered"}));
}

// A purchase event names the country the locale gives, or carries no country (null) when the
// machine has no locale; analytics.log is moved aside at its size limit, one old file kept.
TEST(DesktopHost, PurchaseEventsCarryTheLocalesCountryAndTheLogIsRotated) {
    moblibtest::TempDir tmp;
    host::DesktopConfig config = Config(tmp);
    // A limit this small is passed within a few dozen events; the three purchases written first
    // take up only part of it.
    config.analyticsMaxBytes = 1000;
    DesktopHost desktop(config);
    host::ScopedHost scope(&desktop);
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // An optional keeps a variable that was not set apart from one set to an empty string. The
    // values are copied, since later changes to the environment may invalidate what getenv
    // returned.
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* v = getenv(names[i])) saved[i] = v;
    // The country goes the way of a real purchase: asked from the host, then handed back as the
    // event's parameter. The host must answer the question even without a locale; the event then
    // carries null.
    auto purchase = [&] {
        auto country = Bridge::CallString(kHelperClass, "GetCountryCode", host::kSigString);
        ASSERT_TRUE(country.has_value());
        Bridge::CallVoid(
            kHelperClass, "LogEventWithParam", host::kSigVoidString3,
            {Value{std::string("VerifiedPurchase")}, Value{std::string("acoin1")}, Value{*country}});
    };
    // Reads the file afresh while the host is still running, so an event must have reached the
    // file by the time its call returns.
    auto lastLine = [&] {
        std::istringstream lines(moblibtest::ReadFile(tmp / "analytics.log"));
        std::string line, last;
        while (std::getline(lines, line)) last = line;
        return last;
    };
    // Both variables come before LANG, so either would hide the value set next.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "en_IE.UTF-8", 1);
    purchase();
    EXPECT_NE(lastLine().find("\"params\":{\"acoin1\":\"IE\"}"), std::string::npos) << lastLine();
    setenv("LC_MESSAGES", "fr_CA.UTF-8", 1);  // before LANG
    purchase();
    EXPECT_NE(lastLine().find("\"acoin1\":\"CA\""), std::string::npos) << lastLine();
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    purchase();
    EXPECT_NE(lastLine().find("\"params\":{\"acoin1\":null}"), std::string::npos) << lastLine();
    // All three variables are unset by now, so restoring the saved ones leaves the others unset,
    // as they were.
    for (int i = 0; i < 3; ++i)
        if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);

    // About 70 bytes a line: 100 events fill the file many times over.
    for (int i = 0; i < 100; ++i)
        Bridge::CallVoid(kHelperClass, "LogEvent", host::kSigVoidString, {Value{"Spin" + std::to_string(i)}});
    // At about 70 bytes a line, 100 events make some 7000 bytes, so a file limited to 1000 is
    // moved aside several times in this loop.
    const std::string current = moblibtest::ReadFile(tmp / "analytics.log");
    const std::string old = moblibtest::ReadFile(tmp / "analytics.log.1");
    EXPECT_LE(current.size(), 1000u);
    // The log is moved only when the next line would no longer fit, so the old file ends less than
    // one line short of the limit: roughly 1000 - 70 = 930 bytes.
    EXPECT_GT(old.size(), 900u);
    EXPECT_LE(old.size(), 1000u);
    EXPECT_NE(current.find("\"Spin99\""), std::string::npos);
    EXPECT_EQ(ListDir(tmp.path()).size(), 2u) << "one old file only";
    // The two files hold the newest lines without a gap: the old file ends where the new one starts.
    const size_t lastOld = old.rfind("\"Spin");
    const size_t firstNew = current.find("\"Spin");
    ASSERT_NE(lastOld, std::string::npos);
    ASSERT_NE(firstNew, std::string::npos);
    EXPECT_EQ(std::stoi(old.substr(lastOld + 5)) + 1, std::stoi(current.substr(firstNew + 5)));
}

// Asks the host until it answers `want`, for at most half a minute of probes (a probe on its own
// thread answers within a few, but a busy machine may keep that thread waiting).
int AnswerWithin(int want) {
    // Starts with a value that no caller waits for, so the host is asked at least once. The call
    // gets -1 as its last argument too, which keeps a failed call from passing for an answer.
    int got = -1;
    for (int i = 0; i < 3000 && got != want; ++i) {
        got = Bridge::CallInt(kHelperClass, "CheckReachability", host::kSigInt, {}, -1);
        if (got != want) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return got;
}

// Both directions are tested on one host: first a listening port, then the same port after the
// listener has gone. The answer may lag behind the network, so each is awaited rather than
// expected at the first question.
TEST(DesktopHost, ReachabilityIsARealConnectionMadeOffTheCallersThread) {
    moblibtest::TempDir tmp;
    auto config = Config(tmp);
    // Held by pointer so that the port can be closed in the middle of the test while the host
    // keeps running.
    auto open = std::make_unique<Listener>();
    config.probePort = open->port;
    DesktopHost up(config);
    host::ScopedHost scope(&up);
    EXPECT_EQ(AnswerWithin(1), 1);
    // The network goes away: the answer follows.
    open.reset();
    EXPECT_EQ(AnswerWithin(0), 0);

    EXPECT_EQ(DesktopHost::Probe("", 80, 500), 0);
}

TEST(DesktopHost, AskingWhileTheProbeWaitsOnAHostThatNeverAnswersReturnsAtOnce) {
    moblibtest::TempDir tmp;
    // Declared before the host and so destroyed after it, which keeps the port silent for as long
    // as the host may be probing.
    testsupport::BlackHole hole;
    // The probe on its own thread really waits its whole time-out there.
    const auto probeStart = std::chrono::steady_clock::now();
    // Confirms the premise of the test: a port that refused the connection would also give 0, but
    // at once, and the questions below would then prove nothing about waiting.
    EXPECT_EQ(DesktopHost::Probe("127.0.0.1", hole.port(), 1000), 0);
    const double probeMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - probeStart).count();
    EXPECT_GE(probeMs, 900.0) << "the black hole answered";

    auto config = Config(tmp);
    config.probePort = hole.port();
    // Far longer than the questions take: 20 rounds with 10 ms pauses need about 0.2 s, so the
    // first probe is still waiting when the last question is asked.
    config.probeTimeoutMs = 20000;
    DesktopHost host(config);
    host::ScopedHost scope(&host);
    // The longest call is kept, not the average, because a single call that waited for the probe
    // must fail the test.
    double longestMs = 0.0;
    for (int i = 0; i < 20; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // Until a first probe has finished, the host counts as unreachable.
        EXPECT_EQ(Bridge::CallInt(kHelperClass, "CheckReachability", host::kSigInt, {}, -1), 0);
        longestMs = std::max(
            longestMs,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::printf("20 questions while the probe waits 20 s: the longest took %.3f ms\n", longestMs);
    // Far below the probe's wait, however slow the machine.
    EXPECT_LT(longestMs, 500.0);
    // Shows that all the answers above were given while the first probe was still under way.
    EXPECT_EQ(host.Reachability().ProbesDone(), 0);
    // Start-up stops waiting for a first answer after two seconds.
    EXPECT_FALSE(host.Reachability().Settled(std::chrono::seconds(2)));
    EXPECT_TRUE(host.Reachability().Settled(std::chrono::milliseconds(0)));
}

TEST(DesktopHost, DeviceAndVersionAnswers) {
    moblibtest::TempDir tmp;
    DesktopHost desktop(Config(tmp));
    host::ScopedHost scope(&desktop);
    // A missing answer turns into a text that matches none of the patterns below, so it fails
    // there instead of passing unnoticed.
    auto ask = [](const char* m) {
        return Bridge::CallString(kHelperClass, m, host::kSigString).value_or("(none)");
    };

    struct utsname u {};
    uname(&u);
    EXPECT_EQ(ask("GetOSVersionString"), u.release);
    EXPECT_TRUE(std::regex_match(ask("GetVersionString"), std::regex(R"(\d+\.\d+\.\d+)")));
    EXPECT_TRUE(std::regex_match(ask("GetBuildString"), std::regex(R"(\d{8})")));
    // The pattern of a random (version 4) UUID: the third group starts with 4 and the fourth with
    // 8, 9, a or b.
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::string a = ask("GenerateGUID"), b = ask("GenerateGUID");
    EXPECT_TRUE(std::regex_match(a, uuid)) << a;
    EXPECT_NE(a, b);
    // In these three calls the last argument is the opposite of the expected answer, so getting
    // that value back instead of the host's own would fail the test.
    EXPECT_FALSE(Bridge::CallBool(kHelperClass, "IsAppInstalled", host::kSigBoolString,
                                  {Value{std::string("p")}}, true));
    EXPECT_FALSE(Bridge::CallBool(kHelperClass, "IsAudioAlreadyPlaying", host::kSigBool, {}, true));
    EXPECT_FALSE(Bridge::CallBool(kHelperClass, "CanSendMessage", host::kSigBool, {}, true));
    // The model name depends on the machine, so only its presence is checked.
    EXPECT_TRUE(Bridge::GetStaticStringField(host::kBuildClass, "MODEL").has_value());
}

TEST(DesktopHost, CountryComesFromTheLocale) {
    // A non-empty LC_ALL wins over LANG, as "de_AT@euro" does over "en_US"; an empty one is passed
    // over. Encoding and modifier are cut off, "br" is raised to "BR", and a locale without a
    // two-letter country, such as "C" or "en_1X", gives an empty string.
    struct Case {
        const char* lcAll;
        const char* lang;
        const char* country;
    } cases[] = {
        {"", "en_IE.UTF-8", "IE"},
        {"de_AT@euro", "en_US", "AT"},
        {"", "C", ""},
        {"", "pt_br", "BR"},
        {"", "", ""},
        {"", "en_1X.UTF-8", ""},
    };
    std::string savedAll = getenv("LC_ALL") ? getenv("LC_ALL") : "";
    std::string savedMsg = getenv("LC_MESSAGES") ? getenv("LC_MESSAGES") : "";
    std::string savedLang = getenv("LANG") ? getenv("LANG") : "";
    // Would otherwise take precedence over the LANG values of the table on a machine that sets it.
    unsetenv("LC_MESSAGES");
    for (const Case& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(DesktopHost::CountryFromLocale(), c.country) << c.lcAll << " / " << c.lang;
    }
    setenv("LC_ALL", savedAll.c_str(), 1);
    setenv("LC_MESSAGES", savedMsg.c_str(), 1);
    setenv("LANG", savedLang.c_str(), 1);
}

TEST(DesktopHost, ModelFromTheProductNameWithAFallback) {
    moblibtest::TempDir tmp;
    // Spaces around the name and the line end are trimmed; those within it stay.
    moblibtest::WriteFile(tmp / "product_name", "  ThinkPad X1 Carbon\n");
    EXPECT_EQ(DesktopHost::DeviceModel(tmp / "product_name"), "ThinkPad X1 Carbon");
    // A file with nothing but white space counts as having no name, just like a missing file.
    moblibtest::WriteFile(tmp / "blank", "\n");
    EXPECT_EQ(DesktopHost::DeviceModel(tmp / "blank"), "Linux Desktop");
    EXPECT_EQ(DesktopHost::DeviceModel(tmp / "missing"), "Linux Desktop");
}

// The host's methods as the host application declares them, spelt out here
// rather than through the library's constants, so a slip in a class path, a
// name or a signature on either side shows.
TEST(DesktopHost, ProvidesEveryHelperAndAdMethodUnderItsDeclaredSignature) {
    moblibtest::TempDir tmp;
    DesktopHost desktop(Config(tmp));
    const std::string helper = "com/vedevadezav/moblib/MobLibHelper";
    const std::string ads = "com/vedevadezav/moblib/MobAppLovinAds";
    const char* s1 = "(Ljava/lang/String;)V";
    const char* s3 = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    const char* text = "()Ljava/lang/String;";
    // The class is held by reference, so the two strings above must outlive the table.
    const struct {
        const std::string& cls;
        const char* name;
        const char* sig;
    } methods[] = {
        {helper, "InitAnalytics", s1},
        {helper, "LogEvent", s1},
        {helper, "LogEventWithParam", s3},
        {helper, "OpenURL", s1},
        {helper, "SendFacebook", s1},
        {helper, "SendTwitter", s1},
        {helper, "ComposeMessage", s1},
        {helper, "SendEmail", s3},
        {helper, "CanSendMessage", "()Z"},
        {helper, "IsAppInstalled", "(Ljava/lang/String;)Z"},
        {helper, "CheckReachability", "()I"},
        {helper, "GetVersionString", text},
        {helper, "GetBuildString", text},
        {helper, "GetOSVersionString", text},
        {helper, "GenerateGUID", text},
        {helper, "GetCountryCode", text},
        {helper, "IsAudioAlreadyPlaying", "()Z"},
        {ads, "InterstitialCache", "()V"},
        {ads, "IncentivizedVideoCache", "()V"},
    };
    // The library's constants are compared with the spelt-out paths on their own, since the loop
    // below does not use them.
    EXPECT_EQ(host::kHelperClass, helper);
    EXPECT_EQ(host::kAdsClass, ads);
    for (const auto& m : methods)
        EXPECT_TRUE(desktop.Resolve(m.cls, m.name, m.sig)) << m.name << " " << m.sig;
}

// The comparison is of whole lists, so the order of the calls and the absence of further ones are
// checked as well.
TEST(DesktopHost, AdClassRecordsItsCallsAndReportsNothing) {
    moblibtest::TempDir tmp;
    DesktopHost desktop(Config(tmp));
    host::ScopedHost scope(&desktop);
    EXPECT_TRUE(Bridge::CallVoid(host::kAdsClass, "InterstitialCache", host::kSigVoid));
    EXPECT_TRUE(Bridge::CallVoid(host::kAdsClass, "IncentivizedVideoCache", host::kSigVoid));
    EXPECT_EQ(desktop.AdCalls(), (std::vector<std::string>{"InterstitialCache", "IncentivizedVideoCache"}));
}

TEST(DesktopHost, OpenWithoutABrowserPrintsTheAddress) {
    moblibtest::TempDir tmp;
    DesktopHost desktop(Config(tmp));
    testing::internal::CaptureStdout();
    // With external opening switched off in Config, the address is printed and the result is
    // false, meaning that nothing was opened.
    EXPECT_FALSE(desktop.Open("https://example.org/page?x=1"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Open: https://example.org/page?x=1\n");
}

TEST(DesktopHost, InstalledFromTheSettingsIntoTheDocumentDirectory) {
    moblibtest::TempDir tmp;
    // Listening before the host is installed, so its first probe already finds an open port.
    Listener probe;
    // The document path and the settings have to be in place before the installation, which is
    // when the host takes its configuration from them.
    CMobFile::SetDocPath(tmp.path().c_str());
    MobSettings::Set(MobSettingKeys::kProbeHost, "127.0.0.1");
    MobSettings::Set(MobSettingKeys::kProbePort, std::to_string(probe.port).c_str());
    MobSettings::Set(MobSettingKeys::kOpenExternal, "0");
    host::DesktopHost* desktop = MobInstallDesktopHost();
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(Bridge::GetHost(), desktop);
    EXPECT_EQ(desktop->Config().docDir, tmp.path());
    // Once the start-up has its first answer, the answer is the probe's: reachable.
    for (int i = 0; i < 3000 && !MobReachabilitySettled(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop above also ends after 3000 waits of 10 ms, about 30 seconds, so whether an answer
    // came must be checked before it is used.
    ASSERT_TRUE(MobReachabilitySettled());
    EXPECT_EQ(MobCheckReachability(), 1);
    Bridge::CallVoid(kHelperClass, "LogEvent", host::kSigVoidString, {Value{std::string("Started")}});
    EXPECT_NE(moblibtest::ReadFile(tmp / "analytics.log").find("\"event\":\"Started\""), std::string::npos);
    // The installed host, the overrides and the document path are shared by the whole process, so
    // each is undone here to keep later tests in the same run from inheriting them.
    MobRemoveDesktopHost();
    EXPECT_EQ(Bridge::GetHost(), nullptr);
    MobSettings::ClearOverrides();
    CMobFile::SetDocPath(nullptr);
}
