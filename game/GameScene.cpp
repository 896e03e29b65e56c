/*
 * Runs the slot machine scene as a state machine driven by a table, where each row ties a state to
 * its handler and to the states it may move to. init builds the dashboard, onEnter picks the first
 * state, OnFrame moves the timers and animations and then runs the current state, and onExit takes
 * down what onEnter set up. A spin without a win can go from STATE_PLAY through
 * STATE_COUNT_WIN_ENTER, STATE_NO_WIN_ENTER and the two experience states back to
 * STATE_IDLE_ENTER. A pick bonus leaves the scene altogether, so its result comes back through
 * globals that onEnter reads.
 */
#include "game/GameScene.h"

#include <algorithm>
#include <cstdio>

#include "app/flow/SceneHelpers.h"
#include "data/net/CMobServerTime.h"
#include "data/state/Money.h"
#include "data/state/ProgressionAchievements.h"
#include "data/state/ProgressionLevels.h"
#include "game/GameGlobals.h"
#include "moblib/ads/MobAds.h"
#include "moblib/reels/MobReels.h"
#include "moblib/services/MobLog.h"
#include "moblib/services/MobPurge.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/sprites/MobSpriteSheet.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/Actions.h"
#include "platform/engine/Director.h"
#include "platform/engine/SpriteFrame.h"

using G = CSceneGame;

