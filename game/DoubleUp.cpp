// The double-up card game after a won spin: four aces drawn in advance, a colour guess doubles the
// stake and a suit guess quadruples it, a wrong guess loses it; the balance is settled once, when
// the game closes (states 54 to 60).
#include "game/DoubleUp.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/flow/SceneHelpers.h"
#include "app/startup/CommonSounds.h"
#include "data/state/Money.h"
#include "data/state/ProgressionCredits.h"
#include "game/GameScene.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobAnalytics.h"
#include "moblib/services/MobPurge.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sound/MobSoundManager.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobCallback.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/Actions.h"
#include "platform/engine/Menu.h"
#include "platform/engine/SpriteFrame.h"
#include "slot/Random.h"

// Runs as a chain of state handlers that hand over by writing m_eState. The opening state builds
// the screen and takes the last win as the stake, then the game waits until a button callback
// records a guess or closes it. A guess leads through turning the card and judging it, then back
// to waiting, or on to the exit after a loss or the last card. The stake lives in m_nDoubleUpStake
// throughout and reaches the session at the exit, so the screen must be torn down and the stake
// settled there, once.
CMobSound* CSceneGame::s_pDoubleUpSounds[kNumDoubleUpSounds] = {};

namespace {

// These values index both s_pDoubleUpSounds and kDoubleUpSoundFiles, so a new sound needs its
// place in the enum, in the file list and in kNumDoubleUpSounds.
enum eDoubleUpSound : int {
    DOUBLE_UP_SOUND_LOOP = 0,
    DOUBLE_UP_SOUND_WIN = 1,
    DOUBLE_UP_SOUND_LOSE = 2,
};
constexpr const char* kDoubleUpSoundFiles[CSceneGame::kNumDoubleUpSounds] = {
    "ui_double_up_loop.ogg", "ui_double_up_pick_win.ogg", "ui_double_up_pick_lose.ogg"};
// Indexed by the card values in m_nDoubleUpCards, with the back at 0, so the order here must
// follow the card numbering.
constexpr const char* kCardFrames[5] = {"ui_card_back.png", "ui_card_ace_spades.png",
                                        "ui_card_ace_hearts.png", "ui_card_ace_diamonds.png",
                                        "ui_card_ace_clubs.png"};
constexpr const char* kSheet = "double_up/double_up.plist";

// The six guess buttons: frame stem, design position (anchor below).
struct sGuessButton {
    int nTag;
    const char* pszFrame;
    int x, y;
    float fAnchorY;
};
// The colour buttons hang down from y 426 by their top edge, while the suit buttons are centred on
// y 640. The tags must stay within the range that DoubleUpGameButtonCallback accepts as guesses.
constexpr sGuessButton kGuessButtons[6] = {
    {DOUBLE_UP_TAG_RED, "ui_btn_red", 256, 426, 1.0f},
    {DOUBLE_UP_TAG_BLACK, "ui_btn_black", 768, 426, 1.0f},
    {DOUBLE_UP_TAG_SPADE, "ui_btn_spade", 180, 640, 0.5f},
    {DOUBLE_UP_TAG_HEART, "ui_btn_heart", 336, 640, 0.5f},
    {DOUBLE_UP_TAG_DIAMOND, "ui_btn_diamond", 692, 640, 0.5f},
    {DOUBLE_UP_TAG_CLUB, "ui_btn_club", 848, 640, 0.5f},
};

// Higher layers draw on top. The menu at 4100 is above the background but below the bars and the
// cards, and the cards use kLayerCards plus their index.
constexpr int kLayerBackground = 4000;
constexpr int kLayerBars = 8001;
constexpr int kLayerLabels = 8002;
constexpr int kLayerCards = 8001;
constexpr int kLayerMenu = 4100;
constexpr float kTurnSeconds = 0.4f;
constexpr float kCardPauseSeconds = 0.5f;
constexpr float kCardMoveSeconds = 0.4f;
constexpr float kExitPauseSeconds = 3.0f;
constexpr int kHistoryStartX = 900;
constexpr int kHistoryStartY = 288;
constexpr int kHistoryStepX = 40;
constexpr int kMaxPicks = kDoubleUpPicks;

// The text is copied into the returned string before the local buffer goes out of scope.
std::string Credits(unsigned long long value) {
    char text[kCreditsStringSize];
    return FormatCreditsString(value, text, false, true);
}

// Takes the pointer by reference, so the member itself is cleared and a second call does nothing.
// It is a template because a CMobSprite*, for example, cannot bind to a reference to a base class
// pointer.
template <class T>
void RemoveNode(T*& pNode) {
    if (pNode) pNode->removeFromParent(true);
    pNode = nullptr;
}

void HideDoubleUpButton(CMobButton* pButton) {
    if (!pButton) return;
    pButton->setEnabled(false);
    pButton->setVisible(false);
}

}  // namespace

