// The base of the simple full-screen screens (daily wheel, store, options, credits, share): the
// background, the top and bottom bars, the exit button, the back key and the way back.
#pragma once

#include "app/flow/SceneLayer.h"

class CMobMenu;
namespace eng {
class MenuItem;
class Ref;
}  // namespace eng

extern const char* g_pGenericBackgroundImage;  // "ls_generic_background.png", machine image folder

class CSceneGeneric : public CSceneLayer {
public:
    bool init() override;
    const char* GetSceneClassName() const override { return "CSceneGeneric"; }
    void onBackKey() override;

    // The exit button: a menu item at design (512, 734), tag 1, calling onMenuButtonCallback.
    eng::MenuItem* createExitButton();
    // Plays the button sound and goes back.
    virtual void onMenuButtonCallback(eng::Ref* pSender);
    // Back to the lobby through the mirror of the transition that came here, or back to the machine
    // through the black change when the store was opened from it.
    void ReturnToLastScene();

protected:
    CMobMenu* m_pExitMenu = nullptr;  // child of the layer, holds the exit button
};
