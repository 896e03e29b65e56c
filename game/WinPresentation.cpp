// How a win is shown: the highlight of the winning symbols through the reels' win grids and the win
// boxes, the pay sequence and its messages, the five-of-a-kind effect, the win loop with its blinking
// lines, and the count-up's award sounds, coin windfall and rain, flying coins and pulses.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/flow/SceneHelpers.h"
#include "app/startup/CommonSounds.h"
#include "data/state/ProgressionCredits.h"
#include "game/GameScene.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/reels/MobPaylineSprite.h"
#include "moblib/reels/MobReels.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/sprites/MobSpriteSheet.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/Actions.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Texture.h"
#include "slot/Random.h"

namespace {

constexpr int kRows = 3;
constexpr float kAnimFramesPerSecond = 15.0f;
// A highlighted line stays at least this long, even when its animation is shorter.
constexpr float kLeastLineSeconds = 3.0f;
constexpr float kBlinkSeconds = 0.5f;
constexpr int kLayerWindfall = 1999;
constexpr int kLayerRain = 2000;
// The coins start 0.3 seconds apart. The first delay is a little above zero because LaunchWinCoins
// takes zero as "not waiting" and would leave that coin on the ground.
constexpr float kCoinDelays[kNumFlyingCoins] = {0.0005f, 0.3005f, 0.6005f, 0.9005f};
// Counted from the landing, together with the fade. The fade of 0.5 seconds is over before the
// coin starts again, and with the 0.4 seconds of flight a round takes about 1.3 seconds.
constexpr float kCoinRelaunch = 0.9005f;
constexpr float kCoinFade = 0.5f;
constexpr float kCoinFlight = 0.4f;
constexpr const char* kBigWinMessages[7] = {"AWESOME WIN", "GREAT JOB", "BIG WINNER", "LUCKY YOU",
                                            "SUPER!",      "NICE SPIN", "WINNER!"};

// The grid is taken by reference to the whole array, so sizeof covers all its cells; as a pointer
// parameter it would clear just a few bytes.
void ClearGrid(int32_t (&grid)[MOB_MAX_REELS][MOB_MAX_ROWS]) {
    std::memset(grid, 0, sizeof grid);
}

// The coin particles: an engine preset changed to falling, turning coins.
eng::ParticleSystem* MakeCoinParticles(eng::ParticleSystem* pSystem) {
    // A preset that could not be made is passed on as null, and the callers then add no child.
    if (!pSystem) return nullptr;
    pSystem->setLife(4.0f);
    pSystem->setLifeVar(1.0f);
    pSystem->setGravity(eng::Vec2(0.0f, -40.0f));
    pSystem->setSpeed(120.0f);
    pSystem->setSpeedVar(20.0f);
    pSystem->setStartSpin(-360.0f);
    pSystem->setStartSpinVar(720.0f);
    // Start and end colors are both opaque white without variance, so the coins keep the colors of
    // their texture and do not fade out.
    pSystem->setStartColor(eng::Color4F(1, 1, 1, 1));
    pSystem->setStartColorVar(eng::Color4F(0, 0, 0, 0));
    pSystem->setEndColor(eng::Color4F(1, 1, 1, 1));
    pSystem->setEndColorVar(eng::Color4F(0, 0, 0, 0));
    // Particles are released at the rate at which they expire: 200 particles living 4 seconds give
    // 50 per second, a steady stream instead of bursts. The life must be set before this line
    // reads it.
    pSystem->setEmissionRate(static_cast<float>(pSystem->getTotalParticles()) / pSystem->getLife());
    pSystem->setTexture(
        eng::TextureCache::instance().addImage(MobPath(g_szAppImageResDir, "windfall_coin.png").c_str()));
    // The whole emitter eight times the content scale: bigger coins, falling faster, from a line
    // wider than the window.
    pSystem->setScaleX(8.0f * MobLib::g_fContentScaleX);
    pSystem->setScaleY(8.0f * MobLib::g_fContentScaleY);
    return pSystem;
}

}  // namespace

// ---- Highlights ----------------------------------------------------------------------------------