// ---- The buttons -----------------------------------------------------------------------------------

void CSceneGame::DoubleUpButtonCallback(eng::Ref*) {
    // Offered while the machine waits after the win (the win loop, or the idle it goes back to until
    // the next spin), with nothing else open over it.
    if ((m_eState != STATE_CYCLE_WINS && m_eState != STATE_IDLE) || m_bSubMenuOpen || IsMachineWindowOpen())
        return;
    // Nothing is built here: the callback clears the win display and sets the state, and
    // OnStateDoubleUpEnter does the rest.
    ClearAnimations();
    ClearPaylines();
    m_eState = STATE_DOUBLE_UP_ENTER;
}

void CSceneGame::DoubleUpGameButtonCallback(eng::Ref* pSender) {
    // The state is also the guard against a double tap: the first accepted press moves it away
    // from waiting, so a second press before the card is judged is dropped.
    if (m_eState != STATE_DOUBLE_UP_WAIT) return;
    PlayCommonSound(kSoundButton);
    const eng::Node* pButton = dynamic_cast<const eng::Node*>(pSender);
    if (!pButton) return;
    const int tag = pButton->getTag();
    if (tag == DOUBLE_UP_TAG_COLLECT) {
        // The pause is over at once: the game closes on the next frame.
        m_fBonusTime = kExitPauseSeconds;
        m_eState = STATE_DOUBLE_UP_EXIT;
    } else if (tag >= DOUBLE_UP_TAG_RED && tag <= DOUBLE_UP_TAG_CLUB) {
        // The button's tag is itself the guess, and is later passed unchanged to
        // DoubleUpGuessFactor and DoubleUpStakeAfter.
        m_nDoubleUpGuess = tag;
        m_eState = STATE_DOUBLE_UP_SHOW_CARD_ENTER;
    }
}

// Switches the items and the menu together. The buttons go off when a card starts to turn and come
// back in OnStateDoubleUpWin if picks remain; after a loss or the last pick they stay off, since
// the game then closes.
void CSceneGame::EnableDoubleUpButtons(bool bEnable) {
    for (eng::MenuItem* pItem : m_pDoubleUpButtons)
        if (pItem) pItem->setEnabled(bEnable);
    if (m_pDoubleUpMenu) m_pDoubleUpMenu->setEnabled(bEnable);
}

// ---- The screen ------------------------------------------------------------------------------------