// One row per state: number, name, handler, the states the handler may move to. A group of states
// that the design treats together (the random features, the wheel, double-up, the summaries) lists
// the next state of the group as well as the group's way out.
// clang-format off
constexpr G::StateTable G::s_States = {{{
    {STATE_GAME_ENTER,                 "GameEnter",                 &G::OnStateGameEnter,                 {}},
    {STATE_GAME_EXIT,                  "GameExit",                  &G::OnStateGameExit,                  {}},
    {STATE_GAME_EXIT_WAIT,             "GameExitWait",              &G::OnStateGameExitWait,              {}},
    {STATE_IDLE_ENTER,                 "IdleEnter",                 &G::OnStateIdleEnter,                 {STATE_IDLE, STATE_FREE_PLAY_IDLE_ENTER}},
    {STATE_CHECK_STATUS_ENTER,         "CheckStatusEnter",          &G::OnStateCheckStatusEnter,          {STATE_CHECK_STATUS, STATE_CHECK_STATUS_EXIT}},
    {STATE_CHECK_STATUS,               "CheckStatus",               &G::OnStateCheckStatus,               {STATE_CHECK_STATUS_EXIT}},
    {STATE_CHECK_STATUS_EXIT,          "CheckStatusExit",           &G::OnStateCheckStatusExit,           {STATE_IDLE_ENTER}},
    {STATE_IDLE,                       "Idle",                      &G::OnStateIdle,                      {STATE_CHECK_STATUS_ENTER, STATE_PLACE_BET_ENTER, STATE_PLAY_ENTER}},
    {STATE_FREE_PLAY_IDLE_ENTER,       "FreePlayIdleEnter",         &G::OnStateFreePlayIdleEnter,         {STATE_FREE_PLAY_IDLE}},
    {STATE_FREE_PLAY_IDLE,             "FreePlayIdle",              &G::OnStateFreePlayIdle,              {STATE_IDLE}},
    {STATE_PLACE_BET_ENTER,            "PlaceBetEnter",             &G::OnStatePlaceBetEnter,             {STATE_PLAY_ENTER, STATE_IDLE_ENTER}},
    {STATE_PLAY_ENTER,                 "PlayEnter",                 &G::OnStatePlayEnter,                 {STATE_PLAY}},
    {STATE_PLAY,                       "Play",                      &G::OnStatePlay,                      {STATE_PAY_ENTER, STATE_COUNT_WIN_ENTER}},
    {STATE_PAY_ENTER,                  "PayEnter",                  &G::OnStatePayEnter,                  {STATE_PAY}},
    {STATE_PAY,                        "Pay",                       &G::OnStatePay,                       {STATE_SCATTER_ENTER, STATE_BONUS_ENTER, STATE_COUNT_WIN_ENTER}},
    {STATE_COUNT_WIN_ENTER,            "CountWinEnter",             &G::OnStateCountWinEnter,             {STATE_COUNT_WIN, STATE_NO_WIN_ENTER}},
    {STATE_COUNT_WIN,                  "CountWin",                  &G::OnStateCountWin,                  {STATE_ADD_EXPERIENCE_ENTER, STATE_SYMBOL_SWAP_OUT_ENTER}},
    {STATE_CYCLE_WINS_ENTER,           "CycleWinsEnter",            &G::OnStateCycleWinsEnter,            {STATE_CYCLE_WINS}},
    {STATE_CYCLE_WINS,                 "CycleWins",                 &G::OnStateCycleWins,                 {STATE_IDLE_ENTER}},
    {STATE_BONUS_ENTER,                "BonusEnter",                &G::OnStateBonusEnter,                {STATE_BONUS, STATE_ERROR_MESSAGE_ENTER}},
    {STATE_BONUS,                      "Bonus",                     &G::OnStateBonus,                     {}},
    {STATE_SCATTER_ENTER,              "ScatterEnter",              &G::OnStateScatterEnter,              {STATE_SCATTER}},
    {STATE_SCATTER,                    "Scatter",                   &G::OnStateScatter,                   {STATE_BONUS_ENTER, STATE_COUNT_WIN_ENTER}},
    {STATE_NO_WIN_ENTER,               "NoWinEnter",                &G::OnStateNoWinEnter,                {STATE_ADD_EXPERIENCE_ENTER, STATE_SYMBOL_SWAP_IN_ENTER, STATE_FEATURE_EXPERIENCE_ENTER, STATE_FEATURE_BONUS_PIECE_ENTER, STATE_FEATURE_FRENZY_SPINS_ENTER, STATE_FEATURE_BIG_WIN_ENTER}},
    {STATE_SYMBOL_SWAP_IN_ENTER,       "SymbolSwapInEnter",         &G::OnStateSymbolSwapInEnter,         {STATE_SYMBOL_SWAP_IN, STATE_ADD_EXPERIENCE_ENTER}},
    {STATE_SYMBOL_SWAP_IN,             "SymbolSwapIn",              &G::OnStateSymbolSwapIn,              {STATE_FEATURE_EXPERIENCE_ENTER, STATE_FEATURE_BONUS_PIECE_ENTER, STATE_FEATURE_FRENZY_SPINS_ENTER, STATE_FEATURE_BIG_WIN_ENTER, STATE_ADD_EXPERIENCE_ENTER}},
    {STATE_SYMBOL_SWAP_OUT_ENTER,      "SymbolSwapOutEnter",        &G::OnStateSymbolSwapOutEnter,        {STATE_SYMBOL_SWAP_OUT, STATE_ADD_EXPERIENCE_ENTER}},
    {STATE_SYMBOL_SWAP_OUT,            "SymbolSwapOut",             &G::OnStateSymbolSwapOut,             {STATE_ADD_EXPERIENCE_ENTER}},
    {STATE_FEATURE_EXPERIENCE_ENTER,   "FeatureExperienceEnter",    &G::OnStateFeatureExperienceEnter,    {STATE_FEATURE_EXPERIENCE, STATE_SYMBOL_SWAP_OUT_ENTER}},
    {STATE_FEATURE_EXPERIENCE,         "FeatureExperience",         &G::OnStateFeatureExperience,         {STATE_SYMBOL_SWAP_OUT_ENTER}},
    {STATE_FEATURE_BONUS_PIECE_ENTER,  "FeatureBonusPieceEnter",    &G::OnStateFeatureBonusPieceEnter,    {STATE_FEATURE_BONUS_PIECE, STATE_ADD_EXPERIENCE_ENTER}},
    {STATE_FEATURE_BONUS_PIECE,        "FeatureBonusPiece",         &G::OnStateFeatureBonusPiece,         {STATE_ADD_EXPERIENCE_ENTER}},
    {STATE_FEATURE_FRENZY_SPINS_ENTER, "FeatureFrenzySpinsEnter",   &G::OnStateFeatureFrenzySpinsEnter,   {STATE_FEATURE_FRENZY_SPINS, STATE_ADD_EXPERIENCE_ENTER}},
    {STATE_FEATURE_FRENZY_SPINS,       "FeatureFrenzySpins",        &G::OnStateFeatureFrenzySpins,        {STATE_ADD_EXPERIENCE_ENTER}},
    {STATE_FEATURE_BIG_WIN_ENTER,      "FeatureBigWinEnter",        &G::OnStateFeatureBigWinEnter,        {STATE_FEATURE_BIG_WIN, STATE_SYMBOL_SWAP_OUT_ENTER}},
    {STATE_FEATURE_BIG_WIN,            "FeatureBigWin",             &G::OnStateFeatureBigWin,             {STATE_SYMBOL_SWAP_OUT_ENTER, STATE_COUNT_WIN}},
    {STATE_ADD_EXPERIENCE_ENTER,       "AddExperienceEnter",        &G::OnStateAddExperienceEnter,        {STATE_ADD_EXPERIENCE, STATE_SHOW_INTERSTITIAL_ENTER, STATE_LEVEL_UP_POPUP_ENTER}},
    {STATE_ADD_EXPERIENCE,             "AddExperience",             &G::OnStateAddExperience,             {STATE_FREE_SPIN_SUMMARY_ENTER, STATE_WAND_SUMMARY_ENTER, STATE_CYCLE_WINS_ENTER, STATE_IDLE_ENTER}},
    {STATE_CHOOSE_WAND_ENTER,          "ChooseWandEnter",           &G::OnStateChooseWandEnter,           {STATE_CHOOSE_WAND}},
    {STATE_CHOOSE_WAND,                "ChooseWand",                &G::OnStateChooseWand,                {STATE_SHOW_WAND_CHOICE_ENTER, STATE_IDLE_ENTER}},
    {STATE_SHOW_WAND_CHOICE_ENTER,     "ShowWandChoiceEnter",       &G::OnStateShowWandChoiceEnter,       {STATE_SHOW_WAND_CHOICE}},
    {STATE_SHOW_WAND_CHOICE,           "ShowWandChoice",            &G::OnStateShowWandChoice,            {STATE_IDLE_ENTER}},
    {STATE_LEVEL_UP_POPUP_ENTER,       "LevelUpPopupEnter",         &G::OnStateLevelUpPopupEnter,         {STATE_LEVEL_UP_POPUP, STATE_BONUS_ROUND_ENTER}},
    {STATE_LEVEL_UP_POPUP,             "LevelUpPopup",              &G::OnStateLevelUpPopup,              {STATE_BONUS_ROUND_ENTER}},
    {STATE_BONUS_ROUND_ENTER,          "BonusRoundEnter",           &G::OnStateBonusRoundEnter,           {STATE_BONUS_ROUND, STATE_BONUS_ROUND_EXIT}},
    {STATE_BONUS_ROUND,                "BonusRound",                &G::OnStateBonusRound,                {STATE_BONUS_ROUND_ANIM_WAIT_ENTER}},
    {STATE_BONUS_ROUND_ANIM_WAIT_ENTER,"BonusRoundAnimWaitEnter",   &G::OnStateBonusRoundAnimWaitEnter,   {STATE_BONUS_ROUND_ANIM_WAIT}},
    {STATE_BONUS_ROUND_ANIM_WAIT,      "BonusRoundAnimWait",        &G::OnStateBonusRoundAnimWait,        {STATE_BONUS_ROUND_COLLECT_ENTER}},
    {STATE_BONUS_ROUND_COLLECT_ENTER,  "BonusRoundCollectEnter",    &G::OnStateBonusRoundCollectEnter,    {STATE_BONUS_ROUND_COLLECT}},
    {STATE_BONUS_ROUND_COLLECT,        "BonusRoundCollect",         &G::OnStateBonusRoundCollect,         {STATE_BONUS_ROUND_OUTRO_ENTER}},
    {STATE_BONUS_ROUND_OUTRO_ENTER,    "BonusRoundOutroEnter",      &G::OnStateBonusRoundOutroEnter,      {STATE_BONUS_ROUND_OUTRO}},
    {STATE_BONUS_ROUND_OUTRO,          "BonusRoundOutro",           &G::OnStateBonusRoundOutro,           {STATE_BONUS_ROUND_EXIT}},
    {STATE_BONUS_ROUND_EXIT,           "BonusRoundExit",            &G::OnStateBonusRoundExit,            {STATE_SHOW_INTERSTITIAL_ENTER}},
    {STATE_DOUBLE_UP_ENTER,            "DoubleUpEnter",             &G::OnStateDoubleUpEnter,             {STATE_DOUBLE_UP_WAIT}},
    {STATE_DOUBLE_UP_WAIT,             "DoubleUpWait",              &G::OnStateDoubleUpWait,              {STATE_DOUBLE_UP_SHOW_CARD_ENTER, STATE_DOUBLE_UP_EXIT}},
    {STATE_DOUBLE_UP_SHOW_CARD_ENTER,  "DoubleUpShowCardEnter",     &G::OnStateDoubleUpShowCardEnter,     {STATE_DOUBLE_UP_SHOW_CARD}},
    {STATE_DOUBLE_UP_SHOW_CARD,        "DoubleUpShowCard",          &G::OnStateDoubleUpShowCard,          {STATE_DOUBLE_UP_WIN, STATE_DOUBLE_UP_LOSE}},
    {STATE_DOUBLE_UP_WIN,              "DoubleUpWin",               &G::OnStateDoubleUpWin,               {STATE_DOUBLE_UP_WAIT, STATE_DOUBLE_UP_EXIT}},
    {STATE_DOUBLE_UP_LOSE,             "DoubleUpLose",              &G::OnStateDoubleUpLose,              {STATE_DOUBLE_UP_EXIT}},
    {STATE_DOUBLE_UP_EXIT,             "DoubleUpExit",              &G::OnStateDoubleUpExit,              {STATE_IDLE_ENTER}},
    {STATE_FREE_SPIN_SUMMARY_ENTER,    "FreeSpinSummaryEnter",      &G::OnStateFreeSpinSummaryEnter,      {STATE_FREE_SPIN_SUMMARY, STATE_SHOW_INTERSTITIAL_ENTER}},
    {STATE_FREE_SPIN_SUMMARY,          "FreeSpinSummary",           &G::OnStateFreeSpinSummary,           {STATE_SHOW_INTERSTITIAL_ENTER}},
    {STATE_WAND_SUMMARY_ENTER,         "WandSummaryEnter",          &G::OnStateWandSummaryEnter,          {STATE_WAND_SUMMARY, STATE_SHOW_INTERSTITIAL_ENTER}},
    {STATE_WAND_SUMMARY,               "WandSummary",               &G::OnStateWandSummary,               {STATE_SHOW_INTERSTITIAL_ENTER}},
    {STATE_SHOW_REWARD_ENTER,          "ShowRewardEnter",           &G::OnStateShowRewardEnter,           {STATE_SHOW_INTERSTITIAL_ENTER}},
    {STATE_SHOW_REWARD,                "ShowReward",                &G::OnStateShowReward,                {}},
    // The save point returns to m_eReturnState, which every sequence sets to 38.
    {STATE_SHOW_INTERSTITIAL_ENTER,    "ShowInterstitialEnter",     &G::OnStateShowInterstitialEnter,     {STATE_ADD_EXPERIENCE, STATE_SHOW_INTERSTITIAL}},
    {STATE_SHOW_INTERSTITIAL,          "ShowInterstitial",          &G::OnStateShowInterstitial,          {STATE_ADD_EXPERIENCE}},
    {STATE_PAYTABLE_ENTER,             "PaytableEnter",             &G::OnStatePaytableEnter,             {STATE_PAYTABLE_DELAY}},
    {STATE_PAYTABLE_DELAY,             "PaytableDelay",             &G::OnStatePaytableDelay,             {STATE_PAYTABLE_WAIT, STATE_ERROR_MESSAGE_ENTER}},
    {STATE_PAYTABLE_WAIT,              "PaytableWait",              &G::OnStatePaytableWait,              {}},
    {STATE_ERROR_MESSAGE_ENTER,        "ErrorMessageEnter",         &G::OnStateErrorMessageEnter,         {STATE_ERROR_MESSAGE, STATE_IDLE_ENTER}},
    {STATE_ERROR_MESSAGE,              "ErrorMessage",              &G::OnStateErrorMessage,              {STATE_IDLE_ENTER}},
    {STATE_EXIT_GAME_WAIT,             "ExitGameWait",              &G::OnStateExitGameWait,              {}},
}}};
// clang-format on

