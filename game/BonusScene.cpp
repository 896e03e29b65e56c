/*
 * Builds and drives the pick bonus. The creation step draws the amounts before anything is shown,
 * and entering the scene loads the sounds and then starts the frames. Each frame advances the
 * state clock and runs the handler of m_eState. A tap only records a position and changes the
 * state; the state handlers then give that position the next reveal rank, which selects its amount
 * and label. The node helpers build and remove each round's sprites, and clear their pointers so
 * that a half-built round can be taken down too.
 */
#include "game/BonusScene.h"

#include "machine/MachineSession.h"

#include <algorithm>
#include <cstdio>

#include "app/flow/SceneHelpers.h"
#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "data/state/ProgressionAnimation.h"
#include "data/state/ProgressionCredits.h"
#include "game/GameGlobals.h"
#include "machine/MachineSession.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobLog.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sound/MobSoundManager.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/sprites/MobSpriteSheet.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "platform/engine/Actions.h"
#include "platform/engine/Touch.h"
#include "slot/MathModel.h"
#include "slot/Random.h"

using B = CSceneTorvaneTokensBonus;

// clang-format off
constexpr B::StateTable B::s_States = {{{
    {STATE_BONUS_ENTER,       "BonusEnter",      &B::OnStateBonusEnter,      {STATE_INTRO_ENTER}},
    {STATE_INTRO_ENTER,       "IntroEnter",      &B::OnStateIntroEnter,      {STATE_INTRO}},
    {STATE_INTRO,             "Intro",           &B::OnStateIntro,           {STATE_START_ROUND_ENTER}},
    // A round that cannot be built goes straight to the outro, so the award still reaches the machine.
    {STATE_START_ROUND_ENTER, "StartRoundEnter", &B::OnStateStartRoundEnter, {STATE_START_ROUND, STATE_CONGRATS_ENTER}},
    {STATE_START_ROUND,       "StartRound",      &B::OnStateStartRound,      {STATE_CHOOSE_ENTER}},
    {STATE_CHOOSE_ENTER,      "ChooseEnter",     &B::OnStateChooseEnter,     {STATE_CHOOSE}},
    {STATE_CHOOSE,            "Choose",          &B::OnStateChoose,          {STATE_PICK_ENTER}},
    {STATE_PICK_ENTER,        "PickEnter",       &B::OnStatePickEnter,       {STATE_PICK}},
    // A tap moves 9 and 11 to 10; a pot that has opened moves them to 8, or to 12 after the last one.
    {STATE_PICK,              "Pick",            &B::OnStatePick,            {STATE_PICK_ENTER, STATE_COLLECT_ENTER}},
    {STATE_ANIM_WAIT_ENTER,   "AnimWaitEnter",   &B::OnStateAnimWaitEnter,   {STATE_ANIM_WAIT}},
    {STATE_ANIM_WAIT,         "AnimWait",        &B::OnStateAnimWait,        {STATE_PICK_ENTER, STATE_COLLECT_ENTER}},
    {STATE_COLLECT_ENTER,     "CollectEnter",    &B::OnStateCollectEnter,    {STATE_COLLECT}},
    {STATE_COLLECT,           "Collect",         &B::OnStateCollect,         {STATE_START_ROUND_ENTER, STATE_CONGRATS_ENTER}},
    {STATE_CONGRATS_ENTER,    "CongratsEnter",   &B::OnStateCongratsEnter,   {STATE_CONGRATS}},
    {STATE_CONGRATS,          "Congrats",        &B::OnStateCongrats,        {STATE_OUTRO_ENTER}},
    {STATE_OUTRO_ENTER,       "OutroEnter",      &B::OnStateOutroEnter,      {STATE_OUTRO}},
    {STATE_OUTRO,             "Outro",           &B::OnStateOutro,           {STATE_BONUS_EXIT_ENTER}},
    {STATE_BONUS_EXIT_ENTER,  "BonusExitEnter",  &B::OnStateBonusExitEnter,  {STATE_BONUS_EXIT}},
    {STATE_BONUS_EXIT,        "BonusExit",       &B::OnStateBonusExit,       {}},
}}};