void CSceneGame::ClearAnimations() {
    ClearGrid(MobLib::g_nSymbolGridWinBox);
    ClearGrid(MobLib::g_nSymbolGridWinFrame);
    if (MobLib::g_pReels) {
        MobLib::g_pReels->SetSymbolCovers(false);
        MobLib::g_pReels->UpdateSymbolCovers();
    }
    for (CMobSpriteSheet* pBox : m_pWinBoxes) {
        if (!pBox) continue;
        pBox->stop();
        pBox->setVisible(false);
    }
}

// Hides the tags and lines but leaves the highlight grids and boxes alone; those belong to
// ClearAnimations.
void CSceneGame::ClearPaylines() {
    for (CMobSprite* pTag : m_pPaylineTags)
        if (pTag) pTag->setVisible(false);
    if (m_pPaylines)
        for (int i = 0; i < LS_NUM_PAYLINES; ++i) m_pPaylines->setLineVisible(i, false);
}

void CSceneGame::ClearWinCoins() {
    for (int i = 0; i < kNumFlyingCoins; ++i) {
        // The action is stopped while its pointer is still held; after the reset there would be
        // nothing left to stop it by.
        if (m_pCoinActions[i] && m_pCoins[i]) m_pCoins[i]->stopAction(m_pCoinActions[i].get());
        m_pCoinActions[i].reset();
        m_fCoinFade[i] = 0.0f;
        // A zero delay also keeps LaunchWinCoins from sending the coin off again.
        m_fCoinDelay[i] = 0.0f;
        if (m_pCoins[i]) m_pCoins[i]->setVisible(false);
    }
}

// Marks the cells of one win record for highlighting. Box style 1 goes to wins of four or more, to
// the bonus symbol, or to the whole line when the caller asks for it; three of an ordinary symbol
// get style 2.
void CSceneGame::SetLineAnimationFrames(int nRecord, bool bAllBoxesStyle1) {
    // The win loop passes -1 when it has come to the end of its records; nothing is marked then.
    if (nRecord < 0 || nRecord >= m_nNumPaylines) return;
    ClearGrid(MobLib::g_nSymbolGridWinBox);
    ClearGrid(MobLib::g_nSymbolGridWinFrame);
    const sMobLineWinInfo& rec = LineWins()[nRecord];
    if (rec.nCount == 0) return;
    // The covers go on first, then the winning cells are taken out one by one, and
    // UpdateSymbolCovers at the end applies the result. Switched on last, they could hide the
    // winning symbols too.
    if (MobLib::g_pReels) MobLib::g_pReels->SetSymbolCovers(true);
    const int line = std::clamp(rec.nLine, 0, LS_NUM_PAYLINES - 1);
    // Wins are taken from the first reel on: a count of 3 marks reels 0, 1 and 2, at the rows
    // where the line crosses them.
    for (int r = 0; r < rec.nCount && r < m_nNumReels; ++r) {
        const int k = g_nLineSymbolIntersection[line][r];
        // Frame 1 starts the cell's animation; ProcessAnimations leaves cells at 0 alone.
        MobLib::g_nSymbolGridWinFrame[r][k] = 1;
        MobLib::g_bSymbolCoverVisible[r][k] = false;
        if (bAllBoxesStyle1 || rec.nCount >= 4)
            MobLib::g_nSymbolGridWinBox[r][k] = 1;
        else
            MobLib::g_nSymbolGridWinBox[r][k] = rec.nSymbol == m_nBonusSymbol ? 1 : 2;
    }
    if (MobLib::g_pReels) MobLib::g_pReels->UpdateSymbolCovers();
}

void CSceneGame::SetScatterAnimationFrames() {
    ClearGrid(MobLib::g_nSymbolGridWinFrame);
    const sMobScatterWinInfo& scatter = ScatterWin();
    // Zero means there is no scatter. Without this check it would match the empty cells, and they
    // would light up.
    if (scatter.nSymbol == 0) return;
    for (int r = 0; r < m_nNumReels && r < MOB_MAX_REELS; ++r)
        for (int k = 0; k < kRows; ++k)
            if (scatter.nGrid[r][k] == scatter.nSymbol) {
                MobLib::g_nSymbolGridWinFrame[r][k] = 1;
                MobLib::g_nSymbolGridWinBox[r][k] = 1;
            }
}

