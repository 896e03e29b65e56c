// The lobby's time-based bonuses and reminders: the day roll-over with the consecutive-day streak and
// the daily timed sale, the reward popup and its stepped transfer, the coin bonus refresh, the
// countdown to the next daily spin, the help bubbles, the ticker text and the nag schedule.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/GameApplication.h"
#include "app/flow/SceneHelpers.h"
#include "app/startup/CommonSounds.h"
#include "data/net/CMobServerTime.h"
#include "data/server/CAppceleratorWrapper.h"
#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "data/state/Progression.h"
#include "data/state/StateClock.h"
#include "lobby/Menu.h"
#include "lobby/MenuLabels.h"
#include "moblib/MobLibGlobals.h"
#include "moblib/services/MobPurge.h"
#include "moblib/sound/MobSound.h"
#include "moblib/sprites/MobSprite.h"
#include "moblib/ui/MobButton.h"
#include "moblib/ui/MobMenu.h"
#include "moblib/ui/MobPosition.h"
#include "moblib/ui/MobShadowLabelBMFont.h"
#include "moblib/ui/MobTickerTape.h"

namespace {

// One wedge per day of the streak: the cap matches kNumWedges, so a full streak lights the whole
// wheel.
constexpr int kMaxStreak = 5;
constexpr unsigned long long kStreakBonusPerDay = 10000;  // 100.00 per day of streak
// Seconds between two time checks while the lobby waits for the server's time.
constexpr float kTimeRetrySeconds = 10.0f;
// A reward moves in about 50 steps, so the transfer lasts at least 3 seconds (50 x 0.06).
constexpr float kTransferStepSeconds = 0.06f;
constexpr float kHelpBubbleSeconds = 5.0f;
constexpr float kNagSeconds = 30.0f;
constexpr float kRewardTextWidth = 740.0f;

// Top-left corners of the lobby's two help bubbles. The full-bonus bubble ends just above the streak
// wheel (which starts at y 548), pointing down past it to COIN BONUS.
constexpr int kHelpPopupX[2] = {725, 360};
constexpr int kHelpPopupY[2] = {396, 500};
constexpr const char* kHelpPopupFiles[2] = {"help_popups/ui_help_box_coinbonus.png",
                                            "help_popups/ui_help_box_earncoins.png"};

// Ticker texts by selection: 0 none, 1 and 2 the experience bonus, 3 to 5 the coin sales.
constexpr const char* kTickerTexts[6] = {
    nullptr,
    "For a limited time Earn Double XP on every spin",
    "For a limited time Earn Triple XP on every spin",
    "Coin Sale for a limited time.  Get your extra coins now",
    "2x Coin Sale for a limited time.  Get your extra coins now",
    "3x Coin Sale for a limited time.  Get your extra coins now",
};

// The day the lobby counts: the server's day of its last trusted answer (callers hold a confirmed
// clock).
unsigned long long LobbyDay() {
    // A server day of 0 means no answer has set it yet; the state clock's day stands in for it.
    if (g_pAppcelerator && g_pAppcelerator->m_dwServerDay) return g_pAppcelerator->m_dwServerDay;
    return StateClockToday();
}

}  // namespace

// ---- Day roll-over, streak and timed sale -----------------------------------------------------------

void CSceneMenu::ShowWedges(int nCount) {
    // Shows the first nCount wedges and hides the rest, so 0 clears the wheel. A wedge that was
    // not built is skipped.
    for (int day = 1; day <= kNumWedges; ++day)
        if (eng::Node* wedge = GetWedge(day)) wedge->setVisible(day <= nCount);
}

