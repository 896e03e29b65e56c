// The playing screen of a slot machine: the reels, the dashboard with the balance, bet and win,
// the buttons, and every step between two spins, as one state machine.
//
// CSceneGame is generic over the machine; a machine subclass (CSceneTorvaneTokensGame) supplies the
// art, the sounds, the reels and the scene numbers in its creation step, then runs the base
// creation step, CSceneGame::init. The rules of a spin are the machine session's (machine/); the
// scene presents what each of its steps decided. The members are public and grouped by concern: the
// features of the machine (free spins, boosters, the level-up wheel, double-up, the random features)
// each add their own group.
//
// Files: GameScene.cpp (construction, creation, entering and leaving, the frame, the state table),
// GameAssets.cpp (symbols and sounds), GameDashboard.cpp (the dashboard and its labels),
// GameControls.cpp (buttons, taps, sub-menu), GameStates.cpp (idle, status check, save point,
// paytable, error box), SpinCycle.cpp (one spin from the bet to the next idle), WinPresentation.cpp
// (highlights, pay sequence, win loop, count-up effects), and one file or more per feature:
// FreeSpins.cpp, BonusScene.cpp, Boosters.cpp, LevelUp.cpp, BonusWheel.cpp, DoubleUp.cpp,
// RandomFeatures.cpp.
#pragma once

#include <cstdint>

#include "app/flow/SceneLayer.h"
#include "data/state/Globals.h"
#include "machine/MachineSession.h"
#include "moblib/ui/CountUp.h"
#include "moblib/ui/WheelMotion.h"
#include "platform/engine/Ref.h"
#include "slot/LSMachineData.h"
#include "slot/MathModel.h"
#include "slot/WinEvaluation.h"

class CMobButton;
class CMobMenu;
class CMobPaylineSprite;
class CMobRadioMenu;
class CMobShadowLabelBMFont;
class CMobSound;
class CMobSprite;
class CMobSpriteSheet;
namespace eng {
class Action;
class Menu;
class MenuItem;
class Node;
class ParticleSystem;
class Scene;
class Touch;
}  // namespace eng

// Most entries of a spin-sound list.
constexpr int kMaxSpinSounds = 25;
// The five-of-a-kind stars, the win boxes and the explosions: one per reel at most.
constexpr int kMaxSceneReels = 7;
constexpr int kNumFlyingCoins = 4;
// Pulses of the balance coin, the experience label and the win display.
enum eScenePulse : int {
    PULSE_DASH_COIN = 0,
    PULSE_EXP_LABEL = 1,
    PULSE_WIN_AMOUNT = 2,
    NUM_SCENE_PULSES = 3,
};

