// The store's tests play the real game headless with the desktop's sandbox billing answering the
// billing class from its own thread, and a torvane-server on loopback serving the status file. The
// lobby and the machine are stand-ins, so the store is opened directly as the lobby would open it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/flow/ChangeBlack.h"
#include "app/flow/SceneFactory.h"
#include "data/net/CMobServerTime.h"
#include "data/server/ServerSettings.h"
#include "data/state/Globals.h"
#include "data/store/StoreCatalog.h"
#include "lobby/Store.h"
#include "moblib/store/MobStore.h"
#include "platform/engine/Director.h"
#include "platform/host/HostClasses.h"
#include "platform/host/SandboxBilling.h"
#include "platform/host/TableHost.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/SceneTestSupport.h"

namespace storetest {

// A host that answers the billing class through a sandbox billing and everything else through the
// fixture's fake host.
class BillingHost : public host::Host {
public:
    BillingHost(host::FakeHost& fake, host::SandboxBillingConfig config) : m_fake(fake), m_billing(config) {
        m_billing.DefineOn(m_table);
    }
    host::StaticMethod Resolve(std::string_view cls, std::string_view name, std::string_view sig) override {
        if (cls == host::kStoreClass) return m_table.Resolve(cls, name, sig);
        return m_fake.Resolve(cls, name, sig);
    }
    std::optional<host::Value> Field(std::string_view cls, std::string_view name,
                                     std::string_view sig) override {
        return m_fake.Field(cls, name, sig);
    }
    void NativesRegistered(std::string_view cls, const std::vector<std::string>& names) override {
        m_fake.NativesRegistered(cls, names);
    }
    host::SandboxBilling& Billing() { return m_billing; }
    // The billing class's table: a test may replace a method to make the billing misbehave.
    host::TableHost& Table() { return m_table; }

private:
    host::FakeHost& m_fake;
    host::TableHost m_table;
    host::SandboxBilling m_billing;
};

// Stand-ins for the lobby and the machine, so the store's ways out can be followed.
class CStandInLobby : public CSceneLayer {
public:
    static eng::Scene* scene() { return MobBuildScene<CStandInLobby>(); }
    const char* GetSceneClassName() const override { return "CStandInLobby"; }
};

class CStandInMachine : public CSceneLayer {
public:
    static eng::Scene* scene() { return MobBuildScene<CStandInMachine>(); }
    const char* GetSceneClassName() const override { return "CStandInMachine"; }
};

// The game clock the store tests start from (a Tuesday afternoon).
constexpr unsigned long long kNow = 1700000000ULL;

// Design points of the store's controls.
constexpr scenetest::DesignPoint kCoinsButton{512, 262};
constexpr scenetest::DesignPoint kBoostersButton{512, 422};
constexpr scenetest::DesignPoint kExitButton{512, 734};
constexpr scenetest::DesignPoint kSectionBack{382, 734};
constexpr scenetest::DesignPoint kBuy{642, 734};
constexpr scenetest::DesignPoint kMessageOkay{512, 490};
constexpr scenetest::DesignPoint kLastChanceClose{884, 174};
constexpr scenetest::DesignPoint kLastChanceBuy{512, 546};
inline scenetest::DesignPoint CoinItem(int item) {
    return {512, static_cast<float>(158 + 80 * item)};
}
inline scenetest::DesignPoint BoosterItem(int item) {
    return {512, static_cast<float>(264 + 96 * item)};
}
inline scenetest::DesignPoint SpecialSaleItem(int item) {
    return {512, static_cast<float>(262 + 96 * item)};
}

class StoreTest : public scenetest::GameTest {
protected:
    StoreTest() { m_frameTime = 1.0f / 30.0f; }

    void SetUp() override {
        ResetStoreGlobals();
        GameTest::SetUp();
        // After the program's own registrations: the store's ways out lead to the stand-ins.
        SetSceneBuilder(SCENE_MENU, &CStandInLobby::scene);
        SetSceneBuilder(SCENE_GAME, &CStandInMachine::scene);
    }

    void TearDown() override {
        m_billingHost->Billing().Drain();
        GameTest::TearDown();
        m_server.reset();
        SetSceneBuilder(SCENE_MENU, nullptr);
        SetSceneBuilder(SCENE_GAME, nullptr);
        ResetStoreGlobals();
    }