// Restarts the clocks and puts a looping box on each winning symbol of record m_nShownWin. That
// index must therefore be set before the call; with -1 the boxes are just stopped and hidden.
void CSceneGame::StartAnimations() {
    m_fStateTime = 0.0f;
    m_fAnimTime = 0.0f;
    std::fill(std::begin(m_fPositionTime), std::end(m_fPositionTime), 0.0f);
    for (CMobSpriteSheet* pBox : m_pWinBoxes) {
        if (!pBox) continue;
        pBox->stop();
        pBox->setVisible(false);
    }
    if (m_nShownWin < 0 || m_nShownWin >= m_nNumPaylines || !MobLib::g_pReels) return;
    const sMobLineWinInfo& rec = LineWins()[m_nShownWin];
    const CMobReels* pReels = MobLib::g_pReels;
    const int line = std::clamp(rec.nLine, 0, LS_NUM_PAYLINES - 1);
    for (int r = 0; r < rec.nCount && r < m_nNumReels && r < kMaxSceneReels; ++r) {
        CMobSpriteSheet* pBox = m_pWinBoxes[r];
        if (!pBox) continue;
        const int k = g_nLineSymbolIntersection[line][r];
        // The box is centered on its cell: with a first reel at 100 and a spacing of 150, reel 2
        // lies at 400. Rows work the same way with the symbol height.
        const int x = pReels->GetFirstReelX() + r * pReels->GetReelSpacing();
        const int y = pReels->GetFirstRowY() + k * pReels->GetSymbolHeight();
        MobSetNodePosAnchor(pBox, x, y, 0.5f, 0.5f);
        pBox->setVisible(true);
        pBox->play(eMobAnimPlayLoop, kAnimFramesPerSecond, 0);
    }
}

// Advances the frame of each highlighted cell once its own clock reaches frame / 15 seconds: frame
// 1 turns to 2 after about 0.067 seconds, frame 30 to 31 after 2 seconds. A call moves a cell by
// one frame at most, so after a long pause it catches up over several calls.
void CSceneGame::ProcessAnimations() {
    for (int r = 0; r < m_nNumReels && r < MOB_MAX_REELS; ++r) {
        for (int k = 0; k < kRows; ++k) {
            int32_t& frame = MobLib::g_nSymbolGridWinFrame[r][k];
            if (MobLib::g_nSymbolGrid[r][k] == 0 || frame <= 0) continue;
            // The clocks lie in one flat array, three rows per reel: reel 2, row 1 is entry 7.
            if (m_fPositionTime[kRows * r + k] >= static_cast<float>(frame) / kAnimFramesPerSecond) ++frame;
        }
    }
    m_fStateTime = 0.0f;
}

// With no cell highlighted the answer is true at once, which starts the first record and restarts
// the loop. Otherwise both limits must have passed: a win animation of 2 seconds waits until 3,
// one of 4.5 seconds until 4.5.
bool CSceneGame::AreAnimationsComplete() const {
    bool bAny = false;
    for (int r = 0; r < m_nNumReels && r < MOB_MAX_REELS; ++r)
        for (int k = 0; k < kRows; ++k) bAny |= MobLib::g_nSymbolGridWinFrame[r][k] > 0;
    if (!bAny) return true;
    return m_fAnimTime >= m_fWinAnimTime && m_fAnimTime >= kLeastLineSeconds;
}

// ---- Messages and the five-of-a-kind effect ------------------------------------------------------