namespace game_states {
enum eGameState : int {
    STATE_NONE = 0,
    STATE_GAME_ENTER = 1,
    STATE_GAME_EXIT = 2,
    STATE_GAME_EXIT_WAIT = 3,
    STATE_IDLE_ENTER = 4,
    STATE_CHECK_STATUS_ENTER = 5,
    STATE_CHECK_STATUS = 6,
    STATE_CHECK_STATUS_EXIT = 7,
    STATE_IDLE = 8,
    STATE_FREE_PLAY_IDLE_ENTER = 9,
    STATE_FREE_PLAY_IDLE = 10,
    STATE_PLACE_BET_ENTER = 11,
    STATE_PLAY_ENTER = 12,
    STATE_PLAY = 13,
    STATE_PAY_ENTER = 14,
    STATE_PAY = 15,
    STATE_COUNT_WIN_ENTER = 16,
    STATE_COUNT_WIN = 17,
    STATE_CYCLE_WINS_ENTER = 18,
    STATE_CYCLE_WINS = 19,
    STATE_BONUS_ENTER = 20,
    STATE_BONUS = 21,
    STATE_SCATTER_ENTER = 22,
    STATE_SCATTER = 23,
    STATE_NO_WIN_ENTER = 24,
    STATE_SYMBOL_SWAP_IN_ENTER = 25,
    STATE_SYMBOL_SWAP_IN = 26,
    STATE_SYMBOL_SWAP_OUT_ENTER = 27,
    STATE_SYMBOL_SWAP_OUT = 28,
    STATE_FEATURE_EXPERIENCE_ENTER = 29,
    STATE_FEATURE_EXPERIENCE = 30,
    STATE_FEATURE_BONUS_PIECE_ENTER = 31,
    STATE_FEATURE_BONUS_PIECE = 32,
    STATE_FEATURE_FRENZY_SPINS_ENTER = 33,
    STATE_FEATURE_FRENZY_SPINS = 34,
    STATE_FEATURE_BIG_WIN_ENTER = 35,
    STATE_FEATURE_BIG_WIN = 36,
    STATE_ADD_EXPERIENCE_ENTER = 37,
    STATE_ADD_EXPERIENCE = 38,
    STATE_CHOOSE_WAND_ENTER = 39,
    STATE_CHOOSE_WAND = 40,
    STATE_SHOW_WAND_CHOICE_ENTER = 41,
    STATE_SHOW_WAND_CHOICE = 42,
    STATE_LEVEL_UP_POPUP_ENTER = 43,
    STATE_LEVEL_UP_POPUP = 44,
    STATE_BONUS_ROUND_ENTER = 45,
    STATE_BONUS_ROUND = 46,
    STATE_BONUS_ROUND_ANIM_WAIT_ENTER = 47,
    STATE_BONUS_ROUND_ANIM_WAIT = 48,
    STATE_BONUS_ROUND_COLLECT_ENTER = 49,
    STATE_BONUS_ROUND_COLLECT = 50,
    STATE_BONUS_ROUND_OUTRO_ENTER = 51,
    STATE_BONUS_ROUND_OUTRO = 52,
    STATE_BONUS_ROUND_EXIT = 53,
    STATE_DOUBLE_UP_ENTER = 54,
    STATE_DOUBLE_UP_WAIT = 55,
    STATE_DOUBLE_UP_SHOW_CARD_ENTER = 56,
    STATE_DOUBLE_UP_SHOW_CARD = 57,
    STATE_DOUBLE_UP_WIN = 58,
    STATE_DOUBLE_UP_LOSE = 59,
    STATE_DOUBLE_UP_EXIT = 60,
    STATE_FREE_SPIN_SUMMARY_ENTER = 61,
    STATE_FREE_SPIN_SUMMARY = 62,
    STATE_WAND_SUMMARY_ENTER = 63,
    STATE_WAND_SUMMARY = 64,
    STATE_SHOW_REWARD_ENTER = 65,
    STATE_SHOW_REWARD = 66,
    STATE_SHOW_INTERSTITIAL_ENTER = 67,
    STATE_SHOW_INTERSTITIAL = 68,
    STATE_PAYTABLE_ENTER = 69,
    STATE_PAYTABLE_DELAY = 70,
    STATE_PAYTABLE_WAIT = 71,
    STATE_ERROR_MESSAGE_ENTER = 72,
    STATE_ERROR_MESSAGE = 73,
    STATE_EXIT_GAME_WAIT = 74,
    NUM_GAME_STATES = 75,
};
}  // namespace game_states

class CSceneGame : public CStateScreen<CSceneGame, game_states::eGameState> {
public:
    using eGameState = game_states::eGameState;
    using enum game_states::eGameState;

    CSceneGame();
    ~CSceneGame() override;

    // The base creation step: the dashboard and the current values. A machine's creation step
    // builds the reels first and then calls this.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void OnFrame(float dt) override;
    bool onTouchBegan(eng::Touch* pTouch) override;
    void onTouchEnded(eng::Touch* pTouch) override;
    void onBackKey() override;

    const char* GetSceneClassName() const override { return "CSceneGame"; }
    // The name of any state number ("" outside the table).
    static const char* GetGameStateName(int nState);

    // ---- Button callbacks ---------------------------------------------------------------------
    void BetButtonCallback(eng::Ref* pSender);
    void BuyButtonCallback(eng::Ref* pSender);
    void WandButtonCallback(eng::Ref* pSender);
    void LinesButtonCallback(eng::Ref* pSender);
    void MaxBetButtonCallback(eng::Ref* pSender);
    void MenuButtonCallback(eng::Ref* pSender);
    void SpinButtonCallback(eng::Ref* pSender);
    void StopButtonCallback(eng::Ref* pSender);
    void CheatButtonCallback(eng::Ref* pSender);
    void LobbyButtonCallback(eng::Ref* pSender);
    void PayTableButtonCallback(eng::Ref* pSender);
    void SoundOnButtonCallback(eng::Ref* pSender);
    void SoundOffButtonCallback(eng::Ref* pSender);
    void AutoSpinButtonCallback(eng::Ref* pSender);
    void WandSelectionButtonCallback(eng::Ref* pSender);
    void WandExitButtonCallback(eng::Ref* pSender);
    void WandUseButtonCallback(eng::Ref* pSender);
    void BuyWandsButtonCallback(eng::Ref* pSender);
    void MenuHoldButtonCallback(eng::Ref* pSender);
    void InterstitialAbortCallback(eng::Ref* pSender);
    void BonusRoundButtonCallback(eng::Ref* pSender);
    void DoubleUpButtonCallback(eng::Ref* pSender);
    void DoubleUpGameButtonCallback(eng::Ref* pSender);
    void FreeSpinSummaryExitButtonCallback(eng::Ref* pSender);
    void WandSummaryExitButtonCallback(eng::Ref* pSender);
    void WandSummaryBuyWandsButtonCallback(eng::Ref* pSender);

