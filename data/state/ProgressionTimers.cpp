#include "data/state/ProgressionTimers.h"

#include "data/state/Globals.h"

void UpdateFreePlayTimerAt(unsigned long long now, unsigned long long& grant)
{
    if (g_dwFreePlayTimeRemaining != 0) {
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
    if (g_dwFreePlayTimeRemaining != 0)
        g_dwFreePlayTimeStart = now;
}
