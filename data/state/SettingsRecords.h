// The state file's records, one for each saved global or part of one, made
// from the globals table and shared by the writer, the reader and the
// inspection tools.
#pragma once

#include "data/state/GlobalsTable.h"

struct sStateRecord {
    int tag;
    const char* name;  // the global as the code names it: "g_nBigWins", "g_sScoreCardStats.nSpins"
    StateTable::eWidth width;
    void* target;  // the global (the first entry of an array); null for the balance, which the money
                   // functions read and write (MoneyBalanceToSave, MoneyRestoreBalance)
    int count;     // entries of an array, 1 otherwise
    const char* meaning;
};

// The record of a tag, or null: tags 0 (the version) and 38 (the integrity
// value) belong to the file itself, and any other tag is unknown.
const sStateRecord* FindStateRecord(int tag);

// The highest tag a record has; the writer walks the tags up to it.
int LastStateRecordTag();