    // ---- State handlers, one per state, in state order -------------------------------------------
    void OnStateGameEnter(float dt);
    void OnStateGameExit(float dt);
    void OnStateGameExitWait(float dt);
    void OnStateCheckStatusEnter(float dt);
    void OnStateCheckStatus(float dt);
    void OnStateCheckStatusExit(float dt);
    void OnStateIdleEnter(float dt);
    void OnStateIdle(float dt);
    void OnStateFreePlayIdleEnter(float dt);
    void OnStateFreePlayIdle(float dt);
    void OnStatePlaceBetEnter(float dt);
    void OnStatePlayEnter(float dt);
    void OnStatePlay(float dt);
    void OnStatePayEnter(float dt);
    void OnStatePay(float dt);
    void OnStateCountWinEnter(float dt);
    void OnStateCountWin(float dt);
    void OnStateCycleWinsEnter(float dt);
    void OnStateCycleWins(float dt);
    void OnStateBonusEnter(float dt);
    void OnStateBonus(float dt);
    void OnStateScatterEnter(float dt);
    void OnStateScatter(float dt);
    void OnStateNoWinEnter(float dt);
    void OnStateSymbolSwapInEnter(float dt);
    void OnStateSymbolSwapIn(float dt);
    void OnStateSymbolSwapOutEnter(float dt);
    void OnStateSymbolSwapOut(float dt);
    void OnStateFeatureExperienceEnter(float dt);
    void OnStateFeatureExperience(float dt);
    void OnStateFeatureBonusPieceEnter(float dt);
    void OnStateFeatureBonusPiece(float dt);
    void OnStateFeatureFrenzySpinsEnter(float dt);
    void OnStateFeatureFrenzySpins(float dt);
    void OnStateFeatureBigWinEnter(float dt);
    void OnStateFeatureBigWin(float dt);
    void OnStateAddExperienceEnter(float dt);
    void OnStateAddExperience(float dt);
    void OnStateChooseWandEnter(float dt);
    void OnStateChooseWand(float dt);
    void OnStateShowWandChoiceEnter(float dt);
    void OnStateShowWandChoice(float dt);
    void OnStateLevelUpPopupEnter(float dt);
    void OnStateLevelUpPopup(float dt);
    void OnStateBonusRoundEnter(float dt);
    void OnStateBonusRound(float dt);
    void OnStateBonusRoundAnimWaitEnter(float dt);
    void OnStateBonusRoundAnimWait(float dt);
    void OnStateBonusRoundCollectEnter(float dt);
    void OnStateBonusRoundCollect(float dt);
    void OnStateBonusRoundOutroEnter(float dt);
    void OnStateBonusRoundOutro(float dt);
    void OnStateBonusRoundExit(float dt);
    void OnStateDoubleUpEnter(float dt);
    void OnStateDoubleUpWait(float dt);
    void OnStateDoubleUpShowCardEnter(float dt);
    void OnStateDoubleUpShowCard(float dt);
    void OnStateDoubleUpWin(float dt);
    void OnStateDoubleUpLose(float dt);
    void OnStateDoubleUpExit(float dt);
    void OnStateFreeSpinSummaryEnter(float dt);
    void OnStateFreeSpinSummary(float dt);
    void OnStateWandSummaryEnter(float dt);
    void OnStateWandSummary(float dt);
    void OnStateShowRewardEnter(float dt);
    void OnStateShowReward(float dt);
    void OnStateShowInterstitialEnter(float dt);
    void OnStateShowInterstitial(float dt);
    void OnStatePaytableEnter(float dt);
    void OnStatePaytableDelay(float dt);
    void OnStatePaytableWait(float dt);
    void OnStateErrorMessageEnter(float dt);
    void OnStateErrorMessage(float dt);
    void OnStateExitGameWait(float dt);

    // ---- Win presentation ------------------------------------------------------------------------
    void ClearAnimations();
    void ClearPaylines();
    void ClearWinCoins();
    // Prepares the count-up of g_nGameWin: the step, the award tier and its sound, the windfall.
    void CountWinInit(bool bJackpot);
    // Highlights one line-win record (nothing outside 0 .. paylines - 1).
    void SetLineAnimationFrames(int nRecord, bool bAllBoxesStyle1);
    // Highlights the positions of the scatter record's symbol.
    void SetScatterAnimationFrames();
    // Starts the win boxes of the shown record and the position timers.
    void StartAnimations();
    // Advances the highlighted symbols' win animations at 15 frames a second.
    void ProcessAnimations();
    // True when nothing is highlighted, or the shown record has run long enough.
    bool AreAnimationsComplete() const;
    void CreateWindfall();
    void DestroyWindfall();
    void CreateRainingCoins();
    void DestroyRainingCoins();
    void CreateCoinExplosion() {}
    void DestroyCoinExplosion() { DestroyWindfall(); }
    void PulseDashCoin();
    void PulseWinAmountLabel();
    // The status line of a line-win record: "%i x %s ON LINE %i WON ..." (nothing for some bonuses).
    void ShowLineWinMessage(int nRecord);
    void StartFiveOfAKind();
    void StopFiveOfAKind();
    bool IsFiveOfAKindRunning() const { return m_pFiveOfAKindAnim != nullptr; }
    // The end of the pay sequence: hide the effect, the tag and the line, clear the animations.
    void EndPaySequence();
    // Launches and moves the flying coins (launch: state 17 only; the moves: every frame).
    void LaunchWinCoins(float dt);
    void MoveWinCoins(float dt);

