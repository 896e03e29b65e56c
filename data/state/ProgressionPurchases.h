// The purchase log: one entry per product, in first-purchase order.
#pragma once

// Counts a purchase of productId on `day` and returns its new count; 0 when
// the log is full of other products (nothing is recorded then).
int LogPurchaseOnDay(const char* productId, unsigned long long day);

// The same for today (GetCurrentDay).
int LogPurchase(const char* productId);

// How many purchases of productId the log counts (0 when it has no entry).
int PurchaseLogCount(const char* productId);
