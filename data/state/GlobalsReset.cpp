/*
 * Resets the player's state by passing each variable of the state table through ApplyReset, then
 * clears the big-win counters and can finish with the keychain's values.
 */
#include "data/state/Globals.h"

#include <type_traits>

#include "data/state/GlobalsTable.h"
#include "data/state/Money.h"
#include "data/state/ProgressionBonus.h"
#include "data/state/Settings.h"
#include "data/state/StateClock.h"
#include "moblib/MobLibGlobals.h"

void ResetGlobalData(bool bLoadKeychain) {
    using namespace StateTable;
    // Read once, so that clocks set to now share the same instant.
    const unsigned long long now = StateTimeNow();

    // Every row's reset column, in the table's order.
#define STATE_GLOBAL(name, type, width, builtIn, reset, tag, meaning) ApplyReset(name, reset, now);
#define STATE_MOBLIB(name, type, width, builtIn, reset, tag, meaning) ApplyReset(name, reset, now);
// ApplyReset needs a variable to work on, so the balance is copied out, reset and written back.
#define STATE_BALANCE(name, type, width, builtIn, reset, tag, meaning)                                       \
    {                                                                                                        \
        std::type_identity_t<type> balance = MoneyBalance();                                                 \
        ApplyReset(balance, reset, now);                                                                     \
        MoneyRestoreBalance(balance);                                                                        \
    }
#include "data/state/GlobalsTable.def"

    for (int i = 0; i < kNumDenoms; ++i) InitBigWin(i);

    // Runs last because the resets above would overwrite what it loads.
    if (bLoadKeychain) CSettings::LoadDataFromKeychain();
}