namespace {

// Frames the entering and exiting messages on log channel 1, so that visits to the machine stand
// out in the log.
void LogDashedLine() {
    MobDebugLogChannel(1, "-----------------------------------------------\n");
}

}  // namespace

// Clears the global reels pointer so that init cannot pick up the reels of an earlier machine. The
// reels for this scene therefore have to be set after construction and before init, which returns
// false without them.
CSceneGame::CSceneGame() {
    MobLib::g_pReels = nullptr;
}

// Only slots that still point at this scene's own animation are cleared. If a newer scene has
// already put its animation into slot 3, the comparison fails there and the newer pointer stays.
// Slots this scene did not load are null in m_pLoadedSymbols and are passed over.
CSceneGame::~CSceneGame() {
    FreeSpinSoundFiles();
    // The symbol table keeps pointers to this scene's animations; a newer scene may have replaced them.
    if (m_pSymbolInfo)
        for (int s = 0; s < LS_NUM_SYMBOL_SLOTS; ++s)
            if (m_pLoadedSymbols[s] && m_pSymbolInfo[s].pAnimation == m_pLoadedSymbols[s])
                m_pSymbolInfo[s].pAnimation = nullptr;
}

// Takes the bare state number. STATE_NONE, which init leaves in m_eState, has no row in s_States.
const char* CSceneGame::GetGameStateName(int nState) {
    return StateName(nState);
}

