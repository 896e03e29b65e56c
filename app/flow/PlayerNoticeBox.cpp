#include "app/flow/PlayerNoticeBox.h"

#include <cstring>
#include <initializer_list>

#include "app/flow/SceneHelpers.h"
#include "app/flow/SceneLayer.h"
#include "data/state/Globals.h"
#include "data/state/PlayerNotices.h"
#include "moblib/services/MobStrings.h"
#include "moblib/ui/MobMessageBox.h"

namespace {

// Above every screen's own popups and error boxes.
constexpr int kNoticeLayer = 10001;

CMobMessageBox* g_pBox = nullptr;  // retained while open

void Set(char*& setting, const char* text) {
    MobStrFree(setting);
    setting = MobStrDup(text);
}

// The screen a notice may show on: none during the preload, the logo or a change of screen.
CSceneLayer* NoticeScreen() {
    CSceneLayer* screen = CSceneLayer::Running();
    if (!screen) return nullptr;
    const char* name = screen->GetSceneClassName();
    for (const char* early : {"CSceneBasePreload", "CSceneLogo", "CSceneChangeBlack"})
        if (std::strcmp(name, early) == 0) return nullptr;
    return screen;
}

void Open(const sPlayerNotice& notice, CSceneLayer* screen) {
    CMobMessageBox::ClearSettings();
    Set(CMobMessageBox::s_pszTitleFontFile, MobPath(g_szAppFontDir, "calibri_bold_white_40.fnt"));
    Set(CMobMessageBox::s_pszTitleFontText, notice.title.c_str());
    Set(CMobMessageBox::s_pszMessageFontFile, MobPath(g_szAppFontDir, "calibri_bold_white_36.fnt"));
    Set(CMobMessageBox::s_pszMessageFontText, notice.text.c_str());
    Set(CMobMessageBox::s_pszBackgroundImage, MobPath(g_szAppImageResDir, "ui_generic_window_big.png"));
    Set(CMobMessageBox::s_pszButtonUpFiles[0], MobPath(g_szAppImageResDir, "buttons/ui_btn_okay_up.png"));
    Set(CMobMessageBox::s_pszButtonDownFiles[0], MobPath(g_szAppImageResDir, "buttons/ui_btn_okay_down.png"));
    CMobMessageBox* box = CMobMessageBox::create();
    if (!box) return;  // the notice is dropped: a box the game cannot build cannot be shown later either
    box->retain();
    screen->addChild(box, kNoticeLayer);
    g_pBox = box;
}

}  // namespace

void MobUpdatePlayerNoticeBox() {
    if (g_pBox) {
        if (CMobMessageBox::s_bTimeToRemoveScene) {
            MobClosePlayerNoticeBox();
            return;
        }
        CSceneLayer* screen = NoticeScreen();
        if (screen && g_pBox->getParent() != screen) {
            g_pBox->removeFromParent(false);
            screen->addChild(g_pBox, kNoticeLayer);
        }
        return;
    }
    if (!MobHasPlayerNotice()) return;
    CSceneLayer* screen = NoticeScreen();
    if (!screen) return;
    sPlayerNotice notice;
    if (MobTakePlayerNotice(&notice)) Open(notice, screen);
}

void MobClosePlayerNoticeBox() {
    if (!g_pBox) return;
    g_pBox->removeFromParent(true);
    g_pBox->release();
    g_pBox = nullptr;
}

bool MobPlayerNoticeBoxOpen() {
    return g_pBox != nullptr;
}
