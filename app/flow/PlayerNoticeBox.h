// Shows the player notices (data/state/PlayerNotices.h) one at a time in the game's message box,
// over whatever screen is showing once the logo has passed; a box still open when the screen
// changes moves to the next screen, so each notice is seen once.
#pragma once

// One frame's step: opens the next notice, moves or closes the open one. Runs every frame.
void MobUpdatePlayerNoticeBox();
// Closes an open box without showing the rest (the program ends).
void MobClosePlayerNoticeBox();
// Whether a notice box is open now.
bool MobPlayerNoticeBoxOpen();
