// One spin: the bet, the reels and their stops, the evaluation, the order of the line wins, the
// count-up into the balance, the experience and what follows the spin.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "app/flow/SceneFactory.h"
#include "app/flow/Transitions.h"
#include "data/net/CMobServerTime.h"
#include "data/state/Money.h"
#include "data/state/ProgressionAchievements.h"
#include "data/state/ProgressionCredits.h"
#include "data/state/ProgressionDays.h"
#include "data/state/ProgressionLevels.h"
#include "game/GameGlobals.h"
#include "game/GameScene.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/reels/MobReels.h"
#include "moblib/services/MobAnalytics.h"
#include "moblib/services/MobDevice.h"
#include "moblib/services/MobLog.h"
#include "moblib/sound/MobSound.h"
#include "moblib/ui/MobButton.h"
#include "slot/LSMachineData.h"
#include "slot/Random.h"

namespace {

constexpr float kSpinDuration = 1.1f;
constexpr float kFreeSpinDuration = 0.6f;
constexpr float kBonusFadeSeconds = 0.1f;
// Ticks of the count-up by the win's ratio to the total bet.
constexpr float kTicksBelow4 = 4.0f;
constexpr float kTicks4To8 = 4.8666667f;
constexpr float kTicks8To16 = 6.5333333f;
constexpr float kTicks16To32 = 10.866666f;
constexpr float kTicksFrom32 = 80.0f;

// Channel c tests bit 5 + c of the level mask: channel 0 is 0x20 and channel 2 is 0x80. The global
// switch must be on as well.
bool LogChannelOn(int channel) {
    return MobLib::g_bLogOutputOn && (MobLib::g_nLogLevel & (0x20 << channel)) != 0;
}

// Symbols count from 1 while the name table counts from 0, so symbol 1 reads entry 0. Zero and
// values past the last slot give "Null", which lets LogSpin pass raw grid values without indexing
// outside the table.
const char* SymbolName(int s) {
    return s >= 1 && s <= LS_NUM_SYMBOL_SLOTS ? g_pSymbolNames[s - 1] : "Null";
}

void LogEvent(const char* pszEvent) {
    if (g_pAnalytics) g_pAnalytics->logEvent("%s", pszEvent);
}

}  // namespace

// ---- 11: the bet ---------------------------------------------------------------------------------

void CSceneGame::OnStatePlaceBetEnter(float) {
    // A double-up offered by the win loop ends as soon as a new bet begins.
    if (m_pDoubleUpButton) {
        m_pDoubleUpButton->setVisible(false);
        m_pDoubleUpButton->setEnabled(false);
    }
    // Three outcomes are handled: a free booster spin, a bet taken, and anything else as a
    // refusal. The free spin leaves before the auto-spin count drops and before the paid-spin
    // event, so it uses up no queued spin.
    const eMachineBet bet = Session().PlaceBet(GetTimeInSeconds());
    // A free-spins booster plays its spins without a bet.
    if (bet == MACHINE_BET_FREE) {
        m_eState = STATE_PLAY_ENTER;
        return;
    }
    if (bet != MACHINE_BET_TAKEN) {
        UpdateStatusMessage(bet == MACHINE_BET_DECREASE
                                ? "NOT ENOUGH CREDITS TO SPIN, DECREASE THE BET AMOUNT"
                                : "NOT ENOUGH CREDITS TO SPIN, BUY SOME IN OUR STORE");
        m_bKeepStatusMessage = true;
        // A refused bet drops the remaining auto-spins along with it.
        g_nAutoSpinCount = 0;
        SetIdleTimerState(true);
        m_eState = STATE_IDLE_ENTER;
        return;
    }
    UpdateCreditsAvailable();
    UpdateProgressiveText();
    LogEvent("Spin_Paid");
    if (g_nAutoSpinCount > 0) --g_nAutoSpinCount;
    m_bKeepStatusMessage = false;
    m_eState = STATE_PLAY_ENTER;
}