// Returns false when no reels were set since the constructor or when the dashboard cannot be
// created. The steps depend on their order: the reel count bounds the restoring of the stops, the
// level's limits are set before the values are shown, and the dashboard must exist before the
// updates, the multiplier tab and the experience bar use it.
bool CSceneGame::init() {
    if (!MobLib::g_pReels) return false;

    // 1. The reels, with the stops they had when the machine was left for another scene.
    m_nNumReels = MobLib::g_pReels->GetNumReels();
    // A one-time request: the flag is dropped once the stops are applied, so a later init does not
    // put old stops on its reels unless they are asked for again.
    if (g_bRestoreReels) {
        // Bounded by the reels' own count and by kMaxReels, whichever is smaller, so the saved
        // stops are not indexed past kMaxReels.
        for (int r = 0; r < m_nNumReels && r < kMaxReels; ++r)
            MobLib::g_pReels->SetReelStop(r, g_nSaveReels[r]);
        g_bRestoreReels = false;
    }
    // 2. The paytable's special symbols.
    if (const sMobPaytableData* pt = g_pCurrentMathModel ? g_pCurrentMathModel->GetPaytableData() : nullptr) {
        // Without a maths model or a paytable both members keep the values they already had.
        m_nBonusSymbol = pt->nBonusSymbol;
        m_nScatterSymbol = pt->nScatterSymbol;
    }
    // 3. The level's limits; the lines are not clamped here.
    CMachineSession& session = GameMachineSession();
    // Comes before the dashboard and the updates of step 6, so the lines and the bet are first
    // shown with the level's limits already in force.
    session.EnterLevel(m_nNumPaylines);

    // 4, 5. The dashboard (the layer itself was initialised by the machine's creation step).
    if (!CreateDashboard()) return false;
    ClearAnimations();

    // 6. The current values.
    UpdateCreditsAvailable();
    UpdateLevel();
    UpdateExperience();
    UpdateNumLines();
    // The bet is recomputed after the line count and before the two bet displays that follow, so
    // that they show the new amount and not the one from before.
    RecomputeBet();
    UpdateCreditsPerLine();
    UpdateCreditsBet();
    UpdateCreditsWon();

    // 7. A booster still running from an earlier visit.
    const sMachineBoosterResume booster = session.ResumeBooster();
    // The tab has priority over the green bar. A free spin multiplier above 1 opens it even
    // without a booster, for example on the way back from a pick bonus during a run at 3 times.
    // The bar turns green here only when wins are not doubled, the multiplier is at most 1 and
    // experience is doubled.
    if (booster.bWinsDoubled || g_nRespinMultiplier > 1)
        StartMultiplierTab(true);
    else if (booster.bExperienceDoubled)
        m_pExpBar->setColor(eng::Color3B(0, 255, 0));
    // 8. The level-up help bubble, once, above level 1.
    if (GetLevel() > 1 && g_bDisplayHelpPopups[HELP_POPUP_LEVEL_UP] && !m_bHelpBubbleShown) {
        // Cleared as the bubble is shown, so it is not offered again. If another bubble is already
        // open the whole block is skipped and the flag stays set for a later init.
        g_bDisplayHelpPopups[HELP_POPUP_LEVEL_UP] = false;
        ShowHelpPopup(HELP_POPUP_LEVEL_UP);
    }
    // 9. The sale badge (the sale clock is part of the dashboard).
    LoadSaleStarBurst();
    // 10.
    setBackKeyEnabled(true);
    // A placeholder until onEnter sets the real first state, which it does before it schedules the
    // frame updates.
    m_eState = STATE_NONE;
    return true;
}