// Round 1: three rows of pots, smaller towards the back; round 2: four pots around the largest.
const B::sPosition B::s_Positions[kNumRounds][kMaxPositions] = {
    {
        {-33, 338, 0.63f, 40, 58, 192, 130}, {137, 338, 0.63f, 40, 58, 192, 130},
        {306, 338, 0.63f, 40, 58, 192, 130}, {476, 338, 0.63f, 40, 58, 192, 130},
        {645, 338, 0.63f, 40, 58, 192, 130},
        {20, 414, 0.8f, 54, 76, 188, 130},   {191, 414, 0.8f, 54, 76, 188, 130},
        {364, 414, 0.8f, 54, 76, 188, 130},  {535, 414, 0.8f, 54, 76, 188, 130},
        {64, 520, 1.0f, 72, 96, 176, 130},   {250, 520, 1.0f, 72, 96, 176, 130},
        {436, 520, 1.0f, 72, 96, 176, 130},
    },
    {
        {359, 478, 1.19f, 92, 116, 166, 120}, {200, 419, 1.0f, 74, 96, 168, 120},
        {584, 419, 1.0f, 74, 96, 168, 120},   {425, 387, 0.8f, 56, 76, 180, 120},
    },
};
// clang-format on

const char* const B::s_szEmceeFiles[kNumEmcees] = {
    "ls_bonus_lep_welcome.plist",       "ls_bonus_lep_shamrocks_lucky.plist", "ls_bonus_lep_lucky_day.plist",
    "ls_bonus_lep_find_treasure.plist", "ls_bonus_lep_welcome_rainbow.plist",
};

// The order must match the kSound indexes in BonusStates.cpp, since PlaySound and StopSound
// address a file only by its place here.
const char* const B::s_szSoundFiles[kNumSounds] = {
    "ls_bonus_intro.ogg",
    "ls_bonus_loop.ogg",
    "ls_bonus_pick.ogg",
    "ls_bonus_round1_welcome.ogg",
    "ls_bonus_shamrocks_lucky.ogg",
    "ls_bonus_lucky_day.ogg",
    "ls_bonus_go_to_rainbow.ogg",
    "ls_bonus_round2_welcome.ogg",
    "ls_bonus_outro.ogg",
};

namespace {

// Higher layers are drawn in front. Round 2 spreads its four pots over 400 to 403, so the signs
// must stay above that range.
constexpr int kLayerBackground = 0;
constexpr int kLayerPots = 400;
constexpr int kLayerSigns = 500;
constexpr int kLayerOutroText = 1000;
// The pots are shown at 2.56 times their design (times their place's scale), the emcee at 2.56 times
// its own; their frames are made at 3.2 and 2.6 times the designs, so they are drawn at these scales.
constexpr float kPotScale = 2.56f / 3.2f;
constexpr float kEmceeScale = 2.56f / 2.6f;
constexpr float kAnimFramesPerSecond = 15.0f;
// Indexed by round: the emcee stands on the right in round 1 and on the left in round 2. The
// anchor is the top-left corner, so -24 starts slightly outside the left edge.
constexpr int kEmceeX[B::kNumRounds] = {713, -24};
constexpr int kEmceeY = 344;

const eng::Color3B kWhite(255, 255, 255);

// Accepts null so the Destroy functions can run on a partly built set. The pointer is passed by
// value, so the caller must clear its own copy.
void RemoveNode(eng::Node* pNode) {
    if (pNode) pNode->removeFromParent(true);
}

// An animation from the machine's sheets, anchored at its top-left corner at design (x, y).
CMobSpriteSheet* AddSheet(eng::Node* pParent, const char* pszFile, int x, int y, float scale, int z) {
    CMobSpriteSheet* pAnim = CreateAnimation(pszFile, false, false);
    if (!pAnim) return nullptr;
    MobSetNodePosAnchorScaleContent(pAnim, x, y, 0.0f, 1.0f, scale, scale);
    pParent->addChild(pAnim, z);
    return pAnim;
}

}  // namespace

