#pragma once
// The game clock: the server's time when it has answered, advanced by frame
// time in steps of at most 1/30 s, so time spent in the background is not counted.

#include <cstdint>
#include <ctime>

class CMobServerTime {
public:
    static CMobServerTime* getInstance();

    void setTime(uint64_t base, uint64_t elapsed, float fraction);
    // Adds frame time; with clamp, a step counts at most the maximum step.
    void addDelta(float seconds, bool clamp);
    // Now minus t, or 0 when t is later than now.
    uint64_t getDiffTime(uint64_t t) const;
    uint64_t getTime() const { return m_dwBaseTime + m_dwElapsedSeconds; }

    uint64_t getBaseTime() const { return m_dwBaseTime; }
    uint64_t getElapsedSeconds() const { return m_dwElapsedSeconds; }
    float getFraction() const { return m_fFraction; }
    float getMaxStep() const { return m_fMaxStep; }

private:
    uint64_t m_dwBaseTime = 0;
    uint64_t m_dwElapsedSeconds = 0;
    float m_fFraction = 0.0f;
    float m_fMaxStep = 0.033333335f;
};

// Base time plus elapsed seconds: the clock for days, timers and bonuses.
uint64_t GetTimeInSeconds();

// The game clock as the server date reader asks it (the default clock of
// MobConvertServerTime): before the first server reply there is no base yet,
// and the system clock stands in, since a clock near 0 would read dates with
// the daylight-saving state of January 1970.
std::time_t MobGameDateClock();