bool CSceneGame::CreateDoubleUp() {
    // The build sits in a lambda so that an early return on a failed piece still reaches the label
    // update below, and the result can be returned afterwards.
    const bool bBuilt = [this] {
        // The sheet has to be loaded first, because the cards and guess buttons below are created
        // from its frame names.
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile(
            MobPath(g_szAppImageResDir, kSheet).c_str());
        // The sounds are static members, so one that already exists is kept rather than created
        // again.
        CMobSoundManager* pSounds = CMobSoundManager::SharedSoundManager();
        for (int i = 0; i < kNumDoubleUpSounds; ++i)
            if (!s_pDoubleUpSounds[i])
                s_pDoubleUpSounds[i] =
                    pSounds->Create(MobPath(g_szAppSoundDir, kDoubleUpSoundFiles[i]), false);

        // The four aces are drawn now, each on its own: the same ace may come more than once.
        Session().DealDoubleUp(m_nDoubleUpCards);

        m_pDoubleUpBackground = MobAddImage(this, g_szAppImageResDir, "double_up/ui_double_up_background.jpg",
                                            0, 66, 0.0f, 1.0f, kLayerBackground);
        if (!m_pDoubleUpBackground) return false;
        m_pDoubleUpTopBar =
            MobAddImage(this, g_szAppImageResDir, "ui_generic_dash_top.png", 0, 0, 0.0f, 1.0f, kLayerBars);
        if (!m_pDoubleUpTopBar) return false;
        // The box is made at the 600 x 62 it is shown (the blank box stretched across blurred).
        m_pDoubleUpStakeBox = CMobSprite::create(MobPath(g_szAppImageResDir, "ui_double_up_stake_box.png"));
        if (!m_pDoubleUpStakeBox) return false;
        MobSetNodePosAnchorScaleContent(m_pDoubleUpStakeBox, 512, 1, 0.5f, 1.0f, 1.0f, 1.0f);
        addChild(m_pDoubleUpStakeBox, kLayerBars);
        m_pDoubleUpStakeLabel =
            MobAddShadowLabel(this, "hatten_white_36.fnt", "", 512, 12, 0.5f, 1.0f, kLayerLabels);
        if (!m_pDoubleUpStakeLabel) return false;
        m_pDoubleUpStakeLabel->setAlignment(eng::TextAlignment::Center);
        m_pDoubleUpOfferLabel =
            MobAddShadowLabel(this, "hatten_white_36.fnt", "", 512, 470, 0.5f, 1.0f, kLayerLabels);
        if (!m_pDoubleUpOfferLabel) return false;
        m_pDoubleUpOfferLabel->setAlignment(eng::TextAlignment::Center);
        m_pDoubleUpOfferLabel->setCascadeOpacityEnabled(true);  // the flicker fades the shadow too
        m_pDoubleUpBottomBar = MobAddImage(this, g_szAppImageResDir, "ui_generic_dash_bottom.png", 0, 694,
                                           0.0f, 1.0f, kLayerBars);
        if (!m_pDoubleUpBottomBar) return false;

        // The array holds one entry more than the number of picks: entry 0 is the card shown at
        // the start, and entries 1 to kMaxPicks are turned one per guess. They all lie on the same
        // spot, and the rising layer makes a later card open over an earlier one.
        for (int i = 0; i <= kMaxPicks; ++i) {
            CMobSprite* pCard = CMobSprite::createWithSpriteFrameName(kCardFrames[m_nDoubleUpCards[i]]);
            if (!pCard) return false;
            MobSetNodePosAnchorScaleContent(pCard, 512, 288, 0.5f, 0.5f, 1.0f, 1.0f);
            pCard->setVisible(false);
            addChild(pCard, kLayerCards + i);
            m_pDoubleUpCards[i] = pCard;
        }
        m_pDoubleUpCards[0]->setVisible(true);

        // Collect, then the six guesses, all in one menu.
        const auto callback = MobBindCallback(this, &CSceneGame::DoubleUpGameButtonCallback);
        eng::MenuItemImage* pCollect = eng::MenuItemImage::create(
            MobPath(g_szAppImageResDir, "buttons/ui_btn_collect_up.png").c_str(),
            MobPath(g_szAppImageResDir, "buttons/ui_btn_collect_down.png").c_str(),
            MobPath(g_szAppImageResDir, "buttons/ui_btn_collect_disabled.png").c_str(), callback);
        if (!pCollect) return false;
        pCollect->setTag(DOUBLE_UP_TAG_COLLECT);
        MobSetNodePosAnchorScaleContent(pCollect, 256, 288, 0.5f, 0.5f, 1.0f, 1.0f);
        // Slot 0 is Collect and the guesses take slots 1 to 6, hence the i + 1 below. All slots
        // must be filled before the menu is made from the whole array.
        m_pDoubleUpButtons[0] = pCollect;
        for (int i = 0; i < 6; ++i) {
            const sGuessButton& b = kGuessButtons[i];
            const std::string stem = b.pszFrame;
            CMobButton* pButton = CMobButton::create((stem + "_up.png").c_str(), (stem + "_down.png").c_str(),
                                                     (stem + "_disabled.png").c_str(), callback);
            if (!pButton) return false;
            pButton->setTag(b.nTag);
            MobSetNodePosAnchorScaleContent(pButton, b.x, b.y, 0.5f, b.fAnchorY, 1.0f, 1.0f);
            m_pDoubleUpButtons[i + 1] = pButton;
        }
        m_pDoubleUpMenu = eng::Menu::createWithArray(
            std::vector<eng::MenuItem*>(std::begin(m_pDoubleUpButtons), std::end(m_pDoubleUpButtons)));
        if (!m_pDoubleUpMenu) return false;
        m_pDoubleUpMenu->setPosition(eng::Vec2(0.0f, 0.0f));
        addChild(m_pDoubleUpMenu, kLayerMenu);
        return true;
    }();
    // Written in every case, wherever the labels exist.
    UpdateDoubleUpWinTotal();
    return bBuilt;
}

