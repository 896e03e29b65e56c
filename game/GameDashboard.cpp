// The dashboard: the nodes around the reels, the labels and how they are rewritten, the multiplier
// tab and free-spin header, the booster lines, the help bubbles, the sale clock and badge, and the
// progressive strip.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "app/flow/SceneHelpers.h"
#include "app/startup/CommonSounds.h"
#include "data/net/CMobServerTime.h"
#include "data/state/Money.h"
#include "data/state/ProgressionAnimation.h"
#include "data/state/ProgressionCredits.h"
#include "data/state/ProgressionLevels.h"
#include "game/GameGlobals.h"
#include "game/GameScene.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/ads/MobAds.h"
#include "moblib/reels/MobPaylineSprite.h"
#include "moblib/services/MobPurge.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/sprites/MobSpriteSheet.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/Actions.h"
#include "platform/engine/SpriteFrame.h"
#include "slot/LSPaylineData.h"

// Indexed by g_eActiveBoosterType, 0 to 2; UpdateWandMessages tests the range first.
const char* const g_pWandStatusDescriptions[3] = {"BOOSTER ACTIVE", "BOOSTER ACTIVE", "INSTANT FREE SPINS"};

namespace {

// Layers of the dashboard.
constexpr int kLayerExpBacking = 2001;
// A higher number is drawn on top. The experience bar at 2002 lies over its backing at 2001 and
// under the frame at 2003, and the labels at 2004 come over the frame.
constexpr int kLayerExpBar = 2002;
constexpr int kLayerPaylines = 3001;
constexpr int kLayerPaylineTags = 3002;
// One on each side of 100: g_bWinBoxesUnderSymbols puts the win boxes at 99, otherwise they are at
// 101.
constexpr int kLayerWinBoxOver = 101;
constexpr int kLayerWinBoxUnder = 99;
constexpr int kLayerDashLabels = 2004;
constexpr int kLayerButtonMenu = 2004;
constexpr int kLayerDashMenu = 2008;
constexpr float kLevelLabelScale = 0.75f;  // the level label within the experience window
constexpr int kLayerDashFrame = 2003;
constexpr int kLayerDashCoin = 2005;
// Below the frame at 2003, so the effect darkens the reels and leaves the dashboard bright.
constexpr int kLayerFiveOfAKindDimmer = 1995;
constexpr int kLayerFiveOfAKindStars = 2005;
constexpr int kLayerFiveOfAKindText = 2010;
constexpr int kLayerFreeSpinsLeft = 2005;
// Below the frame too, which hides the strip until ShowProgressiveTab raises it.
constexpr int kLayerProgressive = 1999;
constexpr int kLayerFlyingCoins = 11000;
constexpr int kLayerExplosions = 1000;
constexpr int kLayerSaleClock = 2005;
constexpr int kLayerHelpBubble = 2900;

const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kBoosterGreen(36, 255, 0);
const eng::Color3B kYellow(255, 255, 0);

struct sHelpBubble {
    const char* pszImage;
    int x, y;
};
// The rows follow the HELP_POPUP values, since ShowHelpPopup uses the value as index. A new value
// before HELP_POPUP_NONE needs its row here; without one the row would be zero, with a null image.
constexpr sHelpBubble kHelpBubbles[HELP_POPUP_NONE] = {
    {"help_popups/ui_help_box_coinbonus.png", 725, 500}, {"help_popups/ui_help_box_earncoins.png", 360, 500},
    {"help_popups/ui_help_box_xp.png", 725, 69},         {"help_popups/ui_help_box_boosters.png", 461, 69},
    {"help_popups/ui_help_box_levelup.png", 156, 464},
};

// A dashboard button: three images "%s/buttons/<name>_up.png", _down, _disabled, anchored at its top left.
CMobButton* MakeButton(CSceneGame* pScene, const char* pszName, void (CSceneGame::*pfn)(eng::Ref*), int x,
                       int y) {
    return MobMakeStemButton(pszName, x, y, 0.0f, 1.0f, pScene, pfn);
}

CMobShadowLabelBMFont* AddLabel(eng::Node* pParent, const char* pszFont, const char* pszText, int x, int y,
                                float ax, float ay, int z) {
    CMobShadowLabelBMFont* pLabel = MobAddShadowLabel(pParent, pszFont, pszText, x, y, ax, ay, z);
    if (pLabel) pLabel->setColor(kWhite);
    return pLabel;
}

CMobSpriteSheet* AddAnimation(eng::Node* pParent, const char* pszFile, float ax, float ay, float scale,
                              int z) {
    // The sheet is added hidden and without a position; the caller places it. On null nothing is
    // added, and the caller has to test for it.
    CMobSpriteSheet* pAnim = CreateAnimation(pszFile, true, false);
    if (!pAnim) return nullptr;
    pAnim->setAnchorPoint(eng::Vec2(ax, ay));
    pAnim->setScaleX(scale * MobLib::g_fContentScaleX);
    pAnim->setScaleY(scale * MobLib::g_fContentScaleY);
    pAnim->setVisible(false);
    pParent->addChild(pAnim, z);
    return pAnim;
}

// Rewrites the label only when the text differs, which spares the work of laying out the same
// letters again. The text must not be null.
void SetLabelIfChanged(CMobShadowLabelBMFont* pLabel, const char* pszText) {
    if (pLabel && pLabel->getLabel() && pLabel->getLabel()->getString() != pszText)
        pLabel->setString(pszText);
}

std::string FormatCredits(unsigned long long value) {
    // The text is copied into the returned string before this local buffer goes out of scope.
    char text[kCreditsStringSize];
    return FormatCreditsString(value, text, false, true);
}

}  // namespace

