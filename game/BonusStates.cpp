// The pick bonus, state by state: the intro sign, each round (the emcee's welcome, the prompt, the
// taps and the pots opening), the end of a round, the congratulations and the outro, and the way
// back into the machine.
#include <algorithm>
#include <cstdio>

#include "app/flow/SceneFactory.h"
#include "app/flow/Transitions.h"
#include "data/state/Globals.h"
#include "game/BonusScene.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobLog.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/sprites/MobSpriteSheet.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/Actions.h"
#include "platform/engine/LabelBMFont.h"

namespace {

// Sounds by index.
enum : int {
    kSoundLoop = 1,
    kSoundPick = 2,
    kSoundRound1Welcome = 3,
    kSoundShamrocksLucky = 4,
    kSoundLuckyDay = 5,
    kSoundGoToRainbow = 6,
    kSoundRound2Welcome = 7,
    kSoundOutro = 8,
};
// Emcee animations by index.
enum : int {
    kEmceeWelcome = 0,
    kEmceeShamrocksLucky = 1,
    kEmceeLuckyDay = 2,
    kEmceeFindTreasure = 3,
    kEmceeWelcomeRainbow = 4,
};

constexpr float kChooseSeconds = 0.6f;
constexpr float kPromptAgainSeconds = 0.8f;
constexpr float kOutroSeconds = 4.0f;
constexpr float kExitFadeSeconds = 0.1f;
constexpr float kPotScale = 2.56f / 3.2f;  // a pot's frames are made at 3.2 times its design
constexpr float kAnimFramesPerSecond = 15.0f;

const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kGrey(128, 128, 128);

}  // namespace

using B = CSceneTorvaneTokensBonus;

void B::OnStateBonusEnter(float) {
    m_fFrameTime = 0.0f;
    PlaySound(kSoundLoop, true);
    m_eState = STATE_INTRO_ENTER;
}

void B::OnStateIntroEnter(float) {
    CreateIntro();
    m_eState = STATE_INTRO;
}

void B::OnStateIntro(float) {
    // A null action counts as finished, so a missing intro animation lets the bonus go on instead
    // of waiting for ever.
    if (m_pIntroAction && !m_pIntroAction->isDone()) return;
    DestroyIntro();
    m_eState = STATE_START_ROUND_ENTER;
}

// ---- A round -------------------------------------------------------------------------------------

void B::OnStateStartRoundEnter(float) {
    // Pots that cannot be built end the bonus early but in the normal way: whatever was built is
    // taken down and the congratulations follow. m_nRound counts from 0, hence the + 1 in the
    // messages.
    if (!CreateBonusAnims()) {
        MobDebugLogError("pick bonus: the pots of round %d cannot be shown\n", m_nRound + 1);
        DestroyBonusAnims();
        m_eState = STATE_CONGRATS_ENTER;
        return;
    }
    m_nPicksTaken = 0;
    // -1 means that no pot is chosen; OnStateAnimWaitEnter turns such a value away without using
    // up a pick.
    m_nPick = -1;
    m_nPicksRevealed = 0;
    if (m_nRound == 1) {
        // One pick, which finds the round-2 prize; the three other pots are never opened.
        m_nAmounts[0] = m_nRound2Award;
        m_nPicks = 1;
    }
    MobDebugLogInfo("Round %d Bonus Awards are:\n", m_nRound + 1);
    const int nPositions = kNumPositions[m_nRound];
    for (int k = 0; k < nPositions; ++k) MobDebugLogInfo("%d\n", m_nAmounts[k]);
    for (int k = 0; k < nPositions; ++k) {
        if (CMobShadowLabelBMFont* pLabel = m_pAmountLabels[k]) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", m_nAmounts[k]);
            pLabel->setString(text);
            pLabel->setVisible(false);
            // Amounts are indexed by rank, not by position on the screen. The first m_nPicks ranks
            // are the ones taps will uncover, so they are white and opaque; the rest are what the
            // player missed, in grey at opacity 192. In round 2, with one pick, only amount 0 is
            // white.
            const bool bWon = k < m_nPicks;
            pLabel->setColor(bWon ? kWhite : kGrey);
            pLabel->setOpacity(bWon ? 255 : 192);
            if (pLabel->getLabel()) pLabel->getLabel()->setOpacity(bWon ? 255 : 192);
        }
        const sRect box = TouchBox(m_nRound, k);
        // The box is laid out in design coordinates and is scaled here by the screen factors, x
        // and width by one, y and height by the other.
        m_rcTouch[m_nRound][k] = {box.x * MobLib::g_fPosScaleX, box.y * MobLib::g_fPosScaleY,
                                  box.w * MobLib::g_fPosScaleX, box.h * MobLib::g_fPosScaleY};
        m_bPicked[k] = false;
        // -1 marks a pot without a rank. OnStateCollectEnter relies on it to find the pots it
        // still has to number.
        m_nRank[k] = -1;
    }
    if (m_nRound == 1) {
        StartEmceeAnim(kEmceeWelcomeRainbow);
        PlaySound(kSoundRound2Welcome, false);
    } else {
        StartEmceeAnim(kEmceeWelcome);
        PlaySound(kSoundRound1Welcome, false);
    }
    m_eState = STATE_START_ROUND;
}