    // ---- Spin cycle ------------------------------------------------------------------------------
    // The machine's rules: the game's session, set up for the current model, reels and paylines.
    CMachineSession& Session();
    // The records of the session's last evaluation, as the presentation shows them.
    sMobLineWinInfo* LineWins() { return GameMachineSession().LineWins(); }
    const sMobLineWinInfo* LineWins() const { return GameMachineSession().LineWins(); }
    const sMobScatterWinInfo& ScatterWin() const { return GameMachineSession().ScatterWin(); }
    // The reels' stops as the session takes them.
    sMachineStops ReelStops() const;
    // Evaluates the reels' stops into the session's records (and the reels' view grid); true when
    // the spin won credits, a bonus run or a free-spin scatter.
    bool EvaluateWin(bool bFreeSpin, bool bCounting);
    // The reels' view grid and the lines' symbols from the session's grid.
    void GetSymbolLines();
    // The evaluated spin in the log (channel 0).
    void LogSpin(const sMobSpinResult& result);
    // Plays the next sound of the spin or free-spin list, in rotation.
    void PlayNextSpinSound(bool bFreeSpin);
    void StopSpinSounds();
    // A machine left while a win waits uncounted: the rest goes into the balance at once.
    void SettlePendingWin();
    // The end of the pay sequence: on to the scatter, the pick bonus or the count-up.
    void OnPaySequenceEnded();
    // m_nCountStep: the win divided by the ticks its ratio to the total bet takes, at least 1.
    void SetCountStep();

    // ---- Controls and dashboard ------------------------------------------------------------------
    void EnableButtons();
    void DisableButtons();
    void ShowSubMenuPopup();
    void HideSubMenuPopup();
    // Shows the tags and lines of paylines 1 .. g_nNumLines, hides the rest.
    void ShowPlayedPaylines();
    // g_nCreditsPerLine and g_nCreditsBet from the bet index and the lines.
    void RecomputeBet();
    // Each compares the global with the value shown and rewrites the label only when it changed.
    void UpdateCreditsAvailable();
    void UpdateCreditsPerLine();
    void UpdateCreditsBet();
    void UpdateCreditsWon();
    void UpdateNumLines();
    void UpdateLevel();
    void UpdateExperience();
    void PulseExpLabel();
    // The status line's text and colour (null: white).
    void UpdateStatusMessage(const char* pszText, const eng::Color3B* pColor = nullptr);
    // Copies the reels' stops into g_nSaveReels so that the rebuilt machine shows them again.
    void KeepReelStops();
    // The lobby button and the back key: to the main menu through the black change.
    void GoToLobby();
    // A popup or window of the machine is open: the booster choice or summary, the level-up popup,
    // the level-up wheel, double-up, the free-spin intro or summary, the error box.
    bool IsMachineWindowOpen() const;
    // While a window is open every dashboard button is disabled (so it neither acts, from a touch
    // or a key, nor looks active); the state that closes the window decides them again.
    void HoldDashboardUnderWindow();
    void StopSymbolSound();

    // ---- Assets ----------------------------------------------------------------------------------
    // Keeps heap copies of the null-ended lists' paths: the machine's sound folder, or with a flag
    // set the application's sound folder plus "/reels". At most kMaxSpinSounds each.
    void SetSpinSoundFiles(const char* const* ppSpinFiles, const char* const* ppRespinFiles,
                           bool bSpinFromApp = false, bool bRespinFromApp = false);
    // Loads the symbols' animations, names and sounds (the feature symbols too when features run).
    bool LoadSymbols(sSymbolInfo* pSymbols, const char* const* ppSoundFiles);
    void CreateSceneSounds();
    void DestroySceneSounds();

    // ---- Free spins: the scatter presentation, the intro and the summary -------------------------
    // The intro: the overlay, "ui_free_spin_intro.png", the free spins won and the multiplier they pay.
    bool CreateFreeSpinIntro();
    void DestroyFreeSpinIntro();
    // The summary: the overlay, "ui_free_spin_award_window.png", what the run won and its back button.
    bool CreateFreeSpinSummary();
    void DestroyFreeSpinSummary();
    // Removes the overlay, the window, its texts and its menu (the intro and the summary share them).
    void DestroyFreeSpinWindow();

