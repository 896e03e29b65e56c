/*
 * Counts a granted period down by the time between calls, moving the start along each time.
 */
#include "data/state/ProgressionTimers.h"

#include "data/server/CAppceleratorWrapper.h"
#include "data/state/Globals.h"
#include "data/state/StateClock.h"

void UpdateFreePlayTimerAt(unsigned long long now, unsigned long long& grant) {
    if (g_dwFreePlayTimeRemaining != 0) {
        // With start 1000 and 100 seconds remaining, a call at 1030 leaves 70 and start 1030; a
        // clock set back ends the period.
        if (now >= g_dwFreePlayTimeStart && now - g_dwFreePlayTimeStart <= g_dwFreePlayTimeRemaining) {
            g_dwFreePlayTimeRemaining -= now - g_dwFreePlayTimeStart;
            g_dwFreePlayTimeStart = now;
        } else {
            g_dwFreePlayTimeStart = 0;
            g_dwFreePlayTimeRemaining = 0;
            grant = 0;
        }
        return;
    }
    g_dwFreePlayTimeStart = 0;
    g_dwFreePlayTimeRemaining = grant;
    if (g_dwFreePlayTimeRemaining != 0) g_dwFreePlayTimeStart = now;
}

void UpdateFreePlayTimer() {
    unsigned long long grant = g_pAppcelerator ? g_pAppcelerator->m_dwFreePlayTime : 0;
    UpdateFreePlayTimerAt(StateTimeNow(), grant);
    // Returns a cleared grant to the fetcher, or the next call would start the period again.
    if (g_pAppcelerator) g_pAppcelerator->m_dwFreePlayTime = grant;
}
