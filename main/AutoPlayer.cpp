#include "main/AutoPlayer.h"

#include <algorithm>
#include <cstdio>

#include "app/flow/SceneLayer.h"
#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "game/BonusScene.h"
#include "game/GameScene.h"
#include "lobby/Menu.h"
#include "moblib/ui/MobButton.h"
#include "platform/driver/Driver.h"
#include "platform/engine/QuitSignals.h"

namespace {

using G = CSceneGame;

struct Point {
    float x, y;
};

// Seconds a count-up is watched before the player in a hurry cuts it short.
constexpr float kCountUpPatience = 2.0f;

// Where the player taps (design coordinates, the middle of each button).
constexpr Point kSpinOrStop{950, 712};
constexpr Point kBet{398, 734};
constexpr Point kLines{206, 734};                // the stop button takes the spin button's place
constexpr Point kDoubleUp{784, 699};             // the dashboard's double-up button
constexpr Point kDoubleUpRed{256, 461};          // a colour guess
constexpr Point kDoubleUpCollect{256, 288};      // collect
constexpr Point kLevelUpBonus{512, 598};         // the level-up popup's bonus button
constexpr Point kWheelSpin{913, 623};            // the bonus wheel's spin button
constexpr Point kFreeSpinSummaryBack{512, 596};  // the free-spin summary's back button
constexpr Point kErrorOkay{512, 600};            // the error box's button
constexpr Point kLobbyMachine{512, 364};         // the lobby's machine
constexpr Point kLobbyPopupClose{851, 148};      // the x of the lobby's popup windows
constexpr Point kLobbyNetworkOkay{512, 588};     // the okay of "NO NETWORK CONNECTION"

// The pointer is tested first, since the machine may have no stop button at that moment.
bool StopButtonReady(const G* machine) {
    return machine->m_pStopButton && machine->m_pStopButton->isVisible() &&
           machine->m_pStopButton->isEnabled();
}

}  // namespace

CAutoPlayer::CAutoPlayer(drv::Driver& driver) : m_driver(driver) {}

// A negative state matches every state of the screen, so the counts of all its states are summed.
unsigned long long CAutoPlayer::Entries(const std::string& screen, int state) const {
    unsigned long long n = 0;
    for (const auto& [key, count] : m_entries)
        if (key.first == screen && (state < 0 || key.second == state)) n += count;
    return n;
}

// The first tap of a frame wins and later ones are dropped; Play clears the flag before each call
// to Act.
void CAutoPlayer::Tap(float x, float y) {
    if (m_bTapped) return;
    m_driver.tap(x, y);
    m_bTapped = true;
}

// The state alone is not enough: a machine that is idle between free spins, or still holds a win,
// is not at rest. A null screen or another scene fails the cast and gives false.
bool CAutoPlayer::AtRest(CSceneLayer* screen) const {
    const G* machine = dynamic_cast<const G*>(screen);
    if (!machine) return false;
    const int state = machine->GetSceneState();
    return (state == G::STATE_IDLE || state == G::STATE_CYCLE_WINS) && g_nRespinsToAward == 0 &&
           g_nGameWin == 0;
}

CAutoPlayer::Result CAutoPlayer::Play(const Options& options) {
    m_options = options;
    m_error.clear();
    m_startDenomIndex = g_nDenomIndex;
    m_startLines = g_nNumLines;
    m_doubleUps = 0;
    m_topUps = 0;
    m_winLoops = 0;
    Result result;
    const unsigned long long firstPaid = g_dwGameStats.nPaidSpins;
    const float dt = m_driver.settings().frameTime;
    std::pair<std::string, int> shown{"", -1};
    double shownFor = 0.0;
    unsigned long long paid = 0;

    for (;;) {
        CSceneLayer* screen = CSceneLayer::Running();
        const std::pair<std::string, int> now{screen ? screen->GetSceneClassName() : "",
                                              screen ? screen->GetSceneState() : -1};
        if (now != shown) {
            ++m_entries[now];
            shown = now;
            shownFor = 0.0;
        }
        const bool bNewSpins = paid < options.paidSpins;
        if (!bNewSpins && AtRest(screen)) {
            result.ok = true;
            break;
        }
        if (eng::QuitSignal()) {
            m_error = "stopped by a signal";
            break;
        }
        if (shownFor > options.stallSeconds) {
            char where[160];
            std::snprintf(where, sizeof where, "stuck in %s state %d for %.0f s", now.first.c_str(),
                          now.second, shownFor);
            m_error = where;
            break;
        }
        m_bTapped = false;
        if ((!options.beforeAct || options.beforeAct()) && !Act(screen, bNewSpins)) break;
        m_driver.step();
        ++result.frames;
        result.gameSeconds += dt;
        shownFor += dt;
        if (options.onFrame) options.onFrame();
        const unsigned long long nowPaid = g_dwGameStats.nPaidSpins - firstPaid;
        while (paid < nowPaid) {
            ++paid;
            if (options.onPaidSpin) options.onPaidSpin(paid);
        }
    }
    result.paidSpins = paid;
    result.doubleUps = m_doubleUps;
    result.topUps = m_topUps;
    result.error = m_error;
    return result;
}

