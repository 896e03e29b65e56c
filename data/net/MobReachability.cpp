/*
 * Narrows the host's reachability state to 1, 2 or 0.
 */
#include "data/net/MobReachability.h"

#include "moblib/services/MobDevice.h"

int CheckReachability(const char*) {
    const int state = MobCheckReachability();
    return state == 1 || state == 2 ? state : 0;
}
