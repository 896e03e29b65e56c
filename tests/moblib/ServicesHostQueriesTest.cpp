// Device and host queries, sharing and analytics over a fake host: what passes
// to the host, what comes back, and the defaults when a method is missing.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobAnalytics.h"
#include "moblib/services/MobDevice.h"
#include "moblib/services/MobSocial.h"
#include "platform/host/FakeHost.h"
#include "platform/host/HostClasses.h"

using host::FakeHost;
using host::kHelperClass;
using host::ScopedHost;
using host::Value;

namespace {

// The tests put a fake host in place of the platform, script its answers, and compare what the
// services return and which arguments reached it. A scope object makes the fake current for the
// length of a block, so each round of a table starts with nothing scripted. A method without a
// scripted answer counts as missing, which is how the fallbacks are reached. Recorded string
// arguments are read back by position, and a wrong index or type throws.
std::string Arg(const host::RecordedCall& c, size_t i) {
    return std::get<std::string>(c.args.at(i));
}

}  // namespace

// Numbers found in the text replace the parts of 4.0.0 from the left, so "7" gives 7.0.0, and a
// text that starts with no number changes nothing. Whatever follows the third number, such as
// -13-amd64, is ignored.
TEST(MobHostQueries, OsVersionStartsFromFourZeroZero) {
    struct Case {
        bool provided;
        const char* text;
        int major, minor, revision;
    } cases[] = {
        {true, "5.1", 5, 1, 0},    {true, "", 4, 0, 0},
        {false, nullptr, 4, 0, 0}, {true, "6.1.0-13-amd64", 6, 1, 0},
        {true, "7", 7, 0, 0},      {true, "10.3.2", 10, 3, 2},
        {true, "junk", 4, 0, 0},
    };
    for (const Case& c : cases) {
        FakeHost fake;
        ScopedHost scope(&fake);
        if (c.provided)
            fake.Answer(kHelperClass, "GetOSVersionString", host::kSigString, Value{std::string(c.text)});
        // No version part is -1, so one that the function leaves unwritten fails the checks below.
        int a = -1, b = -1, r = -1;
        MobGetOSVersion(&a, &b, &r);
        EXPECT_EQ(a, c.major) << (c.text ? c.text : "(missing)");
        EXPECT_EQ(b, c.minor) << (c.text ? c.text : "(missing)");
        EXPECT_EQ(r, c.revision) << (c.text ? c.text : "(missing)");
    }
}

TEST(MobHostQueries, GuidDropsDashesAndUpperCases) {
    FakeHost fake;
    ScopedHost scope(&fake);
    // The old text shows that the buffer is emptied, and not left as it was, when the host has no
    // answer.
    char guid[128] = "stale";
    EXPECT_STREQ(MobGenerateGUID(guid), "");  // host cannot answer

    fake.Answer(kHelperClass, "GenerateGUID", host::kSigString, Value{std::string("1a2b-3c")});
    EXPECT_STREQ(MobGenerateGUID(guid), "1A2B3C");

    // 300 characters are cut to 127, which with the closing zero makes 128 bytes. The function is
    // told no size, so the caller has to provide that much room.
    fake.Answer(kHelperClass, "GenerateGUID", host::kSigString, Value{std::string(300, 'f')});
    EXPECT_EQ(std::strlen(MobGenerateGUID(guid)), 127u);
}

// Unlike the GUID, a missing answer leaves the caller's buffer untouched, so the caller has to
// fill it with something sensible beforehand.
TEST(MobHostQueries, VersionTextsAreCutAndLeftAloneWhenMissing) {
    FakeHost fake;
    ScopedHost scope(&fake);
    char buf[8] = "keep";
    GetVersionString(buf, sizeof buf);
    GetBuildString(buf, sizeof buf);
    EXPECT_STREQ(buf, "keep");

    fake.Answer(kHelperClass, "GetVersionString", host::kSigString, Value{std::string("1.2.3-long-tail")});
    GetVersionString(buf, sizeof buf);
    // Eight bytes hold seven characters and the closing zero, so the text ends after the l.
    EXPECT_STREQ(buf, "1.2.3-l");
    fake.Answer(kHelperClass, "GetBuildString", host::kSigString, Value{std::string("42")});
    GetBuildString(buf, sizeof buf);
    EXPECT_STREQ(buf, "42");
}

