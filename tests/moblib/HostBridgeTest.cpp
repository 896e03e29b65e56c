// The host bridge: signatures, unresolved methods, typed fallbacks, and native
// methods called back from a thread of the host's own.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/Bridge.h"
#include "platform/host/FakeHost.h"
#include "platform/host/HostThread.h"

using host::Args;
using host::Bridge;
using host::FakeHost;
using host::Kind;
using host::ScopedHost;
using host::Value;

// Exercises both directions of the host bridge: calls out to static methods of a host class, and
// native methods called in from the host. A method is found by class, name and signature string
// together, and arguments are matched against the signature before anything is delivered. Where a
// host is needed, ScopedHost puts a FakeHost in place, Answer tells it which methods exist and
// what they return, and its records show what got through. Typed calls that find nothing, or get a
// value of another kind, give back the caller's fallback or an empty optional.
TEST(HostBridge, SignaturesOfTheKindsWeUse) {
    struct Case {
        const char* sig;
        bool valid;
        std::vector<Kind> params;
        Kind result;
    } cases[] = {
        {"()V", true, {}, Kind::Void},
        {"()Z", true, {}, Kind::Bool},
        {"()I", true, {}, Kind::Int},
        {"()Ljava/lang/String;", true, {}, Kind::String},
        {"(Ljava/lang/String;Z)V", true, {Kind::String, Kind::Bool}, Kind::Void},
        {"(Ljava/lang/String;I)V", true, {Kind::String, Kind::Int}, Kind::Void},
        {"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         true,
         {Kind::String, Kind::String, Kind::String},
         Kind::Void},
        {"(J)V", false, {}, Kind::Void},
        {"()", false, {}, Kind::Void},
        {"V", false, {}, Kind::Void},
        {"(Ljava/lang/Object;)V", false, {}, Kind::Void},
        {"(Z)VV", false, {}, Kind::Void},
    };
    for (const Case& c : cases) {
        host::Signature s = host::ParseSignature(c.sig);
        EXPECT_EQ(s.valid, c.valid) << c.sig;
        // Params and result have no meaning for an invalid signature, so the values in those rows
        // are only fillers.
        if (!c.valid) continue;
        EXPECT_EQ(s.params, c.params) << c.sig;
        EXPECT_EQ(s.result, c.result) << c.sig;
    }
}

TEST(HostBridge, MissingMethodsResolveToNothingAndTypedCallsGiveTheirFallback) {
    FakeHost fake;
    ScopedHost scope(&fake);
    EXPECT_FALSE(Bridge::CallStatic("a/B", "M", "()V").has_value());
    EXPECT_FALSE(Bridge::CallVoid("a/B", "M", "()V"));
    // The fallbacks true and -7 differ from a plain false or 0, so the result must be the caller's
    // own value.
    EXPECT_TRUE(Bridge::CallBool("a/B", "Z", "()Z", {}, true));
    EXPECT_EQ(Bridge::CallInt("a/B", "I", "()I", {}, -7), -7);
    EXPECT_FALSE(Bridge::CallString("a/B", "S", "()Ljava/lang/String;").has_value());

    // Same name, other signature: still missing.
    fake.Answer("a/B", "I", "(I)I", Value{int32_t{5}});
    EXPECT_EQ(Bridge::CallInt("a/B", "I", "()I", {}, -7), -7);
    EXPECT_EQ(Bridge::CallInt("a/B", "I", "(I)I", {Value{int32_t{1}}}, -7), 5);
}

TEST(HostBridge, CallsThatDoNotFitTheSignatureNeverReachTheHost) {
    FakeHost fake;
    ScopedHost scope(&fake);
    fake.Answer("a/B", "Take", "(Ljava/lang/String;Z)V");
    fake.Answer("a/B", "Wrong", "()Z", Value{int32_t{1}});  // answers an int for a Z method
    // An empty Value for a String method comes back as no string at all, not as an empty string.
    fake.Answer("a/B", "Null", "()Ljava/lang/String;", Value{});

    // One argument where two are declared, then two arguments with a Bool in the String's place.
    // Both are turned down before the host, so the count below is 1 after three attempts.
    EXPECT_FALSE(Bridge::CallVoid("a/B", "Take", "(Ljava/lang/String;Z)V", {Value{std::string("x")}}));
    EXPECT_FALSE(Bridge::CallVoid("a/B", "Take", "(Ljava/lang/String;Z)V", {Value{true}, Value{true}}));
    EXPECT_TRUE(
        Bridge::CallVoid("a/B", "Take", "(Ljava/lang/String;Z)V", {Value{std::string("x")}, Value{false}}));
    ASSERT_EQ(fake.CountOf("Take"), 1u);
    EXPECT_EQ(std::get<std::string>(fake.CallsTo("Take")[0].args[0]), "x");

    // The int 1 is not converted to true; a result of the wrong kind counts as no answer.
    EXPECT_FALSE(Bridge::CallBool("a/B", "Wrong", "()Z", {}, false));
    EXPECT_FALSE(Bridge::CallString("a/B", "Null", "()Ljava/lang/String;").has_value());
}

