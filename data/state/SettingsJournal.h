// The save journal: when the setting "state.save_journal" names a file, every state file save
// appends one line to it before the new file is renamed into place,
//
//     save ud.dat balance 100000 spins 12 start 100000 paid 10 free 2 bets 1500
//
// the balance the file keeps and the spins it counts, then the machine's meters since they started:
// the balance they started from, the paid spins counted as started, the free spins played and the
// bets of those paid spins (a bet still in flight is in the saved balance, not in the bets). The line
// is flushed to disk before the rename, so every state file that
// can be loaded has its line (a save cut short before its rename leaves a line with no file).
// Reliability tests read it to know which saves completed; off unless the setting is given.
#pragma once

// The setting's key; empty (the default) means no journal.
extern const char* const kSaveJournalSetting;  // "state.save_journal"

// Appends the line of a save of `path`; false when the journal is on and cannot be written (the save
// then does not replace the old file).
bool WriteSaveJournalLine(const char* path);
