// The daily spin wheel: one free spin of a 20-wedge prize wheel every four hours. The prize is drawn
// when the spin starts; the wheel winds up, turns two laps and slows down over a third onto it, and
// the prize is counted into the credits.
#pragma once

#include <string>

#include "app/flow/Generic.h"
#include "data/state/ProgressionBonus.h"
#include "moblib/ui/CountUp.h"
#include "moblib/ui/WheelMotion.h"

class CMobButton;
class CMobMenu;
class CMobShadowLabelBMFont;
class CMobSound;
class CMobSprite;
namespace eng {
class Menu;
class Node;
class Scene;
}  // namespace eng

namespace dailyspin_states {
enum eState : int {
    STATE_IDLE_ENTER = 0,
    STATE_IDLE,
    STATE_FREE_WHEEL_SPIN_ENTER,
    STATE_FREE_WHEEL_SPIN,
    STATE_PAID_WHEEL_ENTER,
    STATE_PAID_WHEEL,
    STATE_COLLECT_ENTER,
    STATE_COLLECT,
    STATE_BUY_PRODUCT_WAIT_ENTER,
    STATE_BUY_PRODUCT_WAIT,
    STATE_BUY_PRODUCT_SUCCESS_ENTER,
    STATE_BUY_PRODUCT_SUCCESS,
    STATE_BUY_PRODUCT_FAILURE_ENTER,
    STATE_BUY_PRODUCT_FAILURE,
    STATE_DISPLAY_COMM_ERROR_ENTER,
    STATE_DISPLAY_COMM_ERROR,
    STATE_EXIT,
    STATE_EXIT_WAIT,
    NUM_DAILY_SPIN_STATES,
};
}  // namespace dailyspin_states

class CSceneDailySpin : public CStateScreen<CSceneDailySpin, dailyspin_states::eState, CSceneGeneric> {
public:
    using eState = dailyspin_states::eState;
    using enum dailyspin_states::eState;

    static constexpr int kNumWedges = 20;
    static constexpr int kSpinButtonTag = 4096;
    static constexpr int kBackButtonTag = 4098;
    // What the countdown says while the server's time is not confirmed.
    static constexpr const char* kWaitingForTimeText = "Waiting for\nserver time";
    // The wheel moves in ticks of at least this many seconds.
    static constexpr float kTickSeconds = WheelMotion::kTickSeconds;
    // The count-up moves one step every this many seconds.
    static constexpr float kCountStepSeconds = 0.15f;

    // The prize table in draw order: base values and the angular position of each wedge's label (in
    // eighteen-degree steps clockwise from the top).
    static const int s_nWedgeBaseValues[kNumWedges];
    static const int s_nWedgeLabelPositions[kNumWedges];
    static const int s_nPrizeMultipliers[3];
    // The prize of draw index i in cents: base value times 100 times 3.
    static unsigned long long WedgePrize(int index);

    static eng::Scene* scene();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void OnFrame(float dt) override;
    // The exit button and the back key leave through the generic way back, except while the wheel
    // turns and the prize is counted (leaving then would drop the part not yet counted).
    void onMenuButtonCallback(eng::Ref* pSender) override;
    void onBackKey() override;

    const char* GetSceneClassName() const override { return "CSceneDailySpin"; }

    void OnStateIdleEnter(float dt);
    void OnStateIdle(float dt);
    void OnStateFreeWheelSpinEnter(float dt);
    void OnStateFreeWheelSpin(float dt);
    void OnStatePaidWheelEnter(float dt);
    void OnStatePaidWheel(float dt);
    void OnStateCollectEnter(float dt);
    void OnStateCollect(float dt);
    void OnStateBuyProductWaitEnter(float dt);
    void OnStateBuyProductWait(float dt);
    void OnStateBuyProductSuccessEnter(float dt);
    void OnStateBuyProductSuccess(float dt);
    void OnStateBuyProductFailureEnter(float dt);
    void OnStateBuyProductFailure(float dt);
    void OnStateDisplayCommErrorEnter(float dt);
    void OnStateDisplayCommError(float dt);
    void OnStateExit(float dt);
    void OnStateExitWait(float dt);