void CSceneGame::ShowLineWinMessage(int nRecord) {
    if (nRecord < 0 || nRecord >= MOB_MAX_LINE_WINS) return;
    const sMobLineWinInfo& rec = LineWins()[nRecord];
    // A negative nBonus marks a record that awards a bonus instead of credits.
    const bool bBonus = rec.nBonus < 0;
    // A bonus on a symbol beyond the machine's own leaves the message as it was.
    if (bBonus && rec.nSymbol > m_nNumSymbols) return;
    // An out-of-range symbol gives an empty name, so the name table is not read outside its
    // bounds. Line numbers are stored from 0 and shown from 1.
    const char* pszName = rec.bAnyBar ? "ANY BAR"
                          : (rec.nSymbol >= 1 && rec.nSymbol <= LS_NUM_SYMBOL_SLOTS)
                              ? g_pSymbolNames[rec.nSymbol - 1]
                              : "";
    char text[128];
    if (bBonus) {
        std::snprintf(text, sizeof text, "%i x %s ON LINE %i WON A BONUS!", rec.nCount, pszName,
                      rec.nLine + 1);
    } else {
        char amount[kCreditsStringSize];
        std::snprintf(text, sizeof text, "%i x %s ON LINE %i WON %s", rec.nCount, pszName, rec.nLine + 1,
                      FormatCreditsString(rec.nCredits, amount, false, true));
    }
    UpdateStatusMessage(text);
}

void CSceneGame::StartFiveOfAKind() {
    if (m_pFiveOfAKindDimmer) m_pFiveOfAKindDimmer->setVisible(true);
    if (m_pFiveOfAKindText) m_pFiveOfAKindText->setVisible(true);
    CreateRainingCoins();
    if (m_pFiveOfAKindStars) {
        m_pFiveOfAKindStars->setVisible(true);
        m_pFiveOfAKindStars->play(eMobAnimPlayLoop, kAnimFramesPerSecond, 0);
    }
    // Refers to the stars until StopFiveOfAKind sets it back to null; without a stars sprite it
    // stays null.
    m_pFiveOfAKindAnim = m_pFiveOfAKindStars;
}

void CSceneGame::StopFiveOfAKind() {
    if (m_pFiveOfAKindDimmer) m_pFiveOfAKindDimmer->setVisible(false);
    if (m_pFiveOfAKindText) m_pFiveOfAKindText->setVisible(false);
    DestroyRainingCoins();
    if (m_pFiveOfAKindStars) {
        m_pFiveOfAKindStars->stop();
        m_pFiveOfAKindStars->setVisible(false);
    }
    m_pFiveOfAKindAnim = nullptr;
}

// Clears what the last shown record left on the screen. OnPaySequenceEnded calls it first, before
// it chooses the next state, so that state starts without highlights.
void CSceneGame::EndPaySequence() {
    if (IsFiveOfAKindRunning()) StopFiveOfAKind();
    if (m_nShownTag >= 0 && m_nShownTag < LS_NUM_PAYLINES) {
        if (m_pPaylineTags[m_nShownTag]) m_pPaylineTags[m_nShownTag]->setVisible(false);
        if (m_pPaylines) m_pPaylines->setLineVisible(m_nShownTag, false);
    }
    ClearAnimations();
}

// ---- 15: each winning line once ------------------------------------------------------------------

