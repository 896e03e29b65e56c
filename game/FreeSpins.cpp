// Free spins: the scatter presentation after the pay sequence, the intro that opens a run, and the
// summary that closes a run which won something. The award itself is made when the reels stop
// (SpinCycle.cpp); idle starts each free spin (GameStates.cpp); the multiplier tab and the header are
// part of the dashboard (GameDashboard.cpp).
#include <cstdio>

#include "app/GameApplication.h"
#include "app/flow/SceneHelpers.h"
#include "app/startup/CommonSounds.h"
#include "data/state/ProgressionAchievements.h"
#include "data/state/ProgressionCredits.h"
#include "game/GameGlobals.h"
#include "game/GameScene.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "slot/MathModel.h"

namespace {

// Drives three displays through pairs of state handlers, where the first sets a display up and the
// second waits for its end. The scatter win ends with its animations or a skip, the intro ends on
// a timer, and the summary ends with its button. Intro and summary share the same overlay, window,
// text and menu members, so just one can be open, and building either first destroys what is
// there.
constexpr int kLayerOverlay = 4999;
// The overlay lies one layer below the window, with the text and then the menu above it.
constexpr int kLayerWindow = 5000;
constexpr int kLayerWindowText = 5003;
constexpr int kLayerWindowMenu = 5500;
constexpr int kOverlayOpacity = 160;
constexpr float kWindowScale = 1.25f;
constexpr float kIntroSeconds = 3.2f;

const eng::Color3B kWhite(255, 255, 255);

// Places a white label centred on the given point, and returns null if it could not be made, which
// the callers check.
CMobShadowLabelBMFont* AddWindowText(eng::Node* pParent, const char* pszFont, const char* pszText, int x,
                                     int y) {
    CMobShadowLabelBMFont* pLabel =
        MobAddShadowLabel(pParent, pszFont, pszText, x, y, 0.5f, 0.5f, kLayerWindowText);
    if (pLabel) pLabel->setColor(kWhite);
    return pLabel;
}

// The pointer is passed by value, so the caller has to clear its own member afterwards.
void RemoveNode(eng::Node* pNode) {
    if (pNode) pNode->removeFromParent(true);
}

}  // namespace

// ---- 22, 23: the scatter win ---------------------------------------------------------------------

void CSceneGame::OnStateScatterEnter(float) {
    const sMobScatterWinInfo& scatter = ScatterWin();
    const int symbol = scatter.nSymbol;
    char amount[kCreditsStringSize], text[128];
    if (symbol == m_nBonusSymbol) {
        // A bonus that pays anywhere (none in this machine) opens the pick bonus after this.
        m_bBonusSeen = true;
        if (g_nGameWin != 0) {
            std::snprintf(text, sizeof text, "You won %s in total + a BONUS",
                          FormatCreditsString(g_nGameWin, amount, false, true));
            g_nLastCreditsWon = g_nGameWin;
        } else {
            std::snprintf(text, sizeof text, "You won a BONUS");
        }
        g_nBonusWinCount = scatter.nCount;
    } else {
        // Symbols count from 1 but the name and sound arrays from 0, so symbol 3 reads entry 2. A
        // symbol out of range, or one without a name, gives an empty name.
        const char* pszName = symbol >= 1 && symbol <= LS_NUM_SYMBOL_SLOTS ? g_pSymbolNames[symbol - 1] : "";
        std::snprintf(text, sizeof text, "%i x %s WON %s", scatter.nCount, pszName ? pszName : "",
                      FormatCreditsString(scatter.nCredits, amount, false, true));
    }
    UpdateStatusMessage(text);

    // The sound still playing is stopped before the new one starts, and m_nSymbolSound then
    // records the index of the new one.
    StopSymbolSound();
    if (symbol >= 1 && symbol <= LS_NUM_SYMBOL_SLOTS && m_pSymbolSounds[symbol - 1]) {
        m_pSymbolSounds[symbol - 1]->Play(false);
        m_nSymbolSound = symbol - 1;
    }
    // Only the scatter symbols animate: no line is shown, so no win box starts.
    m_nShownWin = -1;
    // The old animations must be cleared before the scatter frames are set, and the frames set
    // before the start.
    ClearAnimations();
    SetScatterAnimationFrames();
    StartAnimations();
    m_nWinFrameCount = 0;
    m_nShownTag = -1;
    m_fPresentTime = 0.0f;
    m_eState = STATE_SCATTER;
}

