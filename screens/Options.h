// The options screen: volume and mute, the tap-to-spin, double-up and features switches, the help
// popup with its support button, the privacy policy and the credits, and the answer to the player's
// last support request, applied when the server has one.
#pragma once

#include "app/flow/Generic.h"
#include "platform/engine/Types.h"

class CMobClippingNode;
class CMobMenu;
class CMobShadowLabelBMFont;
class CMobSprite;
namespace eng {
class MenuItem;
class Node;
class Scene;
class Slider;
class Touch;
}  // namespace eng

// The description of one popup of the options screen.
struct sPopupParms {
    const char* pszWindowImage;  // in the application's image folder
    const char* pszTitleFont;
    const char* pszTitleText;
    eng::Vec2 titleAnchor;  // x: 0 left, 0.5 centred, other right aligned
    eng::Color3B titleColor;
    const char* pszTextFont;
    const char* pszText;
    eng::Vec2 textAnchor;  // same rule for x
    eng::Color3B textColor;
    int nButtonMode;  // 1 OK, 2 OK and Cancel, 3 Support and Cancel, 4 Rate and Not now
    bool bTextAtTop;  // under the title, else centred vertically
    float fWindowScale;
};

namespace options_states {
enum eState : int {
    STATE_NONE = 0,
    STATE_IDLE_ENTER,
    STATE_IDLE,
    STATE_SHOW_INFO_POPUP_ENTER,
    STATE_SHOW_INFO_POPUP_WAIT,
    STATE_PRIVACY_POLICY_ENTER,
    STATE_PRIVACY_POLICY,
    STATE_SUPPORT_ENTER,
    STATE_SUPPORT,
    STATE_SUPPORT_FILE_ENTER,
    STATE_SUPPORT_FILE,
    STATE_SUPPORT_FILE_RESULTS,
    STATE_RATE_ENTER,
    STATE_RATE,
    STATE_DISPLAY_MESSAGE_WAIT,
    NUM_OPTIONS_STATES,
};
}  // namespace options_states

class CSceneOptions : public CStateScreen<CSceneOptions, options_states::eState, CSceneGeneric> {
public:
    using eState = options_states::eState;
    using enum options_states::eState;
    // Tags of the controls.
    enum eTag {
        TAG_MUTE_ON = 1,
        TAG_MUTE_OFF = 2,
        TAG_TAP_TO_SPIN_ON = 3,
        TAG_TAP_TO_SPIN_OFF = 4,
        TAG_INFO = 5,
        TAG_PRIVACY = 6,
        TAG_DOUBLE_UP_ON = 7,
        TAG_DOUBLE_UP_OFF = 8,
        TAG_FEATURES_ON = 9,
        TAG_FEATURES_OFF = 10,
        TAG_VOLUME_SLIDER = 11,
        TAG_CREDITS = 12,
    };

    static eng::Scene* scene();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void OnFrame(float dt) override;
    void onBackKey() override;

    const char* GetSceneClassName() const override { return "CSceneOptions"; }

    void CreditsButtonCallback(eng::Ref* pSender);
    void MuteButtonCallback(eng::Ref* pSender);
    void TapToSpinButtonCallback(eng::Ref* pSender);
    void InfoButtonCallback(eng::Ref* pSender);
    void DoubleUpButtonCallback(eng::Ref* pSender);
    void FeatureButtonCallback(eng::Ref* pSender);
    void PrivacyButtonCallback(eng::Ref* pSender);
    void MsgBoxOkayButtonCallback(eng::Ref* pSender);
    void MsgBoxCancelButtonCallback(eng::Ref* pSender);
    void volumeSfxSliderCallback(eng::Slider* pSender, float fValue);
    void onMenuButtonCallback(eng::Ref* pSender) override;

    void OnStateIdleEnter(float dt);
    void OnStateIdle(float dt);
    void OnStateShowInfoPopupEnter(float dt);
    void OnStateShowInfoPopupWait(float dt);
    void OnStatePrivacyPolicyEnter(float dt);
    void OnStatePrivacyPolicy(float dt);
    void OnStateSupportEnter(float dt);
    void OnStateSupport(float dt);
    void OnStateSupportFileEnter(float dt);
    void OnStateSupportFile(float dt);
    void OnStateSupportFileResults(float dt);
    void OnStateRateEnter(float dt);
    void OnStateRate(float dt);
    void OnStateDisplayMessageWait(float dt);

