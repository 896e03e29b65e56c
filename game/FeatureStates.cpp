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