void CSceneGame::OnStatePay(float) {
    // m_fPayTime has this frame's time already (the frame update adds it to every timer).
    const int nPlayed = std::clamp(g_nNumLines, 0, m_nNumPaylines);
    // A skip waits until a record has been up for one pass. The records not yet shown are then
    // searched for a bonus; without that, skipping would lose the pick bonus, since
    // OnPaySequenceEnded goes by m_bBonusSeen.
    if (m_bSkip && m_nWinFrameCount >= 1) {
        for (int i = 0; i < nPlayed; ++i) m_bBonusSeen |= LineWins()[i].nBonus < 0;
        OnPaySequenceEnded();
        return;
    }
    if (m_fPayTime >= kBlinkSeconds) {
        m_bBlink = !m_bBlink;
        m_fPayTime = 0.0f;
    }
    if (AreAnimationsComplete()) {
        ClearPaylines();
        m_nWinFrameCount = 0;
        // Without a skip, a bonus is noted when the display of its record ends.
        if (m_nShownWin >= 0 && LineWins()[m_nShownWin].nBonus < 0) m_bBonusSeen = true;
        // The search starts after the shown record, or at 0 from -1. With counts 3, 0, 4 it shows
        // record 0, then record 2, and then ends the sequence.
        int next = m_nShownWin + 1;
        while (next < nPlayed && LineWins()[next].nCount == 0) ++next;
        if (next >= nPlayed) {
            OnPaySequenceEnded();
            return;
        }
        // Set before StartAnimations, which reads it to place the boxes. ClearAnimations has to
        // come before the new cells are marked, or it would wipe them out.
        m_nShownWin = next;
        m_fPayTime = 0.0f;
        ClearAnimations();
        SetLineAnimationFrames(next, false);
        StartAnimations();
        StopSymbolSound();
        const int symbol = LineWins()[next].nSymbol;
        if (symbol >= 1 && symbol <= LS_NUM_SYMBOL_SLOTS && m_pSymbolSounds[symbol - 1]) {
            m_pSymbolSounds[symbol - 1]->Play(false);
            m_nSymbolSound = symbol - 1;
        }
    }
    ProcessAnimations();
    if (m_nWinFrameCount == 0 && m_nShownWin >= 0) {
        const sMobLineWinInfo& rec = LineWins()[m_nShownWin];
        // m_nShownTag still names the previous line here, so its tag is hidden before the new one
        // takes over.
        if (m_nShownTag >= 0 && m_nShownTag < LS_NUM_PAYLINES && m_pPaylineTags[m_nShownTag])
            m_pPaylineTags[m_nShownTag]->setVisible(false);
        m_nShownTag = std::clamp(rec.nLine, 0, LS_NUM_PAYLINES - 1);
        if (m_pPaylineTags[m_nShownTag]) m_pPaylineTags[m_nShownTag]->setVisible(true);
        ShowLineWinMessage(m_nShownWin);
        // Two five-of-a-kind wins in a row keep the effect running without a restart; a shorter
        // win after one stops it.
        if (rec.nCount == 5) {
            if (!IsFiveOfAKindRunning()) StartFiveOfAKind();
        } else if (IsFiveOfAKindRunning()) {
            StopFiveOfAKind();
        }
    }
    ++m_nWinFrameCount;
}

// ---- 18, 19: the win loop ------------------------------------------------------------------------

void CSceneGame::OnStateCycleWinsEnter(float) {
    EnableButtons();
    // m_bFreeSpin has been cleared by the experience step before this state, so m_bWinOnFreeSpin
    // is what tells that the win came from a free spin.
    if (g_bEnableDoubleUp && !m_bFreeSpin && !m_bWinOnFreeSpin && m_pDoubleUpButton) {
        m_pDoubleUpButton->setEnabled(true);
        m_pDoubleUpButton->setVisible(true);
    }
    ClearPaylines();
    m_nWinFrameCount = 0;
    m_bBlink = false;
    // Together with the emptied highlights, this makes the first pass of the loop begin at record
    // 0.
    m_nShownWin = -1;
    ClearAnimations();
    UpdateAllPays();
    m_eState = STATE_CYCLE_WINS;
}

// Repeats the winning lines until a skip or another state ends the loop. After the last record
// m_nShownWin is -1 for one pass; nothing is highlighted then, so the next pass counts as complete
// and starts again at record 0.
void CSceneGame::OnStateCycleWins(float) {
    const int nPlayed = std::clamp(g_nNumLines, 0, m_nNumPaylines);
    if (m_bSkip) {
        // A count-up cut short ends the spin there: idle, with its total.
        m_bSkip = false;
        ClearAnimations();
        ClearPaylines();
        m_eState = STATE_IDLE_ENTER;
        return;
    }
    if (m_fPayTime >= kBlinkSeconds) {
        m_bBlink = !m_bBlink;
        m_fPayTime = 0.0f;
    }
    if (AreAnimationsComplete()) {
        m_nWinFrameCount = 0;
        int next = m_nShownWin + 1;
        while (next < nPlayed && LineWins()[next].nCount == 0) ++next;
        if (next >= nPlayed) {
            ClearAnimations();
            next = -1;
        }
        m_nShownWin = next;
        // The record index and the line number are different things once Pay has ordered the
        // records; tags and lines go by the line number.
        m_nShownTag = next >= 0 ? std::clamp(LineWins()[next].nLine, 0, LS_NUM_PAYLINES - 1) : -1;
        m_fPayTime = 0.0f;
        ClearAnimations();
        SetLineAnimationFrames(m_nShownWin, false);
        StartAnimations();
    }
    ProcessAnimations();
    if (m_nWinFrameCount == 0 && m_nShownWin >= 0) ShowLineWinMessage(m_nShownWin);
    // Everything is hidden on each pass and just the current line is put back, so a line from the
    // previous record cannot stay lit. With m_bBlink changing every half second, the line is on
    // and off for about 0.5 seconds each.
    ClearPaylines();
    if (m_nShownWin >= 0 && LineWins()[m_nShownWin].nCount != 0 && m_nShownTag >= 0) {
        if (m_pPaylineTags[m_nShownTag]) m_pPaylineTags[m_nShownTag]->setVisible(m_bBlink);
        if (m_pPaylines) m_pPaylines->setLineVisible(m_nShownTag, m_bBlink);
    }
    ++m_nWinFrameCount;
}