eng::Scene* CSceneTorvaneTokensBonus::scene() {
    return MobBuildScene<CSceneTorvaneTokensBonus>(true);
}

// Releases sounds still held if the scene goes without onExit; after onExit the entries are null
// and the loop does nothing.
CSceneTorvaneTokensBonus::~CSceneTorvaneTokensBonus() {
    for (CMobSound*& pSound : m_pSounds) {
        if (pSound) CMobSoundManager::SharedSoundManager()->Destroy(pSound);
        pSound = nullptr;
    }
}

// Only the box's size is scaled; its offsets are added as they stand. Round 0, position 5 has its
// corner at (20, 414), scale 0.8 and box 54, 76, 188, 130, which gives x 74, y 490, width 150.4,
// height 104. An invalid round or position gives an all-zero box.
B::sRect CSceneTorvaneTokensBonus::TouchBox(int nRound, int nPosition) {
    if (nRound < 0 || nRound >= kNumRounds || nPosition < 0 || nPosition >= kNumPositions[nRound]) return {};
    const sPosition& p = s_Positions[nRound][nPosition];
    return {static_cast<float>(p.x + p.nBoxX), static_cast<float>(p.y + p.nBoxY),
            static_cast<float>(p.nBoxWidth) * p.fScale, static_cast<float>(p.nBoxHeight) * p.fScale};
}

// ---- Creation: the draw ---------------------------------------------------------------------------

bool CSceneTorvaneTokensBonus::init() {
    if (!CSceneLayer::init()) return false;
    // The members start as 0, which is a valid rank, so "no rank yet" has to be written
    // explicitly.
    std::fill(std::begin(m_nRank), std::end(m_nRank), -1);
    DrawAmounts();
    m_pBackground = MobAddImage(this, g_szGameImageResDir, "ls_bonus_background_1.png", 0, 0, 0.0f, 1.0f,
                                kLayerBackground);
    if (!m_pBackground) return false;
    // The first handler runs once frames arrive, after onEnter has loaded the sounds it plays.
    m_eState = STATE_BONUS_ENTER;
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setBackKeyEnabled(true);
    return true;
}

// Takes over the whole outcome at once. With m_nPicks at 3, entries 0 to 2 are what the taps
// reveal in turn, whichever pots are chosen, and entries 3 to 11 are left for the pots not tapped.
void CSceneTorvaneTokensBonus::DrawAmounts() {
    CMachineSession& session = GameMachineSession();
    session.Configure(g_pCurrentMathModel, g_nLineSymbolIntersection, LS_NUM_REELS, LS_NUM_ROWS,
                      LS_NUM_PAYLINES);
    const sMachinePickBonus bonus = session.DrawPickBonus(g_nBonusWinCount);
    // Guards the copy below, which takes its length from the source array and would run past
    // m_nAmounts if the source were longer.
    static_assert(kMachinePickPositions == kMaxPositions);
    // Kept apart from m_nAmounts until round 2 starts, when OnStateStartRoundEnter writes it over
    // entry 0.
    m_nRound2Award = bonus.nRound2;
    m_nRounds = bonus.nRounds;
    m_nPicks = bonus.nPicks;
    m_nLowest = bonus.nLowest;
    m_nHighest = bonus.nHighest;
    std::copy(std::begin(bonus.nAmounts), std::end(bonus.nAmounts), std::begin(m_nAmounts));
}

// ---- Entering, leaving, the frame and taps -------------------------------------------------------

