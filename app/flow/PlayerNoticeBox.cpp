#include "app/flow/PlayerNoticeBox.h"

#include <cstring>
#include <initializer_list>

#include "app/flow/SceneHelpers.h"
#include "app/flow/SceneLayer.h"
#include "data/state/PlayerNotices.h"
#include "moblib/ui/MobMessageBox.h"

namespace {

// Above every screen's own popups and error boxes.
constexpr int kNoticeLayer = 10001;

CMobMessageBox* g_pBox = nullptr;  // retained while open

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
    CMobMessageBox* box = MobCreateOkayBox(notice.title.c_str(), notice.text.c_str());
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