// ---- Building ------------------------------------------------------------------------------------

bool CSceneGame::CreateDashboard() {
    // The steps run in this order and the first failure ends the build, leaving the earlier nodes
    // in place. m_nNumReels has to be set before, as it decides how many win boxes and explosions
    // are made.
    return CreateButtons() && CreateLabels() && CreateWinNodes() && CreateFeatureNodes();
}

bool CSceneGame::CreateButtons() {
    m_pBetButton = MakeButton(this, "ui_btn_bet", &CSceneGame::BetButtonCallback, 306, 704);
    m_pLinesButton = MakeButton(this, "ui_btn_lines", &CSceneGame::LinesButtonCallback, 114, 704);
    m_pSpinButton = MakeButton(this, "ui_btn_spin", &CSceneGame::SpinButtonCallback, 883, 661);
    // menuWithItems takes a list that ends in null, so a button that failed to load would cut the
    // menu short.
    if (!m_pBetButton || !m_pLinesButton || !m_pSpinButton) return false;
    m_pButtonMenu = CMobMenu::menuWithItems(m_pBetButton, m_pLinesButton, m_pSpinButton, nullptr);
    if (!m_pButtonMenu) return false;
    // The second menu below gets no such callback, so MenuHoldButtonCallback deals with just the
    // bet, lines and spin buttons.
    m_pButtonMenu->setMenuHoldButtonCallback(this, &CSceneGame::MenuHoldButtonCallback);
    m_pButtonMenu->setPosition(eng::Vec2(0, 0));
    addChild(m_pButtonMenu, kLayerButtonMenu);

    m_pBuyButton = MakeButton(this, "ui_btn_buy", &CSceneGame::BuyButtonCallback, 277, 2);
    m_pBoosterButton = MakeButton(this, "ui_btn_booster", &CSceneGame::WandButtonCallback, 644, 1);
    m_pMaxButton = MakeButton(this, "ui_btn_max", &CSceneGame::MaxBetButtonCallback, 498, 704);
    m_pMenuButton = MakeButton(this, "ui_btn_menu", &CSceneGame::MenuButtonCallback, 5, 661);
    m_pStopButton = MakeButton(this, "ui_btn_stop", &CSceneGame::StopButtonCallback, 883, 661);
    const MobPath doubleUp(g_szAppImageResDir, "buttons/ui_btn_double_up_up.png");
    const MobPath doubleUpDown(g_szAppImageResDir, "buttons/ui_btn_double_up_down.png");
    // There is no separate disabled image: the pressed one serves for both.
    m_pDoubleUpButton = CMobButton::createWithFile(doubleUp, doubleUpDown, doubleUpDown, this,
                                                   &CSceneGame::DoubleUpButtonCallback);
    if (!m_pBuyButton || !m_pBoosterButton || !m_pMaxButton || !m_pMenuButton || !m_pStopButton ||
        !m_pDoubleUpButton)
        return false;
    MobSetNodePosAnchorScaleContent(m_pDoubleUpButton, 784, 661, 0.5f, 1.0f, 0.8f, 0.8f);
    // SPIN and STOP share their place and their keys: the one shown takes the key.
    m_pSpinButton->setShortcutKeys({eng::key::kSpace, eng::key::kEnter});
    m_pStopButton->setShortcutKeys({eng::key::kSpace, eng::key::kEnter});
    m_pLinesButton->setShortcutKeys({eng::key::letter('l')});
    m_pBetButton->setShortcutKeys({eng::key::letter('b')});
    m_pMaxButton->setShortcutKeys({eng::key::letter('x')});
    m_pStopButton->setVisible(false);
    m_pDoubleUpButton->setVisible(false);
    m_pDoubleUpButton->setEnabled(false);
    m_pDashMenu = CMobMenu::menuWithItems(m_pBuyButton, m_pBoosterButton, m_pMaxButton, m_pMenuButton,
                                          m_pStopButton, m_pDoubleUpButton, nullptr);
    if (!m_pDashMenu) return false;
    m_pDashMenu->setPosition(eng::Vec2(0, 0));
    addChild(m_pDashMenu, kLayerDashMenu);
    return true;
}

