// Boosters: the choice popup (states 39 to 42), starting the chosen ability and the summary after
// the booster's last spin (states 63, 64). The machine session holds the rules (the abilities, their
// spins, the booster a level-up awards); the dashboard's two status lines are UpdateWandMessages.
#include <cstdio>

#include "app/flow/SceneHelpers.h"
#include "app/startup/CommonSounds.h"
#include "data/state/Money.h"
#include "data/state/ProgressionCredits.h"
#include "data/state/ProgressionLevels.h"
#include "game/GameGlobals.h"
#include "game/GameScene.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobAnalytics.h"
#include "moblib/services/MobPurge.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobRadioMenu.h"
#include "moblib/ui/MobShadowLabelBMFont.h"

namespace {

// The choice popup and the summary share these layers and also m_pOverlay, m_pWindow and
// m_pWindowMenu. Only one of them may be open at a time, and each must be destroyed before the
// other is built.
constexpr int kLayerOverlay = 4999;
constexpr int kLayerWindow = 5000;
constexpr int kLayerLock = 5001;
constexpr int kLayerWindowText = 5003;
constexpr int kLayerChoices = 5005;
constexpr int kLayerWindowMenu = 5500;
// A booster's abilities: double winnings, double experience, free spins at a fixed bet.
constexpr int kBoosterWins = MACHINE_BOOSTER_WINS;
constexpr int kBoosterExperience = MACHINE_BOOSTER_EXPERIENCE;
// Above this many credits the summary writes its total in the smaller gold font.
constexpr unsigned long long kLargeTotal = 999999;

const eng::Color3B kBlack(0, 0, 0);
const eng::Color3B kRed(255, 0, 0);
const eng::Color3B kGreen(0, 255, 0);

// The event name is passed as an argument to "%s", so a percent sign in it would not be read as a
// format. Without analytics the call does nothing.
void LogEvent(const char* pszEvent) {
    if (g_pAnalytics) g_pAnalytics->logEvent("%s", pszEvent);
}

// A two-image button of the application's image folder, placed in design coordinates.
CMobButton* MakeButton(CSceneGame* pScene, const char* pszUp, const char* pszDown, int x, int y, float ax,
                       void (CSceneGame::*pfn)(eng::Ref*)) {
    return MobMakeButton(pszUp, pszDown, nullptr, x, y, ax, 1.0f, pScene, pfn);
}

// A label placed in the window's own coordinates (origin at its bottom left, y up), drawn at the size
// of the dashboard's labels whatever the window's scale.
CMobShadowLabelBMFont* AddWindowLabel(eng::Node* pWindow, const char* pszFont, const char* pszText, int x,
                                      int y, float ax, eng::TextAlignment alignment) {
    // Returns null, with the window unchanged, when the label cannot be made. Otherwise the label
    // belongs to the window and is removed with it, so callers need not keep the pointer.
    CMobShadowLabelBMFont* pLabel = CMobShadowLabelBMFont::create(pszText, MobPath(g_szAppFontDir, pszFont));
    if (!pLabel) return nullptr;
    pLabel->setAnchorPoint(eng::Vec2(ax, 0.5f));
    pLabel->setAlignment(alignment);
    pLabel->setPosition(eng::Vec2(static_cast<float>(x), static_cast<float>(y)));
    // A child is drawn at its own scale times its parent's, so dividing by the window's scale
    // cancels it. With a common scale of 1 and a window at 1.25 the label gets 0.8, and 0.8 x 1.25
    // = 1. The test keeps a zero scale out of the division.
    if (pWindow->getScaleX() > 0.0f && pWindow->getScaleY() > 0.0f) {
        pLabel->setScaleX(MobLib::g_fCommonScaleX / pWindow->getScaleX());
        pLabel->setScaleY(MobLib::g_fCommonScaleY / pWindow->getScaleY());
    }
    pWindow->addChild(pLabel, 1);
    return pLabel;
}

// A centred label in design coordinates.
CMobShadowLabelBMFont* AddCentredLabel(eng::Node* pParent, const char* pszFont, const char* pszText, int x,
                                       int y, int z) {
    CMobShadowLabelBMFont* pLabel = MobAddShadowLabel(pParent, pszFont, pszText, x, y, 0.5f, 0.5f, z);
    if (pLabel) pLabel->setAlignment(eng::TextAlignment::Center);
    return pLabel;
}

template <class T>
void RemoveNode(T*& pNode) {
    // Clearing the member matters beyond teardown: OnStateWandSummary takes a null m_pWindowMenu
    // to mean that there is no summary on screen.
    if (pNode) pNode->removeFromParent(true);
    pNode = nullptr;
}

}  // namespace

