// The options screen's support request: the e-mail that opens it, the answer fetched from the server
// that closes it, and the rating offer after the answer.
#include <cstring>
#include <string>

#include "app/GameApplication.h"
#include "data/server/CAppceleratorWrapper.h"
#include "data/state/Globals.h"
#include "moblib/services/MobDevice.h"
#include "moblib/services/MobSocial.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobPosition.h"
#include "screens/Options.h"
#include "screens/ScreenSettings.h"
#include "screens/SupportAnswer.h"
#include "screens/SupportMail.h"

namespace {

constexpr float kSupportWait = 0.4f;
constexpr float kSupportFileTimeout = 10.0f;
constexpr float kRateWait = 0.5f;

}  // namespace

// Makes a fresh id for each request and keeps it in g_szSupportGUID, since OnStateSupportFileEnter
// later builds the answer's file name from it. A new request therefore replaces the id of the one
// before.
void CSceneOptions::SendSupportEmail() {
    char guid[128];
    MobGenerateGUID(guid);
    std::strncpy(g_szSupportGUID, guid, sizeof g_szSupportGUID - 1);
    // strncpy writes no terminator when the source fills the space, so the last byte is set by
    // hand.
    g_szSupportGUID[sizeof g_szSupportGUID - 1] = '\0';
    const std::string subject = MobSupportEmailSubject(g_szSupportGUID);
    const std::string body = MobSupportEmailBody(g_szSupportGUID, MobPurchaseDigest());
    CMobSocial().SendEmail(subject.c_str(), body.c_str(),
                           MobScreenSetting(ScreenSettingKeys::kSupportAddress).c_str());
}

// Runs down the 0.4 seconds set by the popup's Support button: with frames of 0.15 the e-mail goes
// out on the third.
void CSceneOptions::OnStateSupportEnter(float dt) {
    m_fTimer -= dt;
    if (m_fTimer > 0.0f) return;
    SendSupportEmail();
    // From here the same timer counts upwards, for OnStateSupport.
    m_fTimer = 0.0f;
    m_eState = STATE_SUPPORT;
}

void CSceneOptions::OnStateSupport(float dt) {
    m_fTimer += dt;
    if (m_fTimer > kSupportWait) m_eState = STATE_IDLE_ENTER;
}

void CSceneOptions::OnStateSupportFileEnter(float) {
    EnableMenu(false);
    if (!g_pAppcelerator) {
        m_eState = STATE_IDLE_ENTER;
        return;
    }
    const std::string name = std::string(g_szSupportGUID) + ".txt";
    // The result is not awaited here; OnStateSupportFile looks at the busy flag in each frame.
    g_pAppcelerator->DownloadFile(name.c_str(), CAppceleratorWrapper::kFileSupport);
    m_fTimer = 0.0f;
    m_eState = STATE_SUPPORT_FILE;
}

// Giving up after ten seconds leaves the request's id untouched, so the answer can still be
// fetched later.
void CSceneOptions::OnStateSupportFile(float dt) {
    m_fTimer += dt;
    if (g_pAppcelerator->m_bBusy) {
        if (m_fTimer > kSupportFileTimeout) {
            EnableMenu(true);
            m_eState = STATE_IDLE_ENTER;
        }
        return;
    }
    if (!MobSupportAnswerHasContent(*g_pAppcelerator)) {
        // Nothing yet: the request stays open and is asked for again next time.
        EnableMenu(true);
        m_eState = STATE_IDLE_ENTER;
        return;
    }
    // Kept in a local string because the wrapper's answer is cleared on the next line, while the
    // popup still needs the text.
    const std::string resolution = MobApplySupportAnswer(*g_pAppcelerator);
    g_pAppcelerator->ClearSupportAnswer();  // applied once only
    g_szSupportGUID[0] = '\0';
    // Saved before the popup is built, so the applied answer does not depend on the popup or on
    // the button pressed in it.
    MobSavePlayerState();
    ShowSupportResolution(resolution.c_str());
}

// Mode 4 offers Rate, which leads to OnStateRateEnter, and Not now, which leads back to the
// controls. Touch scrolling is not switched on for this popup.
void CSceneOptions::ShowSupportResolution(const char* pszText) {
    const sPopupParms resolution = {
        "ui_generic_window_big.png",
        "calibri_bold_white_36.fnt",
        "SUPPORT RESOLUTION",
        eng::Vec2(0.5f, 1.0f),
        eng::Color3B(255, 255, 0),
        "calibri_bold_white_32.fnt",
        pszText,
        eng::Vec2(0.5f, 0.5f),
        eng::Color3B(255, 255, 255),
        4,
        false,
        1.2f,
    };
    if (!CreateMessageBox(resolution)) {
        // The answer is applied and saved; without its popup the screen goes back to the controls.
        DestroyMessageBox();
        EnableMenu(true);
        m_eState = STATE_IDLE;
        return;
    }
    m_eState = STATE_SUPPORT_FILE_RESULTS;
}

void CSceneOptions::OnStateSupportFileResults(float) {}

void CSceneOptions::OnStateRateEnter(float) {
    if (g_pAnalytics) g_pAnalytics->logEvent("SupportRate_App");
    CMobSocial().OpenURL(MobScreenSetting(ScreenSettingKeys::kStorePage).c_str());
    m_fTimer = 0.0f;
    m_eState = STATE_RATE;
}

// Holds the screen for half a second after the store page was requested, then returns to the
// controls.
void CSceneOptions::OnStateRate(float dt) {
    m_fTimer += dt;
    if (m_fTimer > kRateWait) m_eState = STATE_IDLE_ENTER;
}