// ---- 12: the reels start -------------------------------------------------------------------------

void CSceneGame::OnStatePlayEnter(float) {
    CMobReels* pReels = MobLib::g_pReels;
    HideProgressiveTab();
    DisableButtons();
    // The last spin's records and symbols go before the new stops are known. ProcessAnimations
    // passes over grid cells holding zero, and GetSymbolLines refills the grid below.
    Session().ClearWins();
    std::memset(MobLib::g_nSymbolGrid, 0, sizeof MobLib::g_nSymbolGrid);

    // Free spins run faster, and reels 1, 3 and 5 turn the other way for this start.
    const bool bRun = g_nRespinsWon != 0;
    if (pReels) {
        pReels->SetSpinDuration(bRun ? kFreeSpinDuration : kSpinDuration);
        if (bRun)
            for (int r = 0; r < m_nNumReels; r += 2) pReels->SetReelSpeed(r, -pReels->GetReelSpeed(r));
    }
    // Stops chosen by a script, or drawn by the session (which may deal them from a special deck).
    const bool bManual = g_bManualReelMode;
    // The manual mode holds for one spin: it is copied and cleared here, so the next spin is drawn
    // again unless the flag is set anew.
    g_bManualReelMode = false;
    if (pReels) {
        sMachineStops stops;
        stops.bChosen = bManual;
        int32_t lengths[MOB_MAX_REELS] = {};
        for (int r = 0; r < m_nNumReels && r < MOB_MAX_REELS; ++r) {
            // The session gets the number of stops and not the last index: a last position of 21
            // means 22 stops, 0 to 21.
            lengths[r] = pReels->GetReelLastPosition(r) + 1;
            if (bManual) stops.nStop[r] = pReels->GetManualStop(r);
        }
        // With bChosen set, the stops go in already filled from the manual ones. The last argument
        // is true while the free-spin summary total stands at zero; OnStateCountWinEnter adds the
        // win of each free spin to that total.
        Session().DrawStops(stops, lengths, MobLib::g_nReelTable, m_bFreeSpin, GetLevel(),
                            g_nSummaryFreespinTotal == 0);
        // Must follow DrawStops, because it copies the session's grid over the zeros written
        // above. The symbols of the spin are therefore in place while the reels are still turning.
        GetSymbolLines();
        for (int r = 0; r < stops.nNumReels; ++r) pReels->StartReel(r, stops.nStop[r], false);
    }
    // Takes back the sign change made before the start. Both loops depend on the same constant
    // bRun; if one ran without the other, reels 1, 3 and 5 would keep the wrong direction on later
    // spins.
    if (bRun && pReels)
        for (int r = 0; r < m_nNumReels; r += 2) pReels->SetReelSpeed(r, -pReels->GetReelSpeed(r));
    PlayNextSpinSound(bRun);

    g_nLastCreditsWon = 0;
    UpdateCreditsWon();
    // The last booster spin is marked here but acted on in OnStateAddExperience, so the booster's
    // summary waits until this spin's win has been counted.
    const sMachineBoosterSpin booster = Session().CountBoosterSpin(m_bFreeSpin);
    if (booster.bRunning) {
        UpdateWandMessages();
        if (booster.bLast) m_bBoosterEnded = true;
    }
    if (g_nNumLines == 50 && g_nDenomIndex == 12) PostAchievement(ACHIEVEMENT_MAX_BET);
    // Equality makes the climbing counter post this on spin 500 and not again on 501.
    if (++g_sScoreCardStats.nSpins == 500) PostAchievement(ACHIEVEMENT_500_SPINS);
    MoneySpinStarted();
    m_eState = STATE_PLAY;
}

// ---- 13: the reels stop --------------------------------------------------------------------------

