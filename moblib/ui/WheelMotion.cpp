/*
 * Turns frame time into a wheel's motion. Advance runs at most one Tick a call, so a long frame is
 * not caught up. Tick picks a speed from lap and segment, adds it to the sub-step and carries into
 * segment and lap; the rotations are computed from that position. A stopped wheel stays stopped
 * until Reset.
 */
#include "moblib/ui/WheelMotion.h"

void WheelMotion::Reset(int target) {
    m_nTarget = target;
    m_nSegment = 1;
    m_nSubStep = 0;
    m_nStartPhase = 0;
    m_nLap = 0;
    m_nSpeed = 0;
    m_nSlowCount1 = 0;
    m_nSlowCount2 = 0;
    m_fTimer = 0.0f;
}

unsigned WheelMotion::Advance(float dt) {
    m_fTimer += dt;
    return m_fTimer >= kTickSeconds ? Tick() : kNone;
}

unsigned WheelMotion::Tick() {
    // The leftover sub-step is dropped, so target 17 rests at exactly 16 * 18 = 288 degrees. The
    // timer keeps running, so later Advance calls report kStopped again.
    if (m_nLap >= 4 || (m_nLap == 3 && m_nSegment == m_nTarget)) {
        m_nSubStep = 0;
        return kStopped;
    }
    unsigned events = kNone;
    if (m_nLap == 3) {
        // Tested before the counts grow, so each sound is asked for once, a tick after its stretch
        // begins.
        if (m_nSlowCount1 == 1) events |= kSlowSound;
        if (m_nSlowCount2 == 1) events |= kSlowerSound;
        // Nearer the target, slower; each rule overrides the one before it.
        if (m_nSegment >= m_nTarget - 7) {
            m_nSpeed = 5;
            ++m_nSlowCount1;
        }
        if (m_nSegment >= m_nTarget - 5) m_nSpeed = 4;
        if (m_nSegment >= m_nTarget - 3) {
            m_nSpeed = 3;
            ++m_nSlowCount2;
        }
        if (m_nSegment >= m_nTarget - 2) m_nSpeed = 2;
        if (m_nSegment >= m_nTarget - 1) m_nSpeed = 1;
    } else if (m_nLap == 2) {
        if (m_nSegment >= 15)
            m_nSpeed = 6;
        else if (m_nSegment >= 10)
            m_nSpeed = 8;
        else if (m_nSegment >= 5)
            m_nSpeed = 10;
    } else if (m_nLap == 1) {
        m_nSpeed = 10;
    } else {
        // The start: two ticks without moving, with the timer left running, then the first lap.
        if (m_nStartPhase < 2) {
            ++m_nStartPhase;
            return kNone;
        }
        m_nLap = 1;
        m_nSubStep = 0;
        m_nStartPhase = 3;
        if (m_start.speed >= 0) m_nSpeed = m_start.speed;
        if (!m_start.clearsTimer) return kSpinSound;
        events = kSpinSound;
    }
    m_nSubStep += m_nSpeed;
    // A sub-step of exactly 32 stays in its segment: 22 + 10 is kept, 30 + 10 becomes 8 in the
    // next.
    if (m_nSubStep > kSubSteps) {
        m_nSubStep -= kSubSteps;
        if (++m_nSegment > kSegments) {
            m_nSegment = 1;
            ++m_nLap;
        }
    }
    m_fTimer = 0.0f;
    return events;
}

float WheelMotion::Rotation() const {
    return static_cast<float>(m_nSegment - 1) * kDegreesPerSegment +
           static_cast<float>(m_nSubStep) * kDegreesPerSubStep;
}

float WheelMotion::PointerRotation() const {
    return Started() ? static_cast<float>(-m_nSubStep) : kPointerRestDegrees;
}
