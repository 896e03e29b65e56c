// Crediting a purchase the host has confirmed and consumed. The host reports the consumption on a
// thread of its own; the report is queued there and the credit applied on the main thread, where the
// balance and the boosters are changed, at the next frame.
//
// A consumed purchase is paid for and the host will not report it again, so from the moment its
// report arrives until a save of the player's state holds its credit it is kept in a small ledger file
// beside the state file, written to disk before the report returns to the host. A start that finds
// entries there (the program quit or died first) credits them, each once: an entry is marked with the
// purchase count its credit brings the purchase log to before the credit is made, so an entry whose
// credit already reached the saved state is recognised and dropped.
#pragma once

// The ledger's file name in the document folder.
extern const char* const kPurchaseLedgerFileName;  // "ls_purchases.dat"

// Credits a consumed purchase of the catalogue: coins and bonus into the balance (through the money
// functions, as a purchase), boosters into the booster count, then the "VerifiedPurchase" event, the
// purchase log and the purchase flags. An id not in the catalogue changes nothing; false then.
// Main thread only.
bool StoreCreditConsumedPurchase(const char* pszProductId);

// Uses the ledger at `path` (the player's state must be loaded): what an earlier run left there and
// no saved state holds yet is queued to be credited. Main thread.
void StoreOpenPurchaseLedger(const char* path);

// Queues a consumed purchase of the catalogue for the main thread and writes it to the ledger before
// it returns; safe from any thread. An id not in the catalogue is ignored.
void StoreQueueConsumedPurchase(const char* pszProductId);
// Credits every queued purchase, oldest first, and returns how many were credited. The caller saves
// the player's state next. Main thread only.
int StoreApplyQueuedPurchases();
// How many purchases wait to be credited.
int StoreQueuedPurchaseCount();
// The player's state was just saved: the purchases credited before the save leave the ledger.
void StorePlayerStateSaved();
// Forgets the queue and the ledger in memory, leaving the ledger file as it is (tests, shut-down).
void StoreClearQueuedPurchases();