void CSceneGame::OnStatePlay(float) {
    // Called again until the reels have stopped. A lost spin also goes to the count-up state,
    // since the meters and the session's FinishSpin run there for wins and losses alike. Without a
    // reels object the state does not wait, and StopSpin gets a null pointer for the stops.
    CMobReels* pReels = MobLib::g_pReels;
    if (pReels && !pReels->AreAllReelStopped()) return;
    if (pReels) pReels->InstantStopAllReels();
    if (m_pStopButton) m_pStopButton->setEnabled(false);
    StopSpinSounds();

    const sMachineStops stops = ReelStops();
    const sMachineSpinOutcome spin =
        Session().StopSpin(pReels ? &stops : nullptr, MobLib::g_nReelTable, m_bFreeSpin);
    if (pReels) GetSymbolLines();
    LogSpin(spin.result);
    if (!spin.result.bWon) {
        m_eState = STATE_COUNT_WIN_ENTER;
        return;
    }
    // A new run awarding 10 spins stores 10, while the same award during a run stores 0. A winning
    // spin without the free-spin scatter leaves the earlier value alone.
    if (spin.bFreeSpinScatter) m_nFreeSpinsTriggered = spin.bNewFreeSpinRun ? spin.nFreeSpinsAwarded : 0;
    m_eState = STATE_PAY_ENTER;
}

// ---- Evaluation ----------------------------------------------------------------------------------

CMachineSession& CSceneGame::Session() {
    // The shared session is given this scene's model, line map, sizes and scatter symbol again on
    // each call. That happens in the middle of a spin too, between StopSpin, Pay and FinishSpin,
    // so configuring it must not disturb the stops and win records it holds.
    CMachineSession& session = GameMachineSession();
    session.Configure(g_pCurrentMathModel, g_nLineSymbolIntersection, m_nNumReels, LS_NUM_ROWS,
                      m_nNumPaylines);
    session.SetScatterSymbol(m_nScatterSymbol);
    return session;
}

// The reel count is capped to the size of the stop array. Without a reels object the count is
// still set, but the stops keep their initial values.
sMachineStops CSceneGame::ReelStops() const {
    sMachineStops stops;
    const CMobReels* pReels = MobLib::g_pReels;
    stops.nNumReels = std::min(m_nNumReels, MOB_MAX_REELS);
    for (int r = 0; pReels && r < stops.nNumReels; ++r) stops.nStop[r] = pReels->GetReelStop(r);
    return stops;
}

// Mirrors the session's grid, then reads each payline out of that mirror, so the first loop must
// finish before the second. A line whose row indices are 0, 1, 2, 1, 0 takes row 0 of reel 0, row
// 1 of reel 1, row 2 of reel 2 and so on.
void CSceneGame::GetSymbolLines() {
    for (int r = 0; r < m_nNumReels && r < MOB_MAX_REELS; ++r)
        for (int row = 0; row < LS_NUM_ROWS; ++row)
            MobLib::g_nSymbolGrid[r][row] = GameMachineSession().Grid()[r][row];
    for (int l = 0; l < m_nNumPaylines && l < LS_NUM_PAYLINES; ++l)
        for (int r = 0; r < m_nNumReels && r < MOB_MAX_REELS; ++r)
            g_nSymbolLines[l][r] = MobLib::g_nSymbolGrid[r][g_nLineSymbolIntersection[l][r]];
}

// Evaluates the stops where the reels stand now. Without reels the old records are cleared, so a
// false result does not leave an earlier win behind. The grid is copied after the evaluation to
// match what was evaluated.
bool CSceneGame::EvaluateWin(bool bFreeSpin, bool bCounting) {
    if (!MobLib::g_pReels) {
        Session().ClearWins();
        return false;
    }
    const bool bWon = Session().Evaluate(ReelStops(), MobLib::g_nReelTable, bFreeSpin, bCounting).bWon;
    GetSymbolLines();
    return bWon;
}