// Everything a handler may need, from the sounds to the first state, is ready before the updates
// are scheduled near the end. The first state depends on g_bFromBonus: counting the win after a
// pick bonus, otherwise idle.
void CSceneGame::onEnter() {
    CSceneLayer::onEnter();
    LogDashedLine();
    MobDebugLogChannel(1, "Entering ls\n");
    LogDashedLine();
    // Matched by DestroySceneSounds in onExit, so the sounds last as long as the visit and not as
    // long as the object.
    CreateSceneSounds();
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    if (g_bFromBonus) {
        // Back from the pick bonus: its award joins the spin's line wins in one count-up.
        m_bFromBonus = true;
        // The global carries the news from one scene to the next and is used up here; m_bFromBonus
        // keeps it for this scene. Left set, it would send the next plain entry into the count-up
        // as well.
        g_bFromBonus = false;
        // A run counts as active while g_nRespinsWon is not zero, even when no spins remain. With
        // 10 won and 3 to award this is a free spin but not the last; with 10 won and 0 to award
        // it is both; with 0 won it is neither.
        m_bFreeSpin = g_nRespinsWon != 0;
        m_bLastFreeSpin = m_bFreeSpin && g_nRespinsToAward == 0;
        // Needs m_bFreeSpin, so it has to follow the two lines above.
        Session().TakePickBonus(m_bFreeSpin);
        if (g_nRespinsToAward != 0) {
            // The longest 32-bit value, -2147483648, takes 11 characters and a terminator, so 12
            // of the 16 bytes are enough.
            char text[16];
            std::snprintf(text, sizeof text, "%d", g_nRespinsToAward);
            if (m_pFreeSpinsLeft) m_pFreeSpinsLeft->setString(text);
            ShowFreeSpinHeader(true);
        }
        // Posted on the return and not when the bonus starts, so the achievement is tied to coming
        // back to the machine with the bonus played.
        PostAchievement(ACHIEVEMENT_BONUS_ROUND);
        // This path does not pass through the idle states first, so the buttons are turned off
        // here before the count-up begins.
        DisableButtons();
        // Joins the spin where the bonus interrupted it. STATE_PLAY and STATE_PAY had already run
        // before STATE_BONUS_ENTER, so only the counting and what follows it remain.
        m_eState = STATE_COUNT_WIN_ENTER;
    } else {
        // Only a plain entry clears this flag. After a pick bonus it stays set, because the award
        // has not been counted at this point.
        g_bFromBonusRound = false;
        m_eState = STATE_IDLE_ENTER;
    }

    UpdateProgressiveText();
    MobPurgeData(MOB_PURGE_TEXTURES_AND_FONTS);
    // Scheduled only once m_eState holds a real state. The banner position below packs x into the
    // upper 16 bits and y into the lower 16, so (384 << 16) | 11 gives 25165835.
    scheduleUpdate();
    // A 320 x 50 banner in the design rectangle (384, 11, 256 x 40), refreshed every 120 s.
    BannerAdStart(320 * 50, (384 << 16) | 11, 120);
}