void CSceneTorvaneTokensBonus::onEnter() {
    CSceneLayer::onEnter();
    // Only empty slots are filled, so a sound already held is not created twice. Entering again
    // after onExit loads them all anew.
    for (int i = 0; i < kNumSounds; ++i)
        if (!m_pSounds[i])
            m_pSounds[i] = CMobSoundManager::SharedSoundManager()->Create(
                MobPath(g_szGameSoundDir, s_szSoundFiles[i]), false);
    // Comes after the sounds because the first state starts the music loop, and PlaySound passes
    // silently over a slot that is still null.
    scheduleUpdate();
}

void CSceneTorvaneTokensBonus::onExit() {
    // Frames stop first, so no state handler can ask for a sound while they are being destroyed.
    unscheduleUpdate();
    for (CMobSound*& pSound : m_pSounds) {
        if (pSound) CMobSoundManager::SharedSoundManager()->Destroy(pSound);
        pSound = nullptr;
    }
    m_nSound = -1;
    CSceneLayer::onExit();
}

// The clock is advanced before the handler runs and is reset only by the states that start a wait.
// With frames of 0.25 s after OnStateChooseEnter, OnStateChoose sees 0.25, 0.5 and 0.75, and
// passes its 0.6 s limit on the third.
void CSceneTorvaneTokensBonus::OnFrame(float dt) {
    m_fFrameTime = dt;
    m_fStateTime += dt;
    RunState(dt);
}

// Claims the touch wherever it lands; the pot is chosen on release, in onTouchEnded.
bool CSceneTorvaneTokensBonus::onTouchBegan(eng::Touch*) {
    return true;
}

void CSceneTorvaneTokensBonus::onTouchEnded(eng::Touch* pTouch) {
    // Taps also count while an earlier pot is opening, so the player need not wait. In
    // STATE_ANIM_WAIT_ENTER they are ignored, which keeps a second tap from replacing m_nPick
    // before the first is handled.
    if (m_eState != STATE_PICK && m_eState != STATE_ANIM_WAIT) return;
    if (m_nPicksTaken >= m_nPicks) return;
    // Pixels, y from the top, as the touch boxes are kept.
    const eng::Vec2 p = pTouch->getLocation();
    const float x = p.x;
    // The touch is measured from the bottom: with a height of 768, a touch at y 700 becomes 68
    // from the top.
    const float y = static_cast<float>(MobLib::g_nHeight) - p.y;
    const int nPositions = kNumPositions[std::clamp(m_nRound, 0, kNumRounds - 1)];
    for (int i = 0; i < nPositions; ++i) {
        const sRect& box = m_rcTouch[m_nRound][i];
        // The boxes of a round do not overlap, so the first hit is the only one; a layout change
        // that breaks this would favour the lower index. A box of zero width has not been set up
        // by OnStateStartRoundEnter.
        if (m_bPicked[i] || box.w <= 0.0f || !box.Contains(x, y)) continue;
        m_nPick = i;
        m_eState = STATE_ANIM_WAIT_ENTER;
        return;
    }
}

// ---- The round's nodes ---------------------------------------------------------------------------