// ---- The count-up's effects ----------------------------------------------------------------------

void CSceneGame::CountWinInit(bool bJackpot) {
    g_nLastCreditsWon = 0;
    m_bJackpotCount = bJackpot;
    if (g_nGameWin == 0) return;
    SetCountStep();
    const float ratio = bJackpot ? 64.0f : static_cast<float>(g_nGameWin) / static_cast<float>(g_nCreditsBet);
    // A jackpot counts as 64 times the bet and keeps tier 6. Otherwise 5 times the bet gives tier
    // 1 and 20 times gives tier 3, while 32 times and more share tier 6 with the jackpot.
    int tier = 6;
    if (!bJackpot) {
        if (ratio < 4.0f)
            tier = 0;
        else if (ratio <= 8.0f)
            tier = 1;
        else if (ratio < 16.0f)
            tier = 2;
        else if (ratio < 32.0f)
            tier = 3;
    }
    if (m_bSkip) {
        // No sound is started for a skipped win, and -1 tells OnStateCountWin that there is none
        // to stop.
        m_nAwardTier = -1;
    } else {
        m_nAwardTier = tier;
        if (s_pGameAwardSoundList[tier]) s_pGameAwardSoundList[tier]->Play(false);
    }
    // The windfall needs 64 times the bet; a win of 40 times gets the top sound without it.
    if (ratio >= 64.0f) {
        CreateWindfall();
        UpdateStatusMessage(kBigWinMessages[MobRandom(7)]);
    }
    // These delays arm the coins, which LaunchWinCoins then sends off one after another.
    std::copy(std::begin(kCoinDelays), std::end(kCoinDelays), m_fCoinDelay);
    m_fPayTime = 0.0f;
}

void CSceneGame::CreateWindfall() {
    // Ends a windfall still running, so there is one node and one coin loop at a time.
    DestroyWindfall();
    m_pWindfall = eng::Node::create();
    m_pWindfallSystem = MakeCoinParticles(eng::ParticleSystem::createSnow());
    if (m_pWindfallSystem) m_pWindfall->addChild(m_pWindfallSystem);
    addChild(m_pWindfall, kLayerWindfall);
    PlayCommonSound(kSoundCoinLoop, true);
}

void CSceneGame::DestroyWindfall() {
    // Makes repeated calls harmless and leaves the coin loop alone when no windfall is running.
    if (!m_pWindfall) return;
    StopCommonSound(kSoundCoinLoop);
    m_pWindfall->removeFromParent(true);
    m_pWindfall = nullptr;
    // The particle system is a child of the removed node, so its pointer is given up together with
    // the node's.
    m_pWindfallSystem = nullptr;
}

// Built like the windfall but without a sound of its own, and one layer above it.
void CSceneGame::CreateRainingCoins() {
    DestroyRainingCoins();
    m_pRain = eng::Node::create();
    m_pRainSystem = MakeCoinParticles(eng::ParticleSystem::createRain());
    if (m_pRainSystem) m_pRain->addChild(m_pRainSystem);
    addChild(m_pRain, kLayerRain);
}

void CSceneGame::DestroyRainingCoins() {
    if (!m_pRain) return;
    m_pRain->removeFromParent(true);
    m_pRain = nullptr;
    m_pRainSystem = nullptr;
}