// Compares the current day with several stored day marks, each with its own reset, then draws the
// countdown of the timed sale. The marks are separate because they react differently: some only to
// a later day, others to any change of day.
void CSceneMenu::UpdateTimedSale() {
    // Without the server's time no day rolls over and no timed sale runs.
    const unsigned long long day = StateClockConfirmed() ? LobbyDay() : 0;
    // Leaves before any day mark is written, so the roll-over is still pending when the clock gets
    // confirmed.
    if (day == 0) {
        g_bTimedSale = false;
        if (m_pTimedSaleBackground) m_pTimedSaleBackground->setVisible(false);
        if (m_pTimedSaleLabel) m_pTimedSaleLabel->setVisible(false);
        return;
    }
    const unsigned long long now = GetTimeInSeconds();
    // Only the very next day continues a streak: with the last day at 20, day 21 adds one, while
    // day 23 sets the count to 0 and the streak starts again from there.
    if (day > g_dwLastConsecutiveDay) {
        ShowWedges(0);
        if (day == g_dwLastConsecutiveDay + 1 && !m_bPopupShowing) {
            // From the fifth day on the count stays at 5, and so does the bonus.
            g_nNumConsecutiveDays = std::min(g_nNumConsecutiveDays + 1, kMaxStreak);
            ShowWedges(g_nNumConsecutiveDays);
            // The amount is in hundredths: a streak of 3 gives 30000, shown as $300.00. The cast
            // makes the multiplication 64-bit.
            g_nLoyaltyCoinBonus = static_cast<unsigned long long>(g_nNumConsecutiveDays) * kStreakBonusPerDay;
            m_eRewardType = REWARD_CONSECUTIVE_DAY;
            // Only selects the state; the rest of this method still runs, so the sale and the
            // daily counters roll over in the same call.
            m_eState = STATE_REWARD_BONUS_ENTER;
        } else {
            g_nNumConsecutiveDays = 0;
        }
        // Stamped whether the streak grew or was reset, so this block runs once per day however
        // often the method is called.
        g_dwLastConsecutiveDay = day;
    }
    // The first call on a new day opens the sale window at the present moment, not at midnight, so
    // the player gets the whole duration whenever the lobby is first seen that day.
    if (day != g_dwTimedSaleDay) {
        g_dwTimedSaleDay = day;
        g_dwTimedSaleTimer = now;
        g_dwStoreSalePopupTime = 0;
        g_bTimedSale = true;
    }
    // These count days on which the lobby ran, not calendar days: after a week away each goes up
    // by one.
    if (day != g_dwCurrentDay) {
        g_dwCurrentDay = day;
        ++g_dwNewUserDayCount;
        ++g_dwLastPurchaseDayCount;
    }
    // Unlike the two checks above, this needs a later day, so a day that moves backwards does not
    // hand out the free coin allowance again.
    if (day > g_dwFreeCoinDay) {
        g_dwFreeCoinDay = day;
        g_nIncentivizedAdRewardTotal = 0;
        g_nFreeCoinCount = 0;
    }

    const unsigned long long end = g_dwTimedSaleTimer + g_dwTimedSaleDuration;
    // A running store sale (a type other than 0) replaces the timed sale. The test on both ends of
    // the window also keeps the unsigned subtraction below from wrapping.
    if (g_eSaleType == 0 && now >= g_dwTimedSaleTimer && now <= end) {
        g_bTimedSale = true;
        if (m_pTimedSaleBackground) m_pTimedSaleBackground->setVisible(true);
        if (!m_pTimedSaleLabel) return;
        m_pTimedSaleLabel->setVisible(true);
        const unsigned long long left = end - now;
        char text[32];
        // 3725 seconds left reads 01:02:05.
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(left / 3600),
                      static_cast<int>(left / 60 % 60), static_cast<int>(left % 60));
        // Called more often than once a second, the text is mostly unchanged; the label and its
        // colour are then left alone.
        if (m_szTimedSaleText == text) return;
        m_szTimedSaleText = text;
        m_pTimedSaleLabel->setString(text);
        // The last hour is coloured by whole minutes left: yellow from 30 to 59, orange from 15 to
        // 29, red below 15.
        if (left < 3600) {
            const unsigned long long minutes = left / 60;
            if (minutes > 29)
                m_pTimedSaleLabel->setColor(eng::Color3B(255, 255, 0));
            else if (minutes >= 15)
                m_pTimedSaleLabel->setColor(eng::Color3B(255, 127, 0));
            else
                m_pTimedSaleLabel->setColor(eng::Color3B(255, 0, 0));
        }
    } else {
        g_bTimedSale = false;
        if (m_pTimedSaleBackground) m_pTimedSaleBackground->setVisible(false);
        if (m_pTimedSaleLabel) m_pTimedSaleLabel->setVisible(false);
    }
}

