/*
 * Passes the full dt to the clock but returns at most cap: a 0.5 second stall with cap 0.0667
 * returns 0.0667.
 */
#include "app/flow/FrameTime.h"

#include "data/net/CMobServerTime.h"

float MobAdvanceClockAndCap(float dt, float cap) {
    CMobServerTime::getInstance()->addDelta(dt, true);
    return dt < cap ? dt : cap;
}
