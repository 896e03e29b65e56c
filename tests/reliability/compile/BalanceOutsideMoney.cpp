// Compiled, not run, by the reliability tests: a file of the program that writes the balance itself
// does not compile; the same file that sets it through the money functions does.
#include "data/state/Globals.h"
#include "data/state/Money.h"

void SetTheBalance() {
#if defined(WAY_Assigned)
    g_nCreditsAvailable = 5;
#elif defined(WAY_Address)
    unsigned long long* balance = &g_nCreditsAvailable;
    *balance = 5;
#elif defined(WAY_Named)
    MoneySetBalance(5);
#else
#error "no way chosen"
#endif
}