// Nodes go first, then the sounds, then the sheet's frames, and the purge comes last, when the
// screen's nodes no longer hold the textures.
void CSceneGame::DestroyDoubleUp() {
    RemoveNode(m_pDoubleUpBackground);
    RemoveNode(m_pDoubleUpTopBar);
    RemoveNode(m_pDoubleUpStakeBox);
    RemoveNode(m_pDoubleUpBottomBar);
    RemoveNode(m_pDoubleUpOfferLabel);
    RemoveNode(m_pDoubleUpStakeLabel);
    for (CMobSprite*& pCard : m_pDoubleUpCards) RemoveNode(pCard);
    RemoveNode(m_pDoubleUpMenu);
    // The items belong to the menu just removed, so their pointers are cleared without removing
    // them again; EnableDoubleUpButtons skips null entries.
    for (eng::MenuItem*& pItem : m_pDoubleUpButtons) pItem = nullptr;
    m_pDoubleUpAction.reset();
    DestroyDoubleUpSounds();
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(MobPath(g_szAppImageResDir, kSheet).c_str());
    MobPurgeData(MOB_PURGE_TEXTURES_AND_FONTS);
}

void CSceneGame::DestroyDoubleUpSounds() {
    for (CMobSound*& pSound : s_pDoubleUpSounds) {
        if (!pSound) continue;
        pSound->Stop();
        CMobSoundManager::SharedSoundManager()->Destroy(pSound);
        pSound = nullptr;
    }
}

// Shows what the next guess could bring: a stake of 500 offers 1000 for a colour and 2000 for a
// suit, above which the box reads WIN 500. Labels that do not exist are skipped, so it also works
// on a partly built screen.
void CSceneGame::UpdateDoubleUpWinTotal() {
    const unsigned long long stake = m_nDoubleUpStake;
    if (m_pDoubleUpOfferLabel) {
        const std::string text =
            "Double to\n" + Credits(stake * 2) + "\n\nQuadruple to\n" + Credits(stake * 4);
        m_pDoubleUpOfferLabel->setString(text.c_str());
    }
    if (m_pDoubleUpStakeLabel) m_pDoubleUpStakeLabel->setString(("WIN " + Credits(stake)).c_str());
}

// ---- 54: the game opens ----------------------------------------------------------------------------

void CSceneGame::OnStateDoubleUpEnter(float) {
    DisableButtons();
    HideDoubleUpButton(m_pDoubleUpButton);
    // The win just counted is saved in the balance before it is gambled.
    MobSavePlayerState();
    ClearPaylines();
    ClearAnimations();
    ClearWinCoins();
    DestroyCoinExplosion();
    CreateDoubleUp();
    // OnStateDoubleUpShowCardEnter adds one before it uses this index, so the first guess turns
    // card 1.
    m_nDoubleUpCard = 0;
    m_bDoubleUpFlicker = false;
    m_nHistoryX = kHistoryStartX;
    m_nHistoryY = kHistoryStartY;
    // The whole last win is the first stake. The labels are written again after this, because
    // CreateDoubleUp filled them before the stake was set.
    m_nDoubleUpStake = g_nLastCreditsWon;
    UpdateDoubleUpWinTotal();
    m_pDoubleUpAction.reset();
    if (s_pDoubleUpSounds[DOUBLE_UP_SOUND_LOOP]) s_pDoubleUpSounds[DOUBLE_UP_SOUND_LOOP]->Play(true);
    m_eState = STATE_DOUBLE_UP_WAIT;
}

