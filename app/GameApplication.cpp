#include "app/GameApplication.h"

#include "app/assets/AssetManifest.h"
#include "app/flow/PlayerNoticeBox.h"
#include "app/flow/Preload.h"
#include "app/startup/Startup.h"
#include "data/state/Money.h"
#include "data/state/SaveReport.h"
#include "data/state/Settings.h"
#include "data/state/StateClock.h"
#include "data/store/StoreCatalog.h"
#include "data/store/StorePurchases.h"
#include "moblib/reels/MobReels.h"
#include "moblib/services/MobFile.h"
#include "moblib/services/MobHost.h"
#include "moblib/services/MobSettings.h"
#include "moblib/sound/MobSoundManager.h"
#include "moblib/store/MobStore.h"
#include "moblib/store/MobStoreSettings.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/host/Bridge.h"
#include "slot/MathModel.h"

namespace {
unsigned s_nForegroundReturns = 0;
}  // namespace

unsigned MobForegroundReturnCount() {
    return s_nForegroundReturns;
}

bool MobSavePlayerState() {
    // The purchases credited so far are in the file once it is written.
    return SaveAndReportPlayerState(&StorePlayerStateSaved);
}

namespace {
const char* const kPurchaseStepKey = "store.purchases";
const char* const kNoticeStepKey = "player.notices";
}  // namespace

CMobStore* CGameApplication::m_pStore = nullptr;

CGameApplication::CGameApplication() {
    m_pStore = new CMobStore();
}

CGameApplication::~CGameApplication() {
    // The bridge goes first: from then on no answer of the host reaches the callbacks.
    delete m_pStore;
    m_pStore = nullptr;
    StoreClearQueuedPurchases();
    if (!m_bLaunched) return;
    eng::Director::instance().getScheduler().unschedule(this, kPurchaseStepKey);
    eng::Director::instance().getScheduler().unschedule(this, kNoticeStepKey);
    MobClosePlayerNoticeBox();
    MobReleasePreloadedTextures();
    MobLibShutdown();
    UnloadGame();
    UnloadGlobals();
    if (m_bOwnsHost) MobRemoveDesktopHost();
}

bool CGameApplication::launchFinished() {
    eng::Director& director = eng::Director::instance();
    // The settings file of the document folder, then the host the library talks to: the desktop
    // host unless one (a test's) is already in place.
    MobSettings::LoadIniFromDocDir();
    if (!host::Bridge::GetHost()) m_bOwnsHost = MobInstallDesktopHost() != nullptr;
    MobLibInit(1024, 768);
    director.setAnimationInterval(1.0 / 60.0);
    eng::FileUtils::instance().setPopupNotify(false);
    const auto enlarged = assets::ArtShownEnlarged();
    eng::FileUtils::instance().setArt2xAlways(std::vector<std::string>(enlarged.begin(), enlarged.end()));
    if (!InitGlobals()) return false;  // it said why: a document folder the game cannot use
    InitGameData();
    MoneyResetMeters();
    if (g_pCurrentMathModel) g_pCurrentMathModel->SetRTP(92);
    // Purchases an earlier run had consumed and not yet saved are credited at the first frame.
    char ledger[CMobFile::kMaxPathLength + 1];
    StoreOpenPurchaseLedger(CMobFile::GetFileWithDocPath(ledger, kPurchaseLedgerFileName));
    if (m_pStore) {
        m_pStore->SetRequestProductsCallBack(this, &CGameApplication::RequestProductsCallbackWrapper);
        m_pStore->SetBuyProductCallback(this, &CGameApplication::BuyProductsCallbackWrapper);
        m_pStore->SetConsumeProductCallback(this, &CGameApplication::ConsumeProductCallbackWrapper);
        m_pStore->InitStore(MobStorePublicKey().c_str());
        // What the billing still holds unconsumed (its answer never reached an earlier run) is reported
        // again now, then consumed and credited like a new purchase.
        m_pStore->ProcessConsumables(kNumStoreProducts, g_pProducts);
    }
    director.getScheduler().schedule([this](float) { ApplyConsumedPurchases(); }, this, kPurchaseStepKey);
    director.getScheduler().schedule([](float) { MobUpdatePlayerNoticeBox(); }, this, kNoticeStepKey);
    m_bLaunched = true;
    director.runWithScene(CSceneBasePreload::scene());
    return true;
}

void CGameApplication::enteredBackground() {
    eng::Director::instance().stopAnimation();
    CMobSoundManager::SharedSoundManager()->Pause();
    if (!g_bSafeToSaveData) return;
    StoreApplyQueuedPurchases();  // a purchase consumed by now is in this save
    MobSavePlayerState();
}

void CGameApplication::willEnterForeground() {
    g_bAppEnteredForeground = true;
    ++s_nForegroundReturns;
    StateClockUnconfirm();
    eng::Director::instance().startAnimation();
    CMobSoundManager::SharedSoundManager()->Resume();
    if (MobLib::g_pReels) MobLib::g_pReels->ResetReelsTexture();
}

void CGameApplication::BackButtonPressed() {
    // The back key that no screen takes (the lobby's own, or one pressed while the scenes change)
    // leaves the game the way closing the window does: the player's state is saved first.
    if (g_bSafeToSaveData) {
        StoreApplyQueuedPurchases();
        MobSavePlayerState();
    }
    eng::Director::instance().end();
}

void CGameApplication::RequestProductsCallbackFunc() {}

void CGameApplication::BuyProductCallbackFunc(const char* pszProductId, int nStatus) {
    // An owned product takes the same path as a new purchase, so one left unconsumed earlier can
    // still be credited.
    if (nStatus != CMobStore::TRANSACTION_PURCHASED && nStatus != CMobStore::TRANSACTION_ALREADY_OWNED)
        return;
    const int product = StoreFindProduct(pszProductId);
    // A negative index means the id is not in the catalogue and must not reach g_pProducts.
    if (product < 0 || !m_pStore) return;
    m_pStore->ConsumeProduct(pszProductId, g_pProducts[product].bConsumable);
}

void CGameApplication::ConsumeProductCallbackFunc(const char* pszProductId, bool bSuccess) {
    if (bSuccess) StoreQueueConsumedPurchase(pszProductId);
}

void CGameApplication::RequestProductsCallbackWrapper(void* pObj) {
    if (pObj) static_cast<CGameApplication*>(pObj)->RequestProductsCallbackFunc();
}

void CGameApplication::BuyProductsCallbackWrapper(void* pObj, const char* pszProductId, int nStatus) {
    if (pObj) static_cast<CGameApplication*>(pObj)->BuyProductCallbackFunc(pszProductId, nStatus);
}

void CGameApplication::ConsumeProductCallbackWrapper(void* pObj, const char* pszProductId, bool bSuccess) {
    if (pObj) static_cast<CGameApplication*>(pObj)->ConsumeProductCallbackFunc(pszProductId, bSuccess);
}

void CGameApplication::ApplyConsumedPurchases() {
    if (StoreQueuedPurchaseCount() == 0) return;
    // Applying stands first in the test, so the flag holds back the save and not the credit.
    if (StoreApplyQueuedPurchases() > 0 && g_bSafeToSaveData) MobSavePlayerState();
}
