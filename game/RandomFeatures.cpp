// The random features of losing spins (states 24 to 36): after 4 to 8 losing spins a draw may explode
// feature symbols onto a played line. The experience feature counts bonus experience, gathered from
// the bets of earlier losing spins, into the player's experience; the big-win feature adds jackpot
// pieces and, at 20 pieces, counts the progressive jackpot into the balance. The swapped symbols stand
// in the symbol grid and the live strips until the swap out puts the kept ones back.
#include "game/RandomFeatures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "app/flow/SceneHelpers.h"
#include "data/state/Money.h"
#include "data/state/ProgressionBonus.h"
#include "data/state/ProgressionCredits.h"
#include "game/GameScene.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/reels/MobReels.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sprites/MobSpriteSheet.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/Actions.h"
#include "slot/LSMachineData.h"
#include "slot/Random.h"

namespace MobLib {
// Indexed by reel and row like g_nSymbolGrid. A cell means something only after a swap in has
// stored the original symbol there.
int32_t g_nReplaceSymbolGrid[MOB_MAX_REELS][MOB_MAX_ROWS] = {};
}

namespace {

constexpr int kFeatureExperience = MACHINE_FEATURE_EXPERIENCE;
constexpr int kFeatureBonusPiece = 1;
constexpr int kFeatureFrenzySpins = 2;
constexpr int kFeatureBigWin = MACHINE_FEATURE_BIG_WIN;

// At 15 explosion frames a second, 0.4 seconds let about six frames run before the symbol beneath
// changes. The explosion has to last longer than this, because a reel whose explosion already
// stands at its last frame is passed over by the swap in.
constexpr float kSwapDelay = 0.4f;
constexpr float kSwapWinAnimTime = 0.8f;
constexpr float kExplosionFramesPerSecond = 15.0f;
constexpr float kExperienceTick = 0.12f;
constexpr float kBigWinShowSeconds = 4.0f;
// The label rests 0.6 seconds on its symbol and then flies for 0.6, so it reaches the experience
// display 1.2 seconds after the swap.
constexpr float kLabelWait = 0.6f;
constexpr float kLabelFlight = 0.6f;
constexpr int kLabelX = 940;  // next to the experience percentage
constexpr int kLabelY = 33;
constexpr int kLayerXPLabels = 999;

int BigWinPieces() {
    return std::accumulate(std::begin(g_nBigWinCount), std::end(g_nBigWinCount), 0);
}

bool ExplosionAtLastFrame(const CMobSpriteSheet* pAnim) {
    // A missing sheet counts as finished, while ExplosionPlaying reports it as not playing.
    // Together they let a reel without an explosion drop out without holding up the state.
    return !pAnim || pAnim->m_nCurrentFrame >= pAnim->m_nFrameCount;
}

bool ExplosionPlaying(const CMobSpriteSheet* pAnim) {
    return pAnim && pAnim->m_nPlayMode != 0;
}

void PlaySwapSound(int nNumber) {
    // Sounds are numbered from 1 and the array from 0. A number outside the range plays nothing,
    // so callers may pass a feature count unchecked.
    if (nNumber < 1 || nNumber > CSceneGame::kNumSymbolSwapSounds) return;
    if (CMobSound* pSound = CSceneGame::s_pSymbolSwapSounds[nNumber - 1]) pSound->Play(false);
}

}  // namespace

// ---- The trigger and the draw --------------------------------------------------------------------

bool CSceneGame::CheckNoWinForFeature() {
    return Session().LosingSpin(m_nFeatureValue);
}

void CSceneGame::SetupFeature() {
    const sMachineFeature feature = Session().DrawFeature(m_nFeatureValue);
    m_eFeature = feature.nType;
    // With no feature drawn the spin goes straight on to its experience, and m_nFeatureCount keeps
    // its old value. The count is valid only once a feature has been drawn.
    if (feature.nType == MACHINE_FEATURE_NONE) {
        m_eState = STATE_ADD_EXPERIENCE_ENTER;
        return;
    }
    m_nFeatureCount = feature.nCount;
    m_eState = STATE_SYMBOL_SWAP_IN_ENTER;
}

// ---- The explosions ------------------------------------------------------------------------------