bool CSceneTorvaneTokensBonus::CreateBonusAnims() {
    // Starts from a clean set, so a repeated call cannot leave doubled nodes. On failure the nodes
    // made so far stay, and the caller removes them with DestroyBonusAnims.
    DestroyBonusAnims();
    const int round = std::clamp(m_nRound, 0, kNumRounds - 1);
    if (round == 1 && m_nRounds == 2) {
        // The new background is added after nodes that already exist, such as the emcee; its layer
        // of 0 keeps it behind them.
        RemoveNode(m_pBackground);
        m_pBackground = MobAddImage(this, g_szGameImageResDir, "ls_bonus_background_2.png", 0, 0, 0.0f, 1.0f,
                                    kLayerBackground);
        if (!m_pBackground) return false;
    }
    m_pPrompt = MobAddImage(this, g_szGameImageResDir, "ls_bonus_choose_prizes.png", 512, 108, 0.5f, 0.5f,
                            kLayerSigns);
    if (!m_pPrompt) return false;
    m_pPrompt->setVisible(false);
    for (int i = 0; i < kNumPositions[round]; ++i) {
        const sPosition& pos = s_Positions[round][i];
        // Round 1 lists its back row first, so the pots are added back to front on one layer.
        // Round 2 lists the front pot first and needs falling layers: position 0 gets 403,
        // position 3 gets 400.
        const int z = round == 0 ? kLayerPots : kLayerPots + (kNumPositions[1] - (i + 1));
        m_pPots[i] = AddSheet(this, "ls_bonus_potofgold.plist", pos.x, pos.y, kPotScale * pos.fScale, z);
        if (!m_pPots[i]) return false;
    }
    if (round == 0 && m_nRounds == 2) {
        // Waits hidden at the origin until OnStateAnimWaitEnter puts it in the place of the last
        // tapped pot and sets its position and scale.
        m_pRainbowPot = AddSheet(this, "ls_bonus_potofgold_rainbow.plist", 0, 0, kPotScale, kLayerPots);
        if (!m_pRainbowPot) return false;
        m_pRainbowPot->setVisible(false);
    }
    // Labels belong to reveal ranks, not positions, so they have no place until ShowAmountAt moves
    // them. In round 2 the text made here still holds the old amounts; OnStateStartRoundEnter
    // writes it again after setting the prize.
    for (int i = 0; i < kNumPositions[round]; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", m_nAmounts[i]);
        m_pAmountLabels[i] =
            MobAddShadowLabel(this, "futura_gold_bold_96.fnt", text, 0, 0, 0.5f, 0.5f, kLayerPots);
        if (!m_pAmountLabels[i]) return false;
        m_pAmountLabels[i]->setVisible(false);
    }
    m_pCollectSign =
        MobAddImage(this, g_szAppImageResDir, "ui_bonus_collect.png", 512, 384, 0.5f, 0.5f, kLayerPots);
    if (!m_pCollectSign) return false;
    m_pCollectSign->setVisible(false);
    return true;
}

void CSceneTorvaneTokensBonus::DestroyBonusAnims() {
    RemoveNode(m_pPrompt);
    m_pPrompt = nullptr;
    for (int i = 0; i < kMaxPositions; ++i) {
        // After the exchange the same node is in both pointers. Clearing this one keeps the
        // removal after the loop from touching a node already removed.
        if (m_pPots[i] == m_pRainbowPot) m_pRainbowPot = nullptr;  // exchanged for the tapped pot
        RemoveNode(m_pPots[i]);
        RemoveNode(m_pAmountLabels[i]);
        m_pPots[i] = nullptr;
        m_pAmountLabels[i] = nullptr;
    }
    RemoveNode(m_pRainbowPot);
    m_pRainbowPot = nullptr;
    RemoveNode(m_pCollectSign);
    m_pCollectSign = nullptr;
}

// Goes from position to rank to amount: if position 7 is tapped first, m_nRank[7] is 0 and label 0
// appears over that pot. A position without a rank shows nothing.
void CSceneTorvaneTokensBonus::ShowAmountAt(int nPosition) {
    const int rank = m_nRank[nPosition];
    if (rank < 0 || rank >= kMaxPositions) return;
    // The largest pot of round 2 shows its amount at the size of a back pot.
    const float s = (m_nRound == 1 && nPosition == 0) ? 0.8f : s_Positions[m_nRound][nPosition].fScale;
    const sRect box = TouchBox(m_nRound, nPosition);
    // For round 0, position 5 the centre is (149.2, 542), cut to the whole numbers 149 and 542.
    const int cx = static_cast<int>(box.x + box.w / 2.0f);
    const int cy = static_cast<int>(box.y + box.h / 2.0f);
    if (m_nAmounts[rank] == 0) {
        if (!m_pCollectSign) return;
        MobSetNodePosAnchorScaleContent(m_pCollectSign, cx, cy, 0.5f, 0.5f, s, s);
        m_pCollectSign->setVisible(true);
    } else if (CMobShadowLabelBMFont* pLabel = m_pAmountLabels[rank]) {
        MobSetNodePosAnchorScaleCommon(pLabel, cx, cy, 0.5f, 0.5f, s, s);
        pLabel->setVisible(true);
    }
}