// ---- The booster button and the choice popup -----------------------------------------------------

void CSceneGame::WandButtonCallback(eng::Ref*) {
    PlayCommonSound(kSoundButton);
    // While the popup is open or about to open, a press only makes the click; the state is left
    // alone so the popup is not built twice.
    if (m_eState != STATE_CHOOSE_WAND_ENTER && m_eState != STATE_CHOOSE_WAND)
        m_eState = STATE_CHOOSE_WAND_ENTER;
}

void CSceneGame::OnStateChooseWandEnter(float) {
    DisableButtons();
    if (CreateWandPopup()) {
        m_eState = STATE_CHOOSE_WAND;
        return;
    }
    // Built again at the next frame, from nothing rather than over what was made.
    DestroyWandPopup();
}

void CSceneGame::OnStateChooseWand(float) {}

bool CSceneGame::CreateWandPopup() {
    // Builds one of two windows: the store's when no booster is owned, or the choice of abilities.
    // It returns false at the first missing part and leaves the rest in the members, so the caller
    // must run DestroyWandPopup before trying again.
    const bool bOwned = g_nNumWandsOwned > 0;
    const int level = GetLevel();
    m_pOverlay = CMobSprite::CreateTexture(0, 0, kMobDesignWidth, kMobDesignHeight, 0, 0, 0, 160);
    addChild(m_pOverlay, kLayerOverlay);
    // The window is enlarged 1.25 times, and its children with it. AddWindowLabel undoes this for
    // the size of the text, but the positions inside the window are still stretched.
    m_pWindow =
        MobAddImage(this, g_szAppImageResDir, bOwned ? "ui_booster_window.png" : "ui_wand_window_2.png", 512,
                    61, 0.5f, 1.0f, kLayerWindow, 1.25f);
    if (!m_pWindow) return false;

    CMobButton* pUseOrBuy = nullptr;
    if (!bOwned) {
        // Without boosters the window is the store's: buy or go back.
        pUseOrBuy = MakeButton(this, "buttons/ui_btn_store_buy_up.png", "buttons/ui_btn_store_buy_down.png",
                               364, 574, 0.5f, &CSceneGame::BuyWandsButtonCallback);
    } else {
        // The free spins are locked below their level.
        const bool bFreeSpinsOffered = level >= kFreeSpinsBoosterLevel;
        if (!bFreeSpinsOffered) {
            m_pBoosterLock = MobAddImage(this, g_szAppImageResDir, "ui_wand_window_fs_lock.png", 210, 481,
                                         0.0f, 1.0f, kLayerLock);
            if (!m_pBoosterLock) return false;
        }
        if (!AddWindowLabel(m_pWindow, "hatten_white_40.fnt", "CHOOSE YOUR BOOSTER'S ABILITY", 250, 300, 0.5f,
                            eng::TextAlignment::Center))
            return false;
        // The rows stand in the order of the choice buttons' tags. They are 59 apart in the
        // window's coordinates, which its scale turns into 59 x 1.25 = 73.75, matching the step of
        // 74 in kChoiceY. The y values fall here and rise there because the window's y axis points
        // up.
        static const struct {
            const char* pszText;
            int y;
        } kAbilities[] = {
            {"2X WINNINGS FOR 10 SPINS", 231},
            {"2X EXPERIENCE FOR 15 SPINS", 172},
            {"10 FREE SPINS AT $5.00 BET", 113},
        };
        for (const auto& ability : kAbilities)
            if (!AddWindowLabel(m_pWindow, "hatten_30_white_stroke_black.fnt", ability.pszText, 128,
                                ability.y, 0.0f, eng::TextAlignment::Left))
                return false;

        char count[48];
        if (g_nNumWandsOwned == 1)
            std::snprintf(count, sizeof count, "YOU HAVE 1 BOOSTER");
        else
            std::snprintf(count, sizeof count, "YOU HAVE %d BOOSTERS", g_nNumWandsOwned);
        m_pBoosterCount = AddCentredLabel(this, "hatten_white_48.fnt", count, 512, 190, kLayerWindowText);
        if (!m_pBoosterCount) return false;
        m_pBoosterCount->setColor(kBlack);

        // One choice button per ability offered, the first one on.
        m_pBoosterChoiceMenu = CMobRadioMenu::create();
        if (!m_pBoosterChoiceMenu) return false;
        m_pBoosterChoiceMenu->setPosition(eng::Vec2(0, 0));
        addChild(m_pBoosterChoiceMenu, kLayerChoices);
        // Below the free spins' level the loop stops before tag 2, so no button for that ability
        // exists. Its row of text stays in place, with the lock image added.
        const int numChoices = bFreeSpinsOffered ? 3 : 2;
        static const int kChoiceY[3] = {339, 413, 487};
        CMobButton* pFirst = nullptr;
        for (int tag = 0; tag < numChoices; ++tag) {
            CMobButton* pChoice =
                MakeButton(this, "buttons/ui_btn_select_up.png", "buttons/ui_btn_select_down.png", 246,
                           kChoiceY[tag], 0.0f, &CSceneGame::WandSelectionButtonCallback);
            if (!pChoice) return false;
            // The tag is the ability's number: WandSelectionButtonCallback stores it and
            // WandUseButtonCallback passes it to the session. Changing the order of the buttons
            // therefore changes which booster starts.
            pChoice->setTag(tag);
            m_pBoosterChoiceMenu->addChild(pChoice, tag);
            if (!pFirst) pFirst = pChoice;
        }
        m_pBoosterChoiceMenu->SetSelectedItem(pFirst);
        // Set by hand to agree with the button selected above, so that pressing use without
        // touching a choice starts double winnings.
        m_nBoosterChoice = kBoosterWins;
        pUseOrBuy =
            MakeButton(this, "buttons/ui_btn_use_booster_up.png", "buttons/ui_btn_use_booster_down.png", 271,
                       574, 0.0f, &CSceneGame::WandUseButtonCallback);
    }
    CMobButton* pBack =
        MakeButton(this, "buttons/ui_btn_window_back_up.png", "buttons/ui_btn_window_back_down.png", 571, 574,
                   0.0f, &CSceneGame::WandExitButtonCallback);
    // Checks the back button and whichever of use or buy was made, before either goes into the
    // menu.
    if (!pUseOrBuy || !pBack) return false;
    // The null pointer ends the variable list of items and must stay last.
    m_pWindowMenu = CMobMenu::menuWithItems(pBack, pUseOrBuy, nullptr);
    if (!m_pWindowMenu) return false;
    m_pWindowMenu->setPosition(eng::Vec2(0, 0));
    addChild(m_pWindowMenu, kLayerWindowMenu);
    return true;
}

