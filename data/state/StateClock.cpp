/*
 * Passes GetTimeInSeconds through unchanged, so callers need not include the network header.
 */
#include "data/state/StateClock.h"

#include "data/net/CMobServerTime.h"

unsigned long long StateTimeNow() {
    return GetTimeInSeconds();
}