// Runs in both STATE_PICK and STATE_ANIM_WAIT, because a pot may still be opening after another
// one has sent the state back to picking.
void CSceneTorvaneTokensBonus::UpdateAnims() {
    const int nPositions = kNumPositions[std::clamp(m_nRound, 0, kNumRounds - 1)];
    bool bRevealed = false;
    for (int i = 0; i < nPositions; ++i) {
        CMobSpriteSheet* pPot = m_pPots[i];
        // Frames count from 1, so the last frame equals the frame count. Hiding a finished pot
        // also marks it as revealed, which keeps it from being counted again on the next frame.
        if (!m_bPicked[i] || !pPot || !pPot->isVisible() || pPot->m_nCurrentFrame < pPot->m_nFrameCount)
            continue;
        ++m_nPicksRevealed;
        pPot->stop();
        pPot->setVisible(false);
        ShowAmountAt(i);
        bRevealed = true;
    }
    // Decided after the loop, so two pots that finish in the same frame are both revealed. With
    // three picks, two revealed lead back to picking and the third leads to the collect state.
    if (bRevealed) m_eState = m_nPicksRevealed >= m_nPicks ? STATE_COLLECT_ENTER : STATE_PICK_ENTER;
}

// ---- The emcee, the sounds and the intro ---------------------------------------------------------

void CSceneTorvaneTokensBonus::StartEmceeAnim(int nIndex) {
    // Asking for the current animation again does not restart it.
    if (nIndex == m_nEmcee) return;
    if (m_pEmcee) {
        m_pEmcee->stop();
        RemoveNode(m_pEmcee);
        m_pEmcee = nullptr;
    }
    m_nEmcee = nIndex;
    // An index outside the table, such as -1, just removes the emcee.
    if (nIndex < 0 || nIndex >= kNumEmcees) return;
    const int round = std::clamp(m_nRound, 0, kNumRounds - 1);
    m_pEmcee = AddSheet(this, s_szEmceeFiles[nIndex], kEmceeX[round], kEmceeY, kEmceeScale, kLayerSigns);
    if (m_pEmcee) m_pEmcee->play(eMobAnimPlayOnce, kAnimFramesPerSecond, 0);
}

// A missing emcee counts as done; otherwise the states that wait for it would never move on.
bool CSceneTorvaneTokensBonus::IsEmceeDone() const {
    return !m_pEmcee || m_pEmcee->m_nCurrentFrame >= m_pEmcee->m_nFrameCount;
}

void CSceneTorvaneTokensBonus::PlaySound(int nIndex, bool bLoop) {
    if (nIndex < 0 || nIndex >= kNumSounds) return;
    if (m_pSounds[nIndex]) m_pSounds[nIndex]->Play(bLoop);
    // Remembers only the latest sound started. The welcome replaces the music loop here, so
    // OnStateStartRound stops the welcome and the loop plays on.
    m_nSound = nIndex;
}

void CSceneTorvaneTokensBonus::StopSound(int nIndex) {
    if (nIndex < 0 || nIndex >= kNumSounds) return;
    if (m_pSounds[nIndex]) m_pSounds[nIndex]->Stop();
    // Stopping an older sound must not forget a newer one: ending the loop while sound 4 is the
    // latest leaves m_nSound at 4.
    if (m_nSound == nIndex) m_nSound = -1;
}

