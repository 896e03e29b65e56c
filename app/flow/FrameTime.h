// The first two steps of every screen's frame: advance the game clock by the frame's real time, then
// cap the time the screen's own timers see, so a stalled frame cannot skip a timed state.
#pragma once

// Preload and logo.
constexpr float kIntroFrameCap = 0.06666667f;
// Lobby and machine.
constexpr float kPlayFrameCap = 1.0f / 30.0f;

// CMobServerTime::addDelta(dt, true), then min(dt, cap).
float MobAdvanceClockAndCap(float dt, float cap);
