#include "data/net/CMobServerTime.h"

#include "moblib/services/MobServerTime.h"

#include <cmath>

namespace {

// The server date reader asks the game clock from the start of the program.
[[maybe_unused]] const bool s_registered = (MobSetGameClock(&MobGameDateClock), true);

}  // namespace

CMobServerTime* CMobServerTime::getInstance() {
    static CMobServerTime instance;
    return &instance;
}

void CMobServerTime::setTime(uint64_t base, uint64_t elapsed, float fraction) {
    m_dwBaseTime = base;
    m_dwElapsedSeconds = elapsed;
    m_fFraction = fraction;
}

void CMobServerTime::addDelta(float seconds, bool clamp) {
    if (!(seconds > 0.0f)) return;  // negative or NaN frame times do not turn the clock back
    if (clamp && seconds > m_fMaxStep) seconds = m_fMaxStep;
    m_fFraction += seconds;
    if (m_fFraction >= 1.0f) {
        const float whole = std::floor(m_fFraction);
        m_dwElapsedSeconds += static_cast<uint64_t>(whole);
        m_fFraction -= whole;
    }
}

uint64_t CMobServerTime::getDiffTime(uint64_t t) const {
    const uint64_t now = getTime();
    return now > t ? now - t : 0;
}

uint64_t GetTimeInSeconds() {
    return CMobServerTime::getInstance()->getTime();
}

std::time_t MobGameDateClock() {
    CMobServerTime* clock = CMobServerTime::getInstance();
    return clock->getBaseTime() ? static_cast<std::time_t>(clock->getTime()) : std::time(nullptr);
}
