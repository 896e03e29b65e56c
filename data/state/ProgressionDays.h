// Day numbers.
#pragma once

#include <ctime>

// Day number of a moment: its local date at 12:00:00, in seconds since the
// epoch, divided by 86400. Noon keeps it stable across daylight-saving changes.
unsigned long long GetDayNumberForTime(std::time_t moment);

// Today's day number from the device clock (not the server-corrected one).
unsigned long long GetCurrentDay();