// Nothing to do per frame: DoubleUpGameButtonCallback is what moves the game out of this state.
void CSceneGame::OnStateDoubleUpWait(float) {}

// ---- 56, 57: a card is turned over and the guess judged --------------------------------------------

void CSceneGame::OnStateDoubleUpShowCardEnter(float) {
    EnableDoubleUpButtons(false);
    ++m_nDoubleUpCard;
    if (m_nDoubleUpCard <= kMaxPicks && m_pDoubleUpCards[m_nDoubleUpCard]) {
        // The card opens from its vertical centre line.
        CMobSprite* pCard = m_pDoubleUpCards[m_nDoubleUpCard];
        pCard->setVisible(true);
        // The width grows from nothing to the content scale, not to 1, because that scale is the
        // normal size of a node here. The action is kept so that the next state can ask whether it
        // is done; without a card there is no action and the guess is judged at once.
        pCard->setScaleX(0.0f);
        m_pDoubleUpAction = pCard->runAction(
            eng::ScaleTo::create(kTurnSeconds, MobLib::g_fContentScaleX, MobLib::g_fContentScaleY));
    }
    m_eState = STATE_DOUBLE_UP_SHOW_CARD;
}

void CSceneGame::OnStateDoubleUpShowCard(float) {
    if (m_pDoubleUpAction && !m_pDoubleUpAction->isDone()) return;
    m_pDoubleUpAction.reset();
    // An index past the last pick is read as the card back instead of running off the array.
    const int card = m_nDoubleUpCard <= kMaxPicks ? m_nDoubleUpCards[m_nDoubleUpCard] : DOUBLE_UP_CARD_BACK;
    // A factor of 0 means a wrong guess. Two right guesses from a stake of 100, a colour and then
    // a suit, give 200 and then 800.
    const bool bRight = DoubleUpGuessFactor(m_nDoubleUpGuess, card) != 0;
    m_nDoubleUpStake = DoubleUpStakeAfter(m_nDoubleUpGuess, card, m_nDoubleUpStake);
    m_fBonusTime = 0.0f;
    if (bRight) {
        UpdateDoubleUpWinTotal();
        if (s_pDoubleUpSounds[DOUBLE_UP_SOUND_WIN]) s_pDoubleUpSounds[DOUBLE_UP_SOUND_WIN]->Play(false);
        // The right card waits, moves aside onto the pile of right guesses, and waits again.
        if (m_nDoubleUpCard <= kMaxPicks && m_pDoubleUpCards[m_nDoubleUpCard])
            m_pDoubleUpAction = m_pDoubleUpCards[m_nDoubleUpCard]->runAction(eng::Sequence::create(
                {eng::DelayTime::create(kCardPauseSeconds),
                 eng::MoveTo::create(kCardMoveSeconds, MobDesignPoint(m_nHistoryX, m_nHistoryY)),
                 eng::DelayTime::create(kCardPauseSeconds)}));
        // Each right card lands 40 to the left of the one before: 900, 860, 820, 780. The step is
        // taken after the move was created with the current position.
        m_nHistoryX -= kHistoryStepX;
        m_eState = STATE_DOUBLE_UP_WIN;
    } else {
        // UpdateDoubleUpWinTotal must run before the offer label is changed below, or it would
        // overwrite the message with the doubled and quadrupled amounts.
        m_nDoubleUpStake = 0;
        UpdateDoubleUpWinTotal();
        if (s_pDoubleUpSounds[DOUBLE_UP_SOUND_LOSE]) s_pDoubleUpSounds[DOUBLE_UP_SOUND_LOSE]->Play(false);
        m_bDoubleUpFlicker = true;
        if (m_pDoubleUpOfferLabel) {
            m_pDoubleUpOfferLabel->setColor(eng::Color3B(255, 0, 0));
            m_pDoubleUpOfferLabel->setString("SORRY\n\nYOU GUESSED WRONG");
        }
        m_eState = STATE_DOUBLE_UP_LOSE;
    }
}

