// The one clock every stored time is read and written by.
//
// The game clock (GetTimeInSeconds) starts from the time service's answer and runs on frame time. It
// counts as confirmed only once the service has answered in this run of the program, and again after
// each return from the background (g_bServerTimeValid). Whatever pays or resets by the day or the
// time (the streak, the coin bonus, the daily wheel, the timed sale) waits for a confirmed clock.
//
// An answer more than the trust window (the setting clock.trust_window_seconds, three days) ahead of
// the time the game expects is not taken: neither the clock nor any stamp moves to it. The time the
// game expects is the later of the device's clock and the last confirmed time run on since.
//
// Every answer that is taken brings the stored times back to it. A stamp ahead of the confirmed time:
//   - of a wait (the coin bonus, the daily wheel, the machine's day of spins, the timed sale, ...)
//     starts the wait again now, so a clock that goes back never pays sooner;
//   - of a check or a reminder (the status and update check, the store sale popup, the nag popups)
//     reads as never done: the check is due;
//   - of a day (the streak, the timed sale's day, the free coins' day, the day seen last) becomes today.
#pragma once

// The setting that holds the trust window, in seconds.
inline constexpr const char* kClockTrustWindowKey = "clock.trust_window_seconds";
inline constexpr unsigned long long kClockTrustWindowDefault = 3ULL * 86400ULL;

// The game clock, confirmed or not.
unsigned long long StateTimeNow();

// The time service has answered (and was trusted) since the start or the last return from the
// background.
bool StateClockConfirmed();
// Forgets the confirmation: the service is to be asked again (the return from the background).
void StateClockUnconfirm();

// The time service answered `serverTime` (seconds) while the device's clock read `deviceNow`. Taken
// when it is not more than the trust window ahead of the expected time: the game clock is set to it,
// the clock is confirmed, today becomes serverTime / 86400 and the stored times are brought back to
// it. False when it is not taken; nothing changes then.
bool StateClockServerAnswer(unsigned long long serverTime, unsigned long long deviceNow);
// The same with the device's clock now.
bool StateClockServerAnswer(unsigned long long serverTime);

// The day number of the last answer taken (server time / 86400), 0 before any (the game clock's
// base).
unsigned long long StateClockToday();

// Brings every stored time ahead of `now` (and every stored day ahead of `today`) back, by the
// rules above. Answers taken call it; so may a test that sets the clock itself.
void StateClockBringBack(unsigned long long now, unsigned long long today);

// Seconds the wait stamped at `stamp` has run. A stamp ahead of now is first brought back to now, so
// the wait starts again.
unsigned long long StateClockWaited(unsigned long long& stamp);

// Whether a check or reminder last done at `stamp` is due again `interval` seconds later. A stamp
// ahead of now is due.
bool StateClockCheckDue(unsigned long long stamp, unsigned long long interval);