void CSceneGame::OnStateScatter(float) {
    // A skip counts after at least one frame has been processed, so the scatter appears even if
    // the player had already asked to skip.
    if (AreAnimationsComplete() || (m_bSkip && m_nWinFrameCount >= 1)) {
        ClearAnimations();
        // The same test as on entry picks the way out: the bonus symbol opens the bonus, and
        // another scatter goes on to count the win.
        m_eState = ScatterWin().nSymbol == m_nBonusSymbol ? STATE_BONUS_ENTER : STATE_COUNT_WIN_ENTER;
        return;
    }
    ProcessAnimations();
    ++m_nWinFrameCount;
}

// ---- 9, 10: the intro of a run -------------------------------------------------------------------

bool CSceneGame::CreateFreeSpinIntro() {
    DestroyFreeSpinWindow();
    m_pOverlay = CMobSprite::CreateTexture(0, 0, 1024, 768, 0, 0, 0, kOverlayOpacity);
    addChild(m_pOverlay, kLayerOverlay);
    m_pWindow = MobAddImage(this, g_szAppImageResDir, "ui_free_spin_intro.png", 200, 61, 0.0f, 1.0f,
                            kLayerWindow, kWindowScale);
    char count[16];
    std::snprintf(count, sizeof count, "%d", m_nFreeSpinsTriggered);
    m_pWindowText[0] = AddWindowText(this, "futura_gold_bold_192.fnt", count, 512, 408);
    if (!m_pWindow || !m_pWindowText[0]) return false;

    // The multiplier the run pays, unless it pays nothing more than the base game.
    int nMin = 1, nMax = 1;
    // Without a math model both limits stay 1 and no multiplier line is added.
    if (g_pCurrentMathModel) g_pCurrentMathModel->GetMinMaxFreespinMult(&nMin, &nMax);
    // Limits of 1 and 1 show nothing, 3 and 3 show ALL PAYS 3X, and 1 and 3 show ALL PAYS 1X to
    // 3X.
    if (!(nMin <= 1 && nMax < 2)) {
        char text[48];
        if (nMin == nMax)
            std::snprintf(text, sizeof text, "ALL PAYS %dX", nMin);
        else
            std::snprintf(text, sizeof text, "ALL PAYS %dX to %dX", nMin, nMax);
        m_pWindowText[1] = AddWindowText(this, "hatten_white_48.fnt", text, 512, 600);
        if (!m_pWindowText[1]) return false;
    }
    return true;
}

void CSceneGame::DestroyFreeSpinIntro() {
    DestroyFreeSpinWindow();
}

// The texts are children of the scene, not of the window, so they are removed one by one. With the
// members cleared, a second call does nothing.
void CSceneGame::DestroyFreeSpinWindow() {
    RemoveNode(m_pWindowMenu);
    for (CMobShadowLabelBMFont*& pText : m_pWindowText) {
        RemoveNode(pText);
        pText = nullptr;
    }
    RemoveNode(m_pWindow);
    RemoveNode(m_pOverlay);
    m_pWindowMenu = nullptr;
    m_pWindow = nullptr;
    m_pOverlay = nullptr;
}

void CSceneGame::OnStateFreePlayIdleEnter(float) {
    DisableButtons();
    if (m_pSaleTimeBackground) m_pSaleTimeBackground->setVisible(false);
    if (m_pSaleTimeLabel) m_pSaleTimeLabel->setVisible(false);
    // The result is not needed: the intro closes on its timer, so a missing window holds nothing
    // up.
    CreateFreeSpinIntro();
    char text[16];
    std::snprintf(text, sizeof text, "%d", g_nRespinsToAward);
    if (m_pFreeSpinsLeft) m_pFreeSpinsLeft->setString(text);
    ShowFreeSpinHeader(true);
    m_fStateTime = 0.0f;
    // The free-spin deck is chosen here, before idle can start the first spin of the run. It stays
    // selected until the summary opens.
    if (g_pCurrentMathModel) g_pCurrentMathModel->SelectDeck(DECK_FREE_SPINS);
    m_eState = STATE_FREE_PLAY_IDLE;
}

void CSceneGame::OnStateFreePlayIdle(float) {
    // m_fStateTime was set to 0 on entry and is advanced outside these two handlers.
    if (m_fStateTime < kIntroSeconds) return;
    DestroyFreeSpinIntro();
    EnableButtons();
    // The count is cleared after the intro has shown it, so a later award starts from 0.
    m_nFreeSpinsTriggered = 0;
    m_eState = STATE_IDLE;
}

// ---- 61, 62: the summary of a run ----------------------------------------------------------------