void CSceneGame::LogSpin(const sMobSpinResult& result) {
    MobDebugLogChannel(0, "PlayCount = %d\n", static_cast<int>(g_dwGameStats.nPlays));
    MobDebugLogChannel(0, "Credits Available = %llu\n", MoneyBalance());
    MobDebugLogChannel(0, "PlayBet = %llu\n", g_nCreditsBet);
    // Leaves before the text below is put together, which would be wasted work with the channel
    // off.
    if (!LogChannelOn(0) || !MobLib::g_pReels) return;
    const int nReels = std::min(m_nNumReels, MOB_MAX_REELS);
    const sMachineStops stops = ReelStops();
    std::string text;
    for (int r = 0; r < nReels; ++r) text += std::to_string(stops.nStop[r]) + " ";
    MobDebugLogChannel(0, "Reelstops: %s\n", text.c_str());
    const CMobWinEvaluator& evaluator = GameMachineSession().Evaluator();
    const int nLines = std::clamp(g_nNumLines, 0, m_nNumPaylines);
    for (int l = 0; l < nLines; ++l) {
        // Here l is both the record index and the payline number. That holds because OnStatePlay
        // logs the spin before Pay puts the records into presentation order; called later, the log
        // would pair wins with the wrong lines.
        const sMobLineWinInfo& win = LineWins()[l];
        if (win.nCount == 0) continue;
        // The line is looked up a second time to get nRecord, the paytable row printed in the log.
        sMobLineResult line;
        evaluator.LookupLine(g_nSymbolLines[l], &line);
        MobDebugLogChannel(0, "Win: Line %i | Credits %llu | Bonus %i | PaytableLine %i\n", l + 1,
                           static_cast<unsigned long long>(win.nCredits), win.nBonus, line.nRecord);
        std::string names;
        for (int r = 0; r < nReels; ++r) names += std::string(SymbolName(g_nSymbolLines[l][r])) + " ";
        MobDebugLogChannel(0, "%s\n", names.c_str());
    }
    const sMobScatterWinInfo& scatter = ScatterWin();
    if (result.nScatterRecord >= 0) {
        MobDebugLogChannel(0, "Win: Scatter %i | Credits %llu | Bonus %i | PaytableLine %i\n", scatter.nCount,
                           static_cast<unsigned long long>(scatter.nCredits), scatter.nBonus,
                           result.nScatterRecord);
        std::string names = "Scatter Symbols: ";
        for (int i = 0; i < scatter.nCount; ++i) names += std::string(SymbolName(scatter.nSymbol)) + " ";
        MobDebugLogChannel(0, "%s\n", names.c_str());
    }
}

// ---- 14: order and total -------------------------------------------------------------------------

void CSceneGame::OnStatePayEnter(float) {
    // With -1 here, OnStatePay starts its search at record 0.
    m_nShownWin = -1;
    m_nShownTag = -1;
    m_nBonusLine = -1;
    m_bSkip = false;
    m_bBonusSeen = false;
    m_nWinFrameCount = 0;

    // The records in presentation order, and the total (with its multipliers) into the pending win.
    m_nBonusLine = Session().Pay(m_bFreeSpin).nBonusLine;
    // Emptying the win frames makes AreAnimationsComplete true at once, so the first pass of
    // OnStatePay goes straight to the first winning line.
    ClearAnimations();
    if (m_pStopButton) m_pStopButton->setEnabled(true);
    m_fPresentTime = 0.0f;
    m_eState = STATE_PAY;
}

// ---- 15 ends: scatter, pick bonus or count-up ---------------------------------------------------

void CSceneGame::OnPaySequenceEnded() {
    EndPaySequence();
    // A skip of the line display is used up here; left set, it would cut the count-up short as
    // well.
    m_bSkip = false;
    const sMobScatterWinInfo& scatter = ScatterWin();
    if (scatter.nCount != 0 && (scatter.nBonus < 0 || scatter.nCredits != 0)) {
        m_eState = STATE_SCATTER_ENTER;
    } else if (m_bBonusSeen) {
        if (g_nGameWin != 0) {
            char amount[kCreditsStringSize], text[96];
            std::snprintf(text, sizeof text, "You won %s in total + a BONUS",
                          FormatCreditsString(g_nGameWin, amount, false, true));
            UpdateStatusMessage(text);
            g_nLastCreditsWon = g_nGameWin;
        } else {
            UpdateStatusMessage("You won a BONUS");
        }
        m_eState = STATE_BONUS_ENTER;
    } else {
        m_eState = STATE_COUNT_WIN_ENTER;
    }
}

