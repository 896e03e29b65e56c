// The server-granted free-play period.
#pragma once

// Advances the free-play period at `now`. `grant` is the fetcher's free-play
// field in seconds: it starts a period when none runs and is cleared when a
// period ends.
void UpdateFreePlayTimerAt(unsigned long long now, unsigned long long& grant);

// The same at GetTimeInSeconds() with the server file fetcher's field (a
// grant of 0 when there is no fetcher).
void UpdateFreePlayTimer();