    // ---- Multiplier tab and free-spin header -----------------------------------------------------
    void ShowFreeSpinHeader(bool bShow);
    void StartMultiplierTab(bool bShow);
    void UpdateAllPays();
    void FinishMultiplierSlide();

    // ---- Boosters --------------------------------------------------------------------------------
    void UpdateWandMessages();
    // The choice popup: the three abilities with boosters owned, the store window without. False
    // when a node cannot be made (what was made stays until DestroyWandPopup).
    bool CreateWandPopup();
    void DestroyWandPopup();
    // The summary after a booster's last spin; its sound plays even when a node cannot be made.
    bool CreateWandSummary();
    void DestroyWandSummary();

    // ---- Level-up ----------------------------------------------------------------------------------
    bool CreateLevelUpPopup();
    void DestroyLevelUpPopup();

    // ---- Experience, help bubbles and the sale clock --------------------------------------------
    void ShowHelpPopup(int nPopup);
    void HideHelpPopup();
    void UpdateTimedSale();
    void LoadSaleStarBurst();

    // ---- Progressive strip -----------------------------------------------------------------------
    void ShowProgressiveTab();
    void HideProgressiveTab();
    void UpdateProgressiveTab(float dt);
    void UpdateProgressiveText();

    // ---- Random features of losing spins (RandomFeatures.cpp) ------------------------------------
    // After a losing spin with features on: gathers its bet and tells whether the feature draw is due.
    bool CheckNoWinForFeature();
    // The draw: m_eFeature, the symbols to swap and the state the spin goes on with.
    void SetupFeature();
    // The explosion of a reel at the centre of a cell, played once; stopped and hidden.
    void CreateSymbolSwapAnim(int nReel, int nRow);
    void DestroySymbolSwapAnim(int nReel);
    // The row the feature's line (line-win record 0) crosses on a reel, and the strip position there.
    int FeatureRow(int nReel) const;
    int FeatureStripPosition(int nReel) const;
    bool AnySymbolSwapAnimPlaying() const;
    // Restarts the feature line's highlight when it has run its time, and advances it.
    void KeepLineAnimationsGoing();
    // Gives a reel its kept grid entry and strip entry back and removes its flying label.
    void RestoreSwappedSymbol(int nReel);

    // ==== Members ==================================================================================

    // ---- Game flow -------------------------------------------------------------------------------
    eGameState m_eReturnState = STATE_NONE;
    using CStateScreen::m_eState;
    int m_eBonusScene = SCENE_NONE;
    int m_eHelpScene = SCENE_NONE;
    bool m_bSubMenuOpen = false;
    bool m_bKeepStatusMessage = false;
    bool m_bFromBonus = false;
    int m_eFeature = -1;
    int m_nNumReels = 0;
    int m_nNumPaylines = 0;
    int m_nNumSymbols = 0;
    int m_nBonusSymbol = 0;
    int m_nScatterSymbol = 0;
    sSymbolInfo* m_pSymbolInfo = nullptr;
    CMobSound* m_pSymbolSounds[LS_NUM_SYMBOL_SLOTS] = {};
    float m_fFrameTime = 0.0f;
    int m_nSymbolSound = -1;
    int m_nAwardTier = -1;
    int m_nFreeSpinsTriggered = 0;
    bool m_bSkip = false;
    bool m_bBonusSeen = false;
    bool m_bBlink = false;
    bool m_bFreeSpin = false;
    unsigned long long m_nCountStep = 0;
    bool m_bJackpotCount = false;  // the running count-up is a progressive jackpot's
    float m_fPayTime = 0.0f;
    float m_fStateTime = 0.0f;
    float m_fAnimTime = 0.0f;
    float m_fPresentTime = 0.0f;
    int m_nSpinSoundCount = 0;
    int m_nRespinSoundCount = 0;
    int m_nNextSpinSound = 0;
    int m_nNextRespinSound = 0;
    int m_nSpinSoundPlaying = -1;
    int m_nRespinSoundPlaying = -1;
    char* m_szSpinSoundFiles[kMaxSpinSounds] = {};
    char* m_szRespinSoundFiles[kMaxSpinSounds] = {};
    CMobSound* m_pSpinSounds[kMaxSpinSounds] = {};
    CMobSound* m_pRespinSounds[kMaxSpinSounds] = {};
    bool m_bLastFreeSpin = false;
    bool m_bBoosterEnded = false;
    // The values the labels show; a label is rewritten only when its value differs.
    unsigned long long m_nShownCreditsAvailable = ~0ULL;
    unsigned long long m_nShownCreditsPerLine = ~0ULL;
    unsigned long long m_nShownCreditsBet = ~0ULL;
    unsigned long long m_nShownCreditsWon = ~0ULL;
    int m_nShownLevel = 0;
    int m_nShownNumLines = -1;
    unsigned long long m_nShownExperience = ~0ULL;  // a new player's 0 is written too, as "0.00%"
    // The line of the spin's bonus run, -1 none.
    int m_nBonusLine = -1;