void CSceneGame::DestroyWandPopup() {
    // Parts that this form of the popup never made are null and are skipped, so one teardown
    // serves both windows and a failed build.
    RemoveNode(m_pWindowMenu);
    RemoveNode(m_pBoosterChoiceMenu);
    RemoveNode(m_pBoosterCount);
    RemoveNode(m_pBoosterLock);
    RemoveNode(m_pWindow);  // with the title and the abilities
    RemoveNode(m_pOverlay);
    // The purge comes last, after the nodes that used the popup's textures and fonts have been
    // removed.
    MobPurgeData(MOB_PURGE_TEXTURES_AND_FONTS);
}

void CSceneGame::WandSelectionButtonCallback(eng::Ref* pSender) {
    // The callback receives only a general reference, and the tag belongs to a node. Any other
    // sender, or null, leaves the choice as it was and makes no sound.
    auto* pChoice = dynamic_cast<eng::Node*>(pSender);
    if (!pChoice) return;
    m_nBoosterChoice = pChoice->getTag();
    PlayCommonSound(kSoundButton);
}

void CSceneGame::WandExitButtonCallback(eng::Ref*) {
    PlayCommonSound(kSoundButton);
    // -1 stands for no choice, so the ability picked in a cancelled popup is not carried along.
    m_nBoosterChoice = -1;
    DestroyWandPopup();
    m_eState = STATE_IDLE_ENTER;
}

// ---- Starting a booster --------------------------------------------------------------------------

