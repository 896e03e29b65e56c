// The support request e-mail: the help text shown before it, the purchase digest that tells the
// support team what the player bought, and the subject and body with the tracking identifier and
// the device details.
#pragma once

#include <string>

// The text of the options screen's help popup: the lobby's free coins as the game gives them (the
// coin bonus's fill time and cap, the daily wheel's name and wait) and the version the options show.
std::string MobOptionsHelpText();

struct sMobProductInfo;

// A product's weight in the purchase score: its list price rounded to whole dollars. The digest has
// one character per product of the store's catalogue, in catalogue order.
int MobSupportProductWeight(const sMobProductInfo& product);

// How many times the purchase log says the product was bought (0 when it has no entry). Entries and
// products match on the part of their identifiers after the last '.'.
int MobPurchaseLogCount(const char* pszProductId);
// "PD1: " then one character per product, "!" and the score, then the VIP tier, if any.
std::string MobPurchaseDigest();

// "Torvane Tokens Support [Tracking ID: <id>]".
std::string MobSupportEmailSubject(const char* pszTrackingId);
// The body: blank lines for the player's words, then the tracking identifier, versions, the
// player's balance, boosters, experience and level, the digest, country and device model.
std::string MobSupportEmailBody(const char* pszTrackingId, const std::string& digest);