TEST(MobHostQueries, CountryCodeBufferIsEmptiedOnEveryCall) {
    FakeHost fake;
    ScopedHost scope(&fake);
    fake.Answer(kHelperClass, "GetCountryCode", host::kSigString, Value{std::string("IE")});
    EXPECT_STREQ(MobGetCountryCode(), "IE");
    // Takes the answer away again. The function hands out a buffer of its own, and the IE of the
    // call before must not be seen in the next result.
    fake.Forget(kHelperClass, "GetCountryCode", host::kSigString);
    EXPECT_STREQ(MobGetCountryCode(), "");
}

// An unexpected number such as 3 or -1 counts as 0, the same as no answer at all, so callers have
// just three values to handle.
TEST(MobHostQueries, ReachabilityCountsOnlyOneAndTwo) {
    struct Case {
        bool provided;
        int32_t answer;
        int expected;
    } cases[] = {{true, 0, 0}, {true, 1, 1}, {true, 2, 2}, {true, 3, 0}, {true, -1, 0}, {false, 1, 0}};
    for (const Case& c : cases) {
        FakeHost fake;
        ScopedHost scope(&fake);
        if (c.provided) fake.Answer(kHelperClass, "CheckReachability", host::kSigInt, Value{c.answer});
        EXPECT_EQ(MobCheckReachability(), c.expected) << c.answer << (c.provided ? "" : " (missing)");
    }
}

TEST(MobHostQueries, FlagQueriesDefaultToFalseAndPassThePackage) {
    FakeHost fake;
    ScopedHost scope(&fake);
    EXPECT_FALSE(IsAudioAlreadyPlaying());
    EXPECT_FALSE(MobIsAppInstalled("some.package"));
    EXPECT_FALSE(CMobSocial().CanSendMessage());

    fake.Answer(kHelperClass, "IsAudioAlreadyPlaying", host::kSigBool, Value{true});
    fake.Answer(kHelperClass, "IsAppInstalled", host::kSigBoolString, Value{true});
    fake.Answer(kHelperClass, "CanSendMessage", host::kSigBool, Value{true});
    EXPECT_TRUE(IsAudioAlreadyPlaying());
    EXPECT_TRUE(MobIsAppInstalled("some.package"));
    EXPECT_TRUE(CMobSocial().CanSendMessage());
    // MobIsAppInstalled ran twice, but the first call found no scripted method and left no record.
    // The ASSERT also protects the index 0 on the next line.
    ASSERT_EQ(fake.CountOf("IsAppInstalled"), 1u);
    EXPECT_EQ(Arg(fake.CallsTo("IsAppInstalled")[0], 0), "some.package");
}

TEST(MobHostQueries, WithNoHostAtAllEverythingFallsBack) {
    ScopedHost scope(nullptr);
    int a = 0, b = 0, r = 0;
    MobGetOSVersion(&a, &b, &r);
    // Packs the three parts into one number: 4 * 100 + 0 * 10 + 0 is 400, version 4.0.0.
    EXPECT_EQ(a * 100 + b * 10 + r, 400);
    EXPECT_EQ(MobCheckReachability(), 0);
    char model[64] = "x";
    MobGetDeviceModel(model, sizeof model);
    // The model buffer is emptied when there is no host, whereas the version and build texts are
    // left alone when their answer is missing.
    EXPECT_STREQ(model, "");
    // The result is 0 with a working host too, so it does not tell a caller whether the address
    // was opened.
    EXPECT_EQ(CMobSocial().OpenURL("https://example.org/"), 0);
}

// The model is read from a field of the build class, so it is scripted with SetField and not as a
// method answer.
TEST(MobHostQueries, DeviceModelComesFromTheBuildField) {
    FakeHost fake;
    ScopedHost scope(&fake);
    fake.SetField(host::kBuildClass, "MODEL", "Ljava/lang/String;", Value{std::string("KFOT")});
    char model[64];
    MobGetDeviceModel(model, sizeof model);
    EXPECT_STREQ(model, "KFOT");
}