// ---- 20: the pick bonus --------------------------------------------------------------------------

void CSceneGame::OnStateBonusEnter(float) {
    m_eState = STATE_BONUS;
    KeepReelStops();
    // The way back to this machine is prepared before the bonus scene is built. When the factory
    // returns null, g_bFromBonus and g_bRestoreReels are cleared again below.
    g_bFromBonus = true;
    g_eNextScene = static_cast<eGameScene>(m_eBonusScene);
    ++g_sScoreCardStats.nBonusRounds;
    if (eng::Scene* pBonus = SceneClassFactory(static_cast<eGameScene>(m_eBonusScene))) {
        MobFadeToScene(pBonus, kBonusFadeSeconds);
        return;
    }
    // No bonus scene: the machine stays, so the spin's line wins are counted now rather than
    // dropped at the next idle.
    g_bFromBonus = false;
    g_bRestoreReels = false;
    MoneyReleaseHeldAward(MONEY_PICK_BONUS);
    SettlePendingWin();
    m_eState = STATE_ERROR_MESSAGE_ENTER;
}

// ---- 16, 17: the count-up ------------------------------------------------------------------------

void CSceneGame::OnStateCountWinEnter(float) {
    StopSymbolSound();
    // Kept separately because OnStateAddExperienceEnter clears m_bFreeSpin before the win loop
    // starts, and the loop still has to withhold the double-up button after a free spin.
    m_bWinOnFreeSpin = m_bFreeSpin;
    if (m_bFreeSpin) g_nSummaryFreespinTotal += g_nGameWin;
    g_nSummaryWandWinTotal += Session().FinishSpin().nBoosterWin;
    m_nAwardTier = -1;
    if (!m_bFreeSpin) g_nSummaryFreespinCount = 0;

    // The machine's diagnostic meters.
    sGameStats& stats = g_dwGameStats;
    if (m_bFreeSpin) {
        stats.nFreeSpinWinSum += g_nGameWin;
        if (g_nGameWin != 0) ++stats.nFreeSpinWinCount;
    } else {
        stats.nWinSum += g_nGameWin;
        if (g_nGameWin != 0) ++stats.nWinCount;
    }
    if (g_nBonusTotal != 0) {
        stats.nBonusAwardSum += g_nBonusTotal;
        ++stats.nBonusAwardCount;
        // Runs of 7 or more share the last bucket: a run of 9 is counted under 7.
        ++stats.nBonusRunsByLength[std::clamp(g_nBonusWinCount, 0, 7)];
    }
    const sMobScatterWinInfo& scatter = ScatterWin();
    if (scatter.nCount != 0 && (scatter.nCredits != 0 || scatter.nBonus != 0))
        ++stats.nScatterWinsByCount[std::clamp(scatter.nCount, 0, 15)];
    // Cleared once metered, so the next spin does not count the same bonus again.
    g_nBonusTotal = 0;

    ClearPaylines();
    // An empty win skips the count-up and goes where a random feature may still be drawn.
    if (g_nGameWin == 0) {
        m_eState = STATE_NO_WIN_ENTER;
        return;
    }
    CountWinInit(false);
    if (m_pStopButton) m_pStopButton->setEnabled(true);
    m_fPayTime = 0.0f;
    m_fPresentTime = 0.0f;
    m_eState = STATE_COUNT_WIN;
}