// The frame updates stop first, so that no handler runs while the sounds and the windfall it may
// use are being destroyed.
void CSceneGame::onExit() {
    unscheduleUpdate();
    BannerAdStop();
    LogDashedLine();
    MobDebugLogChannel(1, "Exiting ls\n");
    LogDashedLine();
    // Playback is stopped while the sounds still exist; DestroySceneSounds follows two lines
    // below.
    StopSymbolSound();
    DestroyWindfall();
    DestroySceneSounds();
    // This and the next call are made on every exit, whatever state the scene was in, so both have
    // to cope with sounds that were not created.
    DestroyBonusRoundSounds();  // a wheel or a double-up game left open
    DestroyDoubleUpSounds();
    // The frame cache is shared and outlives the scene, so the payline tag frames are taken out by
    // hand, ahead of the purge that ends this method.
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(
        MobPath(g_szAppSheetResDir, "paylines/ui_paylinetags.plist").c_str());
    // Touch goes off before the base class leaves, the reverse of onEnter, where the base class
    // enters first.
    setTouchEnabled(false);
    CSceneLayer::onExit();
    // Placed last, after the frames, the sounds and the base class have let go of what they held,
    // so that the purge can find it unused.
    MobPurgeData(MOB_PURGE_TEXTURES_AND_FONTS);
}