bool CSceneGame::CreateLabels() {
    // Anchored at its right edge, so a longer balance grows to the left.
    m_pCreditsLabel = AddLabel(this, "hatten_white_36.fnt", "00", 254, 14, 1.0f, 1.0f, kLayerDashLabels);
    m_pLevelLabel = AddLabel(this, "hatten_white_30.fnt", "1", 848, 17, 1.0f, 0.5f, kLayerDashLabels);
    m_pExpLabel =
        AddLabel(this, "hatten_40_white_stroke_black.fnt", "00", 940, 35, 0.5f, 0.5f, kLayerDashLabels);
    m_pLinesLabel = AddLabel(this, "hatten_white_36.fnt", "0", 206, 682, 0.5f, 0.5f, kLayerDashLabels);
    m_pCreditsPerLineLabel =
        AddLabel(this, "hatten_white_36.fnt", "0", 400, 682, 0.5f, 0.5f, kLayerDashLabels);
    m_pCreditsBetLabel = AddLabel(this, "hatten_white_36.fnt", "0", 588, 682, 0.5f, 0.5f, kLayerDashLabels);
    m_pWinLabel = AddLabel(this, "hatten_white_36.fnt", "0", 784, 732, 0.5f, 0.5f, kLayerDashLabels);
    m_pStatusLabel =
        AddLabel(this, "hatten_white_30.fnt", "GOOD LUCK!", 512, 638, 0.5f, 0.5f, kLayerDashLabels);
    m_pWandDescLabel = AddLabel(this, "hatten_white_30.fnt", "", 100, 638, 0.5f, 0.5f, kLayerDashLabels);
    m_pWandPlaysLabel = AddLabel(this, "hatten_white_30.fnt", "", 904, 638, 0.5f, 0.5f, kLayerDashLabels);
    if (!m_pCreditsLabel || !m_pLevelLabel || !m_pExpLabel || !m_pLinesLabel || !m_pCreditsPerLineLabel ||
        !m_pCreditsBetLabel || !m_pWinLabel || !m_pStatusLabel || !m_pWandDescLabel || !m_pWandPlaysLabel)
        return false;
    m_pCreditsLabel->setAlignment(eng::TextAlignment::Right);
    // Centred on y 17, the level's letters would reach over the experience window's top edge; at
    // this scale they stay inside it, above the bar's middle.
    m_pLevelLabel->setScale(m_pLevelLabel->getScaleX() * kLevelLabelScale,
                            m_pLevelLabel->getScaleY() * kLevelLabelScale);
    // Hidden until UpdateWandMessages has a text for them.
    m_pWandDescLabel->setVisible(false);
    m_pWandPlaysLabel->setVisible(false);

    // The dashboard frame and the experience bar.
    m_pDashTop = MobAddImage(this, g_szAppImageResDir, "ui_dash_top.png", 0, 0, 0.0f, 1.0f, kLayerDashFrame);
    m_pDashCoin =
        MobAddImage(this, g_szAppImageResDir, "ui_dash_coin.png", 32, 32, 0.5f, 0.5f, kLayerDashCoin, 0.5f);
    m_pDashBottom =
        MobAddImage(this, g_szAppImageResDir, "ui_dash_bottom.png", 0, 617, 0.0f, 1.0f, kLayerDashFrame);
    m_pWinImage =
        MobAddImage(this, g_szAppImageResDir, "ui_win.png", 784, 685, 0.5f, 0.5f, kLayerDashLabels, 0.7f);
    m_pExpBarBacking = CMobSprite::CreateTexture(754, 6, 264, 56, 0, 0, 0, 255);
    addChild(m_pExpBarBacking, kLayerExpBacking);
    m_pExpBar = MobAddImage(this, g_szAppImageResDir, "ui_bar_white.png", 756, 8, 0.0f, 1.0f, kLayerExpBar);
    if (!m_pDashTop || !m_pDashCoin || !m_pDashBottom || !m_pWinImage || !m_pExpBar) return false;
    m_pExpBar->setColor(eng::Color3B(255, 0, 0));
    // Starts empty. With its anchor on the left edge, the bar grows to the right as
    // UpdateExperience raises this scale.
    m_pExpBar->setScaleX(0.0f);
    return true;
}

