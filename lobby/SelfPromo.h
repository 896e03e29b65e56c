// The self-promotion popup's choice of a sibling game (rows of g_sGameAdInfo).
#pragma once

// Picks the next sibling game to show and marks it shown: the first row at or after a random start
// whose flag is clear (the start itself when all are set), never this game's own row. After 27
// choices the flags are rebuilt from the games the host reports installed.
int MenuChooseSelfPromoRow();