// 1. The base has advanced the game clock and capped the frame time the states see.
void CSceneGame::OnFrame(float t) {
    // The clocks and animations are moved on before the state runs, so a handler reads timers that
    // already include this frame: with m_fStateTime at 1.5 and t at 0.25 it sees 1.75.
    m_fFrameTime = t;
    // 2, 3. The sale clock; the multiplier tab's slide.
    UpdateTimedSale();
    // The end of the slide is found by polling. FinishMultiplierSlide has to clear or replace
    // m_pMultiplierMove, since a finished action left there would call it again on the next frame.
    if (m_pMultiplierMove && m_pMultiplierMove->isDone()) FinishMultiplierSlide();
    // 4. Actions that are done are let go; the progressive strip counts down.
    if (m_pExpBarAction && m_pExpBarAction->isDone()) m_pExpBarAction.reset();
    // Resetting empties the slot but does not remove it, so the loop can go on and a null slot
    // simply means that no pulse is held there.
    for (auto& pulse : m_pPulses)
        if (pulse && pulse->isDone()) pulse.reset();
    UpdateProgressiveTab(t);
    // 5. The flying coins.
    MoveWinCoins(t);
    // 6. The timers.
    m_fPayTime += t;
    // Nothing in this method sets these timers back, so code that measures an interval with one
    // has to zero it at the start of that interval.
    m_fStateTime += t;
    m_fAnimTime += t;
    m_fPresentTime += t;
    // Each position has its own timer, and all of them advance together whether or not the
    // position is in use.
    for (float& timer : m_fPositionTime) timer += t;
    // 7. The state.
    RunState(t);
    // Comes after the state, so a window that the handler opened or closed is taken into account
    // in the same frame.
    HoldDashboardUnderWindow();
    // 8. A help bubble hides itself after 7 s.
    if (m_bHelpBubbleShown) {
        // The time grows only while a bubble is shown. Because this runs after the state, a bubble
        // opened by a handler is already charged with the current frame.
        m_fHelpBubbleTime += t;
        // Strictly more than 7: with frames of 0.0625 s the sum is exactly 7.0 after 112 frames,
        // and the bubble goes on the 113th, at 7.0625.
        if (m_fHelpBubbleTime > 7.0f) {
            HideHelpPopup();
            // Starts the next bubble from zero; otherwise it would be hidden on its first frame.
            m_fHelpBubbleTime = 0.0f;
        }
    }
}

// ---- States that do nothing: the scene waits for a control or for the engine to replace it ----

void CSceneGame::OnStateGameEnter(float) {}
// The table needs a handler for each row, which is why these empty ones exist. Their rows list no
// next state, so the way out of them does not come from a handler.
void CSceneGame::OnStateGameExit(float) {}
void CSceneGame::OnStateGameExitWait(float) {}
// The pick bonus takes over from here. Its return runs through onEnter, which sets
// STATE_COUNT_WIN_ENTER directly, and not through a move listed in the table.
void CSceneGame::OnStateBonus(float) {}
// Reached from STATE_PAYTABLE_DELAY once the paytable is up; the alternative there is
// STATE_ERROR_MESSAGE_ENTER.
void CSceneGame::OnStatePaytableWait(float) {}
void CSceneGame::OnStateExitGameWait(float) {}
void CSceneGame::OnStateShowReward(float) {}