    void ButtonCallback(eng::Ref* pSender);
    // True when the server's time is confirmed and four hours have passed since the last spin; a
    // clock set back before the last spin starts the wait again (DailySpinDue, shared with the lobby).
    static bool FreeSpinReady();
    void UpdateSpinButton(bool bDue);
    void UpdateNextSpinTime(float dt);
    void UpdateCreditsAvailable();
    void UpdateFreeWedges();
    void UpdateBackgroundColor();
    bool CreateMessageBox(const char* pszTitle, const char* pszText);
    void DestroyMessageBox();
    void MsgBoxOkayButtonCallback(eng::Ref* pSender);

    // What the scene shows and holds, for tests and tools.
    bool IsSpinButtonShown() const;
    bool IsBackButtonEnabled() const;
    bool IsExitButtonEnabled() const;
    bool HasWheel() const { return m_pWheel != nullptr; }
    bool HasInfoBox() const { return m_pInfoBox != nullptr; }
    std::string GetMessageText() const;
    std::string GetCountdownText() const;
    std::string GetCreditsText() const;
    std::string GetWedgeText(int index) const;
    eng::Node* GetWedgeLabel(int index) const;
    float GetWheelRotation() const;
    float GetPointerRotation() const;
    bool IsBackgroundTinted() const;
    int GetTargetWedge() const { return m_wheel.Target(); }
    int GetCurrentWedge() const { return m_wheel.Segment(); }
    int GetSubStep() const { return m_wheel.SubStep(); }
    int GetLap() const { return m_wheel.Lap(); }
    int GetSpeed() const { return m_wheel.Speed(); }
    unsigned long long GetPrizeLeft() const { return m_count.Left(); }
    int GetCountStep() const { return static_cast<int>(m_count.Step()); }
    bool WasDueAtCreation() const { return m_bWasDue; }

private:
    friend CStateScreen;
    // STATE_NONE, before the screen starts, has no row.
    using StateTable = SceneStateTable<CSceneDailySpin, eState, STATE_IDLE_ENTER, NUM_DAILY_SPIN_STATES>;
    static const StateTable s_States;
    static constexpr int kNumSounds = 7;

    bool CreateBonusRound();
    void DestroyBonusRound();
    bool CreateInfoBox();
    void DestroyInfoBox();
    void ResetWheel();
    void DrawWheel();
    // Turns each wedge label so that it reads upright wherever the wheel has carried it.
    void OrientWedgeLabels();
    void PlaySound(int index);
    void StopSound();
    void SetExitEnabled(bool bEnabled);
    bool IsBusy() const;

    WheelMotion m_wheel{WheelMotion::kDailyStart};
    int m_nSoundPlaying = -1;
    // The prize still to be counted, in steps, cents.
    CountUp m_count;
    float m_fCountTimer = 0.0f;
    int m_nPrizeMultiplierIndex = 2;
    unsigned long long m_nCreditsShown = ~0ULL;
    bool m_bSpinButtonOn = false;
    bool m_bWasDue = false;
    float m_fSecondTimer = 0.0f;

    // Nodes (children of the layer or of the wheel); null while not built.
    CMobShadowLabelBMFont* m_pTitle = nullptr;
    CMobShadowLabelBMFont* m_pCenterLabel = nullptr;
    CMobButton* m_pBackButton = nullptr;
    CMobMenu* m_pBackMenu = nullptr;
    eng::Node* m_pMessageBox = nullptr;
    CMobShadowLabelBMFont* m_pMessageBoxText = nullptr;
    eng::Node* m_pInfoBox = nullptr;
    CMobShadowLabelBMFont* m_pInfoTitle = nullptr;
    CMobShadowLabelBMFont* m_pInfoMessage = nullptr;
    CMobShadowLabelBMFont* m_pInfoCountdown = nullptr;
    CMobShadowLabelBMFont* m_pInfoChance = nullptr;
    CMobSprite* m_pBackground = nullptr;
    CMobSprite* m_pDashTop = nullptr;
    CMobSprite* m_pBlankBox = nullptr;
    CMobShadowLabelBMFont* m_pCredits = nullptr;
    eng::Node* m_pWheelContainer = nullptr;
    CMobSprite* m_pFrame = nullptr;
    CMobSprite* m_pWheel = nullptr;
    CMobSprite* m_pLogo = nullptr;
    CMobSprite* m_pPointer = nullptr;
    CMobShadowLabelBMFont* m_pWedgeLabels[kNumWedges] = {};
    CMobButton* m_pSpinButton = nullptr;
    CMobMenu* m_pSpinMenu = nullptr;
    CMobSound* m_pSounds[kNumSounds] = {};
};