// ---- Reward bonus -----------------------------------------------------------------------------------

bool CSceneMenu::CreditReward(unsigned long long amount) {
    // Nothing pending counts as success without a booking, which lets the exit state call this
    // unconditionally.
    if (amount == 0) return true;
    // The pending amount shrinks only once the credit is accepted, so a refused one stays pending.
    // The amount must not exceed g_nLoyaltyCoinBonus, or the unsigned subtraction wraps; the
    // callers here pass a smaller step or the whole remainder.
    if (!MoneyCredit(static_cast<eMoneySource>(m_eRewardSource), amount)) return false;
    g_nLoyaltyCoinBonus -= amount;
    return true;
}

// Settles what is paid and under which source, then either opens the popup or goes straight to the
// exit state. g_nLoyaltyCoinBonus holds the amount still to be paid from here until the exit
// state.
void CSceneMenu::OnStateRewardBonusEnter(float) {
    DisableAllButtons();
    // Taken before the type can change below, so an offer wall reward is booked as MONEY_REWARD.
    m_eRewardSource = m_eRewardType == REWARD_CONSECUTIVE_DAY ? MONEY_STREAK : MONEY_REWARD;
    // With no pending bonus, only a loyalty check that finds offer wall earnings goes on; the
    // others leave without a popup.
    if (g_nLoyaltyCoinBonus == 0) {
        if (m_eRewardType != REWARD_LOYALTY || MobLib::g_nOfferwallRewardEarned <= 0) {
            m_eRewardType = REWARD_NONE;
            m_eState = STATE_REWARD_BONUS_EXIT;
            return;
        }
        // Earnings come in whole units and are kept in hundredths: 25 becomes 2500, shown as
        // $25.00.
        g_nLoyaltyCoinBonus = static_cast<unsigned long long>(MobLib::g_nOfferwallRewardEarned) * 100;
        // Cleared as soon as it is moved to the pending bonus, so the same earnings are not paid
        // twice.
        MobLib::g_nOfferwallRewardEarned = 0;
        m_eRewardType = REWARD_OFFER_WALL;
    }
    // The exit state books the whole pending amount in one go.
    if (m_eRewardType == REWARD_NONE) {  // credited without a popup
        m_eState = STATE_REWARD_BONUS_EXIT;
        return;
    }
    CreateRewardPopup();
    m_eState = STATE_REWARD_BONUS_WAIT;
}

// The Collect button moves on.
void CSceneMenu::OnStateRewardBonusWait(float) {}

void CSceneMenu::OnStateRewardBonusAwardEnter(float) {
    if (m_pRewardText) m_pRewardText->setString("TRANSFERRING COIN BONUS");
    // Collect goes away before the transfer starts, so it cannot be pressed a second time.
    if (m_pRewardCollect) {
        m_pRewardCollect->setEnabled(false);
        m_pRewardCollect->setVisible(false);
    }
    m_fStateTimer = 0.0f;
    m_eState = STATE_REWARD_BONUS_AWARD;
}