bool CSceneGame::CreateWinNodes() {
    // The paylines and their number tags.
    m_pPaylines = CMobPaylineSprite::spriteWithData(1024, 550, LS_NUM_PAYLINES, g_sLS_PaylineSpriteInfo);
    if (!m_pPaylines) return false;
    addChild(m_pPaylines, kLayerPaylines);
    // The sheet's frames have to be in the cache before createWithSpriteFrameName looks them up by
    // name.
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(
        MobPath(g_szAppSheetResDir, "paylines/ui_paylinetags.plist").c_str());
    for (int i = 0; i < LS_NUM_PAYLINES; ++i) {
        char name[32];
        // Payline index 0 has the tag 01, index 9 the tag 10: names count from 1 with two digits.
        std::snprintf(name, sizeof name, "ui_paylinetag_%02d.png", i + 1);
        CMobSprite* pTag = CMobSprite::createWithSpriteFrameName(name);
        if (!pTag) return false;
        MobSetNodePosAnchorScaleContent(pTag, g_sLineTagPositions[i].x, g_sLineTagPositions[i].y, 0.0f, 1.0f,
                                        1.0f, 1.0f);
        pTag->setVisible(false);
        addChild(pTag, kLayerPaylineTags);
        m_pPaylineTags[i] = pTag;
    }
    // One win box per reel.
    for (int r = 0; r < m_nNumReels && r < kMaxSceneReels; ++r) {
        m_pWinBoxes[r] = AddAnimation(this, "ui_win_box.plist", 0.5f, 0.5f, 1.0f,
                                      g_bWinBoxesUnderSymbols ? kLayerWinBoxUnder : kLayerWinBoxOver);
        if (!m_pWinBoxes[r]) return false;
    }
    // The five-of-a-kind effect.
    m_pFiveOfAKindDimmer = CMobSprite::CreateTexture(0, 66, 1024, 552, 0, 0, 0, 128);
    // It covers y 66 to 618 at about half opacity, from below the top bar to the bottom frame at
    // 617.
    m_pFiveOfAKindDimmer->setVisible(false);
    addChild(m_pFiveOfAKindDimmer, kLayerFiveOfAKindDimmer);
    m_pFiveOfAKindStars =
        AddAnimation(this, "ui_info_stars_gold_fiveofkind.plist", 0.0f, 1.0f, 1.0f, kLayerFiveOfAKindStars);
    m_pFiveOfAKindText = AddLabel(this, "futura_gold_bold_128.fnt", "5 OF A KIND", 512, 342, 0.5f, 0.5f,
                                  kLayerFiveOfAKindText);
    if (!m_pFiveOfAKindStars || !m_pFiveOfAKindText) return false;
    MobSetNodePosAnchorScaleContent(m_pFiveOfAKindStars, 170, 590, 0.0f, 1.0f, 1.0f, 1.0f);
    m_pFiveOfAKindText->setVisible(false);
    // The flying coins.
    for (int i = 0; i < kNumFlyingCoins; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "ui_coin_spin_%d.png", i + 1);
        m_pCoins[i] = MobAddImage(this, g_szAppImageResDir, file, 702, 674, 0.5f, 0.5f, kLayerFlyingCoins);
        if (!m_pCoins[i]) return false;
        m_pCoins[i]->setVisible(false);
    }
    return true;
}

bool CSceneGame::CreateFeatureNodes() {
    // The multiplier tab and the free-spin header.
    m_pMultiplierTab =
        MobAddImage(this, g_szAppImageResDir, "ui_multiplier_tab.png", 512, 3, 0.5f, 1.0f, 2001);
    m_pAllPaysLabel = AddLabel(this, "hatten_white_30.fnt", "", 512, 88, 0.5f, 0.5f, 2002);
    m_pFreeSpinsImage = MobAddImage(this, g_szAppImageResDir, "ui_free_spins.png", 388, 14, 0.0f, 1.0f, 2004);
    m_pFreeSpinBox = MobAddImage(this, g_szAppImageResDir, "ui_free_spin_box.png", 568, 3, 0.0f, 1.0f, 2004);
    m_pFreeSpinsLeft = AddLabel(this, "hatten_white_42.fnt", "0", 604, 31, 0.5f, 0.5f, kLayerFreeSpinsLeft);
    if (!m_pMultiplierTab || !m_pAllPaysLabel || !m_pFreeSpinsImage || !m_pFreeSpinBox || !m_pFreeSpinsLeft)
        return false;
    // The nodes have different types, so the list names eng::Node* explicitly; a plain braced list
    // would not deduce one type.
    for (eng::Node* pNode : std::initializer_list<eng::Node*>{
             m_pMultiplierTab, m_pAllPaysLabel, m_pFreeSpinsImage, m_pFreeSpinBox, m_pFreeSpinsLeft})
        pNode->setVisible(false);

    // The progressive strip, under the bottom of the dashboard until it is raised.
    m_pProgressiveStrip = eng::Node::create();
    // One parent node for the whole strip, so ShowProgressiveTab moves all its parts by moving the
    // node. At position 0 the parts start at y 602 and 622, around the bottom frame's edge at 617.
    addChild(m_pProgressiveStrip, kLayerProgressive);
    m_pProgressiveStrip->addChild(CMobSprite::CreateTexture(0, 622, 1024, 32, 0, 0, 0, 255), 0);
    CMobSprite* pMeter = MobAddImage(m_pProgressiveStrip, g_szAppImageResDir, "ui_progressive_meter.png", 0,
                                     602, 0.0f, 1.0f, 1);
    m_pProgressiveGold = MobAddImage(m_pProgressiveStrip, g_szAppImageResDir, "ui_progressive_gold.png", 0,
                                     602, 0.0f, 1.0f, 2);
    m_pProgressiveCount =
        AddLabel(m_pProgressiveStrip, "calibri_bold_white_32.fnt", "", 128, 638, 0.0f, 0.5f, 3);
    m_pProgressiveAmount =
        AddLabel(m_pProgressiveStrip, "calibri_bold_white_32.fnt", "", 1000, 638, 1.0f, 0.5f, 3);
    if (!pMeter || !m_pProgressiveGold || !m_pProgressiveCount || !m_pProgressiveAmount) return false;
    m_pProgressiveGold->setVisible(false);
    m_pProgressiveAmount->setAlignment(eng::TextAlignment::Right);

    // The random features' symbol explosions.
    for (int r = 0; r < m_nNumReels && r < kMaxSceneReels; ++r) {
        m_pSymbolExplosions[r] =
            AddAnimation(this, "ui_sym_explosion.plist", 0.5f, 0.5f, 2.0f, kLayerExplosions);
        if (!m_pSymbolExplosions[r]) return false;
    }
    // The sale clock.
    m_pSaleTimeBackground =
        MobAddImage(this, g_szAppImageResDir, "ui_sale_time_bkgd.png", 412, 34, 0.0f, 0.5f, kLayerSaleClock);
    m_pSaleTimeLabel =
        AddLabel(this, "calibri_bold_white_36.fnt", "", 538, 34, 0.5f, 0.5f, kLayerSaleClock + 1);
    if (!m_pSaleTimeBackground || !m_pSaleTimeLabel) return false;
    m_pSaleTimeBackground->setVisible(false);
    m_pSaleTimeLabel->setVisible(false);
    return true;
}

