// The pick bonus: a scene of its own in which the player taps pots of gold to reveal amounts. The
// amounts are drawn when the scene is created (the taps only reveal them); a second round behind a
// rainbow may follow with one pick. The scene then goes back to a new machine scene, which turns the
// award (g_nBonusTotal, in credits per line) into credits and counts it up with the spin's wins.
//
// The machine hands over g_nBonusWinCount (the length of the winning bonus run: 3, 4 or 5) and sets
// g_bFromBonus before it builds this scene.
//
// Files: BonusScene.cpp (creation and the draw, entering and leaving, the frame, taps, the round's
// nodes, the emcee, the outro), BonusStates.cpp (the state handlers).
#pragma once

#include "app/flow/SceneLayer.h"
#include "platform/engine/Ref.h"

class CMobShadowLabelBMFont;
class CMobSound;
class CMobSprite;
class CMobSpriteSheet;
namespace eng {
class Action;
class Scene;
class Touch;
}  // namespace eng

namespace bonus_states {
enum eBonusState : int {
    STATE_NONE = 0,
    STATE_BONUS_ENTER = 1,
    STATE_INTRO_ENTER = 2,
    STATE_INTRO = 3,
    STATE_START_ROUND_ENTER = 4,
    STATE_START_ROUND = 5,
    STATE_CHOOSE_ENTER = 6,
    STATE_CHOOSE = 7,
    STATE_PICK_ENTER = 8,
    STATE_PICK = 9,
    STATE_ANIM_WAIT_ENTER = 10,
    STATE_ANIM_WAIT = 11,
    STATE_COLLECT_ENTER = 12,
    STATE_COLLECT = 13,
    STATE_CONGRATS_ENTER = 14,
    STATE_CONGRATS = 15,
    STATE_OUTRO_ENTER = 16,
    STATE_OUTRO = 17,
    STATE_BONUS_EXIT_ENTER = 18,
    STATE_BONUS_EXIT = 19,
    NUM_BONUS_STATES = 20,
};
}  // namespace bonus_states

class CSceneTorvaneTokensBonus : public CStateScreen<CSceneTorvaneTokensBonus, bonus_states::eBonusState> {
public:
    using eBonusState = bonus_states::eBonusState;
    using enum bonus_states::eBonusState;

    static constexpr int kMaxPositions = 12;
    static constexpr int kNumRounds = 2;
    static constexpr int kNumPositions[kNumRounds] = {12, 4};
    static constexpr int kNumEmcees = 5;
    static constexpr int kNumSounds = 9;

    // One pot's place in a round: its top-left corner and scale, and its touch box before scaling.
    struct sPosition {
        int x, y;
        float fScale;
        int nBoxX, nBoxY, nBoxWidth, nBoxHeight;
    };
    static const sPosition s_Positions[kNumRounds][kMaxPositions];
    static const char* const s_szEmceeFiles[kNumEmcees];
    static const char* const s_szSoundFiles[kNumSounds];

    // A design rectangle, y from the top.
    struct sRect {
        float x, y, w, h;
        bool Contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
    };
    // A position's touch box in design coordinates: from (x + box x, y + box y), the box's size times
    // the position's scale. Its centre is where the amount shows.
    static sRect TouchBox(int nRound, int nPosition);

    // A scene holding a new bonus whose amounts are drawn, or null when it cannot be built.
    static eng::Scene* scene();

    CSceneTorvaneTokensBonus() = default;
    ~CSceneTorvaneTokensBonus() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void OnFrame(float dt) override;
    bool onTouchBegan(eng::Touch* pTouch) override;
    void onTouchEnded(eng::Touch* pTouch) override;
    // The bonus cannot be left: the back key is taken and does nothing (unheld, it would end the
    // program and the award with it), so the bonus always ends in the machine.
    void onBackKey() override {}

    const char* GetSceneClassName() const override { return "CSceneTorvaneTokensBonus"; }