// Turns the ratio of win to total bet into a step size. A win of 500 on a bet of 100 is 5 times
// the bet and uses the 4-to-8 ticks; exactly 8 stays in that band, while exactly 16 moves up to
// the next. A bet of zero gives an infinite ratio and the longest count. The bounds match the
// award tiers in CountWinInit and must change together with them.
void CSceneGame::SetCountStep() {
    const float ratio =
        m_bJackpotCount ? 64.0f : static_cast<float>(g_nGameWin) / static_cast<float>(g_nCreditsBet);
    float ticks = kTicksFrom32;
    if (!m_bJackpotCount) {
        if (ratio < 4.0f)
            ticks = kTicksBelow4;
        else if (ratio <= 8.0f)
            ticks = kTicks4To8;
        else if (ratio < 16.0f)
            ticks = kTicks8To16;
        else if (ratio < 32.0f)
            ticks = kTicks16To32;
    }
    m_nCountStep = CountUp::StepFor(g_nGameWin, ticks);
}

// Moves the pending win into the balance one step at a time. With 100 pending and a step of 30 it
// moves 30 three times and then the last 10 in one go. The shown total grows by what
// MoneyCountPendingWin reports as moved, not by what was asked, so it stays in line with the
// balance.
void CSceneGame::OnStateCountWin(float dt) {
    LaunchWinCoins(dt);
    bool bDone = false;
    // The rest is moved in a single call. m_bSkip stays set: if the spin reaches OnStateCycleWins,
    // that state reads it and goes to idle instead of looping the wins.
    if (m_bSkip) {
        ClearWinCoins();
        // The tier is -1 when no award sound was started, so it is checked before it serves as an
        // index.
        if (m_nAwardTier >= 0 && m_nAwardTier < kNumAwardSounds && s_pGameAwardSoundList[m_nAwardTier])
            s_pGameAwardSoundList[m_nAwardTier]->Stop();
        DestroyCoinExplosion();
        g_nLastCreditsWon += MoneyCountPendingWin(g_nGameWin);
        UpdateCreditsAvailable();
        UpdateCreditsWon();
        if (m_pStopButton) m_pStopButton->setEnabled(false);
        bDone = true;
    } else {
        // The timer restarts from zero after each step, so steps are at least 0.15 seconds apart
        // and a long frame still makes a single one.
        if (m_fPayTime < 0.15f) return;
        m_fPayTime = 0.0f;
        if (m_nCountStep < g_nGameWin) {
            const unsigned long long moved = MoneyCountPendingWin(m_nCountStep);
            g_nLastCreditsWon += moved;
            UpdateCreditsAvailable();
            UpdateCreditsWon();
            // A balance that cannot take more without wrapping ends the count-up.
            if (moved != 0) return;
        } else {
            g_nLastCreditsWon += MoneyCountPendingWin(g_nGameWin);
            UpdateCreditsAvailable();
            UpdateCreditsWon();
        }
        DestroyWindfall();
        bDone = true;
    }
    if (!bDone) return;
    m_bJackpotCount = false;
    if (m_eFeature == 3) {
        UpdateProgressiveText();
        m_eState = STATE_SYMBOL_SWAP_OUT_ENTER;
    } else {
        m_eState = STATE_ADD_EXPERIENCE_ENTER;
    }
}

// ---- 24: no win ----------------------------------------------------------------------------------

void CSceneGame::OnStateNoWinEnter(float) {
    // The spin goes on to its experience unless a random feature is drawn.
    m_eFeature = -1;
    // Set before the draw, so that a state chosen by SetupFeature stands. Assigned afterwards, it
    // would overwrite that choice.
    m_eState = STATE_ADD_EXPERIENCE_ENTER;
    if (CheckNoWinForFeature()) SetupFeature();
}

// ---- 37, 38: experience and what follows ----------------------------------------------------------