bool CAutoPlayer::Act(CSceneLayer* screen, bool bNewSpins) {
    if (!screen) return true;  // a scene change: its frames run by themselves
    const int state = screen->GetSceneState();
    if (dynamic_cast<G*>(screen)) return ActInMachine(screen, state, bNewSpins);
    if (const auto* bonus = dynamic_cast<const CSceneTorvaneTokensBonus*>(screen)) {
        // The pots of the round in turn, at the middle of each one's touch box; a pot already opened
        // takes no tap.
        using B = CSceneTorvaneTokensBonus;
        if (state == B::STATE_PICK || state == B::STATE_ANIM_WAIT) {
            const int round = bonus->m_nRound == 1 ? 1 : 0;
            const B::sRect box = B::TouchBox(round, static_cast<int>(m_nextPot++ % B::kNumPositions[round]));
            Tap(box.x + box.w / 2.0f, box.y + box.h / 2.0f);
        }
        return true;
    }
    if (std::string(screen->GetSceneClassName()) == "CSceneMenu") {
        if (state == CSceneMenu::STATE_SHOW_FIRST_TIME_SALE) Tap(kLobbyPopupClose.x, kLobbyPopupClose.y);
        if (state == CSceneMenu::STATE_IDLE) Tap(kLobbyMachine.x, kLobbyMachine.y);
        // A reachability probe that timed out (a loaded machine): the player presses okay, and the
        // lobby starts again and asks once more.
        if (state == CSceneMenu::STATE_SHOW_NETWORK_POPUP) Tap(kLobbyNetworkOkay.x, kLobbyNetworkOkay.y);
    }
    return true;
}

bool CAutoPlayer::ActInMachine(CSceneLayer* screen, int state, bool bNewSpins) {
    G* machine = static_cast<G*>(screen);
    switch (state) {
    case G::STATE_IDLE:
    case G::STATE_CYCLE_WINS: {
        if (!bNewSpins || g_nRespinsToAward > 0) return true;  // free spins start by themselves
        if (state == G::STATE_CYCLE_WINS && m_options.doubleUpEvery > 0 && machine->m_pDoubleUpButton &&
            machine->m_pDoubleUpButton->isVisible() && machine->m_pDoubleUpButton->isEnabled() &&
            (++m_winLoops % static_cast<unsigned long long>(m_options.doubleUpEvery) == 0 ||
             (m_options.doubleUpAtFirstWin && m_winLoops == 1))) {
            m_bDoubleUpGuessed = false;
            ++m_doubleUps;
            Tap(kDoubleUp.x, kDoubleUp.y);
            return true;
        }
        if (m_options.keepBet && g_nDenomIndex != m_startDenomIndex) {
            Tap(kBet.x, kBet.y);
            return true;
        }
        if (m_options.keepBet && g_nNumLines != m_startLines) {
            Tap(kLines.x, kLines.y);
            return true;
        }
        if (MoneyBalance() < g_nCreditsBet) {
            if (m_options.topUpBets == 0) {
                m_error = "the balance no longer covers the bet";
                return false;
            }
            MoneyCredit(MONEY_PURCHASE, m_options.topUpBets * g_nCreditsBet);
            ++m_topUps;
        }
        Tap(kSpinOrStop.x, kSpinOrStop.y);
        return true;
    }
    case G::STATE_PLAY:
        if (StopButtonReady(machine)) Tap(kSpinOrStop.x, kSpinOrStop.y);
        return true;
    case G::STATE_PAY:
    case G::STATE_COUNT_WIN:
    case G::STATE_SCATTER: {
        // The stop button cuts these short once they have shown for 0.2 s; a count-up is watched
        // for 2 s first, so that most wins end in the win loop and only the long ones go to idle.
        const float patience = state == G::STATE_COUNT_WIN ? kCountUpPatience : 0.2f;
        if (machine->m_fPresentTime > patience && !machine->m_bSkip && StopButtonReady(machine))
            Tap(kSpinOrStop.x, kSpinOrStop.y);
        return true;
    }
    case G::STATE_LEVEL_UP_POPUP:
        Tap(kLevelUpBonus.x, kLevelUpBonus.y);
        return true;
    case G::STATE_BONUS_ROUND:
        Tap(kWheelSpin.x, kWheelSpin.y);
        return true;
    case G::STATE_DOUBLE_UP_WAIT:
        if (m_bDoubleUpGuessed) {
            Tap(kDoubleUpCollect.x, kDoubleUpCollect.y);
        } else {
            Tap(kDoubleUpRed.x, kDoubleUpRed.y);
            m_bDoubleUpGuessed = true;
        }
        return true;
    case G::STATE_FREE_SPIN_SUMMARY:
        Tap(kFreeSpinSummaryBack.x, kFreeSpinSummaryBack.y);
        return true;
    case G::STATE_ERROR_MESSAGE:
        Tap(kErrorOkay.x, kErrorOkay.y);
        return true;
    default:
        return true;
    }
}