    // ---- State handlers, one per state, in state order --------------------------------------------
    void OnStateBonusEnter(float dt);
    void OnStateIntroEnter(float dt);
    void OnStateIntro(float dt);
    void OnStateStartRoundEnter(float dt);
    void OnStateStartRound(float dt);
    void OnStateChooseEnter(float dt);
    void OnStateChoose(float dt);
    void OnStatePickEnter(float dt);
    void OnStatePick(float dt);
    void OnStateAnimWaitEnter(float dt);
    void OnStateAnimWait(float dt);
    void OnStateCollectEnter(float dt);
    void OnStateCollect(float dt);
    void OnStateCongratsEnter(float dt);
    void OnStateCongrats(float dt);
    void OnStateOutroEnter(float dt);
    void OnStateOutro(float dt);
    void OnStateBonusExitEnter(float dt);
    void OnStateBonusExit(float dt);

    // ---- Helpers -------------------------------------------------------------------------------------
    bool CreateIntro();
    void DestroyIntro();
    // The round's prompt, pots, amount labels and collect sign (and the rainbow pot before round 2).
    bool CreateBonusAnims();
    void DestroyBonusAnims();
    // The congratulations sign, the award and how it was reached.
    bool CreateOutro();
    void DestroyOutro();
    // Reveals the tapped pots whose opening has ended.
    void UpdateAnims();
    void StartEmceeAnim(int nIndex);
    // The amounts, drawn with g_nBonusWinCount's prize tables; sets g_nBonusTotal.
    void DrawAmounts();
    // Shows the label (or, for 0, the collect sign) of the position's rank, centred in its box.
    void ShowAmountAt(int nPosition);
    void PlaySound(int nIndex, bool bLoop);
    void StopSound(int nIndex);
    // True once the emcee animation shows its last frame (or when there is none).
    bool IsEmceeDone() const;

    // ==== Members ====================================================================================
    using CStateScreen::m_eState;
    float m_fFrameTime = 0.0f;
    float m_fStateTime = 0.0f;
    int m_nSound = -1;
    int m_nEmcee = -1;
    int m_nRound = 0;
    int m_nRounds = 1;
    int m_nPicksTaken = 0;
    int m_nPicksRevealed = 0;
    int m_nPick = -1;
    int m_nPicks = 0;
    int m_nLowest = 0;
    int m_nHighest = 0;
    int m_nRound2Award = 0;
    bool m_bPicked[kMaxPositions] = {};
    int m_nAmounts[kMaxPositions] = {};  // by reveal rank: entry k is what the k-th tap reveals
    int m_nRank[kMaxPositions] = {};     // by position: the reveal rank given to it, -1 none
    CMobShadowLabelBMFont* m_pAmountLabels[kMaxPositions] = {};
    CMobSprite* m_pBackground = nullptr;
    CMobSprite* m_pIntro = nullptr;
    CMobSprite* m_pPrompt = nullptr;
    CMobSprite* m_pCongrats = nullptr;
    CMobSpriteSheet* m_pPots[kMaxPositions] = {};
    CMobShadowLabelBMFont* m_pTotalLabel = nullptr;
    CMobShadowLabelBMFont* m_pFormulaLabel = nullptr;
    CMobSpriteSheet* m_pRainbowPot = nullptr;
    CMobSprite* m_pCollectSign = nullptr;
    CMobSpriteSheet* m_pEmcee = nullptr;
    eng::RefPtr<eng::Action> m_pIntroAction;
    sRect m_rcTouch[kNumRounds][kMaxPositions] = {};  // pixels, y from the top
    CMobSound* m_pSounds[kNumSounds] = {};

private:
    friend CStateScreen;
    // STATE_NONE, before the screen starts, has no row.
    using StateTable =
        SceneStateTable<CSceneTorvaneTokensBonus, eBonusState, STATE_BONUS_ENTER, NUM_BONUS_STATES>;
    static const StateTable s_States;
};
