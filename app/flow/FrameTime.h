// The time of a screen's frame: the game clock advances by the frame's real time, and the screen's
// own timers see it capped, so a stalled frame cannot skip a timed state. CSceneLayer's update does
// both for every screen.
#pragma once

#include <limits>

// Preload and logo.
constexpr float kIntroFrameCap = 0.06666667f;
// Lobby, machine and the other screens.
constexpr float kPlayFrameCap = 1.0f / 30.0f;
// The black change: its pause counts the frame time as it comes.
constexpr float kNoFrameCap = std::numeric_limits<float>::infinity();

// CMobServerTime::addDelta(dt, true), then min(dt, cap).
float MobAdvanceClockAndCap(float dt, float cap);
