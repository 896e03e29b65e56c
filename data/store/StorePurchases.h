// Crediting a purchase the host has confirmed and consumed. The host reports the consumption on a
// thread of its own; the report is queued there and the credit applied on the main thread, where the
// balance and the boosters are changed, at the next frame.
#pragma once

// Credits a consumed purchase of the catalogue: coins and bonus into the balance (through the money
// functions, as a purchase), boosters into the booster count, then the "VerifiedPurchase" event, the
// purchase log and the purchase flags. An id not in the catalogue changes nothing; false then.
// Main thread only.
bool StoreCreditConsumedPurchase(const char* pszProductId);

// Queues a consumed purchase for the main thread; safe from any thread.
void StoreQueueConsumedPurchase(const char* pszProductId);
// Credits every queued purchase, oldest first, and returns how many were catalogue products.
// Main thread only.
int StoreApplyQueuedPurchases();
// How many purchases wait in the queue.
int StoreQueuedPurchaseCount();
// Drops the queue (tests, shut-down).
void StoreClearQueuedPurchases();