TEST(MobSocialTest, WhatPassesToTheHost) {
    FakeHost fake;
    ScopedHost scope(&fake);
    // These methods return nothing but still have to be scripted, since calls to a missing method
    // are not recorded.
    for (const char* m : {"OpenURL", "SendFacebook", "SendTwitter", "ComposeMessage"})
        fake.Answer(kHelperClass, m, host::kSigVoidString);
    fake.Answer(kHelperClass, "SendEmail", host::kSigVoidString3);

    CMobSocial social;
    EXPECT_EQ(social.OpenURL("https://a.example/x?y=1"), 0);
    social.SendFacebook("app_id=1&name=Torvane Tokens");
    social.SendTwitter("I won 1,000 coins!");
    social.ComposeMessage("hi");
    std::string longRecipient(200, 'r');
    social.SendEmail("Subject", "Body", longRecipient.c_str());
    social.SendEmail("S", "B", nullptr);

    EXPECT_EQ(Arg(fake.CallsTo("OpenURL")[0], 0), "https://a.example/x?y=1");
    // Spaces become %20 in the Facebook text alone; the text for Twitter arrives with its spaces
    // and punctuation unchanged.
    EXPECT_EQ(Arg(fake.CallsTo("SendFacebook")[0], 0), "app_id=1&name=Torvane%20Tokens");
    EXPECT_EQ(Arg(fake.CallsTo("SendTwitter")[0], 0), "I won 1,000 coins!");
    EXPECT_EQ(Arg(fake.CallsTo("ComposeMessage")[0], 0), "hi");
    auto mails = fake.CallsTo("SendEmail");
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(Arg(mails[0], 0), "Subject");
    EXPECT_EQ(Arg(mails[0], 1), "Body");
    // The recipient is cut to 127 characters, and a null one reaches the host as an empty text.
    EXPECT_EQ(Arg(mails[0], 2), std::string(127, 'r'));
    EXPECT_EQ(Arg(mails[1], 2), "");
}

TEST(MobAnalyticsTest, DisabledSwitchKeepsItQuietAndMissingHostStillInitialises) {
    FakeHost fake;
    ScopedHost scope(&fake);
    fake.Answer(kHelperClass, "InitAnalytics", host::kSigVoidString);
    fake.Answer(kHelperClass, "LogEvent", host::kSigVoidString);
    fake.Answer(kHelperClass, "LogEventWithParam", host::kSigVoidString3);

    MobLib::g_bDisableAnalytics = true;
    CMobAnalytics off;
    EXPECT_FALSE(off.init("ABCDEFGHIJ0123456789"));
    MobLib::g_bDisableAnalytics = false;  // read at init only
    // The switch is off again and both methods are scripted, so the silence comes from the failed
    // init of this object.
    off.logEvent("Ignored");
    off.logEventWithParam("Ignored", "a", "b");
    EXPECT_TRUE(fake.Calls().empty());

    CMobAnalytics on;
    EXPECT_TRUE(on.init("ABCDEFGHIJ0123456789"));
    // logEvent takes a printf format, so Level_%d and 7 arrive as Level_7. A text that may contain
    // a percent sign belongs behind %s, as with the long name below.
    on.logEvent("Level_%d", 7);
    on.logEventWithParam("Entered", "Entered", "Options");
    auto calls = fake.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "InitAnalytics");
    EXPECT_EQ(Arg(calls[0], 0), "ABCDEFGHIJ0123456789");
    EXPECT_EQ(Arg(calls[1], 0), "Level_7");
    EXPECT_EQ(Arg(calls[2], 0), "Entered");
    EXPECT_EQ(Arg(calls[2], 2), "Options");

    std::string longName(400, 'e');
    on.logEvent("%s", longName.c_str());
    // The formatted event is cut to 255 characters before it is passed on.
    EXPECT_EQ(Arg(fake.CallsTo("LogEvent").back(), 0).size(), 255u);

    FakeHost bare;
    ScopedHost scope2(&bare);
    CMobAnalytics noHost;
    // True although this host has no InitAnalytics, so the result reflects the disable switch and
    // not whether the host started anything.
    EXPECT_TRUE(noHost.init("KEY"));
    EXPECT_TRUE(noHost.IsInitialised());
}