void CSceneGame::OnStateAddExperienceEnter(float) {
    const unsigned long long day = GetCurrentDay();
    // The counters go up by one per change of day, not per day passed: a return after three days
    // adds 1.
    if (day != g_dwCurrentDay) {
        g_dwCurrentDay = day;
        ++g_dwNewUserDayCount;
        ++g_dwLastPurchaseDayCount;
    }
    // The spin's experience, the level-up, the end of a booster and of a free-spin run.
    const sMachineExperience xp = Session().AddSpinExperience(m_bFreeSpin);
    g_nSummaryWandExpTotal += xp.nBoosterExperience;
    m_eSummaryBoosterType = xp.nBoosterType;
    if (xp.bBoosterEnded) {
        UpdateAllPays();
        UpdateWandMessages();
        if (m_pExpBar) m_pExpBar->setColor(eng::Color3B(255, 0, 0));
    }
    UpdateLevel();
    UpdateExperience();
    if (xp.bFreeSpinRunEnded) UpdateAllPays();
    // Cleared after AddSpinExperience and the count-up have used it; the next spin's state is
    // decided afresh.
    m_bFreeSpin = false;

    // The loop stops short of ACHIEVEMENT_ALL_UNLOCKED, so the achievements numbered below it are
    // the ones required. An achievement added after it would not be asked for.
    bool bOthers = true;
    for (int a = 0; a < ACHIEVEMENT_ALL_UNLOCKED; ++a)
        bOthers &= CheckAchievement(static_cast<eAchievements>(a));
    if (!CheckAchievement(ACHIEVEMENT_ALL_UNLOCKED) && bOthers) PostAchievement(ACHIEVEMENT_ALL_UNLOCKED);
    // The scan ends at the first record without a count, so it relies on the winning records
    // standing at the front.
    for (int i = 0; i < MOB_MAX_LINE_WINS && LineWins()[i].nCount != 0; ++i) {
        if (LineWins()[i].nCount == 4) PostAchievement(ACHIEVEMENT_FOUR_OF_A_KIND);
        if (LineWins()[i].nCount == 5) PostAchievement(ACHIEVEMENT_FIVE_OF_A_KIND);
    }

    if (xp.bLevelUp) {
        // A skipped count-up must not carry over past the popup.
        m_bSkip = false;
        m_eState = STATE_LEVEL_UP_POPUP_ENTER;
        return;
    }
    // Every so many spins of the day the player's state is saved.
    if (g_nRespinsToAward == 0 && g_nInterstitialSpinCount != 0 &&
        g_nDailySpinCount % g_nInterstitialSpinCount == 0) {
        // The return goes to STATE_ADD_EXPERIENCE and not to its enter state, which would add the
        // spin's experience a second time. The zero test above also has to stay ahead of the
        // remainder, which would otherwise divide by zero. With an interval of 10, spins 10 and 20
        // stop here, unless free spins are still to be played.
        m_eReturnState = STATE_ADD_EXPERIENCE;
        m_eState = STATE_SHOW_INTERSTITIAL_ENTER;
        return;
    }
    m_eState = STATE_ADD_EXPERIENCE;
}

// Picks the next state in a fixed order: the free-spin summary, the booster summary, then idle or
// the win loop. The win loop is reached when the last spin won something and neither free spins
// nor auto-spins are waiting.
void CSceneGame::OnStateAddExperience(float) {
    // A retrigger on the last free spin plays on: the run ends when no free spin is left.
    if (m_bLastFreeSpin && g_nRespinsToAward > 0) m_bLastFreeSpin = false;
    if (m_bLastFreeSpin && g_nSummaryFreespinTotal != 0) {
        m_eState = STATE_FREE_SPIN_SUMMARY_ENTER;
        return;
    }
    // A run that won nothing ends without a summary; the next run starts afresh.
    if (m_bLastFreeSpin && g_nRespinsToAward == 0) m_bLastFreeSpin = false;
    if (m_bBoosterEnded) {
        m_eState = STATE_WAND_SUMMARY_ENTER;
    } else if (g_nLastCreditsWon == 0 || g_nRespinsToAward > 0 || g_nAutoSpinCount > 0) {
        ClearPaylines();
        m_eState = STATE_IDLE_ENTER;
    } else {
        m_eState = STATE_CYCLE_WINS_ENTER;
    }
}
