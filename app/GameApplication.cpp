#include "app/GameApplication.h"

#include "app/flow/Preload.h"
#include "app/startup/Startup.h"
#include "data/state/Money.h"
#include "data/state/Settings.h"
#include "moblib/reels/MobReels.h"
#include "moblib/services/MobHost.h"
#include "moblib/services/MobSettings.h"
#include "moblib/sound/MobSoundManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/host/Bridge.h"
#include "slot/MathModel.h"

bool MobSavePlayerState() {
    CSettings settings;
    if (!settings.SaveBinary(kStateFileName)) return false;
    return settings.SaveBackup(kStateFileName);
}

CGameApplication::CGameApplication() = default;

CGameApplication::~CGameApplication() {
    if (!m_bLaunched) return;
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
    InitGlobals();
    InitGameData();
    MoneyResetMeters();
    if (g_pCurrentMathModel) g_pCurrentMathModel->SetRTP(92);
    m_bLaunched = true;
    director.runWithScene(CSceneBasePreload::scene());
    return true;
}

void CGameApplication::enteredBackground() {
    eng::Director::instance().stopAnimation();
    CMobSoundManager::SharedSoundManager()->Pause();
    if (g_bSafeToSaveData) MobSavePlayerState();
}

void CGameApplication::willEnterForeground() {
    g_bAppEnteredForeground = true;
    g_bServerTimeValid = false;
    eng::Director::instance().startAnimation();
    CMobSoundManager::SharedSoundManager()->Resume();
    if (MobLib::g_pReels) MobLib::g_pReels->ResetReelsTexture();
}

void CGameApplication::BackButtonPressed() {
    eng::Director::instance().end();
}