void CSceneGame::WandUseButtonCallback(eng::Ref* pSender) {
    PlayCommonSound(kSoundButton);
    // A null sender means the call did not come from the popup's button, and then no popup is
    // taken down.
    if (pSender) DestroyWandPopup();
    // Only a booster owned, with an ability the popup offered, starts.
    const sMachineBooster booster = Session().StartBooster(m_nBoosterChoice, GetLevel());
    // When the session refuses, the game goes back to idle with nothing logged and no display
    // changed.
    if (!booster.bStarted) {
        m_eState = STATE_IDLE_ENTER;
        return;
    }
    m_eState = STATE_SHOW_WAND_CHOICE_ENTER;
    switch (booster.nType) {
    case MACHINE_BOOSTER_WINS:
        LogEvent("WandUsed_2x_Wins");
        // Only double winnings starts the multiplier tab; the other abilities leave it alone.
        StartMultiplierTab(true);
        break;
    case MACHINE_BOOSTER_EXPERIENCE:
        LogEvent("WandUsed_2x_Experience");
        break;
    default:
        // The fixed bet the session set.
        LogEvent("WandUsed_10_FS_2Dollars");
        // The session changed the bet without going through the bet buttons, so the lines, credits
        // per line and total bet have to be shown afresh here.
        UpdateNumLines();
        UpdateCreditsPerLine();
        UpdateCreditsBet();
        break;
    }
}

void CSceneGame::OnStateShowWandChoiceEnter(float) {
    m_eState = STATE_SHOW_WAND_CHOICE;
}

void CSceneGame::OnStateShowWandChoice(float) {
    UpdateWandMessages();
    // The green bar marks double experience. The active type is read from the global and not from
    // the popup's choice, and a missing bar is skipped.
    if (g_eActiveBoosterType == kBoosterExperience && m_pExpBar) m_pExpBar->setColor(kGreen);
    m_eState = STATE_IDLE_ENTER;
}

// ---- The summary ---------------------------------------------------------------------------------

void CSceneGame::OnStateWandSummaryEnter(float) {
    DisableButtons();
    // The result is not needed here: OnStateWandSummary notices a failed build by its missing
    // menu.
    CreateWandSummary();
    m_bBoosterEnded = false;
    m_eState = STATE_WAND_SUMMARY;
}

void CSceneGame::OnStateWandSummary(float) {
    // A summary that could not be built has no button to close it: the game goes on without it.
    if (m_pWindowMenu) return;
    // The exit callback below gets a null sender and so neither clicks nor removes anything. The
    // leftover parts have to be removed here first.
    DestroyWandSummary();
    WandSummaryExitButtonCallback(nullptr);
}

