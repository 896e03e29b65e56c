// The clock the state rules read: the game's server-corrected seconds.
#pragma once

unsigned long long StateTimeNow();