// ---- Labels --------------------------------------------------------------------------------------

void CSceneGame::RecomputeBet() {
    // The index is clamped, so a value outside the list still gives a valid bet rather than a read
    // past the array.
    const int index = std::clamp(g_nDenomIndex, 0, kNumDenoms - 1);
    g_nCreditsPerLine = g_nDenomsList[index];
    // max keeps a negative line count from becoming a huge unsigned number. At 25 per line, 20
    // lines cost 500. The labels are not touched; callers update them.
    g_nCreditsBet = g_nCreditsPerLine * static_cast<unsigned long long>(std::max(g_nNumLines, 0));
}

// The value last shown is kept beside the label, here and in the Update methods for the other
// numbers. Formatting and the coin's pulse happen only on a change, so this can be called often.
void CSceneGame::UpdateCreditsAvailable() {
    if (MoneyBalance() == m_nShownCreditsAvailable) return;
    m_nShownCreditsAvailable = MoneyBalance();
    SetLabelIfChanged(m_pCreditsLabel, FormatCredits(MoneyBalance()).c_str());
    PulseDashCoin();
}

void CSceneGame::UpdateCreditsPerLine() {
    if (g_nCreditsPerLine == m_nShownCreditsPerLine) return;
    m_nShownCreditsPerLine = g_nCreditsPerLine;
    SetLabelIfChanged(m_pCreditsPerLineLabel, FormatCredits(g_nCreditsPerLine).c_str());
}

void CSceneGame::UpdateCreditsBet() {
    if (g_nCreditsBet == m_nShownCreditsBet) return;
    m_nShownCreditsBet = g_nCreditsBet;
    SetLabelIfChanged(m_pCreditsBetLabel, FormatCredits(g_nCreditsBet).c_str());
}

void CSceneGame::UpdateCreditsWon() {
    if (g_nLastCreditsWon == m_nShownCreditsWon) return;
    m_nShownCreditsWon = g_nLastCreditsWon;
    SetLabelIfChanged(m_pWinLabel, FormatCredits(g_nLastCreditsWon).c_str());
    // A win going back to 0 is written without a pulse.
    if (g_nLastCreditsWon != 0) PulseWinAmountLabel();
}

void CSceneGame::UpdateNumLines() {
    if (g_nNumLines == m_nShownNumLines) return;
    m_nShownNumLines = g_nNumLines;
    char text[16];
    std::snprintf(text, sizeof text, "%d", g_nNumLines);
    SetLabelIfChanged(m_pLinesLabel, text);
}

void CSceneGame::UpdateLevel() {
    const int level = GetLevel();
    if (level == m_nShownLevel) return;
    m_nShownLevel = level;
    char text[24];
    std::snprintf(text, sizeof text, "Level %d", level);
    SetLabelIfChanged(m_pLevelLabel, text);
}

void CSceneGame::UpdateExperience() {
    const unsigned long long points = GetExperience();
    if (points == m_nShownExperience) return;
    // Capped at 100, so the text and the bar cannot pass full; 42.5 gives "42.50%" and a bar scale
    // of 0.425.
    const float percent = std::min(CalculateExperienceBarPercent(points), 100.0f);
    const bool bMax = g_bReachedMaxLevel;
    char text[24];
    std::snprintf(text, sizeof text, "%.2f%%", bMax ? 100.0 : static_cast<double>(percent));
    SetLabelIfChanged(m_pExpLabel, text);
    PulseExpLabel();
    const float target = bMax ? 1.0f : percent / 100.0f;
    // At once the first time (nothing shown yet, or nothing earned before).
    const bool bAtOnce = bMax || percent == 0.0f || m_nShownExperience == ~0ULL || m_nShownExperience == 0;
    if (m_pExpBar) {
        // An animation still running is stopped first, or two would write the bar's scale at once.
        if (m_pExpBarAction) m_pExpBar->stopAction(m_pExpBarAction.get());
        m_pExpBarAction.reset();
        // A percentage of 0, as at the start of a level, makes the bar jump to empty instead of
        // sliding back.
        if (bAtOnce)
            m_pExpBar->setScale(target * MobLib::g_fContentScaleX, MobLib::g_fContentScaleY);
        else
            m_pExpBarAction = m_pExpBar->runAction(
                eng::ScaleTo::create(0.5f, target * MobLib::g_fContentScaleX, MobLib::g_fContentScaleY));
    }
    // Stored last, because the choice between jumping and sliding reads the old value.
    m_nShownExperience = points;
}

