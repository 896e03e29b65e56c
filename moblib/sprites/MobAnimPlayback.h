// Frame sequencing of an animation, kept apart from any node so that it can be
// driven by plain frame times. CMobSpriteAnimation carries one of these.
#pragma once

// Play modes. 6 to 10 start from the frame on show and are stored as 1 to 5.
enum eMobSpriteAnimPlay {
    eMobAnimPlayOnce = 1,          // forward, rest on the last frame
    eMobAnimPlayLoop = 2,          // forward, wrap to frame 1, counting loops
    eMobAnimPlayPingPong = 3,      // forward then backward, endlessly
    eMobAnimPlayOnceBackward = 4,  // backward, rest on frame 1
    eMobAnimPlayLoopBackward = 5,  // backward, wrap to the last frame, endlessly
    eMobAnimPlayOnceFromCurrent = 6,
    eMobAnimPlayLoopFromCurrent = 7,
    eMobAnimPlayPingPongFromCurrent = 8,
    eMobAnimPlayOnceBackwardFromCurrent = 9,
    eMobAnimPlayLoopBackwardFromCurrent = 10,
};

// The default step interval when no frame rate is given.
constexpr float kMobAnimDefaultInterval = 1.0f / 30.0f;

struct sMobAnimPlayback {
    bool m_bScheduled = false;  // the owner's per-frame update is registered
    int m_nFrameCount = 1;
    int m_nCurrentFrame = 1;        // 1-based
    int m_nDirection = 0;           // +1 forward, -1 backward, 0 not playing
    int m_nLoopsLeft = 0;           // loop mode only; 0 or below is endless
    int m_nAnimType = 0;            // 2 a sheet of frames, 0 a single still image
    int m_nPlayMode = 0;            // 1..5 while playing, 0 when stopped
    float m_fElapsed = 0.0f;        // seconds since the last step
    float m_fFrameInterval = 0.0f;  // seconds between steps; 0 means the default rate

    enum eStep {
        eStepNone,
        eStepShow,
        eStepShowAndStop
    };

    // Makes frame min(count, max(1, frame)) current and returns it.
    int SetCurrentFrame(int nFrame);

    // Clears the playing state (mode, direction, interval). The frame on show stays.
    void StopPlayback();

    // Starts a run. Returns false, leaving playback stopped, for a mode outside
    // 1..10. The frame to show afterwards is m_nCurrentFrame.
    bool StartPlayback(int nMode, float fFramesPerSecond, int nLoops);

    // Advances by one engine frame of dt seconds: at most one frame step.
    // eStepShowAndStop means the run has ended by itself and the owner must stop;
    // in both showing cases the frame to show is m_nCurrentFrame.
    eStep StepPlayback(float fDelta);
};