bool CSceneTorvaneTokensBonus::CreateIntro() {
    DestroyIntro();
    m_pIntro =
        MobAddImage(this, g_szGameImageResDir, "ls_bonus_intro.png", 512, -100, 0.5f, 0.5f, kLayerSigns);
    // DestroyIntro has emptied m_pIntroAction, so without a sign OnStateIntro finds nothing to
    // wait for and goes on to the round.
    if (!m_pIntro) return false;
    m_pIntro->setVisible(true);
    // In from above in 0.8 s, 1.2 s still, faded out in 1 s.
    m_pIntroAction = eng::Sequence::create({eng::MoveTo::create(0.8f, MobDesignPoint(512, 384)),
                                            eng::DelayTime::create(1.2f), eng::FadeOut::create(1.0f)});
    // The member keeps its own reference to the action, so OnStateIntro can still ask isDone after
    // the node has finished with it.
    m_pIntro->runAction(m_pIntroAction.get());
    return true;
}

void CSceneTorvaneTokensBonus::DestroyIntro() {
    if (m_pIntro && m_pIntroAction) m_pIntro->stopAction(m_pIntroAction.get());
    m_pIntroAction.reset();
    RemoveNode(m_pIntro);
    m_pIntro = nullptr;
}

// ---- The outro -----------------------------------------------------------------------------------

bool CSceneTorvaneTokensBonus::CreateOutro() {
    DestroyOutro();
    m_pCongrats =
        MobAddImage(this, g_szAppImageResDir, "ui_bonus_congrats.png", 512, 366, 0.5f, 0.5f, kLayerSigns);
    // The award in credits, and how it follows from the prize per line; the free-spin and booster
    // multipliers are applied by the machine when it counts the award.
    const unsigned long long perLine = g_nCreditsPerLine;
    // Multiplied in 64 bits. A total of 250 at 5 credits per line gives 1250, and the formula line
    // shows 250, 5 and 1250 in that order.
    const unsigned long long award = g_nBonusTotal * perLine;
    char amount[kCreditsStringSize], line[kCreditsStringSize], total[kCreditsStringSize + 2];
    char formula[3 * kCreditsStringSize + 16];
    // This call also fills the amount buffer, which the formula below reads, so the two must stay
    // in this order.
    std::snprintf(total, sizeof total, "$%s", FormatCreditsString(award, amount, false, false));
    std::snprintf(formula, sizeof formula, "%llu X $%s = $%s", g_nBonusTotal,
                  FormatCreditsString(perLine, line, false, false), amount);
    m_pTotalLabel =
        MobAddShadowLabel(this, "futura_gold_bold_192.fnt", total, 512, 468, 0.5f, 0.5f, kLayerOutroText);
    m_pFormulaLabel =
        MobAddShadowLabel(this, "calibri_bold_white_36.fnt", formula, 512, 586, 0.5f, 0.5f, kLayerOutroText);
    // Parts that were made stay on screen; OnStateCongratsEnter does not depend on the result, so
    // the bonus still runs to its end.
    if (!m_pCongrats || !m_pTotalLabel || !m_pFormulaLabel) return false;
    MobSetNodePosAnchorScaleCommon(m_pTotalLabel, 512, 468, 0.5f, 0.5f, 0.8f, 0.8f);
    m_pTotalLabel->setColor(kWhite);
    m_pFormulaLabel->setColor(kWhite);
    return true;
}

// Clearing the pointers makes a second call harmless, and CreateOutro relies on that by calling
// this first.
void CSceneTorvaneTokensBonus::DestroyOutro() {
    RemoveNode(m_pCongrats);
    RemoveNode(m_pTotalLabel);
    RemoveNode(m_pFormulaLabel);
    m_pCongrats = nullptr;
    m_pTotalLabel = nullptr;
    m_pFormulaLabel = nullptr;
}