// Moves one step from the pending bonus to the balance each time the timer passes
// kTransferStepSeconds, while the label counts down what is left. For 10000 the step is 200: 49
// steps run through the first branch and the last 200 through the second.
void CSceneMenu::OnStateRewardBonusAward(float dt) {
    if (m_pRewardExit && m_pRewardExit->isVisible()) return;  // transferred: waits for the exit button
    m_fStateTimer += dt;
    if (m_fStateTimer <= kTransferStepSeconds) return;
    m_fStateTimer = 0.0f;
    // The strict comparison sends the last step, equal or smaller, to the other branch, which pays
    // the exact remainder. 10049 pays 50 steps of 200 and then 49.
    if (m_nTransferStep < g_nLoyaltyCoinBonus) {
        CreditReward(m_nTransferStep);
        if (m_pRewardAmount) {
            char text[48];
            std::snprintf(text, sizeof text, "$%llu.%02d", g_nLoyaltyCoinBonus / 100,
                          static_cast<int>(g_nLoyaltyCoinBonus % 100));
            m_pRewardAmount->setString(text);
        }
    } else {
        CreditReward(g_nLoyaltyCoinBonus);
        if (m_pRewardCollect) m_pRewardCollect->setVisible(false);
        // Showing the exit button also ends the transfer: its visibility is what the test at the
        // top of this handler looks at.
        if (m_pRewardExit) {
            m_pRewardExit->setVisible(true);
            m_pRewardExit->setEnabled(true);
        }
        if (m_pRewardText) {
            m_pRewardText->setString("COIN BONUS TRANSFERRED");
            // The line moves down from 340 to 380, as the amount below it is about to be hidden,
            // and is fitted to the window's width again.
            MobFitLabel(m_pRewardText, 512, 380, 0.5f, 0.5f, 1.0f, kRewardTextWidth);
        }
        if (m_pRewardAmount) m_pRewardAmount->setVisible(false);
    }
    UpdateCreditsAvailable();
}

// Every way out of the reward passes here. After a complete transfer nothing is left to credit;
// without a popup the full amount is booked now. Saving comes after the credit so the stored state
// includes it.
void CSceneMenu::OnStateRewardBonusExit(float) {
    CreditReward(g_nLoyaltyCoinBonus);
    UpdateCreditsAvailable();
    MobSavePlayerState();
    DestroyRewardPopup();
    m_eState = STATE_IDLE_ENTER;
}

// Builds the popup for the current reward type and pending amount, so both must be set before the
// call. It also fixes the transfer step from that amount.
void CSceneMenu::CreateRewardPopup() {
    DestroyRewardPopup();
    m_pRewardPopup = CreatePopupBase(176);
    if (m_pRewardPopup) {
        addChild(m_pRewardPopup, 3000);
        MobAddImage(m_pRewardPopup, g_szAppImageResDir, "ui_generic_window_big.png", 512, 386, 0.5f, 0.5f, 1);
        const char* title = m_eRewardType == REWARD_CONSECUTIVE_DAY ? "CONSECUTIVE DAY BONUS"
                            : m_eRewardType == REWARD_OFFER_WALL    ? "OFFER WALL BONUS"
                                                                    : "LOYALTY BONUS";
        // The texts stay inside the 800-unit window.
        m_pRewardTitle = MenuAddLabel(m_pRewardPopup, "hatten_white_72.fnt", title, 512, 240, 0.5f, 0.5f, 3,
                                      1.0f, kRewardTextWidth);
        if (m_pRewardTitle) m_pRewardTitle->setColor(eng::Color3B(255, 255, 0));
        m_pRewardText = MenuAddLabel(m_pRewardPopup, "hatten_white_48.fnt", "YOU EARNED A COIN BONUS OF", 512,
                                     340, 0.5f, 0.5f, 3, 1.0f, kRewardTextWidth);
        char amount[48];
        std::snprintf(amount, sizeof amount, "$%llu.%02d", g_nLoyaltyCoinBonus / 100,
                      static_cast<int>(g_nLoyaltyCoinBonus % 100));
        m_pRewardAmount = MenuAddLabel(m_pRewardPopup, "hatten_white_72.fnt", amount, 512, 420, 0.5f, 0.5f, 3,
                                       1.0f, kRewardTextWidth);
        eng::Menu* menu = AddPopupMenu(m_pRewardPopup);
        m_pRewardExit = AddPopupButton(menu, "ui_btn_exit_up.png", "ui_btn_exit_down.png", 512, 520,
                                       &CSceneMenu::CloseRewardBonusCallback);
        // Exit and Collect share one spot; Exit stays hidden until the transfer is done.
        if (m_pRewardExit) {
            m_pRewardExit->setVisible(false);
            m_pRewardExit->setEnabled(false);
        }
        m_pRewardCollect =
            CMobButton::createWithFile(MobPath(g_szAppImageResDir, "buttons/ui_btn_collect_up.png"),
                                       MobPath(g_szAppImageResDir, "buttons/ui_btn_collect_down.png"),
                                       MobPath(g_szAppImageResDir, "buttons/ui_btn_collect_disabled.png"),
                                       this, &CSceneMenu::CollectRewardBonusCallback);
        if (m_pRewardCollect && menu) {
            MobSetNodePosAnchorScaleContent(m_pRewardCollect, 512, 520, 0.5f, 0.5f, 1.0f, 1.0f);
            menu->addChild(m_pRewardCollect, 1);
        }
    }
    m_bPopupShowing = true;
    PlayCommonSound(kSoundCheer);
    // A step of pending / 50 would be 0 below 50 cents and never finish; such an amount goes at once.
    m_nTransferStep = g_nLoyaltyCoinBonus / 50;
    if (m_nTransferStep == 0) m_nTransferStep = g_nLoyaltyCoinBonus;
}

