// What the player and standard error learn of the state saves: a failed save is reported on
// standard error every time, and to the player once until a save succeeds again (the next save
// point tries again by itself); the first save that works after failures says so.
#pragma once

// Saves the player's state at a save point: SaveBinary("ud.dat") and, when that succeeded,
// SaveBackup("ud.dat"), then reports the outcome. True when both worked. `fileSaved`, when given,
// is called once the state file is written, before its backup.
bool SaveAndReportPlayerState(void (*fileSaved)() = nullptr);
// Whether the last save failed.
bool PlayerStateSaveFailing();
// Forgets earlier failures (tests; a new document folder).
void ResetPlayerStateSaveReport();