void CSceneGame::CreateSymbolSwapAnim(int nReel, int nRow) {
    if (nReel < 0 || nReel >= kMaxSceneReels || !m_pSymbolExplosions[nReel] || !MobLib::g_pReels) return;
    const CMobReels* pReels = MobLib::g_pReels;
    CMobSpriteSheet* pAnim = m_pSymbolExplosions[nReel];
    // The sheet is centred on its cell. With a first reel at x 100 and a spacing of 150, for
    // example, reel 2 gives 100 + 2 * 150 = 400.
    MobSetNodePosAnchor(pAnim, pReels->GetFirstReelX() + nReel * pReels->GetReelSpacing(),
                        pReels->GetFirstRowY() + nRow * pReels->GetSymbolHeight(), 0.5f, 0.5f);
    pAnim->setVisible(true);
    pAnim->play(eMobAnimPlayOnce, kExplosionFramesPerSecond, 0);
}

void CSceneGame::DestroySymbolSwapAnim(int nReel) {
    if (nReel < 0 || nReel >= kMaxSceneReels || !m_pSymbolExplosions[nReel]) return;
    // The sheet is only stopped and hidden, not removed, so the swap out can play the same one
    // again.
    m_pSymbolExplosions[nReel]->stop();
    m_pSymbolExplosions[nReel]->setVisible(false);
}

int CSceneGame::FeatureRow(int nReel) const {
    // The row comes from win record 0, which holds the feature's line from the swap in to the end
    // of the swap out. Rewriting that record in between would make the restore look at other
    // cells. The clamps keep both table indexes in range.
    const int line = std::clamp(LineWins()[0].nLine, 0, LS_NUM_PAYLINES - 1);
    return g_nLineSymbolIntersection[line][std::clamp(nReel, 0, MOB_MAX_REELS - 1)];
}

int CSceneGame::FeatureStripPosition(int nReel) const {
    const CMobReels* pReels = MobLib::g_pReels;
    if (!pReels) return 0;
    const int length = pReels->GetReelLastPosition(nReel) + 1;
    // The strip is a ring, so rows past its end wrap to the start. With 30 positions, a stop at 29
    // and row 2, the result is 31 % 30 = 1. An empty strip gives 0 and avoids a division by zero.
    return length > 0 ? (pReels->GetReelStop(nReel) + FeatureRow(nReel)) % length : 0;
}

bool CSceneGame::AnySymbolSwapAnimPlaying() const {
    for (int j = 0; j < m_nFeatureCount && j < kMaxSceneReels; ++j)
        if (ExplosionPlaying(m_pSymbolExplosions[j])) return true;
    return false;
}

void CSceneGame::KeepLineAnimationsGoing() {
    // A finished animation is started again from record 0, so the feature's line keeps moving for
    // as long as a state calls this every frame.
    if (AreAnimationsComplete()) {
        SetLineAnimationFrames(0, true);
        StartAnimations();
    }
    ProcessAnimations();
}

// ---- 25, 26: the swap in -------------------------------------------------------------------------

void CSceneGame::OnStateSymbolSwapInEnter(float) {
    // The lower bound of 1 keeps the random range from being zero when no lines are set.
    const int line = static_cast<int>(MobRandom(static_cast<unsigned long>(std::max(g_nNumLines, 1))));
    const int symbol = g_pCurrentMathModel ? g_pCurrentMathModel->GetFeatureSymbol(m_eFeature) : 0;
    // The usual animation time is kept here and put back when the swap in ends. The swap out does
    // the same with the same field, so the two must not overlap.
    m_fSavedWinAnimTime = m_fWinAnimTime;
    m_fWinAnimTime = kSwapWinAnimTime;
    m_fStateTime = 0.0f;
    m_fAnimTime = 0.0f;
    m_fSwapTime = 0.0f;
    m_nFeatureTotal = 0;

    // Record 0 is borrowed to describe the feature as if it were a line win, with zero credits so
    // that it carries no pay. It must be filled before the explosions are placed, since FeatureRow
    // reads its line.
    sMobLineWinInfo& rec = LineWins()[0];
    rec.nSymbol = symbol;
    rec.nLine = line;
    rec.nCount = m_nFeatureCount;
    rec.bWildUsed = 0;
    rec.bAnyBar = 0;
    rec.nBonus = 0;
    rec.nCredits = 0;
    // The win boxes frame the feature's line while it runs.
    m_nShownWin = 0;

    ClearAnimations();
    for (int j = 0; j < m_nFeatureCount && j < kMaxSceneReels; ++j) {
        m_bSwapped[j] = false;
        CreateSymbolSwapAnim(j, FeatureRow(j));
    }
    PlaySwapSound(1);
    m_eState = STATE_SYMBOL_SWAP_IN;
}