// The labels and buttons are children of the popup and go with it, so their pointers are cleared
// too. Without a reward popup the shared m_bPopupShowing flag is left alone, since another popup
// may have set it.
void CSceneMenu::DestroyRewardPopup() {
    if (m_pRewardPopup) {
        m_pRewardPopup->removeFromParent(true);
        m_bPopupShowing = false;
        MobPurgeData(MOB_PURGE_TEXTURES);
    }
    m_pRewardPopup = nullptr;
    m_pRewardTitle = m_pRewardText = m_pRewardAmount = nullptr;
    m_pRewardCollect = m_pRewardExit = nullptr;
}

// ---- Coin bonus -------------------------------------------------------------------------------------

void CSceneMenu::RefreshCoinBonus() {
    // Works at most once a second, and not while a bonus is being collected, so the amount does
    // not change under the collection.
    if (m_fBonusTimer < 1.0f || m_bCollectingCoinBonus) return;
    m_fBonusTimer = 0.0f;
    const unsigned long long bonus = CalculateBonusCoins();
    // The clock's confirmation coming or going counts as a change too: the button follows it.
    const bool confirmed = StateClockConfirmed();
    if (bonus == g_nBonusCredits && confirmed == m_bBonusShownConfirmed) return;
    g_nBonusCredits = bonus;
    UpdateBonusCredits();
    // The button needs a bonus of at least 10. Under a popup it is left as it is.
    if (!m_bPopupShowing && m_pCoinBonusButton)
        m_pCoinBonusButton->setEnabled(bonus > 9 && m_bButtonsEnabled && confirmed);
}

// ---- Asking the time again ------------------------------------------------------------------------

void CSceneMenu::UpdateServerTimeCheck(float dt) {
    // While a check is on its way, waits for the wrapper to stop being busy; only then does the
    // clock tell whether the answer was good.
    if (m_bTimeCheckRunning) {
        if (g_pAppcelerator && g_pAppcelerator->m_bBusy) return;
        m_bTimeCheckRunning = false;
        // A trusted answer confirmed the clock: the bonuses follow at once, not at the next refresh.
        if (StateClockConfirmed()) {
            // Both refreshes skip until their timer reaches one second; setting the timers to 1
            // lets them run right now, even with a dt of 0.
            m_fBonusTimer = m_fSpinTimer = 1.0f;
            RefreshCoinBonus();
            UpdateNextSpinTime(0.0f);
        }
    }
    // Nothing to ask once the clock is confirmed; a busy wrapper is left to finish its present job
    // first.
    if (StateClockConfirmed() || !g_pAppcelerator || g_pAppcelerator->m_bBusy) return;
    // A new return from the background asks at once; after a check that failed, a pause first.
    m_fTimeRetryTimer += dt;
    const unsigned returns = MobForegroundReturnCount();
    if (returns == m_nTimeAskedReturn && m_fTimeRetryTimer < kTimeRetrySeconds) return;
    // Remembering the return makes it skip the pause only once; further tries for the same return
    // wait for the timer.
    m_nTimeAskedReturn = returns;
    m_fTimeRetryTimer = 0.0f;
    m_bTimeCheckRunning = true;
    g_pAppcelerator->DownloadFile("time.txt", CAppceleratorWrapper::kFileServerTime);
}

