// The turn of a prize wheel of 20 segments, shared by the level-up wheel and the daily wheel. The
// motion runs in ticks of 1/30 s: a start of three ticks, a first lap at speed 10, a second that slows
// to 6, and a final lap that slows down onto the target segment, in sub-steps of 1/32 of a segment.
// The wheel's scene plays the sounds the ticks ask for and shows Rotation() and PointerRotation().
#pragma once

class WheelMotion {
public:
    static constexpr int kSegments = 20;
    static constexpr int kSubSteps = 32;
    static constexpr float kTickSeconds = 1.0f / 30.0f;
    static constexpr float kDegreesPerSegment = 360.0f / kSegments;
    static constexpr float kDegreesPerSubStep = kDegreesPerSegment / kSubSteps;
    static constexpr float kPointerRestDegrees = 35.0f;

    // How the third tick of the start begins the first lap. The level-up wheel sets speed 16 (which the
    // first lap replaces at once) and leaves the timer running, so its first move comes on the next
    // frame; the daily wheel keeps its speed and clears the timer, so its first move comes a tick later.
    struct Start {
        int speed;         // the speed the first lap begins with, or -1 to keep it
        bool clearsTimer;  // whether that tick clears the timer
    };
    static constexpr Start kLevelUpStart{16, false};
    static constexpr Start kDailyStart{-1, true};

    // What a tick asks of the scene, as bits: play the spin sound, switch to the first or the second
    // slow sound (both may come in one tick, in that order), or the wheel stopped (its sound off).
    enum Event : unsigned {
        kNone = 0,
        kSpinSound = 1,
        kSlowSound = 2,
        kSlowerSound = 4,
        kStopped = 8,
    };

    explicit WheelMotion(Start start) : m_start(start) {}

    // At rest on segment 1 before the start, stopping at `target` (2 .. 21; 21 is the wrap to a fourth
    // lap), with the timer cleared.
    void Reset(int target = 17);
    void ClearTimer() { m_fTimer = 0.0f; }

    // Adds a frame's time to the timer and runs a tick when one is due; the tick's events.
    unsigned Advance(float dt);
    // One tick.
    unsigned Tick();

    int Target() const { return m_nTarget; }
    int Segment() const { return m_nSegment; }
    int SubStep() const { return m_nSubStep; }
    int StartPhase() const { return m_nStartPhase; }
    int Lap() const { return m_nLap; }
    int Speed() const { return m_nSpeed; }
    int SlowCount1() const { return m_nSlowCount1; }
    int SlowCount2() const { return m_nSlowCount2; }
    bool Started() const { return m_nStartPhase > 0 || m_nLap > 0; }

    // The wheel's rotation in degrees, clockwise: (segment - 1) segments plus the sub-steps.
    float Rotation() const;
    // The pointer's: minus the sub-step in degrees once the start has begun (a passing peg lifts it),
    // kPointerRestDegrees before.
    float PointerRotation() const;

private:
    Start m_start;
    int m_nTarget = 17;
    int m_nSegment = 1;     // 1 .. 20
    int m_nSubStep = 0;     // 0 .. 32
    int m_nStartPhase = 0;  // 0 .. 3
    int m_nLap = 0;         // 0 before the start, 1 .. 3 the laps, 4 when the final lap ran out
    int m_nSpeed = 0;       // sub-steps per tick
    int m_nSlowCount1 = 0;  // ticks spent in the two last stretches of the final lap
    int m_nSlowCount2 = 0;
    float m_fTimer = 0.0f;
};