void B::OnStateStartRound(float) {
    // Polled on each call: the round does not open for choosing until the emcee has finished the
    // welcome.
    if (!IsEmceeDone()) return;
    StopSound(m_nSound);
    if (m_pEmcee) {
        m_pEmcee->stop();
        m_pEmcee->setFrame(1);
    }
    m_eState = STATE_CHOOSE_ENTER;
}

void B::OnStateChooseEnter(float) {
    if (m_pPrompt) m_pPrompt->setVisible(true);
    // The handlers of this state and the next only compare m_fStateTime with a limit, so each
    // enter state has to zero it or the wait would start partly used up.
    m_fStateTime = 0.0f;
    m_eState = STATE_CHOOSE;
}

void B::OnStateChoose(float) {
    if (m_fStateTime >= kChooseSeconds) m_eState = STATE_PICK_ENTER;
}

void B::OnStatePickEnter(float) {
    m_fStateTime = 0.0f;
    m_eState = STATE_PICK;
}

void B::OnStatePick(float) {
    // The prompt returns only after a pause, and only while picks are left, so it does not
    // reappear once the last pot has been tapped.
    if (m_fStateTime >= kPromptAgainSeconds && m_nPicksTaken < m_nPicks && m_pPrompt)
        m_pPrompt->setVisible(true);
    UpdateAnims();
}

// A tap has chosen m_nPick: its pot opens (the rainbow pot for the last tap before round 2).
void B::OnStateAnimWaitEnter(float) {
    if (m_pPrompt) m_pPrompt->setVisible(false);
    const int pick = m_nPick;
    // A pick out of range or a pot already open still moves on to the waiting state, but takes no
    // rank, uses no pick and plays no sound.
    if (pick < 0 || pick >= kNumPositions[m_nRound] || m_bPicked[pick]) {
        m_eState = STATE_ANIM_WAIT;
        return;
    }
    // The rank is the order of the taps, so the amounts come out in their listed order wherever
    // the player taps: the first tap gets rank 0, the second rank 1. The counter is raised here,
    // before the test for the last pick below.
    m_nRank[pick] = m_nPicksTaken++;
    m_bPicked[pick] = true;
    // With the counter already raised, equality means this is the last tap of the first round. The
    // rainbow pot is used only when a second round follows and has an award to give.
    if (m_nRound == 0 && m_nRounds == 2 && m_nPicksTaken == m_nPicks && m_nRound2Award != 0 &&
        m_pRainbowPot) {
        if (m_pPots[pick]) m_pPots[pick]->removeFromParent(true);
        // From here the slot and m_pRainbowPot point to the same node. Code that removes the pots
        // must clear both, as OnStateCongratsEnter does.
        m_pPots[pick] = m_pRainbowPot;
    }
    if (CMobSpriteSheet* pPot = m_pPots[pick]) {
        const sPosition& pos = s_Positions[m_nRound][pick];
        MobSetNodePosAnchorScaleContent(pPot, pos.x, pos.y, 0.0f, 1.0f, kPotScale * pos.fScale,
                                        kPotScale * pos.fScale);
        // Rewound and made visible before playing, so the opening runs once from its first frame.
        pPot->setFrame(1);
        pPot->setVisible(true);
        pPot->play(eMobAnimPlayOnce, kAnimFramesPerSecond, 0);
    }
    PlaySound(kSoundPick, false);
    m_eState = STATE_ANIM_WAIT;
}