// ---- Next daily spin --------------------------------------------------------------------------------

void CSceneMenu::UpdateNextSpinTime(float dt) {
    m_fSpinTimer += dt;
    if (m_fSpinTimer < 1.0f) return;
    m_fSpinTimer = 0.0f;
    // Without a confirmed clock the time left cannot be known, so the spin stays locked.
    if (!StateClockConfirmed()) {
        if (m_pNextBonusLabel) m_pNextBonusLabel->setString(kWaitingForTimeLines);
        if (m_pDailyBonusButton) m_pDailyBonusButton->setEnabled(false);
        return;
    }
    const unsigned long long left = DailySpinSecondsLeft();
    if (left == 0) {
        if (m_pNextBonusLabel) m_pNextBonusLabel->setString("");
        // The button follows the others: not under a popup.
        if (m_pDailyBonusButton) m_pDailyBonusButton->setEnabled(m_bButtonsEnabled);
        return;
    }
    if (m_pNextBonusLabel) {
        char text[48];
        // 45296 seconds left reads 12:34:56 on the third line.
        std::snprintf(text, sizeof text, "Next\nBonus\n%d:%02d:%02d", static_cast<int>(left / 3600),
                      static_cast<int>(left / 60 % 60), static_cast<int>(left % 60));
        m_pNextBonusLabel->setString(text);
    }
    if (m_pDailyBonusButton) m_pDailyBonusButton->setEnabled(false);
}

// ---- Help bubbles -----------------------------------------------------------------------------------

void CSceneMenu::ShowHelpPopup(int nIndex) {
    // Also guards the three tables above, which have two entries each.
    if (nIndex < 0 || nIndex > 1) return;
    // Only one bubble is kept at a time; this also clears the flags, so they stay clear if the
    // image cannot be loaded.
    HideHelpPopup();
    // Anchored at its top-left corner and drawn at 2900, below the reward popup at 3000.
    m_pHelpBubble = MobAddImage(this, g_szAppImageResDir, kHelpPopupFiles[nIndex], kHelpPopupX[nIndex],
                                kHelpPopupY[nIndex], 0.0f, 1.0f, 2900);
    if (!m_pHelpBubble) return;
    m_bHelpPopupShowing = true;
    m_nHelpPopupIndex = nIndex;
}

void CSceneMenu::HideHelpPopup() {
    if (m_pHelpBubble) m_pHelpBubble->removeFromParent(true);
    m_pHelpBubble = nullptr;
    m_bHelpPopupShowing = false;
    m_nHelpPopupIndex = -1;
}

