/*
 * Builds the journal line from the balance to be saved and the machine's meters, and reports
 * success only when the line is on disk or the journal is off.
 */
#include "data/state/SettingsJournal.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/state/Globals.h"
#include "data/state/Money.h"
#include "moblib/services/MobSettings.h"

const char* const kSaveJournalSetting = "state.save_journal";

namespace {
const MobSettings::Default kSaveJournalDefault(kSaveJournalSetting, "");
}  // namespace

bool WriteSaveJournalLine(const char* path) {
    const std::string journal = MobSettings::GetString(kSaveJournalSetting, "");
    if (journal.empty()) return true;
    const char* slash = std::strrchr(path, '/');
    // A bet still in flight goes back into the saved balance and is not yet a counted spin's bet.
    const sGameStats& m = g_dwGameStats;
    const unsigned long long inFlight = m.nBetInFlight;
    // With 10 paid spins, 1500 in bets and 50 of that in flight, the line says paid 9 and bets
    // 1450. The test of nPaidSpins keeps the unsigned count from wrapping below zero.
    const unsigned long long paid = m.nPaidSpins - (inFlight > 0 && m.nPaidSpins > 0 ? 1 : 0);
    std::FILE* f = std::fopen(journal.c_str(), "a");
    if (!f) return false;
    const bool written =
        std::fprintf(f, "save %s balance %llu spins %llu start %llu paid %llu free %llu bets %llu\n",
                     slash ? slash + 1 : path, MoneyBalanceToSave(), g_sScoreCardStats.nSpins,
                     m.nStartBalance, paid, m.nFreeSpins, m.nOut[MONEY_BET] - inFlight) > 0;
    const bool flushed = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    // fclose comes first so that the file is closed even when the write or the flush failed.
    return std::fclose(f) == 0 && written && flushed;
}