void CSceneGame::PulseExpLabel() {
    // A pulse on record blocks another, so repeated updates do not restart the scaling. One pulse
    // takes 0.25 seconds and ends at the normal size.
    if (!m_pExpLabel || m_pPulses[PULSE_EXP_LABEL]) return;
    m_pPulses[PULSE_EXP_LABEL] = m_pExpLabel->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(0.125f, 1.25f * MobLib::g_fCommonScaleX, 1.25f * MobLib::g_fCommonScaleY),
         eng::ScaleTo::create(0.125f, MobLib::g_fCommonScaleX, MobLib::g_fCommonScaleY)}));
}

void CSceneGame::UpdateStatusMessage(const char* pszText, const eng::Color3B* pColor) {
    if (!m_pStatusLabel) return;
    // A null text clears the line and a null colour gives white, so a colour lasts only until the
    // next message without one.
    SetLabelIfChanged(m_pStatusLabel, pszText ? pszText : "");
    m_pStatusLabel->setColor(pColor ? *pColor : kWhite);
}

void CSceneGame::ShowPlayedPaylines() {
    for (int i = 0; i < LS_NUM_PAYLINES; ++i) {
        // With 5 lines, indices 0 to 4 are shown and the rest are hidden.
        const bool bPlayed = i < g_nNumLines;
        if (m_pPaylineTags[i]) m_pPaylineTags[i]->setVisible(bPlayed);
        if (m_pPaylines) m_pPaylines->setLineVisible(i, bPlayed);
    }
}

// ---- Multiplier tab and free-spin header ---------------------------------------------------------

void CSceneGame::ShowFreeSpinHeader(bool bShow) {
    for (eng::Node* pNode :
         std::initializer_list<eng::Node*>{m_pFreeSpinsImage, m_pFreeSpinBox, m_pFreeSpinsLeft})
        if (pNode) pNode->setVisible(bShow);
    // The sale burst at x 400 lies where the free-spin image is, so it gives way while the header
    // is shown. UpdateTimedSale hides its clock in the same case, by looking at m_pFreeSpinBox.
    if (m_pSaleBurst) m_pSaleBurst->setVisible(!bShow);
}

void CSceneGame::StartMultiplierTab(bool bShow) {
    // A request is refused, not queued, while a slide runs. FinishMultiplierSlide makes up for a
    // slide out lost this way.
    if (!m_pMultiplierTab || m_pMultiplierMove || m_bMultiplierTabShown == bShow) return;
    m_bMultiplierTabShown = bShow;
    // Sliding out, the text goes at once; sliding in, it waits for FinishMultiplierSlide, so it is
    // not seen apart from the moving tab.
    if (!bShow && m_pAllPaysLabel) m_pAllPaysLabel->setVisible(false);
    // The start is put at the opposite end of the move: 3 to 67 on the way in, 67 to 3 on the way
    // out.
    MobSetNodePosAnchorScaleContent(m_pMultiplierTab, 512, bShow ? 3 : 67, 0.5f, 1.0f, 1.0f, 1.0f);
    m_pMultiplierTab->setVisible(true);
    BannerAdSetVisible(false);
    m_pMultiplierMove =
        m_pMultiplierTab->runAction(eng::MoveTo::create(0.6f, MobDesignPoint(512, bShow ? 67 : 3)));
}

void CSceneGame::FinishMultiplierSlide() {
    // Has to come first: StartMultiplierTab, reached through UpdateAllPays, refuses while a move
    // is on record.
    m_pMultiplierMove.reset();
    if (m_bMultiplierTabShown) {
        // The multiplier may have gone back to 1 while the tab slid in (its slide out was refused
        // then): the tab is rewritten from the product now, and slides out again at 1.
        m_nShownMultiplier = 0;
        // The 0 just stored differs from a product of 1 or more, so UpdateAllPays does not return
        // early.
        UpdateAllPays();
        // A move here means the tab is already sliding out again, so its label must stay hidden.
        if (m_pMultiplierMove) return;
        if (m_pAllPaysLabel) m_pAllPaysLabel->setVisible(true);
        m_pMultiplierTab->setVisible(true);
    } else {
        if (m_pAllPaysLabel) m_pAllPaysLabel->setVisible(false);
        m_pMultiplierTab->setVisible(false);
        // The header goes only once the tab is fully out, and the banner comes back last.
        ShowFreeSpinHeader(false);
        BannerAdSetVisible(true);
    }
}