// ---- 58, 59: after the guess -------------------------------------------------------------------------

void CSceneGame::OnStateDoubleUpWin(float dt) {
    m_fBonusTime += dt;
    if (m_pDoubleUpAction && !m_pDoubleUpAction->isDone()) return;
    m_pDoubleUpAction.reset();
    // After the last card there is nothing left to guess, so the game goes to the exit with the
    // stake kept.
    if (m_nDoubleUpCard >= kMaxPicks) {
        if (m_pDoubleUpOfferLabel) {
            m_pDoubleUpOfferLabel->setColor(eng::Color3B(255, 255, 0));
            m_pDoubleUpOfferLabel->setString("MAX PICKS\n\nGREAT JOB!");
        }
        m_bDoubleUpFlicker = true;
        // The card's waits and move took about 1.4 seconds of this timer, which would otherwise be
        // missing from the 3 second exit pause.
        m_fBonusTime = 0.0f;
        m_eState = STATE_DOUBLE_UP_EXIT;
        return;
    }
    EnableDoubleUpButtons(true);
    m_eState = STATE_DOUBLE_UP_WAIT;
}

// Passes straight on to the exit pause, during which the message flickers; the stake is already 0.
void CSceneGame::OnStateDoubleUpLose(float) {
    m_fBonusTime = 0.0f;
    m_eState = STATE_DOUBLE_UP_EXIT;
}

// ---- 60: the pause, then the one settlement of the balance --------------------------------------------

void CSceneGame::OnStateDoubleUpExit(float dt) {
    m_fBonusTime += dt;
    // The opacity below relies on the cast to uint8_t wrapping at 256: at 0.5 seconds the value is
    // -14 - 50 = -64, which becomes 192. After each full second the remainder is 0 again and the
    // text jumps back to its brightest.
    if (m_fBonusTime < kExitPauseSeconds) {
        // 242 down to 143 over each second, then back up.
        if (m_bDoubleUpFlicker && m_pDoubleUpOfferLabel)
            m_pDoubleUpOfferLabel->setOpacity(
                static_cast<uint8_t>(-14 - static_cast<int>(m_fBonusTime * 100.0f) % 100));
        return;
    }
    if (s_pDoubleUpSounds[DOUBLE_UP_SOUND_LOOP]) s_pDoubleUpSounds[DOUBLE_UP_SOUND_LOOP]->Stop();
    DestroyDoubleUp();
    HideDoubleUpButton(m_pDoubleUpButton);

    // The original win is read before the settlement overwrites g_nLastCreditsWon, as both the
    // report and the settlement need it.
    const unsigned long long won = g_nLastCreditsWon;
    char value[32];
    if (m_nDoubleUpStake != 0) {
        // Reports the stake as a multiple of the win: 400 from a win of 100 is x4, and collecting
        // without a guess is x1. The test for 0 avoids a division by zero.
        std::snprintf(value, sizeof value, "x%d", won != 0 ? static_cast<int>(m_nDoubleUpStake / won) : 0);
        if (g_pAnalytics) g_pAnalytics->logEventWithParam("DoubleUp", "Won", value);
    } else {
        if (g_pAnalytics) g_pAnalytics->logEventWithParam("DoubleUp", "Won", "Lost");
    }
    // The session gets the original win and the final stake, 0 after a loss, and its result
    // becomes the last win. Both displays are refreshed after this so that they show the settled
    // amounts.
    g_nLastCreditsWon = Session().SettleDoubleUp(won, m_nDoubleUpStake);
    UpdateCreditsAvailable();
    UpdateCreditsWon();
    m_eState = STATE_IDLE_ENTER;
}