void CSceneGame::OnStateSymbolSwapIn(float) {
    KeepLineAnimationsGoing();
    m_fSwapTime += m_fFrameTime;
    for (int j = 0; j < m_nFeatureCount && j < kMaxSceneReels; ++j) {
        // A reel swaps once, after the delay and while its explosion still covers the symbol.
        // m_bSwapped stops later frames from storing the feature symbol over the kept original.
        if (ExplosionAtLastFrame(m_pSymbolExplosions[j]) || m_bSwapped[j] || m_fSwapTime < kSwapDelay)
            continue;
        const int row = FeatureRow(j);
        const int p = FeatureStripPosition(j);
        const int symbol = LineWins()[0].nSymbol;
        // The original is kept before it is overwritten, first in the grid and then in the strip.
        // Both need the change: the grid holds the symbol by reel and row, the strip by its
        // position on the reel.
        MobLib::g_nReplaceSymbolGrid[j][row] = MobLib::g_nSymbolGrid[j][row];
        MobLib::g_nSymbolGrid[j][row] = symbol;
        MobLib::g_nReplaceReelTable[j][p] = MobLib::g_nReelTable[j][p];
        MobLib::g_nReelTable[j][p] = symbol;
        // Should the swap out not run, the reels put their strip back while it is out of sight.
        MobLib::g_bReplaceReel[j] = true;

        if (m_eFeature == 0) {
            // The value is added once per swapped reel. With a value of 500 on three reels, each
            // label shows 5, the total becomes 1500 and the status message later reads 15 BONUS XP
            // WON.
            m_nFeatureTotal += m_nFeatureValue;
            char text[32];
            std::snprintf(text, sizeof text, "%llu", m_nFeatureValue / 100);
            const CMobReels* pReels = MobLib::g_pReels;
            const int x = pReels ? pReels->GetFirstReelX() + j * pReels->GetReelSpacing() : 0;
            const int y = pReels ? pReels->GetFirstRowY() + row * pReels->GetSymbolHeight() : 0;
            CMobShadowLabelBMFont* pLabel = MobAddShadowLabel(this, "impact_22_white_stroke_black.fnt", text,
                                                              x, y, 0.5f, 0.5f, kLayerXPLabels);
            if (pLabel) {
                MobSetNodePosAnchorScaleCommon(pLabel, x, y, 0.5f, 0.5f, 2.0f, 2.0f);
                m_pXPMoves[j] = pLabel->runAction(eng::Sequence::create(
                    {eng::DelayTime::create(kLabelWait),
                     eng::MoveTo::create(kLabelFlight, MobDesignPoint(kLabelX, kLabelY))}));
            }
            // Stored even when null, so the restore can tell that this reel has no label to
            // remove.
            m_pXPLabels[j] = pLabel;
        }
        m_bSwapped[j] = true;
        m_fStateTime = 0.0f;
        m_fAnimTime = 0.0f;
        // The line animation is rebuilt after each swap, because the symbols it works on have just
        // changed.
        ClearAnimations();
        SetLineAnimationFrames(0, true);
        StartAnimations();
    }
    if (AnySymbolSwapAnimPlaying()) return;

    for (int j = 0; j < m_nFeatureCount && j < kMaxSceneReels; ++j) {
        DestroySymbolSwapAnim(j);
        m_bSwapped[j] = false;
    }
    m_fWinAnimTime = m_fSavedWinAnimTime;
    switch (m_eFeature) {
    case kFeatureExperience:
        // The gathered value is spent only now, since every reel's swap above still reads it. The
        // other features leave it as it is.
        m_nFeatureValue = 0;
        m_eState = STATE_FEATURE_EXPERIENCE_ENTER;
        break;
    case kFeatureBigWin:
        m_eState = STATE_FEATURE_BIG_WIN_ENTER;
        break;
    case kFeatureBonusPiece:
        m_eState = STATE_FEATURE_BONUS_PIECE_ENTER;
        break;
    case kFeatureFrenzySpins:
        m_eState = STATE_FEATURE_FRENZY_SPINS_ENTER;
        break;
    default:
        m_eFeature = -1;
        m_eState = STATE_ADD_EXPERIENCE_ENTER;
        break;
    }
}