TEST(HostBridge, NativesAreCalledFromTheHostThreadAndOnlyUnderTheirSignature) {
    FakeHost fake;
    ScopedHost scope(&fake);
    std::atomic<int> calls{0};
    std::atomic<bool> onOtherThread{false};
    std::string lastId;
    int lastStatus = 0;
    const std::thread::id mainThread = std::this_thread::get_id();
    // The handler keeps references to locals of this test, so it must not be called once they have
    // gone.
    ASSERT_TRUE(Bridge::RegisterNatives("t/Store", {{"Bought", "(Ljava/lang/String;I)V", [&](const Args& a) {
                                                         lastId = std::get<std::string>(a[0]);
                                                         lastStatus = std::get<int32_t>(a[1]);
                                                         onOtherThread =
                                                             std::this_thread::get_id() != mainThread;
                                                         ++calls;
                                                     }}}));
    ASSERT_EQ(fake.Registrations().size(), 1u);
    EXPECT_EQ(fake.Registrations()[0].names, std::vector<std::string>{"Bought"});

    {
        host::HostThread hostThread;
        // Counts the deliveries that CallNative reports, while calls counts the runs of the
        // handler; both must come to 100.
        std::atomic<int> accepted{0};
        for (int i = 0; i < 100; ++i)
            hostThread.Post([&, i] {
                if (Bridge::CallNative("t/Store", "Bought", "(Ljava/lang/String;I)V",
                                       {Value{"id" + std::to_string(i)}, Value{int32_t{i}}}))
                    ++accepted;
            });
        // Two more attempts, the first without the Int in its signature, the second with a Bool
        // for the String. Either one getting through would lift accepted above 100.
        hostThread.Post([&] {
            // Wrong signature or argument kinds: not delivered.
            if (Bridge::CallNative("t/Store", "Bought", "(Ljava/lang/String;)V", {Value{std::string("x")}}))
                ++accepted;
            if (Bridge::CallNative("t/Store", "Bought", "(Ljava/lang/String;I)V",
                                   {Value{true}, Value{int32_t{1}}}))
                ++accepted;
        });
        // Waits for the posted jobs, so that accepted is final before it is read.
        hostThread.Drain();
        EXPECT_EQ(accepted.load(), 100);
    }
    EXPECT_EQ(calls.load(), 100);
    EXPECT_TRUE(onOtherThread.load());
    // Jobs run in the order they were posted, so the last id and status are those of i = 99.
    EXPECT_EQ(lastId, "id99");
    EXPECT_EQ(lastStatus, 99);

    Bridge::UnregisterNatives("t/Store");
    EXPECT_FALSE(Bridge::IsNativeRegistered("t/Store", "Bought", "(Ljava/lang/String;I)V"));
    EXPECT_FALSE(Bridge::CallNative("t/Store", "Bought", "(Ljava/lang/String;I)V",
                                    {Value{std::string("x")}, Value{1}}));
    // The call after unregistering fails and leaves the count where it was.
    EXPECT_EQ(calls.load(), 100);
}

TEST(HostBridge, RegistrationWithABadSignatureRegistersNothing) {
    // Registration is all or nothing: Good stands first in the list and is valid, yet it is not
    // registered because Bad uses the unsupported kind J.
    EXPECT_FALSE(Bridge::RegisterNatives(
        "t/Bad", {{"Good", "()V", [](const Args&) {}}, {"Bad", "(J)V", [](const Args&) {}}}));
    EXPECT_FALSE(Bridge::IsNativeRegistered("t/Bad", "Good", "()V"));
    // A valid signature is not enough; an entry without a function is refused as well.
    EXPECT_FALSE(Bridge::RegisterNatives("t/Bad", {{"Empty", "()V", nullptr}}));
}
