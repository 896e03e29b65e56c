/*
 * Builds the frame shared by the simple screens and gives them one way out. The exit button and
 * the back key both end in ReturnToLastScene, which chooses its route by the global
 * g_bGameOpenStore. Derived screens get all of this by calling this init first.
 */
#include "app/flow/Generic.h"

#include "app/flow/ChangeBlack.h"
#include "app/flow/SceneFactory.h"
#include "app/flow/SceneHelpers.h"
#include "app/flow/Transitions.h"
#include "app/startup/CommonSounds.h"
#include "data/state/Globals.h"
#include "moblib/sound/MobSound.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobPosition.h"

const char* g_pGenericBackgroundImage = "ls_generic_background.png";

bool CSceneGeneric::init() {
    if (!CSceneLayer::init()) return false;
    setBackKeyEnabled(true);
    // The machine's own background is tried first and the app's general one only if that fails, so
    // init gives up only when neither can be added.
    if (!MobAddImage(this, g_szGameImageResDir, g_pGenericBackgroundImage, 0, 0, 0.0f, 1.0f, 0) &&
        !MobAddImage(this, g_szAppImageResDir, "ui_generic_background.png", 0, 0, 0.0f, 1.0f, 0))
        return false;
    if (!MobAddImage(this, g_szAppImageResDir, "ui_generic_dash_top.png", 0, 0, 0.0f, 1.0f, 100) ||
        !MobAddImage(this, g_szAppImageResDir, "ui_generic_dash_bottom.png", 0, 694, 0.0f, 1.0f, 100) ||
        !MobAddImage(this, g_szAppImageResDir, "ui_blank_box.png", 512, 1, 0.5f, 1.0f, 101))
        return false;
    eng::MenuItem* exit = createExitButton();
    if (!exit) return false;
    m_pExitMenu = CMobMenu::menuWithItems(exit, nullptr);
    if (!m_pExitMenu) return false;
    // With the menu at the origin, the button's own position (512, 734) is not shifted by its
    // parent.
    m_pExitMenu->setPosition(0.0f, 0.0f);
    addChild(m_pExitMenu, 101);
    return true;
}

eng::MenuItem* CSceneGeneric::createExitButton() {
    CMobButton* button =
        CMobButton::createWithFile(MobPath(g_szAppImageResDir, "buttons/ui_btn_window_back_up.png"),
                                   MobPath(g_szAppImageResDir, "buttons/ui_btn_window_back_down.png"),
                                   MobPath(g_szAppImageResDir, "buttons/ui_btn_window_back_disabled.png"),
                                   this, &CSceneGeneric::onMenuButtonCallback);
    if (!button) return nullptr;
    MobSetNodePosAnchorScaleContent(button, 512, 734, 0.5f, 0.5f, 1.0f, 1.0f);
    button->setTag(1);
    return button;
}

void CSceneGeneric::onMenuButtonCallback(eng::Ref*) {
    PlayButtonSound();
    ReturnToLastScene();
}

void CSceneGeneric::onBackKey() {
    // Only the back key obeys this flag; the exit button works regardless.
    if (!g_bAllowBackNav) return;
    PlayButtonSound();
    ReturnToLastScene();
}

void CSceneGeneric::ReturnToLastScene() {
    if (!g_bGameOpenStore) {
        DoReverseTransition(SceneClassFactory(SCENE_MENU));
        return;
    }
    // Cleared on the way out, or a later screen opened from the lobby would also go back to the
    // machine.
    g_bGameOpenStore = false;
    MobChangeSceneThroughBlack(GetCurrentGameSceneEnum());
}