// ---- 27, 28: the swap out ------------------------------------------------------------------------

void CSceneGame::OnStateSymbolSwapOutEnter(float) {
    ClearAnimations();
    m_fSavedWinAnimTime = m_fWinAnimTime;
    m_fWinAnimTime = kSwapWinAnimTime;
    m_fStateTime = 0.0f;
    m_fAnimTime = 0.0f;
    m_fSwapTime = 0.0f;
    for (int j = 0; j < m_nFeatureCount && j < kMaxSceneReels; ++j) {
        m_bSwapped[j] = false;
        CreateSymbolSwapAnim(j, FeatureRow(j));
    }
    // The number of swapped reels picks the sound: three reels play sound 3, whereas the swap in
    // plays sound 1 whatever the count.
    PlaySwapSound(m_nFeatureCount);
    m_eState = STATE_SYMBOL_SWAP_OUT;
}

void CSceneGame::OnStateSymbolSwapOut(float) {
    m_fSwapTime += m_fFrameTime;
    for (int j = 0; j < m_nFeatureCount && j < kMaxSceneReels; ++j) {
        if (ExplosionAtLastFrame(m_pSymbolExplosions[j]) || m_bSwapped[j] || m_fSwapTime < kSwapDelay)
            continue;
        RestoreSwappedSymbol(j);
        m_bSwapped[j] = true;
        m_fStateTime = 0.0f;
        m_fAnimTime = 0.0f;
    }
    if (AnySymbolSwapAnimPlaying()) return;

    for (int j = 0; j < m_nFeatureCount && j < kMaxSceneReels; ++j) {
        // An explosion that ended before its reel's turn still gives the symbol back.
        if (!m_bSwapped[j]) RestoreSwappedSymbol(j);
        DestroySymbolSwapAnim(j);
        m_bSwapped[j] = false;
    }
    // Cleared only after the loop, because RestoreSwappedSymbol takes the line and the symbol from
    // this record.
    std::memset(&LineWins()[0], 0, sizeof(sMobLineWinInfo));
    ClearAnimations();
    m_nShownWin = -1;
    m_eFeature = -1;
    m_fWinAnimTime = m_fSavedWinAnimTime;
    m_eState = STATE_ADD_EXPERIENCE_ENTER;
}

void CSceneGame::RestoreSwappedSymbol(int nReel) {
    const int row = FeatureRow(nReel);
    const int p = FeatureStripPosition(nReel);
    // Only a position that shows the feature's symbol was swapped.
    const int symbol = LineWins()[0].nSymbol;
    // The grid and the strip are tested separately, so one that has already been put back is left
    // alone while the other is still restored. Row and position are worked out again here, so the
    // reel stop must be the same as at the swap in.
    if (MobLib::g_nSymbolGrid[nReel][row] == symbol)
        MobLib::g_nSymbolGrid[nReel][row] = MobLib::g_nReplaceSymbolGrid[nReel][row];
    if (MobLib::g_nReelTable[nReel][p] == symbol)
        MobLib::g_nReelTable[nReel][p] = MobLib::g_nReplaceReelTable[nReel][p];
    if (m_pXPLabels[nReel]) {
        // The flight may still be running, so it is stopped before the label goes. The pointer is
        // then cleared, which makes another call for the same reel harmless to the label.
        m_pXPLabels[nReel]->stopAllActions();
        m_pXPLabels[nReel]->removeFromParent(true);
        m_pXPLabels[nReel] = nullptr;
    }
    m_pXPMoves[nReel].reset();
}

// ---- 29, 30: the experience feature counts its points in ---------------------------------------