// Each bubble uses one timer twice: first for the wait before it appears, then, restarted, for the
// time it stays up. Closing it here clears its entry in g_bDisplayHelpPopups, so it does not come
// back while that stays false.
void CSceneMenu::UpdateHelpBubbles(float dt) {
    bool bubbleOneDone = false;
    if (m_pDailyBonusButton && m_pDailyBonusButton->isEnabled() && g_bDisplayHelpPopups[1]) {
        m_fHelpTimer1 += dt;
        if (m_fHelpTimer1 > kHelpBubbleSeconds) {
            if (m_bHelpPopupShowing) {
                HideHelpPopup();
                g_bDisplayHelpPopups[1] = false;
                bubbleOneDone = true;
            } else if (!m_bPopupShowing) {
                ShowHelpPopup(1);
                m_fHelpTimer1 = 0.0f;
            }
        }
    }
    // The coin bonus bubble counts time only while the bonus is at its maximum.
    const bool fullBonus = g_bDisplayHelpPopups[0] && g_nBonusCredits == g_nMaxBonusCredits;
    if (!bubbleOneDone && m_bHelpPopupShowing) {
        if (!fullBonus) return;
        m_fHelpTimer0 += dt;
        if (m_fHelpTimer0 > kHelpBubbleSeconds) {
            HideHelpPopup();
            g_bDisplayHelpPopups[0] = false;
        }
        return;
    }
    if (!fullBonus) return;
    m_fHelpTimer0 += dt;
    // The timer keeps running under a popup, so an overdue bubble appears soon after the popup
    // closes.
    if (m_fHelpTimer0 > kHelpBubbleSeconds && !m_bPopupShowing) {
        ShowHelpPopup(0);
        m_fHelpTimer0 = 0.0f;
    }
}

// ---- Ticker -----------------------------------------------------------------------------------------

void CSceneMenu::SelectTickerTape() {
    int selection = 0;
    // A coin sale outranks the experience bonus. Sale types 1 to 3 map to texts 3 to 5, experience
    // types 1 and 2 to the texts of the same number, so the index stays inside the table.
    if (g_eSaleType >= 1 && g_eSaleType <= 3)
        selection = g_eSaleType + 2;
    else if (g_eSpecialXPBonusType == 1 || g_eSpecialXPBonusType == 2)
        selection = g_eSpecialXPBonusType;
    // Reloads the tape only on a change. The stored selection starts at -1, so the first call goes
    // through even for 0, no text.
    if (selection == m_nLastTickerSelection) return;
    m_nLastTickerSelection = selection;
    if (m_pTickerTape) m_pTickerTape->LoadTickerTape(kTickerTexts[selection]);
}

// ---- Nag schedule -----------------------------------------------------------------------------------

void CSceneMenu::UpdateNagSchedule() {
    if (m_fNagTimer < kNagSeconds) return;
    // Restarted before the clock is looked at, so an unconfirmed clock means waiting another full
    // interval.
    m_fNagTimer = 0.0f;
    // The reminders are stamped with the time: they wait for a confirmed clock.
    if (!StateClockConfirmed()) return;
    const unsigned long long now = GetTimeInSeconds();
    // Only raises the flag, at most every 4 hours, and does so even while a popup is open; nothing
    // is shown from here.
    if (StateClockCheckDue(g_dwFirstTimeSaleTime, 14400)) {
        g_dwFirstTimeSaleTime = now;
        g_bShowFirstTimeSale = true;
    }
    if (m_bPopupShowing || m_eState != STATE_IDLE) return;
    // At most one reminder per pass, in this order: share (every 3 days), rate (daily), store (12
    // hours), self-promotion (hourly). One that loses its turn keeps its old stamp, so it is still
    // due at a later pass.
    if (StateClockCheckDue(g_dwSharePopupTime, 259200)) {
        g_dwSharePopupTime = now;
        ShowNagPopup(MENU_POPUP_SHARE, STATE_IDLE_ENTER);
    } else if (StateClockCheckDue(g_dwRatePopupTime, 86400)) {
        g_dwRatePopupTime = now;
        ShowNagPopup(MENU_POPUP_RATE, STATE_IDLE_ENTER);
    } else if (MoneyBalance() <= 1999 && StateClockCheckDue(g_dwStorePopupTime, 43200)) {
        g_dwStorePopupTime = now;
        ShowNagPopup(MENU_POPUP_STORE, STATE_IDLE_ENTER);
    } else if (StateClockCheckDue(g_dwSelfPromoPopupTime, 3600)) {
        g_dwSelfPromoPopupTime = now;
        ShowNagPopup(MENU_POPUP_SELF_PROMO, STATE_IDLE_ENTER);
    }
}