    // ---- Win presentation ------------------------------------------------------------------------
    float m_fCoinAngle[kNumFlyingCoins] = {};
    float m_fCoinFade[kNumFlyingCoins] = {};
    float m_fCoinDelay[kNumFlyingCoins] = {};
    CMobSprite* m_pCoins[kNumFlyingCoins] = {};
    eng::RefPtr<eng::Action> m_pCoinActions[kNumFlyingCoins];
    CMobSpriteSheet* m_pWinBoxes[kMaxSceneReels] = {};
    int m_nShownTag = -1;
    int m_nShownWin = -1;
    int m_nWinFrameCount = 0;
    CMobSpriteSheet* m_pFiveOfAKindAnim = nullptr;  // the stars while the effect runs
    float m_fWinAnimTime = 3.0f;
    float m_fPositionTime[kMaxSceneReels * 6] = {};
    eng::Node* m_pWindfall = nullptr;
    eng::ParticleSystem* m_pWindfallSystem = nullptr;
    eng::Node* m_pRain = nullptr;
    eng::ParticleSystem* m_pRainSystem = nullptr;
    eng::RefPtr<eng::Action> m_pPulses[NUM_SCENE_PULSES];
    // The count-up's award sounds ("ui_award_loop_1a.ogg" ... "ui_award_loop_large.ogg") and the
    // random features' stabs ("ui_stab_1.ogg" ... "ui_stab_5.ogg"), while the scene is shown.
    static constexpr int kNumAwardSounds = 8;
    static constexpr int kNumSymbolSwapSounds = 5;
    static CMobSound* s_pGameAwardSoundList[kNumAwardSounds];
    static CMobSound* s_pSymbolSwapSounds[kNumSymbolSwapSounds];
    static const char* const s_szGameAwardSoundFiles[kNumAwardSounds];
    static const char* const s_szSymbolSwapSoundFiles[kNumSymbolSwapSounds];

    // ---- Dashboard (children of the layer) -------------------------------------------------------
    CMobSprite* m_pExpBarBacking = nullptr;
    CMobSprite* m_pExpBar = nullptr;
    CMobPaylineSprite* m_pPaylines = nullptr;
    CMobSprite* m_pPaylineTags[LS_NUM_PAYLINES] = {};
    CMobMenu* m_pButtonMenu = nullptr;  // bet, lines, spin (reports long presses)
    CMobMenu* m_pDashMenu = nullptr;    // buy, booster, max, menu, stop, double-up
    CMobButton* m_pBetButton = nullptr;
    CMobButton* m_pLinesButton = nullptr;
    CMobButton* m_pSpinButton = nullptr;
    CMobButton* m_pBuyButton = nullptr;
    CMobButton* m_pBoosterButton = nullptr;
    CMobButton* m_pMaxButton = nullptr;
    CMobButton* m_pMenuButton = nullptr;
    CMobButton* m_pStopButton = nullptr;
    CMobButton* m_pDoubleUpButton = nullptr;
    CMobShadowLabelBMFont* m_pCreditsLabel = nullptr;
    CMobShadowLabelBMFont* m_pLevelLabel = nullptr;
    CMobShadowLabelBMFont* m_pExpLabel = nullptr;
    CMobShadowLabelBMFont* m_pLinesLabel = nullptr;
    CMobShadowLabelBMFont* m_pCreditsPerLineLabel = nullptr;
    CMobShadowLabelBMFont* m_pCreditsBetLabel = nullptr;
    CMobShadowLabelBMFont* m_pWinLabel = nullptr;
    CMobShadowLabelBMFont* m_pStatusLabel = nullptr;
    CMobShadowLabelBMFont* m_pWandDescLabel = nullptr;
    CMobShadowLabelBMFont* m_pWandPlaysLabel = nullptr;
    CMobSprite* m_pFiveOfAKindDimmer = nullptr;
    CMobSpriteSheet* m_pFiveOfAKindStars = nullptr;
    CMobShadowLabelBMFont* m_pFiveOfAKindText = nullptr;
    CMobSprite* m_pDashTop = nullptr;
    CMobSprite* m_pDashCoin = nullptr;
    CMobSprite* m_pDashBottom = nullptr;
    CMobSprite* m_pWinImage = nullptr;
    CMobSpriteSheet* m_pSymbolExplosions[kMaxSceneReels] = {};
    // The sub-menu, while it is open.
    eng::Node* m_pSubMenu = nullptr;
    CMobMenu* m_pSubMenuMenu = nullptr;
    CMobButton* m_pSoundOnButton = nullptr;
    CMobButton* m_pSoundOffButton = nullptr;
    // The error box, while it shows.
    eng::Node* m_pErrorBox = nullptr;
    float m_fStatusWaitTime = 0.0f;  // the status check's wait