    // Builds the popup; false when its window or a label cannot be made (the caller then destroys
    // what was made).
    bool CreateMessageBox(const sPopupParms& parms);
    // Removes every part of the popup and trims the caches.
    void DestroyMessageBox();
    // The options menu, the exit button's menu and the volume slider together.
    void EnableMenu(bool bOn);

    // Scrolling the help popup's text.
    bool onTouchBegan(eng::Touch* pTouch) override;
    void onTouchMoved(eng::Touch* pTouch) override;
    void onTouchEnded(eng::Touch* pTouch) override;
    void onTouchCancelled(eng::Touch* pTouch) override;

    // What tests and tools look at.
    CMobMenu* GetOptionsMenu() const { return m_pMenu; }
    CMobMenu* GetExitMenu() const { return m_pExitMenu; }
    eng::Slider* GetVolumeSlider() const { return m_pSlider; }
    eng::Node* GetPopupContainer() const { return m_pPopupContainer; }
    CMobClippingNode* GetPopupClip() const { return m_pPopupClip; }
    CMobShadowLabelBMFont* GetPopupTitle() const { return m_pPopupTitle; }
    CMobShadowLabelBMFont* GetPopupText() const { return m_pPopupText; }
    CMobMenu* GetPopupMenu() const { return m_pPopupMenu; }
    // The popup's window in screen pixels, top-left origin.
    const eng::Rect& GetPopupVisibleRect() const { return m_rcPopupVisible; }
    int GetScrollLimit() const { return m_nScrollLimit; }
    bool HasScrolled() const { return m_bMoved; }
    bool HasLeft() const { return m_bLeaving; }

private:
    friend CStateScreen;
    // STATE_NONE, before the screen starts, has no row.
    using StateTable = SceneStateTable<CSceneOptions, eState, STATE_IDLE_ENTER, NUM_OPTIONS_STATES>;
    static const StateTable s_States;

    bool BuildControls();
    // The pair's "on" and "off" items, the one shown chosen by `bOn`.
    bool AddSwitch(int nOnTag, int nOffTag, int x, int y, bool bOn, void (CSceneOptions::*pfn)(eng::Ref*),
                   const char* pszDisabled);
    // Hides the item that was shown and shows the other of the pair.
    void FlipSwitch(int nOnTag, int nOffTag, bool bOn);
    void ApplyMixerVolume();
    // Saves the player's state the first time the screen is left; false when it was left already.
    bool LeaveOnce();
    void SendSupportEmail();
    void ShowSupportResolution(const char* pszText);
    // A point of a touch in screen pixels with y measured from the top.
    static eng::Vec2 ScreenPoint(eng::Touch* pTouch);

    float m_fTimer = 0.0f;
    bool m_bLeaving = false;

    CMobMenu* m_pMenu = nullptr;  // children of the layer
    eng::Slider* m_pSlider = nullptr;

    // The popup's parts, children of the layer while it is up.
    CMobSprite* m_pPopupOverlay = nullptr;
    CMobSprite* m_pPopupWindow = nullptr;
    CMobClippingNode* m_pPopupClip = nullptr;
    eng::Node* m_pPopupContainer = nullptr;  // child of the clipping node
    CMobShadowLabelBMFont* m_pPopupTitle = nullptr;
    CMobShadowLabelBMFont* m_pPopupText = nullptr;
    CMobMenu* m_pPopupMenu = nullptr;
    eng::MenuItem* m_pPopupOkay = nullptr;
    eng::MenuItem* m_pPopupCancel = nullptr;

    eng::Rect m_rcPopupVisible;
    eng::Vec2 m_ptTouchStart;
    eng::Vec2 m_ptTouchLast;
    int m_nScrollLimit = 0;
    bool m_bMoved = false;
};