bool CSceneGame::CreateWandSummary() {
    // The building is a lambda so that each early return still comes back to the code after it,
    // where the sound is played. m_pWindowMenu is made last, so a menu that exists means
    // everything before it was built.
    const auto build = [this] {
        m_pOverlay = CMobSprite::CreateTexture(0, 0, kMobDesignWidth, kMobDesignHeight, 0, 0, 0, 160);
        addChild(m_pOverlay, kLayerOverlay);
        m_pWindow = MobAddImage(this, g_szAppImageResDir, "ui_wand_results_window.png", 512, 61, 0.5f, 1.0f,
                                kLayerWindow, 1.25f);
        if (!m_pWindow) return false;
        const unsigned long long wins = g_nSummaryWandWinTotal;
        const unsigned long long experience = g_nSummaryWandExpTotal;
        // The heading looks at both totals, while the lines below it show only the one that
        // belongs to the booster's type.
        m_pWindowText[0] =
            AddCentredLabel(this, "hatten_48_white_stroke_black.fnt",
                            wins != 0 || experience != 0 ? "YOUR BOOSTER EARNED" : "YOU DIDN'T WIN THIS TIME",
                            512, 290, kLayerWindowText);
        if (!m_pWindowText[0]) return false;
        if (m_eSummaryBoosterType == kBoosterExperience) {
            if (experience == 0) {
                m_pWindowText[1] =
                    AddCentredLabel(this, "hatten_white_48.fnt", "TRY AGAIN", 512, 400, kLayerWindowText);
                if (!m_pWindowText[1]) return false;
            } else {
                char points[24];
                // Experience is shown divided by 100 with the remainder dropped, so a total of
                // 1250 reads 12.
                std::snprintf(points, sizeof points, "%d", static_cast<int>(experience / 100));
                // The points in the 48 font's look at 2.5 times its size, from a font made at that size
                // (the 48 enlarged blurred), its shadow as far off as the enlarged one's.
                m_pWindowText[1] =
                    AddCentredLabel(this, "hatten_white_120.fnt", points, 512, 400, kLayerWindowText);
                // The shadow offset is multiplied by the same 120 / 48 = 2.5 as the font. An
                // offset of (2, -2) would become (5, -5).
                if (m_pWindowText[1])
                    m_pWindowText[1]->setShadowOffset(m_pWindowText[1]->getShadowLabel()->getPosition() *
                                                      2.5f);
                m_pWindowText[2] = AddCentredLabel(this, "hatten_white_48.fnt", "EXPERIENCE POINTS", 512, 505,
                                                   kLayerWindowText);
                if (!m_pWindowText[1] || !m_pWindowText[2]) return false;
                m_pWindowText[1]->setColor(kRed);
            }
        } else if (wins == 0) {
            // Booster types other than double experience come here or to the branch below, so free
            // spins are summed up by their winnings, just like double winnings.
            m_pWindowText[1] =
                AddCentredLabel(this, "hatten_white_48.fnt", "TRY AGAIN", 512, 420, kLayerWindowText);
            if (!m_pWindowText[1]) return false;
        } else {
            char amount[kCreditsStringSize];
            // The limit itself still gets the large font: 999999 is written in the 96 font and
            // 1000000 in the 64.
            m_pWindowText[1] = AddCentredLabel(
                this, wins > kLargeTotal ? "futura_gold_bold_64.fnt" : "futura_gold_bold_96.fnt",
                FormatCreditsString(wins, amount, true, true), 512, 420, kLayerWindowText);
            if (!m_pWindowText[1]) return false;
        }
        CMobButton* pBuy =
            MakeButton(this, "buttons/ui_btn_store_buy_up.png", "buttons/ui_btn_store_buy_down.png", 364, 566,
                       0.5f, &CSceneGame::WandSummaryBuyWandsButtonCallback);
        CMobButton* pBack =
            MakeButton(this, "buttons/ui_btn_window_back_up.png", "buttons/ui_btn_window_back_down.png", 571,
                       566, 0.0f, &CSceneGame::WandSummaryExitButtonCallback);
        if (!pBuy || !pBack) return false;
        m_pWindowMenu = CMobMenu::menuWithItems(pBuy, pBack, nullptr);
        if (!m_pWindowMenu) return false;
        m_pWindowMenu->setPosition(eng::Vec2(0, 0));
        addChild(m_pWindowMenu, kLayerWindowMenu);
        return true;
    };
    const bool bBuilt = build();
    // Played whether or not the window was built.
    PlayCommonSound(kSoundCongrats);
    return bBuilt;
}

void CSceneGame::DestroyWandSummary() {
    RemoveNode(m_pWindowMenu);
    RemoveNode(m_pWindow);
    RemoveNode(m_pOverlay);
    // These labels were added to the scene and not to the window, so removing the window does not
    // take them along. Slots that the summary left unused are null and are skipped.
    for (CMobShadowLabelBMFont*& pText : m_pWindowText) RemoveNode(pText);
    MobPurgeData(MOB_PURGE_TEXTURES_AND_FONTS);
}

void CSceneGame::WandSummaryExitButtonCallback(eng::Ref* pSender) {
    // Only a real button press clicks and removes the window; OnStateWandSummary calls with null
    // after doing its own removal.
    if (pSender) {
        PlayCommonSound(kSoundButton);
        DestroyWandSummary();
    }
    m_bBoosterEnded = false;
    // The totals are cleared only when the summary closes, because building it reads them. Left
    // standing, they would be added to what the next summary shows.
    g_nSummaryWandWinTotal = 0;
    g_nSummaryWandExpTotal = 0;
    m_eReturnState = STATE_ADD_EXPERIENCE;
    m_eState = STATE_SHOW_INTERSTITIAL_ENTER;
}

void CSceneGame::WandSummaryBuyWandsButtonCallback(eng::Ref* pSender) {
    // Leaves for the store without setting a state here; BuyWandsButtonCallback takes over. The
    // summary is removed first, since its window members are shared with the choice popup, and the
    // totals are cleared as on the normal exit.
    DestroyWandSummary();
    g_nSummaryWandWinTotal = 0;
    g_nSummaryWandExpTotal = 0;
    BuyWandsButtonCallback(pSender);
}