    // ---- Free spins: the intro and the summary (children of the layer while they show) -----------
    CMobSprite* m_pOverlay = nullptr;  // black, opacity 160, over the whole screen
    CMobSprite* m_pWindow = nullptr;
    CMobShadowLabelBMFont* m_pWindowText[3] = {};
    CMobMenu* m_pWindowMenu = nullptr;  // the summary's back button

    // ---- Multiplier tab and free-spin header -----------------------------------------------------
    CMobSprite* m_pMultiplierTab = nullptr;
    eng::RefPtr<eng::Action> m_pMultiplierMove;
    CMobShadowLabelBMFont* m_pAllPaysLabel = nullptr;
    bool m_bMultiplierTabShown = false;
    int m_nShownMultiplier = 0;
    CMobSprite* m_pFreeSpinsImage = nullptr;
    CMobSprite* m_pFreeSpinBox = nullptr;
    CMobShadowLabelBMFont* m_pFreeSpinsLeft = nullptr;

    // ---- Boosters --------------------------------------------------------------------------------
    int m_eSummaryBoosterType = -1;
    int m_nBoosterChoice = 0;  // the popup's ability, -1 once it is closed without use
    CMobRadioMenu* m_pBoosterChoiceMenu = nullptr;
    CMobSprite* m_pBoosterLock = nullptr;
    CMobShadowLabelBMFont* m_pBoosterCount = nullptr;

    // ---- Level-up ----------------------------------------------------------------------------------
    bool m_bLevelUpBooster = false;  // the level-up being shown awarded a booster
    float m_fBonusTime = 0.0f;       // the level-up popup's and the wheel's timer

    // ---- Experience, help bubbles and the sale clock --------------------------------------------
    eng::RefPtr<eng::Action> m_pExpBarAction;
    CMobSprite* m_pHelpBubble = nullptr;
    bool m_bHelpBubbleShown = false;
    float m_fHelpBubbleTime = 0.0f;
    CMobSprite* m_pSaleBurst = nullptr;
    eng::RefPtr<eng::Action> m_pSaleBurstAction;
    CMobSprite* m_pSaleTimeBackground = nullptr;
    CMobShadowLabelBMFont* m_pSaleTimeLabel = nullptr;

    // ---- Random features and progressive strip ---------------------------------------------------
    eng::Node* m_pProgressiveStrip = nullptr;
    eng::RefPtr<eng::Action> m_pProgressiveMove;
    bool m_bProgressiveShown = false;
    float m_fProgressiveTime = 0.0f;
    CMobShadowLabelBMFont* m_pProgressiveCount = nullptr;
    CMobShadowLabelBMFont* m_pProgressiveAmount = nullptr;
    CMobSprite* m_pProgressiveGold = nullptr;
    // Credits bet on losing spins since the last experience feature; after the draw, the experience
    // per swapped symbol (hundredths of a point).
    unsigned long long m_nFeatureValue = 0;
    int m_nFeatureCount = 0;                 // symbols swapped, 1 to 3
    unsigned long long m_nFeatureTotal = 0;  // experience gathered by the swapped symbols
    unsigned long long m_nFeatureStep = 0;   // experience added per tick of the count
    float m_fSwapTime = 0.0f;                // timer of the swaps and of the count's ticks
    float m_fSavedWinAnimTime = 0.0f;        // m_fWinAnimTime while a swap runs
    bool m_bSwapped[kMaxSceneReels] = {};    // the reel's symbol has been swapped in this pass
    CMobShadowLabelBMFont* m_pXPLabels[kMaxSceneReels] = {};  // the flying experience amounts
    eng::RefPtr<eng::Action> m_pXPMoves[kMaxSceneReels];

    // ---- Level-up bonus wheel (states 45 to 53; BonusWheel.cpp) ---------------------------------
    // The round's screen and its seven sounds; false when a node cannot be made.
    bool CreateBonusRound();
    void DestroyBonusRound();
    // The outro: the prize times the level multiplier, and the two sums that explain it.
    bool CreateBonusRoundOutro();
    void DestroyBonusRoundOutro();
    // The round's balance label, written as the dashboard's.
    void UpdateBonusRoundCreditsAvailable();
    // The round's spin button: acts in state 46 only.
    void BonusSpinButtonCallback(eng::Ref* pSender);
    // Stops the wheel sound that plays and starts sound nSound (-1: none), looping.
    void SwitchBonusSound(int nSound);
    // The wheel's and the pointer's rotation from the wheel's motion.
    void ShowWheelRotation();
    // Stops and frees the round's sounds (also when the machine is left during the round).
    void DestroyBonusRoundSounds();

