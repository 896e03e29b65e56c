// The states and buttons of the machine's features (the free-spin intro and summary, the scatter
// presentation, the random features of losing spins, boosters, the level-up popup and wheel,
// double-up) as they run while those features show nothing of their own: each leads where the game
// goes on when its feature does not apply. The features replace these handlers one by one.
#include "app/GameApplication.h"
#include "data/state/ProgressionAchievements.h"
#include "game/GameGlobals.h"
#include "game/GameScene.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "slot/MathModel.h"

#include <cstdio>

// ---- Random features of losing spins: none is drawn, so none runs ---------------------------------

void CSceneGame::OnStateSymbolSwapInEnter(float) {
    m_eFeature = -1;
    m_eState = STATE_ADD_EXPERIENCE_ENTER;
}
void CSceneGame::OnStateSymbolSwapIn(float) {
    m_eFeature = -1;
    m_eState = STATE_ADD_EXPERIENCE_ENTER;
}
void CSceneGame::OnStateSymbolSwapOutEnter(float) {
    m_eFeature = -1;
    m_eState = STATE_ADD_EXPERIENCE_ENTER;
}
void CSceneGame::OnStateSymbolSwapOut(float) {
    m_eFeature = -1;
    m_eState = STATE_ADD_EXPERIENCE_ENTER;
}
void CSceneGame::OnStateFeatureExperienceEnter(float) {
    m_eState = STATE_SYMBOL_SWAP_OUT_ENTER;
}
void CSceneGame::OnStateFeatureExperience(float) {
    m_eState = STATE_SYMBOL_SWAP_OUT_ENTER;
}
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
void CSceneGame::OnStateFeatureBigWinEnter(float) {
    m_eState = STATE_SYMBOL_SWAP_OUT_ENTER;
}
void CSceneGame::OnStateFeatureBigWin(float) {
    m_eState = STATE_SYMBOL_SWAP_OUT_ENTER;
}

// ---- Level-up wheel: no wheel ----------------------------------------------------------------------

void CSceneGame::OnStateBonusRoundEnter(float) {
    m_eState = STATE_BONUS_ROUND_EXIT;
}
void CSceneGame::OnStateBonusRound(float) {}
void CSceneGame::OnStateBonusRoundAnimWaitEnter(float) {
    m_eState = STATE_BONUS_ROUND_ANIM_WAIT;
}
void CSceneGame::OnStateBonusRoundAnimWait(float) {
    m_eState = STATE_BONUS_ROUND_COLLECT_ENTER;
}
void CSceneGame::OnStateBonusRoundCollectEnter(float) {
    m_eState = STATE_BONUS_ROUND_COLLECT;
}
void CSceneGame::OnStateBonusRoundCollect(float) {
    m_eState = STATE_BONUS_ROUND_OUTRO_ENTER;
}
void CSceneGame::OnStateBonusRoundOutroEnter(float) {
    m_eState = STATE_BONUS_ROUND_OUTRO;
}
void CSceneGame::OnStateBonusRoundOutro(float) {
    m_eState = STATE_BONUS_ROUND_EXIT;
}

void CSceneGame::OnStateBonusRoundExit(float) {
    UpdateCreditsAvailable();
    if (g_bDisplayHelpPopups[HELP_POPUP_BOOSTERS] && g_nNumWandsOwned > 0) {
        g_bDisplayHelpPopups[HELP_POPUP_BOOSTERS] = false;
        ShowHelpPopup(HELP_POPUP_BOOSTERS);
    }
    if (g_bAutoBumpLines || g_bAutoBumpDenom) {
        MaxBetButtonCallback(nullptr);
        g_bAutoBumpLines = false;
        g_bAutoBumpDenom = false;
    }
    m_eReturnState = STATE_ADD_EXPERIENCE;
    m_eState = STATE_SHOW_INTERSTITIAL_ENTER;
}

// ---- Double-up: the win is collected as it stands -------------------------------------------------

void CSceneGame::DoubleUpButtonCallback(eng::Ref*) {
    if (m_eState == STATE_CYCLE_WINS) {
        ClearAnimations();
        ClearPaylines();
    }
    m_eState = STATE_DOUBLE_UP_ENTER;
}

void CSceneGame::DoubleUpGameButtonCallback(eng::Ref*) {}

void CSceneGame::OnStateDoubleUpEnter(float) {
    DisableButtons();
    if (m_pDoubleUpButton) {
        m_pDoubleUpButton->setEnabled(false);
        m_pDoubleUpButton->setVisible(false);
    }
    m_eState = STATE_DOUBLE_UP_EXIT;
}

void CSceneGame::OnStateDoubleUpWait(float) {}
void CSceneGame::OnStateDoubleUpShowCardEnter(float) {
    m_eState = STATE_DOUBLE_UP_SHOW_CARD;
}
void CSceneGame::OnStateDoubleUpShowCard(float) {
    m_eState = STATE_DOUBLE_UP_WIN;
}
void CSceneGame::OnStateDoubleUpWin(float) {
    m_eState = STATE_DOUBLE_UP_EXIT;
}
void CSceneGame::OnStateDoubleUpLose(float) {
    m_eState = STATE_DOUBLE_UP_EXIT;
}

void CSceneGame::OnStateDoubleUpExit(float) {
    if (m_pDoubleUpButton) {
        m_pDoubleUpButton->setEnabled(false);
        m_pDoubleUpButton->setVisible(false);
    }
    UpdateCreditsAvailable();
    UpdateCreditsWon();
    m_eState = STATE_IDLE_ENTER;
}
