/*
 * Judges each answer of the time service and, when one is taken, sets the game clock, marks it
 * confirmed and pulls back the stored times that lie ahead of it. Three lists of pointers to
 * globals decide what such a time becomes, so a new stored time must join the right list to be
 * corrected. StateClockWaited and StateClockCheckDue also cope with a stamp ahead of the clock by
 * themselves, between answers.
 */
#include "data/state/StateClock.h"

#include <ctime>
#include <string>

#include "data/net/CMobServerTime.h"
#include "data/state/Globals.h"
#include "moblib/services/MobSettings.h"

namespace {

const MobSettings::Default s_trustWindow(kClockTrustWindowKey,
                                         std::to_string(kClockTrustWindowDefault).c_str());

// The stored times by what a stamp ahead of now means.
unsigned long long* const kWaits[] = {
    &g_dwBonusCreditTime, &g_dwSpecialXPBonusTime, &g_dwDailySpinTime,     &g_dwLastDailySpinTime,
    &g_dwTimedSaleTimer,  &g_dwLastRewardTime,     &g_dwFreePlayTimeStart,
};
unsigned long long* const kChecks[] = {
    &g_dwRatePopupTime,           &g_dwSharePopupTime,
    &g_dwStorePopupTime,          &g_dwCheckForUpdateTime,
    &g_dwSelfPromoPopupTime,      &g_dwStoreSalePopupTime,
    &g_dwShowInterstitialAdTimer, &g_dwShowMenuInterstitialAdTimer,
    &g_dwShowLastChanceSaleTimer, &g_dwFirstTimeSaleTime,
};
unsigned long long* const kDays[] = {
    &g_dwDailyBonusDay, &g_dwFreeCoinDay, &g_dwCurrentDay, &g_dwLastConsecutiveDay, &g_dwTimedSaleDay,
};

// A setting that is zero, negative or not a number gives a window of 0, and then no answer ahead
// of the expected time is taken.
unsigned long long TrustWindow() {
    const double seconds =
        MobSettings::GetDouble(kClockTrustWindowKey, static_cast<double>(kClockTrustWindowDefault));
    return seconds > 0.0 ? static_cast<unsigned long long>(seconds) : 0ULL;
}

}  // namespace

unsigned long long StateTimeNow() {
    return GetTimeInSeconds();
}

bool StateClockConfirmed() {
    return g_bServerTimeValid;
}

void StateClockUnconfirm() {
    g_bServerTimeValid = false;
}

bool StateClockServerAnswer(unsigned long long serverTime, unsigned long long deviceNow) {
    // Once an answer was taken the game clock runs on from it (its base is set): that is a time the
    // game expects as well.
    CMobServerTime* clock = CMobServerTime::getInstance();
    unsigned long long expected = deviceNow;
    if (clock->getBaseTime() != 0 && clock->getTime() > expected) expected = clock->getTime();
    const unsigned long long window = TrustWindow();
    // Comparing first keeps the unsigned subtraction from wrapping; an answer behind the expected
    // time is taken however old it is. With 1000000 expected and a window of 259200, 1259200 is
    // taken and 1259201 is not.
    if (serverTime > expected && serverTime - expected > window) return false;
    clock->setTime(serverTime, 0, 0.0f);
    g_bServerTimeValid = true;
    // Must follow setTime, because StateClockToday reads the base that call sets.
    StateClockBringBack(serverTime, StateClockToday());
    return true;
}

bool StateClockServerAnswer(unsigned long long serverTime) {
    const std::time_t device = std::time(nullptr);
    return StateClockServerAnswer(serverTime, device > 0 ? static_cast<unsigned long long>(device) : 0ULL);
}

unsigned long long StateClockToday() {
    return CMobServerTime::getInstance()->getBaseTime() / 86400ULL;
}

void StateClockBringBack(unsigned long long now, unsigned long long today) {
    for (unsigned long long* stamp : kWaits)
        if (*stamp > now) *stamp = now;
    // With now at 1000, a stamp of 1500 becomes 0 here but 1000 in the list above; stamps at or
    // before now stay.
    for (unsigned long long* stamp : kChecks)
        if (*stamp > now) *stamp = 0;
    for (unsigned long long* day : kDays)
        if (*day > today) *day = today;
}

unsigned long long StateClockWaited(unsigned long long& stamp) {
    const unsigned long long now = GetTimeInSeconds();
    // Written through the reference, so the stored stamp itself is corrected and the result is 0
    // rather than a wrapped difference.
    if (stamp > now) stamp = now;
    return now - stamp;
}

bool StateClockCheckDue(unsigned long long stamp, unsigned long long interval) {
    const unsigned long long now = GetTimeInSeconds();
    // With an interval of 3600, a stamp of 1000 is due from 4600 on.
    return stamp > now || now - stamp >= interval;
}