void B::OnStateAnimWait(float) {
    UpdateAnims();
}

void B::OnStateCollectEnter(float) {
    if (m_pPrompt) m_pPrompt->setVisible(false);
    // The pots not tapped take the ranks that are left; after a single round they show the decoys.
    int next = m_nPicksTaken;
    const int nPositions = kNumPositions[m_nRound];
    for (int i = 0; i < nPositions; ++i) {
        if (m_bPicked[i] || m_nRank[i] >= 0) continue;
        m_nRank[i] = next++;
        if (m_nRounds == 1) {
            // The rank has to be set before this call, because it decides which amount belongs to
            // the pot. The closed pot is then hidden so that the amount stands alone.
            ShowAmountAt(i);
            if (m_pPots[i]) m_pPots[i]->setVisible(false);
        }
    }
    // The emcee's line depends on what comes next: with a second round ahead he sends the player
    // to it, otherwise he closes the round.
    if (m_nRound == 0 && m_nRounds == 2) {
        StartEmceeAnim(kEmceeFindTreasure);
        PlaySound(kSoundGoToRainbow, false);
    } else {
        StartEmceeAnim(kEmceeShamrocksLucky);
        PlaySound(kSoundShamrocksLucky, false);
    }
    m_fStateTime = 0.0f;
    m_eState = STATE_COLLECT;
}

void B::OnStateCollect(float) {
    if (!IsEmceeDone()) return;
    if (m_pEmcee) m_pEmcee->stop();
    if (m_nRound == 0 && m_nRounds == 2) {
        // The first round's nodes go before m_nRound changes, since the start state builds a new
        // set for the second round.
        DestroyBonusAnims();
        m_nRound = 1;
        m_eState = STATE_START_ROUND_ENTER;
    } else {
        m_eState = STATE_CONGRATS_ENTER;
    }
}

// ---- The end -------------------------------------------------------------------------------------

void B::OnStateCongratsEnter(float) {
    // The round's pots, amounts and signs leave the screen to the outro.
    DestroyBonusAnims();
    CreateOutro();
    StopSound(kSoundLoop);
    StartEmceeAnim(kEmceeLuckyDay);
    // The emcee cheers from behind the congratulations window, so the window and its figures stay
    // whole in front of it.
    if (m_pEmcee && m_pCongrats) reorderChild(m_pEmcee, m_pCongrats->getZOrder() - 1);
    PlaySound(kSoundLuckyDay, false);
    m_fStateTime = 0.0f;
    m_eState = STATE_CONGRATS;
}

void B::OnStateCongrats(float) {
    if (!IsEmceeDone()) return;
    if (m_pEmcee) m_pEmcee->stop();
    m_eState = STATE_OUTRO_ENTER;
}

void B::OnStateOutroEnter(float) {
    m_fStateTime = 0.0f;
    m_fFrameTime = 0.0f;
    StopSound(kSoundLoop);
    PlaySound(kSoundOutro, false);
    m_eState = STATE_OUTRO;
}

void B::OnStateOutro(float) {
    if (m_fStateTime >= kOutroSeconds) m_eState = STATE_BONUS_EXIT_ENTER;
}

// Back to a new machine, which counts the award up with the spin's wins.
void B::OnStateBonusExitEnter(float) {
    // Updates stop before the fade begins, so the state machine does not run again and start a
    // second scene change while this scene is still on screen.
    unscheduleUpdate();
    m_eState = STATE_BONUS_EXIT;
    g_eNextScene = SCENE_GAME;
    if (eng::Scene* pMachine = SceneClassFactory(SCENE_GAME))
        MobFadeToScene(pMachine, kExitFadeSeconds);
    else
        MobDebugLogError("pick bonus: the machine cannot be built\n");
}

void B::OnStateBonusExit(float) {}