// Counts down the coins that are waiting and starts those whose time has come. A delay of zero
// means the coin is in flight, fading without a restart, or not in use.
void CSceneGame::LaunchWinCoins(float dt) {
    for (int i = 0; i < kNumFlyingCoins; ++i) {
        if (m_fCoinDelay[i] <= 0.0f || !m_pCoins[i]) continue;
        m_fCoinDelay[i] -= dt;
        if (m_fCoinDelay[i] > 0.0f) continue;
        m_fCoinDelay[i] = 0.0f;
        CMobSprite* pCoin = m_pCoins[i];
        MobSetNodePosAnchor(pCoin, 702, 674, 0.5f, 0.5f);
        pCoin->setVisible(true);
        // The last fade left the coin nearly transparent, so its full opacity is restored for the
        // new flight.
        pCoin->setOpacity(255);
        m_fCoinFade[i] = 0.0f;
        m_fCoinAngle[i] = static_cast<float>(MobRandom(360));
        pCoin->setRotation(m_fCoinAngle[i]);
        // An earlier move is stopped first, or two moves would pull at the same coin.
        if (m_pCoinActions[i]) pCoin->stopAction(m_pCoinActions[i].get());
        m_pCoinActions[i] = pCoin->runAction(eng::MoveTo::create(kCoinFlight, MobDesignPoint(108, 32)));
    }
}

// Turns the flying coins and fades the landed ones. A finished flight starts both the fade and the
// delay for the next launch, so the coins keep coming while LaunchWinCoins is being called.
void CSceneGame::MoveWinCoins(float dt) {
    for (int i = 0; i < kNumFlyingCoins; ++i) {
        CMobSprite* pCoin = m_pCoins[i];
        if (!pCoin) continue;
        if (m_pCoinActions[i]) {
            if (m_pCoinActions[i]->isDone()) {
                m_pCoinActions[i].reset();
                m_fCoinFade[i] = kCoinFade;
                m_fCoinDelay[i] = kCoinRelaunch;
            } else {
                // At 180 degrees per second a flight of 0.4 seconds turns the coin by about 72
                // degrees. The angle is brought back below 360.
                m_fCoinAngle[i] += 180.0f * dt;
                while (m_fCoinAngle[i] >= 360.0f) m_fCoinAngle[i] -= 360.0f;
                pCoin->setRotation(m_fCoinAngle[i]);
            }
        }
        // The opacity follows the time left: 0.5 seconds give 255 and 0.25 give 127. The coin is
        // hidden when the time runs out.
        if (m_fCoinFade[i] > 0.0f) {
            m_fCoinFade[i] -= dt;
            if (m_fCoinFade[i] <= 0.0f)
                pCoin->setVisible(false);
            else
                pCoin->setOpacity(static_cast<uint8_t>(std::min(255.0f, m_fCoinFade[i] * 510.0f)));
        }
    }
}

void CSceneGame::PulseDashCoin() {
    // A pulse still held in its slot blocks a new one, so scalings do not overlap. The slot must
    // be emptied before the coin can pulse again.
    if (!m_pDashCoin || m_pPulses[PULSE_DASH_COIN]) return;
    const float cx = MobLib::g_fCommonScaleX, cy = MobLib::g_fCommonScaleY;
    m_pPulses[PULSE_DASH_COIN] =
        m_pDashCoin->runAction(eng::Sequence::create({eng::ScaleTo::create(0.125f, 0.75f * cx, 0.75f * cy),
                                                      eng::ScaleTo::create(0.125f, 0.5f * cx, 0.5f * cy)}));
}

// Swells the image to full size and back to 0.7 in a quarter of a second. As with the dash coin, a
// filled slot holds back the next pulse.
void CSceneGame::PulseWinAmountLabel() {
    if (!m_pWinImage || m_pPulses[PULSE_WIN_AMOUNT]) return;
    m_pWinImage->setScale(0.7f * MobLib::g_fContentScaleX, 0.7f * MobLib::g_fContentScaleY);
    const float cx = MobLib::g_fCommonScaleX, cy = MobLib::g_fCommonScaleY;
    m_pPulses[PULSE_WIN_AMOUNT] = m_pWinImage->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(0.125f, cx, cy), eng::ScaleTo::create(0.125f, 0.7f * cx, 0.7f * cy)}));
}