void CSceneGame::OnStateFeatureExperienceEnter(float) {
    for (int j = 0; j < kMaxSceneReels; ++j)
        if (m_pSymbolExplosions[j]) m_pSymbolExplosions[j]->setVisible(false);
    char text[48];
    std::snprintf(text, sizeof text, "%d BONUS XP WON", static_cast<int>(m_nFeatureTotal / 100));
    UpdateStatusMessage(text);
    // A quarter of the total is added per tick. A total of 1510 gives steps of 377: four ticks add
    // 1508 and a fifth adds the last 2. Totals of 3 or less use a step of 1, so the step is never
    // zero and the count comes to an end.
    m_nFeatureStep = m_nFeatureTotal > 3 ? m_nFeatureTotal / 4 : 1;
    m_fSwapTime = 0.0f;
    m_eState = STATE_FEATURE_EXPERIENCE;
}

void CSceneGame::OnStateFeatureExperience(float) {
    m_fSwapTime += m_fFrameTime;
    if (m_fSwapTime <= kExperienceTick) return;
    m_fSwapTime = 0.0f;
    // The session adds each tick's part; a level it reaches shows after the spin.
    if (m_nFeatureTotal < m_nFeatureStep) {
        Session().AddFeatureExperience(m_nFeatureTotal);
        m_nFeatureTotal = 0;
        m_eState = STATE_SYMBOL_SWAP_OUT_ENTER;
    } else {
        Session().AddFeatureExperience(m_nFeatureStep);
        m_nFeatureTotal -= m_nFeatureStep;
    }
    // Both branches come through here, so the display follows the last tick as well.
    UpdateExperience();
}

// ---- 31 to 34: the bonus-piece and frenzy-spins draws start no feature ---------------------------

void CSceneGame::OnStateFeatureBonusPieceEnter(float) {
    m_eState = STATE_ADD_EXPERIENCE_ENTER;
}
void CSceneGame::OnStateFeatureBonusPiece(float) {
    m_eState = STATE_ADD_EXPERIENCE_ENTER;
}
void CSceneGame::OnStateFeatureFrenzySpinsEnter(float) {
    m_eState = STATE_ADD_EXPERIENCE_ENTER;
}
void CSceneGame::OnStateFeatureFrenzySpins(float) {
    m_eState = STATE_ADD_EXPERIENCE_ENTER;
}

// ---- 35, 36: the big-win feature shows the pieces, and 20 of them pay the jackpot ---------------

void CSceneGame::OnStateFeatureBigWinEnter(float) {
    UpdateProgressiveText();
    ShowProgressiveTab();
    // The tab stays up until this time has run out, and the next state does nothing but animate
    // the line until then.
    m_fProgressiveTime = kBigWinShowSeconds;
    KeepLineAnimationsGoing();
    m_eState = STATE_FEATURE_BIG_WIN;
}

void CSceneGame::OnStateFeatureBigWin(float) {
    KeepLineAnimationsGoing();
    if (m_fProgressiveTime > 0.0f) return;
    HideProgressiveTab();
    // Below the limit the feature ends with the swap out and the pieces stay counted: 19 pieces
    // leave here, 20 go on to the jackpot.
    if (BigWinPieces() < kJackpotPieces) {
        m_eState = STATE_SYMBOL_SWAP_OUT_ENTER;
        return;
    }
    // The jackpot: 1 % of every bet placed since the last one, whatever the bet index of this spin.
    Session().PayJackpot();
    // The skip mark and the pay time are reset before the count is set up, so nothing from an
    // earlier win cuts this one short.
    m_bSkip = false;
    m_fPayTime = 0.0f;
    CountWinInit(true);
    char amount[kCreditsStringSize], text[96];
    std::snprintf(text, sizeof text, "PROGRESSIVE JACKPOT WON %s",
                  FormatCreditsString(g_nGameWin, amount, false, true));
    UpdateStatusMessage(text);
    if (m_pStopButton) m_pStopButton->setEnabled(true);
    // The jackpot leaves through the win count and not through the swap out, so record 0 and the
    // swapped symbols are still in place at this point.
    m_eState = STATE_COUNT_WIN;
}
