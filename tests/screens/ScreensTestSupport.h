// The fixture of the screens' tests: the real game started headless as every scene test does, with a
// stand-in lobby and machine (the screens go back to them), the host methods the screens call
// answered and recorded, and helpers to open a screen and read what it shows.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/flow/SceneFactory.h"
#include "app/flow/SceneLayer.h"
#include "data/state/Globals.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/Director.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/host/HostClasses.h"
#include "tests/support/SceneTestSupport.h"

namespace screenstest {

// Stand-ins for the scenes the screens return to; each counts how often it was built.
class CTestLobby : public CSceneLayer {
public:
    static eng::Scene* scene() {
        ++s_nBuilt;
        return MobBuildScene<CTestLobby>();
    }
    const char* GetSceneClassName() const override { return "CTestLobby"; }
    static inline int s_nBuilt = 0;
};

class CTestMachine : public CSceneLayer {
public:
    static eng::Scene* scene() {
        ++s_nBuilt;
        return MobBuildScene<CTestMachine>();
    }
    const char* GetSceneClassName() const override { return "CTestMachine"; }
    static inline int s_nBuilt = 0;
};

inline std::string LabelText(const CMobShadowLabelBMFont* label) {
    return label && label->getLabel() ? label->getLabel()->getString() : "";
}

// The first argument of a recorded host call, as text.
inline std::string Arg(const host::RecordedCall& call, size_t i) {
    if (i >= call.args.size()) return "";
    if (const auto* s = std::get_if<std::string>(&call.args[i])) return *s;
    return "";
}

class ScreenTest : public scenetest::GameTest {
protected:
    void SetUp() override {
        CTestLobby::s_nBuilt = 0;
        CTestMachine::s_nBuilt = 0;
        ClearLeftovers();
        scenetest::GameTest::SetUp();
        // After the program's own registrations: the screens come back to these.
        SetSceneBuilder(SCENE_MENU, &CTestLobby::scene);
        SetSceneBuilder(SCENE_GAME, &CTestMachine::scene);
    }
    void TearDown() override {
        scenetest::GameTest::TearDown();
        for (eGameScene s : {SCENE_MENU, SCENE_GAME}) SetSceneBuilder(s, nullptr);
    }
    void BeforeLaunch() override {
        using namespace host;
        m_host.Answer(kHelperClass, "InitAnalytics", kSigVoidString);
        m_host.Answer(kHelperClass, "LogEvent", kSigVoidString);
        m_host.Answer(kHelperClass, "LogEventWithParam", kSigVoidString3);
        m_host.Answer(kHelperClass, "OpenURL", kSigVoidString);
        m_host.Answer(kHelperClass, "SendEmail", kSigVoidString3);
        m_host.Answer(kHelperClass, "SendFacebook", kSigVoidString);
        m_host.Answer(kHelperClass, "SendTwitter", kSigVoidString);
        m_host.Answer(kHelperClass, "ComposeMessage", kSigVoidString);
        m_host.Answer(kHelperClass, "CanSendMessage", kSigBool, Value{true});
        m_host.Answer(kHelperClass, "CheckReachability", kSigInt, Value{int32_t{0}});
        m_host.Answer(kHelperClass, "GenerateGUID", kSigString,
                      Value{std::string("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0")});
        m_host.Answer(kHelperClass, "GetCountryCode", kSigString, Value{std::string("IE")});
        m_host.Answer(kHelperClass, "GetOSVersionString", kSigString, Value{std::string("6.1.9")});
    }

    // Globals that a fresh start does not reset go back to their built-in values, so that what an
    // earlier test changed does not carry over.
    static void ClearLeftovers() {
        g_szSupportGUID[0] = '\0';
        g_bEnableDoubleUp = true;
        g_bEnableFeatures = true;
    }

    // Plays the start until the stand-in lobby shows (the preload has started the sounds and the
    // server file fetcher by then).
    bool ReachLobby() { return RunUntil("CTestLobby", -1, 10.0f); }

    // Replaces the lobby with a new scene of `scene` and runs until its screen shows.
    bool Open(eGameScene scene, const char* cls) { return Show(SceneClassFactory(scene), cls); }
    bool Show(eng::Scene* scene, const char* cls) {
        if (!scene) return false;
        eng::Director& director = eng::Director::instance();
        director.replaceScene(scene);
        return RunUntilTrue([&] { return director.getRunningScene() == scene && IsShowing(cls); }, 1.0f);
    }

    // Runs frames until `done` holds, at most `seconds` of game time, transfers waited for in real
    // time (RunWithTransfersUntil).
    template <class Done>
    bool RunWithNetworkUntil(Done done, float seconds) {
        return RunWithTransfersUntil(done, seconds);
    }

    size_t EventsNamed(const std::string& event) const {
        size_t n = 0;
        for (const auto& call : m_host.CallsTo("LogEvent")) n += Arg(call, 0) == event;
        for (const auto& call : m_host.CallsTo("LogEventWithParam")) n += Arg(call, 0) == event;
        return n;
    }
    bool LoggedWithParam(const std::string& event, const std::string& name, const std::string& value) const {
        for (const auto& call : m_host.CallsTo("LogEventWithParam"))
            if (Arg(call, 0) == event && Arg(call, 1) == name && Arg(call, 2) == value) return true;
        return false;
    }
};

}  // namespace screenstest