void CSceneGame::UpdateAllPays() {
    const int multiplier = g_nWinMultiplier * g_nRespinMultiplier;
    if (multiplier == m_nShownMultiplier) return;
    // Stored even when the slide out below is refused, which is why FinishMultiplierSlide resets
    // it.
    m_nShownMultiplier = multiplier;
    if (multiplier == 1) {
        StartMultiplierTab(false);
        return;
    }
    char text[32];
    // Factors of 2 and 3 give "ALL PAYS 6X". The tab itself is slid in by
    // StartMultiplierTab(true), not from here.
    std::snprintf(text, sizeof text, "ALL PAYS %dX", multiplier);
    SetLabelIfChanged(m_pAllPaysLabel, text);
}

// ---- Boosters ------------------------------------------------------------------------------------

namespace {
// Centred at x 100 the line spans 12 to 188, and at x 904 it spans 816 to 992.
constexpr float kWandLineWidth = 176.0f;  // inside the status box, whose frame starts at x 8
}  // namespace

void CSceneGame::UpdateWandMessages() {
    const int type = g_eActiveBoosterType;
    const int left = g_nActiveWandSpinsLeft;
    // An unknown booster type or no plays left gives an empty text, which hides the label below.
    const char* pszDesc = (type >= 0 && type <= 2 && left >= 1) ? g_pWandStatusDescriptions[type] : "";
    char plays[48] = "";
    if (left >= 1) std::snprintf(plays, sizeof plays, "%d %s REMAINING", left, left == 1 ? "PLAY" : "PLAYS");
    const eng::Color3B colour = type == 2 ? kYellow : kBoosterGreen;
    // The cast gives both pairs the same type; with char* in the second, the braced list would not
    // compile.
    for (auto [pLabel, pszText] :
         {std::pair{m_pWandDescLabel, pszDesc}, std::pair{m_pWandPlaysLabel, (const char*)plays}}) {
        // A line with unchanged text is skipped whole, so its colour changes together with its
        // text.
        if (!pLabel || !pLabel->getLabel() || pLabel->getLabel()->getString() == pszText) continue;
        pLabel->setString(pszText);
        pLabel->setColor(colour);
        pLabel->setVisible(pszText[0] != '\0');
    }
    // Centred at x 100 and x 904, each line keeps within its end of the screen.
    MobFitLabel(m_pWandDescLabel, 100, 638, 0.5f, 0.5f, 1.0f, kWandLineWidth);
    MobFitLabel(m_pWandPlaysLabel, 904, 638, 0.5f, 0.5f, 1.0f, kWandLineWidth);
}

// ---- Help bubbles, the sale clock and the sale badge ---------------------------------------------

void CSceneGame::ShowHelpPopup(int nPopup) {
    if (nPopup < 0 || nPopup >= HELP_POPUP_NONE) return;
    // One bubble at a time: the old one is removed before its pointer is overwritten.
    if (m_pHelpBubble) HideHelpPopup();
    const sHelpBubble& bubble = kHelpBubbles[nPopup];
    m_pHelpBubble = MobAddImage(this, g_szAppImageResDir, bubble.pszImage, bubble.x, bubble.y, 0.0f, 1.0f,
                                kLayerHelpBubble);
    PlayCommonSound(kSoundLockedMachine);
    m_bHelpBubbleShown = true;
    m_fHelpBubbleTime = 0.0f;
}

void CSceneGame::HideHelpPopup() {
    if (m_pHelpBubble) m_pHelpBubble->removeFromParent(true);
    m_pHelpBubble = nullptr;
    // After the removal, so that the bubble no longer holds its texture when the data is purged.
    MobPurgeData(MOB_PURGE_TEXTURES_AND_FONTS);
    m_bHelpBubbleShown = false;
}

void CSceneGame::UpdateTimedSale() {
    if (!m_pSaleTimeBackground || !m_pSaleTimeLabel) return;
    auto hide = [&] {
        m_pSaleTimeBackground->setVisible(false);
        m_pSaleTimeLabel->setVisible(false);
    };
    // A sale of another type ends the timed one; the free-spin header below merely hides the clock
    // and leaves g_bTimedSale as it was.
    if (g_eSaleType != 0) {
        g_bTimedSale = false;
        hide();
        return;
    }
    if (m_pFreeSpinBox && m_pFreeSpinBox->isVisible()) {
        hide();
        return;
    }
    const unsigned long long now = GetTimeInSeconds();
    // The first test matters because the numbers are unsigned: a start time in the future would
    // make the difference wrap to a huge value. Past this line the elapsed time is at most the
    // duration, so the time left cannot wrap either.
    if (now < g_dwTimedSaleTimer || now - g_dwTimedSaleTimer > g_dwTimedSaleDuration) {
        g_bTimedSale = false;
        hide();
        return;
    }
    g_bTimedSale = true;
    m_pSaleTimeBackground->setVisible(true);
    m_pSaleTimeLabel->setVisible(true);
    const unsigned long long left = g_dwTimedSaleDuration - (now - g_dwTimedSaleTimer);
    char text[32];
    // With 5025 seconds left this is 01:23:45.
    std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu", left / 3600, (left % 3600) / 60, left % 60);
    // The text changes once a second, so calls within the same second end here.
    if (m_pSaleTimeLabel->getLabel()->getString() == text) return;
    // 30 minutes and more are yellow, 15 to 29 orange and less red. With an hour or more left the
    // colour stays as it was.
    if (left < 3600) {
        const unsigned long long minutes = left / 60;
        m_pSaleTimeLabel->setColor(minutes > 29    ? kYellow
                                   : minutes >= 15 ? eng::Color3B(255, 127, 0)
                                                   : eng::Color3B(255, 0, 0));
    }
    m_pSaleTimeLabel->setString(text);
}

