/*
 * Builds the machine's scene from a math model that must already be current. The steps of init
 * depend on each other: the symbols are loaded before the reels are made from the same symbol
 * table, and the reels are put in a global, which the win presentation reads, before the base init
 * runs last. A step that fails ends init with false. The layers put the reels between two images.
 */
#include "game/TorvaneTokensGame.h"

#include "app/flow/SceneHelpers.h"
#include "data/state/Globals.h"
#include "moblib/reels/MobReels.h"
#include "moblib/sprites/MobSprite.h"
#include "platform/engine/Director.h"
#include "slot/LSMachineData.h"
#include "slot/MathModel.h"

namespace {

// The reels: 5 reels of 3 rows, the first reel's centre at x 148, the top row's at y 172, reels 184
// apart, symbols 170 high, 80 pixels a 1/30 s downwards, 1.1 s of spin plus 0.23 s per reel.
constexpr int kReels = 5;
constexpr int kRows = 3;
// Reel centres fall at x 148, 332, 516, 700 and 884, row centres at y 172, 342 and 512.
constexpr int kFirstReelX = 148;
constexpr int kFirstRowY = 172;
constexpr int kReelSpacing = 184;
constexpr int kSymbolHeight = 170;
constexpr int kReelSpeed = -80;
constexpr float kSpinDuration = 1.1f;
constexpr float kSpinDurationStep = 0.23f;

constexpr int kLayerReelsBackground = 0;
constexpr int kLayerReels = 100;
constexpr int kLayerReelsForeground = 500;

}  // namespace

CSceneTorvaneTokensGame::CSceneTorvaneTokensGame() {
    m_eBonusScene = SCENE_BONUS;
    m_eHelpScene = SCENE_HELP;
}

CSceneTorvaneTokensGame::~CSceneTorvaneTokensGame() = default;

eng::Scene* CSceneTorvaneTokensGame::scene() {
    return MobBuildScene<CSceneTorvaneTokensGame>(true);
}

bool CSceneTorvaneTokensGame::init() {
    if (!CSceneLayer::init() || !g_pCurrentMathModel) return false;
    // The win code relies on both counts: the first filters bonus messages, the second bounds the
    // win records.
    m_nNumSymbols = g_pCurrentMathModel->GetNumSymbols();
    m_nNumPaylines = LS_NUM_PAYLINES;
    SetSpinSoundFiles(g_pTT_SpinSoundFiles, g_pTT_RespinSoundFiles);
    if (!MobAddImage(this, g_szGameImageResDir, "ls_reels_background.png", 0, 66, 0.0f, 1.0f,
                     kLayerReelsBackground))
        return false;
    if (!LoadSymbols(g_sTT_SymbolInfo, g_pTT_SymbolSoundFiles)) return false;
    CMobReels* pReels = CMobReels::createWithSymbols(g_pCurrentMathModel, g_sTT_SymbolInfo, kReels, kRows,
                                                     kFirstReelX, kFirstRowY, kReelSpacing, kSymbolHeight,
                                                     kReelSpeed, kSpinDuration, kSpinDurationStep);
    if (!pReels) return false;
    MobLib::g_pReels = pReels;
    pReels->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    // With the anchor at the top left, this height pins that corner of the reels to the window's
    // top left.
    pReels->setPosition(eng::Vec2(0.0f, eng::Director::instance().getWinSize().height));
    pReels->setVisible(true);
    addChild(pReels, kLayerReels);
    if (!MobAddImage(this, g_szGameImageResDir, "ls_reels_foreground.png", 0, 66, 0.0f, 1.0f,
                     kLayerReelsForeground))
        return false;
    return CSceneGame::init();
}