    WheelMotion m_wheel{WheelMotion::kLevelUpStart};  // the wheel's turn, stopping at the prize's segment
    int m_nBonusSound = -1;                           // the wheel sound that plays, -1 none
    // (m_fBonusTime, with the level-up popup's members, times the collect pause, the count's steps and
    // double-up's exit pause.)
    // The prize itself is drawn and held by the session (Session().WheelPrize()).
    CountUp m_wheelCount;  // the prize counted into the balance at the outro
    static constexpr int kNumBonusRoundSounds = 7;
    static CMobSound* s_pBonusRoundSounds[kNumBonusRoundSounds];
    // The round's nodes (children of the layer), while it shows.
    CMobSprite* m_pBonusBackground = nullptr;
    CMobSprite* m_pBonusTopBar = nullptr;
    CMobSprite* m_pBonusTitleBox = nullptr;
    CMobShadowLabelBMFont* m_pBonusTitle = nullptr;
    CMobShadowLabelBMFont* m_pBonusCreditsLabel = nullptr;
    CMobSprite* m_pBonusBottomBar = nullptr;
    eng::Node* m_pWheelGroup = nullptr;
    CMobSprite* m_pWheel = nullptr;  // the turning wheel, in the group
    CMobSprite* m_pWheelPointer = nullptr;
    eng::Menu* m_pBonusSpinMenu = nullptr;
    CMobButton* m_pBonusSpinButton = nullptr;
    unsigned long long m_nShownBonusCredits = ~0ULL;
    CMobSprite* m_pBonusOutro = nullptr;
    CMobShadowLabelBMFont* m_pBonusOutroPrize = nullptr;
    CMobShadowLabelBMFont* m_pBonusOutroMultiplier = nullptr;
    CMobShadowLabelBMFont* m_pBonusOutroBalance = nullptr;

    // ---- Double-up (states 54 to 60; DoubleUp.cpp) ----------------------------------------------
    // The game's screen; false when a node cannot be made (the parts made so far stay).
    bool CreateDoubleUp();
    void DestroyDoubleUp();
    // The stake and offer labels from m_nDoubleUpStake.
    void UpdateDoubleUpWinTotal();
    // Enables or disables the seven buttons and the menu's touches.
    void EnableDoubleUpButtons(bool bEnable);
    // Stops and frees the game's sounds (also when the machine is left during the game).
    void DestroyDoubleUpSounds();

    int m_nDoubleUpCards[kDoubleUpPicks + 1] =
        {};  // [0] the back; [1] .. [4] the aces drawn when the game is built
    CMobSprite* m_pDoubleUpCards[5] = {};
    int m_nDoubleUpCard = 0;   // the card turned over last
    int m_nDoubleUpGuess = 0;  // tag of the guess button pressed
    unsigned long long m_nDoubleUpStake = 0;
    bool m_bDoubleUpFlicker = false;  // a wrong guess or the last pick: the message flickers
    int m_nHistoryX = 900;            // where the next rightly guessed card goes
    int m_nHistoryY = 288;
    eng::RefPtr<eng::Action> m_pDoubleUpAction;
    // The win counted by the spin was won on a free spin: no double-up for it.
    bool m_bWinOnFreeSpin = false;
    static constexpr int kNumDoubleUpSounds = 3;
    static CMobSound* s_pDoubleUpSounds[kNumDoubleUpSounds];
    CMobSprite* m_pDoubleUpBackground = nullptr;
    CMobSprite* m_pDoubleUpTopBar = nullptr;
    CMobSprite* m_pDoubleUpStakeBox = nullptr;
    CMobSprite* m_pDoubleUpBottomBar = nullptr;
    CMobShadowLabelBMFont* m_pDoubleUpStakeLabel = nullptr;
    CMobShadowLabelBMFont* m_pDoubleUpOfferLabel = nullptr;
    eng::Menu* m_pDoubleUpMenu = nullptr;
    eng::MenuItem* m_pDoubleUpButtons[7] = {};  // collect, red, black, spade, heart, diamond, club

protected:
    // Builds every node of the dashboard; false when one cannot be made.
    bool CreateDashboard();
    bool CreateButtons();
    bool CreateLabels();
    bool CreateWinNodes();
    bool CreateFeatureNodes();
    // The symbol animations this scene loaded into the symbol table (forgotten by the destructor).
    CMobSpriteSheet* m_pLoadedSymbols[LS_NUM_SYMBOL_SLOTS] = {};

private:
    friend CStateScreen;
    // STATE_NONE, before the screen starts, has no row.
    using StateTable = SceneStateTable<CSceneGame, eGameState, STATE_GAME_ENTER, NUM_GAME_STATES>;
    static const StateTable s_States;
    void FreeSpinSoundFiles();
};