void CSceneGame::LoadSaleStarBurst() {
    if (m_pSaleBurst) {
        m_pSaleBurst->removeFromParent(true);
        m_pSaleBurst = nullptr;
    }
    // The old action goes with the old badge, even when no new one is made for the current sale
    // type.
    m_pSaleBurstAction.reset();
    static const char* const kBursts[] = {"store/ui_store_sale_burst.png", "store/ui_store_sale_burst_2x.png",
                                          "store/ui_store_sale_burst_3x.png"};
    // Types 1 to 3 pick images 0 to 2. Type 0, the one that allows the sale clock, has no badge.
    if (g_eSaleType < 1 || g_eSaleType > 3) return;
    m_pSaleBurst =
        MobAddImage(this, g_szAppImageResDir, kBursts[g_eSaleType - 1], 400, 32, 0.5f, 0.5f, 2004, 0.5f);
    if (!m_pSaleBurst) return;
    const float cx = MobLib::g_fContentScaleX, cy = MobLib::g_fContentScaleY;
    // Scales between 0.5, the size it was created with, and 0.4 in a cycle of 1 second: 0.4 down,
    // 0.2 held, 0.4 up. ScaleTo sets the final scale, so the content scale is multiplied in.
    m_pSaleBurstAction = m_pSaleBurst->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::ScaleTo::create(0.4f, 0.4f * cx, 0.4f * cy), eng::DelayTime::create(0.2f),
                               eng::ScaleTo::create(0.4f, 0.5f * cx, 0.5f * cy)})));
}

// ---- Progressive strip ---------------------------------------------------------------------------

void CSceneGame::UpdateProgressiveText() {
    const int pieces = std::accumulate(std::begin(g_nBigWinCount), std::end(g_nBigWinCount), 0);
    // The 0ULL makes the sum unsigned long long; with a plain 0 it would be added up as int.
    const unsigned long long bets = std::accumulate(std::begin(g_nBigWins), std::end(g_nBigWins), 0ULL);
    char text[64];
    std::snprintf(text, sizeof text, "%d / %d", pieces, 20);
    SetLabelIfChanged(m_pProgressiveCount, text);
    // 10000 units make a dollar and the rest is cut, not rounded: 1234567 gives 123 and 45, shown
    // as $123.45.
    std::snprintf(text, sizeof text, "$%llu.%02llu", bets / 10000, (bets / 100) % 100);
    SetLabelIfChanged(m_pProgressiveAmount, text);
}

void CSceneGame::ShowProgressiveTab() {
    if (!m_pProgressiveStrip || m_bProgressiveShown) return;
    // Stopping the old move lets the strip turn round from where it is, with no second move
    // pulling the other way.
    if (m_pProgressiveMove) m_pProgressiveStrip->stopAction(m_pProgressiveMove.get());
    m_pProgressiveMove = m_pProgressiveStrip->runAction(eng::MoveTo::create(
        0.6f, eng::Vec2(0.0f, static_cast<float>(MobDesignScale(43, MobLib::g_fPosScaleY)))));
    m_bProgressiveShown = true;
    // UpdateProgressiveTab counts these 3 seconds from the start of the 0.6 second rise, so the
    // strip stands raised for about 2.4.
    m_fProgressiveTime = 3.0f;
}

// Also called on a tap, before the time is up; clearing the time stops the countdown.
void CSceneGame::HideProgressiveTab() {
    if (!m_pProgressiveStrip || !m_bProgressiveShown) return;
    if (m_pProgressiveMove) m_pProgressiveStrip->stopAction(m_pProgressiveMove.get());
    m_pProgressiveMove = m_pProgressiveStrip->runAction(eng::MoveTo::create(0.6f, eng::Vec2(0.0f, 0.0f)));
    m_bProgressiveShown = false;
    m_fProgressiveTime = 0.0f;
}

void CSceneGame::UpdateProgressiveTab(float dt) {
    if (!m_bProgressiveShown || m_fProgressiveTime <= 0.0f) return;
    m_fProgressiveTime -= dt;
    if (m_fProgressiveTime > 0.0f) return;
    m_fProgressiveTime = 0.0f;
    HideProgressiveTab();
}