    void BeforeLaunch() override {
        nettest::WriteFile(m_serverRoot.path() / "and_status.txt", m_statusFile);
        m_server = std::make_unique<nettest::ServerProcess>(m_serverRoot.path(), m_serverArgs);
        ASSERT_TRUE(m_server->ok());
        MobSettings::Set(ServerSettingKeys::kFileService, m_server->base().c_str());
        MobSettings::Set(ServerSettingKeys::kAppKey, nettest::kKey);
        MobSettings::Set(ServerSettingKeys::kTimeService, (m_server->base() + "/time/now.asp").c_str());
        MobSettings::Set(ServerSettingKeys::kTimeGuid, nettest::kGuid);
        m_host.Answer(host::kHelperClass, "CheckReachability", host::kSigInt, host::Value{int32_t{1}});
        m_host.Answer(host::kHelperClass, "GetCountryCode", host::kSigString, host::Value{std::string("US")});
        m_host.Answer(host::kHelperClass, "LogEventWithParam", host::kSigVoidString3);
        host::SandboxBillingConfig billing;
        billing.delayMs = 1;
        m_billingHost = std::make_unique<BillingHost>(m_host, billing);
        host::Bridge::SetHost(m_billingHost.get());
    }

    static void ResetStoreGlobals() {
        g_eSaleType = 0;
        g_bTimedSale = false;
        g_eStoreSectionStart = 0;
        g_bFromStore = false;
        g_bGameOpenStore = false;
        g_dwShowLastChanceSaleTimer = 0;
        CSceneStore::AllowLastChance(true);
        CMobStore::m_bIsStoreReady = false;
        CMobStore::m_bTransactionComplete = false;
        CMobStore::m_nTransactionStatus = CMobStore::TRANSACTION_NONE;
    }

    // Plays the start until the stand-in lobby shows, then opens the store as the lobby does.
    bool EnterStore() {
        if (!IsShowing("CStandInLobby") && !RunUntil("CStandInLobby", -1, 30.0f)) return false;
        CMobServerTime::getInstance()->setTime(m_clock, 0, 0.0f);
        eng::Scene* store = SceneClassFactory(SCENE_STORE);
        if (!store) return false;
        eng::Director::instance().replaceScene(store);
        Step();
        return Store() != nullptr;
    }
    // The store opened and waiting in `state` (its main menu by default).
    bool OpenStore(int state = CSceneStore::STATE_MAIN_MENU) { return EnterStore() && WaitForState(state); }
    // Runs frames until the store is in `state` (as WaitFor).
    bool WaitForState(int state, float seconds = 30.0f) {
        return WaitFor([&] { return Store() && Store()->GetSceneState() == state; }, seconds);
    }
    // Runs frames until `done` holds, at most `seconds` of game time; the billing thread delivers what
    // it has been asked before each frame, and transfers are waited for in real time
    // (RunWithTransfersUntil).
    bool WaitFor(const std::function<bool()>& done, float seconds = 30.0f) {
        return RunWithTransfersUntil(done, seconds, [&] { m_billingHost->Billing().Drain(); });
    }
    // After a buy press: the purchase is sent, the billing thread answers it and the consumption,
    // and the frames that follow take the result in.
    bool SettlePurchase() {
        if (!WaitFor(
                [&] { return Store() && Store()->GetSceneState() != CSceneStore::STATE_BUY_PRODUCT_ENTER; },
                2.0f))
            return false;
        m_billingHost->Billing().Drain();
        Step(3);
        return true;
    }
    CSceneStore* Store() const { return Screen<CSceneStore>(); }
    host::SandboxBilling& Billing() { return m_billingHost->Billing(); }

    // Set in a constructor to change what the status file says.
    std::string m_statusFile = "online\n";
    std::vector<std::string> m_serverArgs;  // more arguments of torvane-server
    unsigned long long m_clock = kNow;

    nettest::TempDir m_serverRoot;
    std::unique_ptr<nettest::ServerProcess> m_server;
    std::unique_ptr<BillingHost> m_billingHost;
};

}  // namespace storetest
