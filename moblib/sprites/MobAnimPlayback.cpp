/*
 * Works out which frame of an animation to show as time passes, without touching any node.
 * StartPlayback sets direction, mode and interval, then StepPlayback is called once per engine
 * frame and reports whether to show a frame and whether the run has ended. Ending is left to the
 * owner, which calls StopPlayback. A direction of 0 marks the stopped state.
 */
#include "moblib/sprites/MobAnimPlayback.h"

int sMobAnimPlayback::SetCurrentFrame(int nFrame) {
    if (nFrame > m_nFrameCount) nFrame = m_nFrameCount;
    // The lower limit is applied last, so even a frame count of 0 gives frame 1.
    if (nFrame < 1) nFrame = 1;
    m_nCurrentFrame = nFrame;
    return nFrame;
}

void sMobAnimPlayback::StopPlayback() {
    m_nPlayMode = 0;
    m_nDirection = 0;
    m_fFrameInterval = 0.0f;
}

bool sMobAnimPlayback::StartPlayback(int nMode, float fFramesPerSecond, int nLoops) {
    // Stopping first means a rejected mode leaves playback stopped rather than continuing the
    // earlier run.
    StopPlayback();
    m_nDirection = 0;
    m_nLoopsLeft = nLoops;
    m_fElapsed = 0.0f;
    switch (nMode) {
    case eMobAnimPlayOnce:
    case eMobAnimPlayLoop:
    case eMobAnimPlayPingPong:
        SetCurrentFrame(1);
        m_nDirection = 1;
        m_nPlayMode = nMode;
        break;
    case eMobAnimPlayOnceBackward:
    case eMobAnimPlayLoopBackward:
        SetCurrentFrame(m_nFrameCount);
        m_nDirection = -1;
        m_nPlayMode = nMode;
        break;
    case eMobAnimPlayOnceFromCurrent:
    case eMobAnimPlayLoopFromCurrent:
    case eMobAnimPlayPingPongFromCurrent:
        m_nDirection = 1;
        // Maps the mode onto its plain counterpart, for example 8 to 3, so StepPlayback handles
        // five modes. The current frame is left alone.
        m_nPlayMode = nMode - 5;
        break;
    case eMobAnimPlayOnceBackwardFromCurrent:
    case eMobAnimPlayLoopBackwardFromCurrent:
        m_nDirection = -1;
        m_nPlayMode = nMode - 5;
        break;
    default:
        return false;
    }
    // A rate of 25 gives 0.04 seconds; 0 is stored as 0 to avoid a division by zero and selects
    // the default interval.
    m_fFrameInterval = fFramesPerSecond != 0.0f ? 1.0f / fFramesPerSecond : 0.0f;
    return true;
}

sMobAnimPlayback::eStep sMobAnimPlayback::StepPlayback(float fDelta) {
    if (m_nDirection == 0) return eStepNone;

    m_fElapsed += fDelta;
    if (m_fFrameInterval == 0.0f) {
        if (m_fElapsed < kMobAnimDefaultInterval) return eStepNone;
        m_fElapsed -= kMobAnimDefaultInterval;
    } else {
        if (m_fElapsed <= m_fFrameInterval) return eStepNone;
        // Subtracting instead of resetting keeps the surplus: at an interval of 0.04, 0.05 elapsed
        // leaves 0.01 for the next step.
        m_fElapsed -= m_fFrameInterval;
    }

    const int c = m_nCurrentFrame;
    const int n = m_nFrameCount;
    switch (m_nPlayMode) {
    case eMobAnimPlayOnce:
        // The last frame stays for a full interval before the run ends: with 3 frames the steps
        // show 2, then 3, then 3 with stop.
        if (c + 1 <= n) {
            SetCurrentFrame(c + 1);
            return eStepShow;
        }
        SetCurrentFrame(n);
        return eStepShowAndStop;

    case eMobAnimPlayLoop:
        if (c + 1 <= n) {
            SetCurrentFrame(c + 1);
            return eStepShow;
        }
        if (m_nLoopsLeft <= 0) {
            SetCurrentFrame(1);
            return eStepShow;
        }
        // With 2 loops, the first pass leaves 1 and wraps, and the second leaves 0 and rests on
        // the last frame.
        if (--m_nLoopsLeft > 0) {
            SetCurrentFrame(1);
            return eStepShow;
        }
        SetCurrentFrame(n);
        return eStepShowAndStop;

    case eMobAnimPlayPingPong:
        if (m_nDirection > 0) {
            if (c + 1 <= n) {
                SetCurrentFrame(c + 1);
            } else {
                m_nDirection = -1;
                // The end frames are not repeated: 3 frames run 1, 2, 3, 2, 1, 2. With a single
                // frame the clamp in SetCurrentFrame keeps it at 1.
                SetCurrentFrame(n - 1);
            }
        } else {
            if (c - 1 >= 1) {
                SetCurrentFrame(c - 1);
            } else {
                m_nDirection = 1;
                SetCurrentFrame(2);
            }
        }
        return eStepShow;

    case eMobAnimPlayOnceBackward:
        if (c - 1 >= 1) {
            SetCurrentFrame(c - 1);
            return eStepShow;
        }
        SetCurrentFrame(1);
        return eStepShowAndStop;

    case eMobAnimPlayLoopBackward:
        SetCurrentFrame(c - 1 >= 1 ? c - 1 : n);
        return eStepShow;

    default:
        SetCurrentFrame(c);
        return eStepShow;
    }
}