bool CSceneGame::CreateFreeSpinSummary() {
    DestroyFreeSpinWindow();
    m_pOverlay = CMobSprite::CreateTexture(0, 0, 1024, 768, 0, 0, 0, kOverlayOpacity);
    addChild(m_pOverlay, kLayerOverlay);
    m_pWindow = MobAddImage(this, g_szAppImageResDir, "ui_free_spin_award_window.png", 200, 61, 0.0f, 1.0f,
                            kLayerWindow, kWindowScale);
    if (!m_pWindow) return false;
    const unsigned long long total = g_nSummaryFreespinTotal;
    if (total != 0) {
        char amount[kCreditsStringSize], text[48];
        std::snprintf(text, sizeof text, "WITH %d FREE SPINS", g_nSummaryFreespinCount);
        m_pWindowText[0] = AddWindowText(this, "hatten_white_48.fnt", "YOU'VE WON", 512, 290);
        m_pWindowText[1] = AddWindowText(this, "futura_gold_bold_64.fnt",
                                         FormatCreditsString(total, amount, true, true), 512, 400);
        m_pWindowText[2] = AddWindowText(this, "hatten_white_48.fnt", text, 512, 505);
    } else {
        m_pWindowText[0] = AddWindowText(this, "hatten_white_48.fnt", "YOU DIDN'T WIN THIS TIME", 512, 350);
        m_pWindowText[1] = AddWindowText(this, "hatten_white_48.fnt", "TRY AGAIN", 512, 460);
    }
    // The third line exists just when something was won, so its absence counts as a failure in
    // that case alone.
    if (!m_pWindowText[0] || !m_pWindowText[1] || (total != 0 && !m_pWindowText[2])) return false;

    CMobButton* pBack =
        CMobButton::createWithFile(MobPath(g_szAppImageResDir, "buttons/ui_btn_window_back_up.png"),
                                   MobPath(g_szAppImageResDir, "buttons/ui_btn_window_back_down.png"), this,
                                   &CSceneGame::FreeSpinSummaryExitButtonCallback);
    if (!pBack) return false;
    MobSetNodePosAnchorScaleContent(pBack, 512, 566, 0.5f, 1.0f, 1.0f, 1.0f);
    m_pWindowMenu = CMobMenu::menuWithItems(pBack, nullptr);
    if (!m_pWindowMenu) return false;
    m_pWindowMenu->setPosition(eng::Vec2(0, 0));
    addChild(m_pWindowMenu, kLayerWindowMenu);
    return true;
}

void CSceneGame::DestroyFreeSpinSummary() {
    DestroyFreeSpinWindow();
}

void CSceneGame::OnStateFreeSpinSummaryEnter(float) {
    DisableButtons();
    if (m_pSpinButton) {
        // Spin is shown but disabled and Stop is hidden, so the reels cannot be started behind the
        // window.
        m_pSpinButton->setEnabled(false);
        m_pSpinButton->setVisible(true);
    }
    if (m_pStopButton) {
        m_pStopButton->setEnabled(false);
        m_pStopButton->setVisible(false);
    }
    MobSavePlayerState();
    // The header stays up while g_nRespinsWon is not 0.
    if (g_nRespinsWon == 0) ShowFreeSpinHeader(false);
    // Without its window the player could not close the summary: the run then ends at once.
    const bool bShown = CreateFreeSpinSummary();
    if (!bShown) DestroyFreeSpinSummary();
    PostAchievement(ACHIEVEMENT_FREE_SPINS);
    if (g_pCurrentMathModel) g_pCurrentMathModel->SelectDeck(DECK_NONE);
    m_bLastFreeSpin = false;
    if (bShown)
        m_eState = STATE_FREE_SPIN_SUMMARY;
    else
        FreeSpinSummaryExitButtonCallback(nullptr);
}

// Waits for the Back button, whose callback moves the state on.
void CSceneGame::OnStateFreeSpinSummary(float) {}

// Serves two callers. A press of Back passes a sender and must find the summary open, so a second
// press is ignored. OnStateFreeSpinSummaryEnter passes null when no window could be built; the
// check is then skipped, as the summary state was never set, and the window has already been
// destroyed.
void CSceneGame::FreeSpinSummaryExitButtonCallback(eng::Ref* pSender) {
    if (pSender) {
        if (m_eState != STATE_FREE_SPIN_SUMMARY) return;
        PlayCommonSound(kSoundButton);
        DestroyFreeSpinSummary();
    }
    m_bLastFreeSpin = false;
    // The totals are cleared after the window has shown them, so the next run starts its sums from
    // 0.
    g_nSummaryFreespinCount = 0;
    g_nSummaryFreespinTotal = 0;
    // Records where the game goes on after the interstitial state, which is entered next.
    m_eReturnState = STATE_ADD_EXPERIENCE;
    m_eState = STATE_SHOW_INTERSTITIAL_ENTER;
}
