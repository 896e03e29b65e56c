/*
 * Sets up a count whose step never falls below 1: 20 over 50 ticks truncates to 0, becoming 1.
 */
#include "moblib/ui/CountUp.h"

unsigned long long CountUp::StepFor(unsigned long long total, double ticks) {
    const unsigned long long step = static_cast<unsigned long long>(static_cast<double>(total) / ticks);
    return step < 1 ? 1 : step;
}

void CountUp::Start(unsigned long long total, unsigned long long step) {
    m_nLeft = total;
    m_nStep = step < 1 ? 1 : step;
}
